// namedice: randomly composed German-style personal names, the same names
// for the same seed on every platform and in every version.
//
// A name is a run of given names followed by a run of surnames, each part an
// entry of one of three built-in lists (100 male given names, 100 female
// given names, 272 surnames) picked by one roll of a Dice. Entries are as
// listed, alternatives and all ("Bernhard(t)/Berthold(t)"), in their plain
// form ("Bernhard"), or in their German form, in UTF-8 ("Jurgen" is
// "J\u00fcrgen"). A name stops taking parts once it is longer than 236
// characters, counted as listed; the part that carried it past stays.
//
//   namedice::Dice dice(42);
//   std::string first = namedice::name_text(dice);   // "Adam Adorf "
//   std::errc error = namedice::write_names(stdout, dice, 10);  // ten more
//
// The seed promise: the same seed, shape and style give the same names, byte
// for byte, on every platform and in every later version of this library,
// and the same as the namedice program prints for that seed and options.
//
// Threads: nothing here keeps state between calls. Calls on different Dice
// may run at the same time on different threads; one Dice must not be used
// by two threads at once.
//
// Errors: the calls that can fail return a std::errc, std::errc{} when all
// went well, as std::to_chars() does. No call throws but name_text() and
// full_name(), which may throw std::bad_alloc. Values out of range have the
// results documented at each call.

#ifndef NAMEDICE_NAMEDICE_H_
#define NAMEDICE_NAMEDICE_H_

#include <array>
#include <charconv>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iosfwd>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 202002L
#error "<namedice/namedice.h> needs C++20 (-std=c++20, /std:c++20)"
#endif

// Marks a parameter (or, after a member function's parameters, the object)
// whose argument the result refers to, so that clang warns where the result
// outlives it (-Wdangling).
#if defined(__clang__) && defined(__has_cpp_attribute)
#if __has_cpp_attribute(clang::lifetimebound)
#define NAMEDICE_LIFETIMEBOUND [[clang::lifetimebound]]
#endif
#endif
#ifndef NAMEDICE_LIFETIMEBOUND
#define NAMEDICE_LIFETIMEBOUND
#endif

namespace namedice {

// The library's version, "MAJOR.MINOR.PATCH".
std::string_view version() noexcept;

// The generator every part is rolled with: a linear congruential generator
// whose 32-bit state steps as state = state * 214013 + 2531011 (mod 2^32);
// a draw is bits 16 to 30 of the new state, 0 to 32767. The state comes
// round after 2^32 steps; the draws, which its low 31 bits decide, after
// 2^31 (see stream_period()).
//
// A Dice is a plain 4-byte value: copying it copies its place in the stream,
// so a copy and its original roll the same from there on, each on its own.
// Two Dice compare equal when they will roll the same.
//
// Independent streams (a name per record, per level, per player): seeds
// next to each other start alike, as the first draw changes little from
// one seed to the next (the first given names of seeds 0 to 999 are only 11
// distinct names). Either keep one seed and take record K as the K-th name
// of its stream (skip_names(dice, K), O(log K) for most shapes), or seed
// each stream with Dice::for_stream(K), which mixes K first (the first given
// names of streams 0 to 999 are then 100 distinct names, as many as 1,000
// independent rolls give).
class Dice {
 public:
  // A generator at the start of the stream of `seed`.
  constexpr explicit Dice(std::uint32_t seed) noexcept : state_(seed) {}

  // A generator seeded from the calendar clock: the whole seconds since
  // 1970-01-01 00:00:00 UTC, cut to their low 32 bits. Dice made in the same
  // second roll the same.
  static Dice from_clock() noexcept;

  // A generator for stream `key` of many: seeded with the low 32 bits of
  // the splitmix64 finaliser of `key` (z = key + 0x9E3779B97F4A7C15;
  // z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9; z = (z ^ z >> 27) *
  // 0x94D049BB133111EB; z ^ z >> 31), so that streams next to each other
  // roll unlike each other. The same key gives the same stream in every
  // version.
  static constexpr Dice for_stream(std::uint64_t key) noexcept {
    std::uint64_t z = key + 0x9E3779B97F4A7C15U;
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9U;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBU;
    return Dice(static_cast<std::uint32_t>(z ^ (z >> 31U)));
  }

