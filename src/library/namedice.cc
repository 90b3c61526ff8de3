// The public calls of namedice/namedice.h, over the lines of names/ and the
// distinct runs of distinct/.
//
// Nothing in this file needs the C++ runtime library (libstdc++), only the C
// library, so that a program that calls only these does not load it at
// start (bench/budgets.txt). The calls that take or give C++ library
// objects (a std::ostream, a std::string) are in cpp_library.cc.

#include "namedice/namedice.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/compiler.h"
#include "base/windows.h"
#include "distinct/distinct.h"
#include "library/internal.h"
#include "library/stream_errors.h"
#include "names/german_names.h"
#include "names/line_stream.h"
#include "names/line_writer.h"
#include "names/names.h"
#include "names/plain_names.h"

namespace namedice {

std::string_view version() noexcept { return NAMEDICE_VERSION; }

std::errc stream_write_error() noexcept {
#if defined(_WIN32)
  const DWORD last = GetLastError();
  if (errno == EINVAL && (last == ERROR_NO_DATA || last == ERROR_BROKEN_PIPE)) {
    return std::errc::broken_pipe;
  }
#endif
  return std::errc{errno != 0 ? errno : EIO};
}

namespace detail {

const std::string_view* const listed_texts = name_table.data();
const std::string_view* const plain_texts = plain_table.data();
const std::string_view* const german_texts = german_table.data();

// Fills a Name.
class NameAccess {
 public:
  static_assert(Name::MALE_NAMES == MALE_GIVEN_NAMES_SIZE);
  static_assert(Name::PLACE_SIZE == sizeof(std::uint16_t));

  // A name whose parts are to be rolled.
  static Name unset() { return Name(Name::Unset{}); }

  // Rolls a name of `shape` in `form` into `name`.
  static void roll(Name& name, Dice& dice, const Shape& shape, Form form) {
    if (is_one_each(shape)) {
      roll_one_each(name, dice, shape, form);
    } else {
      roll_other(name, dice, shape, form);
    }
  }

  // The same for any shape, through a plan.
  static void roll_other(Name& name, Dice& dice, const Shape& shape,
                         Form form) {
    set(name, roll_place_bytes(dice, shape, form, name.places_.data()), form);
  }

  // The same for a shape of one given name and one surname, the default.
  static void roll_one_each(Name& name, Dice& dice, const Shape& shape,
                            Form form) {
    unsigned char* const places = name.places_.data();
    (void)namedice::roll_one_each(
        dice, shape, [places](std::uint8_t i, std::uint16_t place) {
          std::memcpy(places + i * Name::PLACE_SIZE, &place, sizeof place);
        });
    name.form_ = form;
    name.given_count_ = 1;
    name.surname_count_ = 1;
  }

  // Writes `name` as a line of `format`, its newline included, at `out`,
  // which has LINE_ROOM bytes: the line the run loop writes for the same
  // rolls. Returns its end.
  template <Format format>
  static char* write_line(char* out, const Name& name) noexcept {
    if (name.empty()) {
      return write_refused(out, 1, format);
    }
    const Slots& table = slots_in(name.form());
    const EntrySlot* const slots = table.in<format>().data();
    LineWriter<format> line(out);
    const auto part = [&](std::size_t i) {
      const std::uint16_t place =
          place_at(name.places_.data() + i * Name::PLACE_SIZE);
      line.part(slots, place);
      if constexpr (format == Format::csv) {
        line.quote(table.csv_quoted[place]);
      }
    };
    const std::size_t size =
        std::size_t{name.given_count_} + name.surname_count_;
    std::size_t i = 0;
    for (; i < name.given_count_; ++i) {
      part(i);
    }
    line.between();
    for (; i < size; ++i) {
      part(i);
    }
    return line.end();
  }

  static NamePlaces places(const Name& name, std::uint16_t* places) {
    std::memcpy(places, name.places_.data(),
                (std::size_t{name.given_count_} + name.surname_count_) *
                    sizeof(std::uint16_t));
    return {name.given_count_, name.surname_count_, name.form()};
  }

  static Name of_places(NamePlaces counts, const std::uint16_t* places) {
    Name name = unset();
    std::memcpy(
        name.places_.data(), places,
        (std::size_t{counts.given} + counts.surnames) * sizeof(std::uint16_t));
    name.given_count_ = counts.given;
    name.surname_count_ = counts.surnames;
    name.form_ = counts.form;
    return name;
  }