  // Steps once and returns the draw, 0 to 32767.
  constexpr std::uint16_t draw() noexcept {
    state_ = state_ * MULTIPLIER + INCREMENT;
    return static_cast<std::uint16_t>((state_ >> 16) & DRAW_MAX);
  }

  // A face from 1 to `sides` for one draw, or 0 without a draw when `sides`
  // is 0.
  constexpr std::uint16_t roll(std::uint16_t sides) noexcept {
    return sides == 0 ? 0 : face(sides, draw());
  }

  // The face, 1 to `sides` (at least 1), on which `draw` (0 to 32767)
  // lands: draws 0 and 1 on face 1, the others shared out over the faces as
  // evenly as whole numbers allow.
  static constexpr std::uint16_t face(std::uint16_t sides,
                                      std::uint16_t draw) noexcept {
    const std::uint32_t r = draw != 0 ? draw - 1U : 0U;
    return static_cast<std::uint16_t>((sides * r + DRAW_MAX) / DRAW_MAX);
  }

  // Steps `count` times, as `count` calls of draw() would, in at most 64
  // steps of the generator's jump-ahead: O(log count).
  constexpr void discard(std::uint64_t count) noexcept {
    // Stepping 2^k times is x -> a*x + c for some a and c; stepping 2^(k+1)
    // times is that map twice: a*a and (a+1)*c.
    std::uint32_t multiplier = MULTIPLIER;
    std::uint32_t increment = INCREMENT;
    for (; count != 0; count >>= 1U) {
      if ((count & 1U) != 0) {
        state_ = state_ * multiplier + increment;
      }
      increment = (multiplier + 1) * increment;
      multiplier *= multiplier;
    }
  }

  // The state: Dice(state()) rolls on exactly as this Dice does.
  constexpr std::uint32_t state() const noexcept { return state_; }

  friend constexpr bool operator==(const Dice&, const Dice&) noexcept = default;

  static constexpr std::uint32_t MULTIPLIER = 214013;
  static constexpr std::uint32_t INCREMENT = 2531011;
  static constexpr std::uint32_t DRAW_MAX = 0x7FFF;

 private:
  std::uint32_t state_;
};

// Whose given names a name has.
enum class Gender : std::uint8_t {
  male,    // from the 100 male given names
  female,  // from the 100 female given names
  none,    // no given names: the name is its surnames.
  mixed    // each name rolls a two-faced die before its given names: on 1
           // they are male, on 2 female. One roll more a name.
  // Any other value of the type acts as none.
};

// What every name of a call is made of. A name takes given_count given names
// (none with Gender::none) and then surname_count surnames, but stops taking
// parts once it is longer than 236 characters, counted as listed with a
// space after each part.
//
// Both counts must be at least 1, given_count even with Gender::none: with
// a count below 1 every name of the call is refused, has no parts, rolls
// nothing, and is written as an empty line (jsonl: empty fields).
struct Shape {
  Gender gender = Gender::male;
  std::int32_t given_count = 1;
  std::int32_t surname_count = 1;
};

// How a name is written. Every format shows the same parts for the same
// rolls; only the marks around them differ.
enum class Format : std::uint8_t {
  text,  // "Adam Kruger ": every part followed by one space
  tsv,   // "Adam\tKruger": given names, a tab, surnames; parts joined by a
         // space, no space at the end
  csv,   // "Adam,Kruger": the same two fields as CSV (RFC 4180); a field
         // holding a comma or a quote is quoted whole, its quotes doubled
  jsonl  // {"given":["Adam"],"surnames":["Kruger"]}
  // Any other value of the type writes text.
};

// Which text of an entry a part shows. Every form shows the same parts for
// the same rolls.
enum class Form : std::uint8_t {
  listed,  // the entry as listed: "Bernhard(t)/Berthold(t)"
  plain,   // its text up to the first "/" or ",", without parenthesised
           // groups, and the few spellings the lists damaged mended, in
           // ASCII: "Bernhard", "B|cker" is "Buecker"
  german   // the plain form as German writes it, in UTF-8: umlauts and
           // the sharp s where German has them, slips mended ("Jurgen" is
           // "J\u00fcrgen", "Buecker" "B\u00fccker", "Hildagard(e)"
           // "Hildegard", "Elisabet(h)" "Elisabeth"); a plain form that
           // reads right stays. ASCII letters and single spaces, and beyond
           // ASCII only U+00C4, U+00D6, U+00DC, U+00DF, U+00E4, U+00F6 and
           // U+00FC.
  // Any other value of the type acts as listed.
};

struct Style {
  Format format = Format::text;
  Form form = Form::listed;
};

// The most parts a name can have: its parts up to the limit are at least 4
// characters each with their space, and one more carries it past.
inline constexpr std::size_t MAX_NAME_PARTS = 60;

namespace detail {
// The texts of the built-in entries as listed, in their plain forms and in
// their German forms, by their place in the lists (male given names, female
// given names, surnames, one after another).
extern const std::string_view* const listed_texts;
extern const std::string_view* const plain_texts;
extern const std::string_view* const german_texts;
inline const std::string_view* entry_texts(Form form) noexcept {
  return form == Form::plain    ? plain_texts
         : form == Form::german ? german_texts
                                : listed_texts;
}

// A Name keeps the place of each part in 2 bytes, in the machine's order.
inline constexpr std::ptrdiff_t PLACE_SIZE = 2;
inline std::uint16_t place_at(const unsigned char* at) noexcept {
  std::uint16_t place;
  std::memcpy(&place, at, sizeof place);
  return place;
}
class NameAccess;  // how the library fills a Name
}  // namespace detail

// One name as its parts: a value of 123 bytes (each part is the 2-byte place
// of its entry in the built-in lists), cheap to copy, with no pointer into
// anything but the lists themselves, which live as long as the program.
class Name {
 public:
  // Some parts of a name, in order: a random-access range of
  // std::string_view, each a text of the built-in lists (or of its plain or
  // German form), valid for the life of the program. The range itself
  // refers to the Name and is valid while the Name is: keep the Name in a
  // variable, not `for (auto part : roll_name(dice).given())`, which clang
  // warns of.
  class Parts {
   public:
    class iterator {
     public:
      using iterator_category = std::random_access_iterator_tag;
      using value_type = std::string_view;
      using difference_type = std::ptrdiff_t;
      using pointer = void;
      using reference = std::string_view;

      iterator() = default;
      std::string_view operator*() const noexcept {
        return texts_[detail::place_at(at_)];
      }
      std::string_view operator[](difference_type n) const noexcept {
        return *(*this + n);
      }
      iterator& operator++() noexcept { return *this += 1; }
      iterator operator++(int) noexcept {
        const iterator was = *this;
        *this += 1;
        return was;
      }
      iterator& operator--() noexcept { return *this -= 1; }
      iterator operator--(int) noexcept {
        const iterator was = *this;
        *this -= 1;
        return was;
      }
      iterator& operator+=(difference_type n) noexcept {
        at_ += n * detail::PLACE_SIZE;
        return *this;
      }
      iterator& operator-=(difference_type n) noexcept {
        at_ -= n * detail::PLACE_SIZE;
        return *this;
      }
      friend iterator operator+(iterator i, difference_type n) noexcept {
        return i += n;
      }
      friend iterator operator+(difference_type n, iterator i) noexcept {
        return i += n;
      }
      friend iterator operator-(iterator i, difference_type n) noexcept {
        return i -= n;
      }
      friend difference_type operator-(iterator a, iterator b) noexcept {
        return (a.at_ - b.at_) / detail::PLACE_SIZE;
      }
      friend bool operator==(iterator a, iterator b) noexcept {
        return a.at_ == b.at_;
      }
      friend auto operator<=>(iterator a, iterator b) noexcept {
        return a.at_ <=> b.at_;
      }

     private:
      friend class Parts;
      iterator(const unsigned char* at, const std::string_view* texts) noexcept
          : at_(at), texts_(texts) {}