 private:
  static void set(Name& name, PartCounts counts, Form form) {
    name.given_count_ = counts.given;
    name.surname_count_ = static_cast<std::uint8_t>(counts.size - counts.given);
    name.form_ = form;
  }
};

}  // namespace detail

namespace {

// errno's error where a write fails; errno is cleared first, so that a
// failure that sets none is std::errc::io_error (stream_write_error()).
std::errc write_file(detail::SinkTarget target,
                     std::string_view block) noexcept {
  errno = 0;
  return std::fwrite(block.data(), 1, block.size(),
                     static_cast<std::FILE*>(target.object)) == block.size()
             ? std::errc{}
             : stream_write_error();
}

std::errc flush_file(detail::SinkTarget target) noexcept {
  errno = 0;
  return std::fflush(static_cast<std::FILE*>(target.object)) == 0
             ? std::errc{}
             : stream_write_error();
}

}  // namespace

Sink::Sink(std::FILE* file) noexcept
    : target_(for_object(file)),
      write_(file != nullptr ? &write_file : nullptr),
      flush_(file != nullptr ? &flush_file : nullptr) {}

namespace {

// The one writer of blocks: fills a block with lines, hands it to the sink,
// and so on while lines are wanted; then flushes the sink. `Lines` has
// wanted(), whether lines are still to come, and compose(block), which
// appends lines while they surely fit, at least one to an empty block, and
// returns std::errc{} or the error that ends the lines. The lines composed
// before such an error are written and flushed; after an error of the sink
// nothing more reaches it. The block is from malloc, freed by hand, not by a
// destructor: new, and the unwinding a destructor needs, belong to the C++
// runtime, which the program does not load.
template <class Lines>
std::errc write_blocks(const Sink& sink, Lines& lines) noexcept {
  std::errc error{};
  if (lines.wanted()) {
    auto* const block = static_cast<LineBlock*>(std::malloc(sizeof(LineBlock)));
    if (block == nullptr) {
      return std::errc::not_enough_memory;
    }
    while (lines.wanted() && error == std::errc{}) {
      block->used = 0;
      error = lines.compose(*block);
      if (block->used > 0) {
        if (const std::errc written = sink.write(block->text());
            written != std::errc{}) {
          std::free(block);
          return written;
        }
      }
    }
    std::free(block);
  }
  const std::errc flushed = sink.flush();
  return flushed != std::errc{} ? flushed : error;
}

// The lines of `count` names, as compose_lines() writes them.
class NameLines {
 public:
  NameLines(std::uint64_t count, Dice& dice, const LinePlan& plan,
            Format format) noexcept
      : count_(count), dice_(dice), plan_(plan), format_(format) {}

  bool wanted() const noexcept { return count_ > 0; }
  std::errc compose(LineBlock& block) noexcept {
    compose_lines(block, count_, dice_, plan_, format_);
    return {};
  }

 private:
  std::uint64_t count_;
  Dice& dice_;
  const LinePlan& plan_;
  Format format_;
};

// The lines a distinct run takes, a batch at a time while the longest line
// fits.
class DistinctLines {
 public:
  DistinctLines(DistinctRun& run, Dice& dice, Format format) noexcept
      : run_(run),
        dice_(dice),
        format_(format),
        longest_(longest_line(run.plan(), format)) {}

  bool wanted() const noexcept { return run_.wanted(); }
  std::errc compose(LineBlock& block) noexcept {
    while (run_.wanted() && LineBlock::CAPACITY - block.used >= longest_) {
      if (const std::errc error = run_.compose(block, dice_, format_);
          error != std::errc{}) {
        return error;
      }
    }
    return {};
  }