      const unsigned char* at_ = nullptr;
      const std::string_view* texts_ = nullptr;
    };

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    std::string_view operator[](std::size_t i) const noexcept {
      return texts_[detail::place_at(places_ + i * detail::PLACE_SIZE)];
    }
    iterator begin() const noexcept { return {places_, texts_}; }
    iterator end() const noexcept {
      return {places_ + size_ * detail::PLACE_SIZE, texts_};
    }

   private:
    friend class Name;
    Parts(const unsigned char* places, std::size_t size,
          const std::string_view* texts) noexcept
        : places_(places), size_(size), texts_(texts) {}

    const unsigned char* places_;
    std::size_t size_;
    const std::string_view* texts_;
  };

  // An empty name: no parts, as a refused shape rolls.
  Name() noexcept : given_count_(0), surname_count_(0), form_(Form::listed) {}

  Parts given() const noexcept NAMEDICE_LIFETIMEBOUND {
    return {places_.data(), given_count_, detail::entry_texts(form_)};
  }
  Parts surnames() const noexcept NAMEDICE_LIFETIMEBOUND {
    return {places_.data() + given_count_ * PLACE_SIZE, surname_count_,
            detail::entry_texts(form_)};
  }
  // Whose given names these are: male or female (a mixed roll says which),
  // none when the name has none.
  Gender gender() const noexcept {
    if (given_count_ == 0) {
      return Gender::none;
    }
    return detail::place_at(places_.data()) < MALE_NAMES ? Gender::male
                                                         : Gender::female;
  }
  // The form its texts are in.
  Form form() const noexcept {
    return form_ == Form::plain || form_ == Form::german ? form_ : Form::listed;
  }
  // Whether the name has no parts: a count of its shape was below 1.
  bool empty() const noexcept { return given_count_ + surname_count_ == 0; }

  // Names are equal when they read the same: the same given names and the
  // same surnames, text for text, whatever their form. Such names are one
  // name to write_distinct_names() and roll_distinct_names(), and hash alike
  // (std::hash<Name>).
  friend bool operator==(const Name& a, const Name& b) noexcept;

 private:
  friend class detail::NameAccess;
  static constexpr std::uint16_t MALE_NAMES = 100;
  static constexpr std::ptrdiff_t PLACE_SIZE = detail::PLACE_SIZE;

  // The places of the parts, given names first, 2 bytes each in the
  // machine's order; bytes past the parts are never read. (Bytes, so that
  // a copy of those it never wrote is well defined.)
  std::array<unsigned char, MAX_NAME_PARTS * PLACE_SIZE> places_;
  std::uint8_t given_count_;
  std::uint8_t surname_count_;
  Form form_;  // as asked for: any value but plain and german acts as listed

  // A name whose parts the library is about to roll.
  struct Unset {};
  explicit Name(Unset /*unset*/) noexcept {}
};
static_assert(sizeof(Name) == 2 * MAX_NAME_PARTS + 3);

namespace detail {
// What std::hash<Name> gives.
std::size_t hash_name(const Name& name) noexcept;
}  // namespace detail

// Rolls one name: one roll per part, given names first, exactly the parts
// of the line write_names() writes for the same rolls. Costs its rolls and
// no allocation: some 48 instructions a default name, against 33 for a
// name write_names() writes (159 against 120 for -f3 -s3). The instruction
// counts in this header are callgrind's in the bench preset's build (GCC,
// -O3), as tools/check-budgets prints them for a million names (roll and
// library); other compilers and flags count otherwise.
Name roll_name(Dice& dice, const Shape& shape = {},
               Form form = Form::listed) noexcept;

// Rolls one name and returns it written in `style`, without a line end:
// exactly the line write_names() writes for it. Allocates only the string
// (none where it fits the string itself); throws std::bad_alloc when memory
// runs out (the dice may then have rolled).
std::string name_text(Dice& dice, const Shape& shape = {},
                      const Style& style = {});

// The most bytes a name takes written in any format and form, as
// to_chars() writes it: a buffer of this many holds any name.
inline constexpr std::size_t MAX_NAME_TEXT = 2048;

// Writes `name` in `format` (its texts in the name's own form) into [first,
// last), without a line end: exactly the line write_names() writes for the
// rolls the name came from, in that format and form. Returns the end of
// what it wrote and std::errc{}; where it does not fit, writes nothing and
// returns `last` and std::errc::value_too_large, as std::to_chars() does.
// Allocates nothing.
std::to_chars_result to_chars(char* first, char* last, const Name& name,
                              Format format = Format::text) noexcept;

// The same as a string: what to_chars() writes. Allocates only the string;
// throws std::bad_alloc when memory runs out.
std::string name_text(const Name& name, Format format = Format::text);

// The name as people write it: its parts, given names first, joined by
// single spaces, with no space at the end ("Adam Kruger"; the text line
// without its last space); "" for an empty name. Allocates only the string;
// throws std::bad_alloc when memory runs out.
std::string full_name(const Name& name);

namespace detail {
// What a Sink writes to: an object's address, or a function's, which a
// void* need not hold.
union SinkTarget {
  void* object;
  void (*function)();
};
}  // namespace detail

// What a Sink calls with each block: a callable that takes a
// std::string_view and returns whether to go on.
template <class Callback>
concept BlockCallback =
    std::is_invocable_r_v<bool, Callback&, std::string_view>;

// Where write_names() and write_distinct_names() send their text: blocks of
// whole lines, in order. A Sink refers to its target (a FILE*, a stream, a
// callable) and does not own it. It is made from a FILE*, a std::ostream, a
// function (or function pointer), or a callable kept in a variable; from a
// temporary callable it does not compile, as it would outlive it. Give such
// a callable straight to the call, which keeps it for the call:
//
//   std::errc error = write_names(
//       [&out](std::string_view b) { out += b; return true; }, dice, 3);
//
// or keep it in a variable that outlives the Sink:
//
//   auto append = [&out](std::string_view b) { out += b; return true; };
//   namedice::Sink sink = append;
//   std::errc error = write_names(sink, dice, 3);
//
// Its constructors are implicit, so that any of these goes where a Sink is
// taken; it can be copied but not assigned, so that it never comes to refer
// to another target.
class Sink {
 public:
  // Writes with fwrite and ends the call with fflush. A failed write stops
  // the call with errno's value as a std::errc, or std::errc::io_error
  // where the C library set none. A pipe whose reader has gone is
  // std::errc::broken_pipe where SIGPIPE is ignored (and on Windows, which
  // has none); otherwise SIGPIPE ends the process first, as it ends any
  // program that writes there. A null file fails the call at once, before
  // any roll, with std::errc::invalid_argument. On Windows a text-mode
  // stream ends each line in CR LF.
  Sink(std::FILE* file) noexcept;

  // Writes to the stream and ends the call with a flush. A stream that is
  // or goes bad, or throws, fails the call with std::errc::io_error.
  Sink(std::ostream& stream NAMEDICE_LIFETIMEBOUND) noexcept;

  // Calls `callback(std::string_view block)` for each block, which returns
  // true to go on or false to stop the call with
  // std::errc::operation_canceled. A block holds whole lines, at most 64 KiB,
  // and is valid only during the callback. The callback must not throw: an
  // exception from it ends the program (std::terminate).
  //
  // From a callable in a variable, which must outlive the Sink:
  template <BlockCallback Callback>
  requires(!std::is_function_v<std::remove_pointer_t<Callback>>)
      Sink(Callback& callback NAMEDICE_LIFETIMEBOUND)
  noexcept
      : target_(for_object(const_cast<void*>(
            static_cast<const void*>(std::addressof(callback))))),
        write_(&call_object<Callback>) {}

  // From a function, or a pointer to one (kept by value):
  template <class Function>
  requires(std::is_function_v<Function>&& BlockCallback<Function>)
      Sink(Function* function)
  noexcept
      : target_(for_function(reinterpret_cast<void (*)()>(function))),
        write_(function != nullptr ? &call_function<Function> : nullptr) {}