 private:
  DistinctRun& run_;
  Dice& dice_;
  Format format_;
  std::size_t longest_;
};

}  // namespace

std::errc write_names(Sink sink, Dice& dice, std::uint64_t count,
                      const Shape& shape, const Style& style) {
  if (!sink.valid()) {
    return std::errc::invalid_argument;
  }
  const LinePlan plan(shape, style.form);
  NameLines lines(count, dice, plan, style.format);
  return write_blocks(sink, lines);
}

std::errc write_distinct_lines(const Sink& sink, DistinctRun& run, Dice& dice,
                               Format format) noexcept {
  DistinctLines lines(run, dice, format);
  return write_blocks(sink, lines);
}

namespace {

// roll_name() for the shapes other than the default's, out of line so that
// the default's road needs no frame.
NAMEDICE_NOINLINE void roll_other_name(Name& name, Dice& dice,
                                       const Shape& shape, Form form) noexcept {
  detail::NameAccess::roll_other(name, dice, shape, form);
}

}  // namespace

NamePlaces name_places(const Name& name, std::uint16_t* places) noexcept {
  return detail::NameAccess::places(name, places);
}

Name name_of_places(NamePlaces counts, const std::uint16_t* places) noexcept {
  return detail::NameAccess::of_places(counts, places);
}

Name roll_name(Dice& dice, const Shape& shape, Form form) noexcept {
  Name name = detail::NameAccess::unset();
  if (is_one_each(shape)) {
    detail::NameAccess::roll_one_each(name, dice, shape, form);
  } else {
    roll_other_name(name, dice, shape, form);
  }
  return name;
}

bool operator==(const Name& a, const Name& b) noexcept {
  if (a.given().size() != b.given().size() ||
      a.surnames().size() != b.surnames().size()) {
    return false;
  }
  const Name::Parts as[] = {a.given(), a.surnames()};
  const Name::Parts bs[] = {b.given(), b.surnames()};
  for (std::size_t list = 0; list < 2; ++list) {
    for (std::size_t i = 0; i < as[list].size(); ++i) {
      if (as[list][i] != bs[list][i]) {
        return false;
      }
    }
  }
  return true;
}

namespace detail {

// FNV-1a over the texts, each ended by a 0 byte and each list of them by a
// 1 byte, so that where a text ends counts too.
std::size_t hash_name(const Name& name) noexcept {
  std::uint64_t hash = 0xCBF29CE484222325U;
  const auto add = [&hash](unsigned char byte) {
    hash = (hash ^ byte) * 0x100000001B3U;
  };
  for (const Name::Parts& parts : {name.given(), name.surnames()}) {
    for (const std::string_view part : parts) {
      for (const char c : part) {
        add(static_cast<unsigned char>(c));
      }
      add(0);
    }
    add(1);
  }
  return static_cast<std::size_t>(hash);
}

}  // namespace detail

static_assert(MAX_NAME_PARTS * (NAME_SLOT_SIZE - 1) +
                  MARKS_SIZE<Format::jsonl> <=
              MAX_NAME_TEXT);

std::to_chars_result to_chars(char* first, char* last, const Name& name,
                              Format format) noexcept {
  std::array<char, LINE_ROOM> line;
  char* end = nullptr;
  switch (format) {
    case Format::tsv:
      end = detail::NameAccess::write_line<Format::tsv>(line.data(), name);
      break;
    case Format::csv:
      end = detail::NameAccess::write_line<Format::csv>(line.data(), name);
      break;
    case Format::jsonl:
      end = detail::NameAccess::write_line<Format::jsonl>(line.data(), name);
      break;
    case Format::text:
    default:
      end = detail::NameAccess::write_line<Format::text>(line.data(), name);
      break;
  }
  // Without its newline.
  const auto length = static_cast<std::size_t>(end - line.data()) - 1;
  if (length > static_cast<std::size_t>(last - first)) {
    return {last, std::errc::value_too_large};
  }
  if (length > 0) {
    std::memcpy(first, line.data(), length);
  }
  return {first + length, std::errc{}};
}

std::optional<std::uint64_t> distinct_names(const Shape& shape,
                                            Form form) noexcept {
  return count_distinct(LinePlan(shape, form));
}

std::errc write_distinct_names(Sink sink, Dice& dice, std::uint64_t skip,
                               std::uint64_t count, const Shape& shape,
                               const Style& style) {
  if (!sink.valid()) {
    return std::errc::invalid_argument;
  }
  const LinePlan plan(shape, style.form);
  DistinctRun run(plan, skip, count);
  if (const std::errc error = run.start(); error != std::errc{}) {
    return error;
  }
  return write_distinct_lines(sink, run, dice, style.format);
}

std::errc roll_distinct_names(Dice& dice, std::uint64_t skip,
                              std::span<Name> names, const Shape& shape,
                              Form form) noexcept {
  const LinePlan plan(shape, form);
  DistinctRun run(plan, skip, names.size());
  if (const std::errc error = run.start(); error != std::errc{}) {
    return error;
  }
  std::size_t filled = 0;
  DistinctRun::Batch batch;
  Name scratch;
  while (run.wanted()) {
    if (const std::errc error = run.next(dice, batch); error != std::errc{}) {
      return error;
    }
    // The batch's names rolled again from where it started, the taken ones
    // into their places.
    Dice again = batch.first;
    for (std::size_t i = 0; i < batch.size; ++i) {
      detail::NameAccess::roll(batch.taken[i] ? names[filled++] : scratch,
                               again, shape, form);
    }
  }
  return {};
}

std::optional<std::uint64_t> stream_period(const Shape& shape) noexcept {
  return namedice::stream_period(LinePlan(shape, Form::listed));
}

void skip_names(Dice& dice, std::uint64_t count, const Shape& shape) noexcept {
  skip_lines(dice, count, LinePlan(shape, Form::listed));
}

}  // namespace namedice