  // A callable that returns no bool, or a temporary one: refused, with a
  // message that says why.
  template <class Callback>
  requires(std::is_invocable_v<Callback&, std::string_view> &&
           !(std::is_function_v<
                 std::remove_pointer_t<std::remove_reference_t<Callback>>> &&
             BlockCallback<Callback>)) Sink(Callback&& /*callback*/)
  noexcept {
    static_assert(BlockCallback<Callback>,
                  "a Sink's callback returns bool: true to go on, false to "
                  "stop the call");
    static_assert(
        !BlockCallback<Callback> || std::is_lvalue_reference_v<Callback>,
        "a Sink would outlive this temporary callback: pass it "
        "straight to write_names() or write_distinct_names(), or "
        "keep it in a variable and make the Sink from that");
  }

  Sink(const Sink&) noexcept = default;
  Sink& operator=(const Sink&) = delete;

  // Hands `block` to the target: std::errc{} or the target's error.
  std::errc write(std::string_view block) const noexcept {
    return write_(target_, block);
  }
  // Ends a call: flushes what the target holds, where it holds anything.
  std::errc flush() const noexcept {
    return flush_ != nullptr ? flush_(target_) : std::errc{};
  }
  // Whether the sink has a target (a null FILE* or function has none).
  bool valid() const noexcept { return write_ != nullptr; }

 private:
  using Target = detail::SinkTarget;
  static Target for_object(void* address) noexcept {
    Target target;
    target.object = address;
    return target;
  }
  static Target for_function(void (*address)()) noexcept {
    Target target;
    target.function = address;
    return target;
  }

  // Neither throws, so that no call that writes needs the C++ runtime's
  // unwinding.
  using Write = std::errc (*)(Target target, std::string_view block) noexcept;
  using Flush = std::errc (*)(Target target) noexcept;

  static std::errc result(bool go_on) noexcept {
    return go_on ? std::errc{} : std::errc::operation_canceled;
  }
  template <class Callback>
  static std::errc call_object(Target target, std::string_view block) noexcept {
    return result((*static_cast<Callback*>(target.object))(block));
  }
  template <class Function>
  static std::errc call_function(Target target,
                                 std::string_view block) noexcept {
    return result(reinterpret_cast<Function*>(target.function)(block));
  }

  Target target_{};
  Write write_ = nullptr;
  Flush flush_ = nullptr;
};

// Rolls `count` names and writes them to `sink` in `style`, one a line,
// each line ending in "\n": the bytes the namedice program prints for the
// same seed, shape and style. The names are composed straight into 64 KiB
// blocks (one allocation a call), one sink write per block; a default
// name costs some 33 instructions (see roll_name()). Returns std::errc{}
// when the sink took every block, else the sink's error, or
// std::errc::not_enough_memory when the block cannot be allocated; after an
// error the dice stands somewhere past the last name written.
[[nodiscard]] std::errc write_names(Sink sink, Dice& dice, std::uint64_t count,
                                    const Shape& shape = {},
                                    const Style& style = {});

// The same with any callable that takes a block, a temporary one included,
// which lives until the call returns (see Sink).
template <class Callback>
requires std::is_invocable_v<Callback&, std::string_view>
[[nodiscard]] std::errc write_names(Callback&& callback, Dice& dice,
                                    std::uint64_t count,
                                    const Shape& shape = {},
                                    const Style& style = {}) {
  return write_names(Sink(callback), dice, count, shape, style);
}

// How many distinct names `shape` has, as written in `form`: entries that
// read the same count once (the surname list holds "Heinemann" twice, and
// plain and German forms can coincide), and a mixed name is the same name
// whichever list its given names came from. Exact for shapes whose names
// cannot reach the limit; std::nullopt for the others, which have too many
// to count (more than 10^12). A refused shape has one: the empty name. A count
// past 2^64 - 1 is given as 2^64 - 1.
std::optional<std::uint64_t> distinct_names(const Shape& shape = {},
                                            Form form = Form::listed) noexcept;

// write_names() without repeats: rolls names as write_names() does, passes
// over the first `skip` names that differ from every name before them, then
// writes the next `count` such names. Names are compared as written in the
// style's form (see distinct_names()), exactly: never by a hash alone. The
// dice ends just past the last name taken, skipped or written.
//
// Costs: every name rolled is looked up in a hash table, at most 0.8 full,
// that doubles as names are found: 5 to 10 bytes a name where a name's
// parts, numbered, fit 32 bits (-f2 -s2 do), else 10 to 20 bytes, where a
// slot keeps the dice state a name was rolled from and a hash, and names
// whose hashes agree are rolled again and compared part by part. A million
// distinct names take 1.6 to 2.7 times as long as write_names() takes for a
// million (bench/unique; -f3 -s3 the longest).
//
// Returns, besides write_names()'s errors:
// - std::errc::result_out_of_range, before any roll, when skip + count
//   passes distinct_names() or the names of one round of the dice's stream
//   (stream_period(), or 2^31 where that is nullopt); and once the stream
//   has come round without reaching skip + count, after writing the names
//   it took;
// - std::errc::not_enough_memory, before any roll, when the table for skip
//   + count names would not fit the memory the process may take (the
//   machine's, its rlimits, its cgroup's or Windows job's memory limit),
//   and when it cannot grow, after writing the names it took.
// The sink is flushed after those names too; should the flush fail, its
// error is returned instead.
[[nodiscard]] std::errc write_distinct_names(Sink sink, Dice& dice,
                                             std::uint64_t skip,
                                             std::uint64_t count,
                                             const Shape& shape = {},
                                             const Style& style = {});

// The same with any callable that takes a block, a temporary one included,
// which lives until the call returns (see Sink).
template <class Callback>
requires std::is_invocable_v<Callback&, std::string_view>
[[nodiscard]] std::errc write_distinct_names(Callback&& callback, Dice& dice,
                                             std::uint64_t skip,
                                             std::uint64_t count,
                                             const Shape& shape = {},
                                             const Style& style = {}) {
  return write_distinct_names(Sink(callback), dice, skip, count, shape, style);
}

// The names write_distinct_names() writes, as values: fills `names` with
// the names that follow the first `skip` distinct names of the stream, each
// unlike every name before it (no two of them are ==), in `form`. The same
// costs and errors as write_distinct_names(); after an error the contents
// of `names` are unspecified.
//
//   std::array<namedice::Name, 12> cast;
//   std::errc error = namedice::roll_distinct_names(
//       dice, 0, cast, {.gender = namedice::Gender::mixed});
[[nodiscard]] std::errc roll_distinct_names(Dice& dice, std::uint64_t skip,
                                            std::span<Name> names,
                                            const Shape& shape = {},
                                            Form form = Form::listed) noexcept;

// After how many names the stream of every seed repeats itself, where each
// name of `shape` takes the same rolls r (no name can reach the limit):
// 2^31 / gcd(r, 2^31), as the draws repeat every 2^31 draws; so 2^30 for
// the default shape, 2^29 for -f2 -s2. 1 for a refused shape. std::nullopt
// where names can reach the limit: the stream of each seed then repeats
// after a number of names of its own, at most 2^31.
std::optional<std::uint64_t> stream_period(const Shape& shape = {}) noexcept;

// Moves `dice` past `count` names, as rolling and dropping them would. For
// shapes whose names all take the same number of rolls (no name can reach
// the limit: the default and most shapes) this is a jump-ahead, O(log
// count); otherwise it rolls through the names by their lengths alone,
// some 20 to 50 million a second, until the stream comes round (at most
// 2^31 names, and then only what is left of a round: at most about 2^32
// names however large `count` is).
void skip_names(Dice& dice, std::uint64_t count,
                const Shape& shape = {}) noexcept;

}  // namespace namedice

// A hash of what a name reads, over its texts: names that are == hash
// alike, whatever their form, so that a Name can key a std::unordered_set
// or std::unordered_map. A few instructions a byte of its texts; the values
// may differ from one version of the library to the next.
template <>
struct std::hash<namedice::Name> {
  std::size_t operator()(const namedice::Name& name) const noexcept {
    return namedice::detail::hash_name(name);
  }
};

#endif  // NAMEDICE_NAMEDICE_H_
