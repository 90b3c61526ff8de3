// The public calls, through the public header only, against the model of
// the rules.

#include "namedice/namedice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "support/dice_states.h"
#include "support/name_model.h"
#include "support/streams.h"

namespace {

using namedice::Dice;
using namedice::Form;
using namedice::Format;
using namedice::Gender;
using namedice::Shape;
using namedice::Style;

// What write_names() hands a callback, block by block.
std::string written(Dice& dice, std::uint64_t count, const Shape& shape = {},
                    const Style& style = {}) {
  std::string text;
  EXPECT_EQ(namedice::write_names(
                [&text](std::string_view block) {
                  text += block;
                  return true;
                },
                dice, count, shape, style),
            std::errc{});
  return text;
}

// What write_distinct_names() hands a callback; the error it returns goes
// to `error`.
std::string distinct(Dice& dice, std::uint64_t skip, std::uint64_t count,
                     const Shape& shape, const Style& style,
                     std::errc* error = nullptr) {
  std::string text;
  const std::errc result = namedice::write_distinct_names(
      [&text](std::string_view block) {
        text += block;
        return true;
      },
      dice, skip, count, shape, style);
  if (error != nullptr) {
    *error = result;
  } else {
    EXPECT_EQ(result, std::errc{});
  }
  return text;
}

const Shape SHAPES[] = {
    {},
    {Gender::female, 1, 1},
    {Gender::male, 3, 3},
    {Gender::female, 2, 1},
    {Gender::none, 1, 3},
    {Gender::female, 30, 2},  // reaches the limit
    {Gender::male, 0, 1},     // refused
    {Gender::none, 1, 1000},  // reaches the limit
    {Gender::mixed, 2, 2},
    {Gender::mixed, 1, 1},
    {Gender::mixed, 25, 1},  // reaches the limit
};

const Style STYLES[] = {
    {},
    {Format::tsv, Form::listed},
    {Format::csv, Form::listed},
    {Format::jsonl, Form::listed},
    {Format::text, Form::plain},
    {Format::tsv, Form::plain},
    {Format::csv, Form::plain},
    {Format::jsonl, Form::plain},
    {Format::text, Form::german},
    {Format::tsv, Form::german},
    {Format::csv, Form::german},
    {Format::jsonl, Form::german},
};

// Enough names for several blocks, in every shape and style: the model's
// lines, and the dice where the model leaves them.
TEST(WriteNames, WritesTheModelsLinesInEveryShapeAndStyle) {
  std::uint32_t seed = 3;
  for (const Shape& shape : SHAPES) {
    for (const Style& style : STYLES) {
      seed = seed * 2654435761U + 1;
      const std::uint64_t count = shape.given_count >= 30 ? 800 : 7000;
      Dice dice(seed);
      Dice model(seed);
      ASSERT_EQ(written(dice, count, shape, style),
                model_names(model, count, shape, style))
          << "seed " << seed << " gender " << static_cast<int>(shape.gender)
          << " -f" << shape.given_count << " -s" << shape.surname_count
          << " format " << static_cast<int>(style.format) << " form "
          << static_cast<int>(style.form);
      ASSERT_EQ(dice, model);
    }
  }
}

// A FILE*, a std::ostream and a callback get the same bytes; a callback
// gets blocks of whole lines of at most 64 KiB.
TEST(WriteNames, EverySinkGetsTheSameBytes) {
  const Shape shape{Gender::female, 2, 2};
  const Style style{Format::csv, Form::listed};
  Dice by_callback(5);
  std::vector<std::string> blocks;
  ASSERT_EQ(namedice::write_names(
                [&blocks](std::string_view block) {
                  blocks.emplace_back(block);
                  return true;
                },
                by_callback, 20000, shape, style),
            std::errc{});
  ASSERT_GT(blocks.size(), 3U);
  std::string text;
  for (const std::string& block : blocks) {
    EXPECT_LE(block.size(), 64U * 1024);
    EXPECT_EQ(block.back(), '\n');
    text += block;
  }

  CaptureStream file;
  Dice by_file(5);
  EXPECT_EQ(namedice::write_names(file.get(), by_file, 20000, shape, style),
            std::errc{});
  std::ostringstream stream;
  Dice by_stream(5);
  EXPECT_EQ(namedice::write_names(stream, by_stream, 20000, shape, style),
            std::errc{});
  EXPECT_EQ(file.contents(), text);
  EXPECT_EQ(stream.str(), text);
  EXPECT_EQ(by_file, by_callback);
  EXPECT_EQ(by_stream, by_callback);

  Dice none(5);
  EXPECT_EQ(written(none, 0), "");
  EXPECT_EQ(none, Dice(5)) << "no names, no rolls";
}

// A FILE* sink ends the call with a flush: what a buffered stream holds has
// reached the file when the call returns.
TEST(WriteNames, FlushesAFileAtTheEnd) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("namedice_flush_" + std::to_string(std::random_device{}()));
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::setvbuf(file, nullptr, _IOFBF, 1 << 20), 0);
  Dice dice(3);
  EXPECT_EQ(namedice::write_names(file, dice, 100), std::errc{});
  std::string reached;
  if (std::FILE* reader = std::fopen(path.string().c_str(), "rb")) {
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, reader)) > 0) {
      reached.append(chunk, got);
    }
    (void)std::fclose(reader);
  }
  (void)std::fclose(file);
  std::filesystem::remove(path);
  Dice again(3);
  EXPECT_EQ(reached, written(again, 100));
}

// A failing sink ends the call with its error, and nothing reaches it after
// the failure.
TEST(WriteNames, StopsAtTheSinksFirstError) {
  FailingStream failing;
  ASSERT_NE(failing.get(), nullptr);
  Dice dice(1);
  EXPECT_NE(namedice::write_names(failing.get(), dice, 100000), std::errc{});

  int calls = 0;
  dice = Dice(1);
  EXPECT_EQ(namedice::write_names(
                [&calls](std::string_view /*block*/) {
                  ++calls;
                  return false;
                },
                dice, 100000),
            std::errc::operation_canceled);
  EXPECT_EQ(calls, 1);

  dice = Dice(1);
  EXPECT_EQ(namedice::write_names(static_cast<std::FILE*>(nullptr), dice, 10),
            std::errc::invalid_argument);
  EXPECT_EQ(dice, Dice(1)) << "a null file rolls nothing";

  std::ostringstream bad;
  bad.setstate(std::ios::badbit);
  EXPECT_EQ(namedice::write_names(bad, dice, 10), std::errc::io_error);
  EXPECT_EQ(namedice::write_names(bad, dice, 0), std::errc::io_error)
      << "the flush at the end finds the stream bad";
  // A stream set to throw when it fails: its throw does not leave the call.
  struct RefusingBuffer : std::streambuf {
    int_type overflow(int_type /*c*/) override { return traits_type::eof(); }
    std::streamsize xsputn(const char* /*s*/, std::streamsize /*n*/) override {
      return 0;
    }
  } refusing;
  std::ostream throwing(&refusing);
  throwing.exceptions(std::ios::badbit);
  EXPECT_EQ(namedice::write_names(throwing, dice, 10), std::errc::io_error);
}

// After a failed write nothing more reaches the stream, even one that would
// take it.
TEST(WriteNames, WritesNothingAfterAFailure) {
  FlakyStream flaky;
  if (flaky.get() == nullptr) {
    GTEST_SKIP() << "needs a stream that fails once (glibc's fopencookie)";
  }
  Dice dice(1);
  EXPECT_EQ(namedice::write_names(flaky.get(), dice, 100000),
            std::errc::io_error);
  EXPECT_EQ(flaky.written(), "");

  FlakyStream distinct_flaky;
  ASSERT_NE(distinct_flaky.get(), nullptr);
  EXPECT_EQ(namedice::write_distinct_names(distinct_flaky.get(), dice, 0, 20000,
                                           {Gender::female, 2, 2}),
            std::errc::io_error);
  EXPECT_EQ(distinct_flaky.written(), "");
}

// A FILE* whose write or flush fails gives errno's error where the C
// library sets one, and std::errc::io_error where it sets none, whatever
// errno held before the call.
TEST(WriteNames, FileErrorsAreErrnosOrIoError) {
  // 100,000 names fail in fwrite; one name, which fits the stream's
  // buffer, fails in the fflush at the end.
  for (const std::uint64_t count : {100000U, 1U}) {
    SilentFailStream silent(count == 1 ? SilentFailStream::buffered
                                       : SilentFailStream::unbuffered);
    if (silent.get() != nullptr) {
      Dice dice(1);
      errno = EDOM;
      EXPECT_EQ(namedice::write_names(silent.get(), dice, count),
                std::errc::io_error)
          << count;
    }
    // /dev/full takes no byte: ENOSPC. (Linux and the BSDs have it; under
    // Wine the path would reach the host's, through Windows' C runtime.)
#if !defined(_WIN32)
    if (std::filesystem::exists("/dev/full")) {
      std::FILE* full = std::fopen("/dev/full", "w");
      ASSERT_NE(full, nullptr);
      Dice dice(1);
      EXPECT_EQ(namedice::write_names(full, dice, count),
                std::errc::no_space_on_device)
          << count;
      (void)std::fclose(full);
    }
#endif
  }
#ifdef __GLIBC__
  // glibc refuses a write to a stream open for reading with EBADF.
  FailingStream read_only;
  ASSERT_NE(read_only.get(), nullptr);
  Dice dice(1);
  EXPECT_EQ(namedice::write_names(read_only.get(), dice, 10),
            std::errc::bad_file_descriptor);
#endif
}

// What the function sinks below take.
std::string taken_by_function;
bool take(std::string_view block) {
  taken_by_function += block;
  return true;
}
// A function whose signature is not quite the callback's: it takes a
// reference and returns an int.
int take_by_reference(const std::string_view& block) noexcept {
  taken_by_function += block;
  return 1;
}

// A callable object with state of its own.
struct Collector {
  std::string text;
  bool operator()(std::string_view block) {
    text += block;
    return true;
  }
};

// Every way to give write_names() and write_distinct_names() a sink writes
// the same bytes: a callable in the call or kept in a variable, a Sink made
// from one, a function, a function pointer, a FILE*, a std::ostream.
TEST(Sink, EveryFormWritesTheSameBytes) {
  const Shape shape{Gender::mixed, 2, 1};
  const Style style{Format::jsonl, Form::german};
  constexpr std::uint64_t COUNT = 3000;  // more than a block
  Dice dice(9);
  const std::string names = written(dice, COUNT, shape, style);
  Dice distinct_dice(9);
  const std::string distinct_names =
      distinct(distinct_dice, 5, COUNT, shape, style);
  // Writes the names, then the distinct names, to `sink`; `text()` gives
  // what reached it.
  const auto check = [&](auto&& sink, const auto& text, const char* what) {
    Dice at(9);
    ASSERT_EQ(namedice::write_names(sink, at, COUNT, shape, style), std::errc{})
        << what;
    EXPECT_EQ(at, dice) << what;
    EXPECT_EQ(text(), names) << what;
    at = Dice(9);
    ASSERT_EQ(namedice::write_distinct_names(sink, at, 5, COUNT, shape, style),
              std::errc{})
        << what;
    EXPECT_EQ(at, distinct_dice) << what;
    EXPECT_EQ(text(), names + distinct_names) << what;
  };

  std::string by_lambda;
  const auto lambda_text = [&by_lambda] { return by_lambda; };
  const auto append = [&by_lambda](std::string_view block) {
    by_lambda += block;
    return true;
  };
  check(append, lambda_text, "a lambda in a variable");
  by_lambda.clear();
  const namedice::Sink sink = append;
  check(sink, lambda_text, "a Sink made from it");
  by_lambda.clear();
  namedice::Sink copy = sink;
  check(copy, lambda_text, "a copy of that Sink");
  by_lambda.clear();
  auto mutable_append = [&by_lambda](std::string_view block) mutable {
    by_lambda += block;
    return true;
  };
  check(mutable_append, lambda_text, "a mutable lambda");

  std::string in_call;
  Dice at(9);
  ASSERT_EQ(namedice::write_names(
                [&in_call](std::string_view block) {
                  in_call += block;
                  return true;
                },
                at, COUNT, shape, style),
            std::errc{});
  EXPECT_EQ(in_call, names) << "a lambda in the call";
  in_call.clear();
  at = Dice(9);
  ASSERT_EQ(namedice::write_distinct_names(
                [&in_call](std::string_view block) {
                  in_call += block;
                  return true;
                },
                at, 5, COUNT, shape, style),
            std::errc{});
  EXPECT_EQ(in_call, distinct_names) << "a lambda in the call";

  Collector collector;
  check(
      collector, [&collector] { return collector.text; }, "a callable object");
  Collector referred;
  check(
      std::ref(referred), [&referred] { return referred.text; },
      "a std::reference_wrapper in the call");

  const auto function_text = [] { return taken_by_function; };
  taken_by_function.clear();
  check(take, function_text, "a function");
  taken_by_function.clear();
  check(&take, function_text, "a function's address");
  taken_by_function.clear();
  bool (*const pointer)(std::string_view) = take;
  check(pointer, function_text, "a function pointer");
  taken_by_function.clear();
  const namedice::Sink from_function = &take;
  check(from_function, function_text, "a Sink made from a function");
  taken_by_function.clear();
  check(take_by_reference, function_text, "a function of another type");

  CaptureStream file;
  check(
      file.get(), [&file] { return file.contents(); }, "a FILE*");
  std::ostringstream stream;
  check(
      stream, [&stream] { return stream.str(); }, "a std::ostream");
}

// What a Sink is made from, and what not: the compile-time face of the test
// above (tests/dangling_sink.cc shows that a temporary callable is refused,
// and with which message).
static_assert(std::is_constructible_v<namedice::Sink, std::FILE*>);
static_assert(std::is_constructible_v<namedice::Sink, std::ostream&>);
static_assert(std::is_constructible_v<namedice::Sink, std::ostringstream&>);
static_assert(!std::is_constructible_v<namedice::Sink, std::ostringstream>,
              "a temporary stream");
static_assert(!std::is_constructible_v<namedice::Sink, const std::ostream&>);
static_assert(std::is_constructible_v<namedice::Sink, Collector&>);
static_assert(std::is_constructible_v<namedice::Sink, decltype(take)&>);
static_assert(std::is_constructible_v<namedice::Sink, decltype(&take)>);
static_assert(!std::is_constructible_v<namedice::Sink, int>);
static_assert(!std::is_constructible_v<namedice::Sink, std::string&>);

// A null function pointer is a Sink without a target: the call fails at
// once, before any roll, as with a null FILE*.
TEST(Sink, NullFunctionFailsTheCall) {
  bool (*const none)(std::string_view) = nullptr;
  const namedice::Sink sink = none;
  EXPECT_FALSE(sink.valid());
  Dice dice(4);
  EXPECT_EQ(namedice::write_names(sink, dice, 10), std::errc::invalid_argument);
  EXPECT_EQ(namedice::write_distinct_names(none, dice, 0, 10),
            std::errc::invalid_argument);
  EXPECT_EQ(dice, Dice(4));
  EXPECT_TRUE(namedice::Sink(&take).valid());
}

// name_text() is the line write_names() writes, without its newline; one
// after another, they are write_names()'s lines.
TEST(NameText, IsTheLineWriteNamesWrites) {
  for (const Shape& shape : SHAPES) {
    for (const Style& style : STYLES) {
      Dice one_by_one(77);
      std::string lines;
      for (int i = 0; i < 50; ++i) {
        lines += namedice::name_text(one_by_one, shape, style) + '\n';
      }
      Dice all_at_once(77);
      ASSERT_EQ(lines, written(all_at_once, 50, shape, style))
          << static_cast<int>(style.format);
      ASSERT_EQ(one_by_one, all_at_once);
    }
  }
  Dice dice(1);
  EXPECT_EQ(namedice::name_text(dice), "Adam Kruger ");
}

// A Name held as a value writes as the line write_names() writes for the
// rolls it came from, in every format and form: to_chars() into a buffer
// of any size, and name_text() as a string.
TEST(NameText, OfANameIsTheLineWriteNamesWrites) {
  std::uint32_t seed = 17;
  for (const Shape& shape : SHAPES) {
    for (const Style& style : STYLES) {
      seed = seed * 2654435761U + 7;
      Dice rolling(seed);
      std::string lines;
      for (int i = 0; i < 40; ++i) {
        const namedice::Name name =
            namedice::roll_name(rolling, shape, style.form);
        const std::string text = namedice::name_text(name, style.format);
        std::array<char, namedice::MAX_NAME_TEXT> buffer;
        buffer.fill('#');
        char* const first = buffer.data();
        const std::to_chars_result room = namedice::to_chars(
            first, first + buffer.size(), name, style.format);
        ASSERT_EQ(room.ec, std::errc{});
        ASSERT_EQ(std::string_view(first, room.ptr), text);
        const std::to_chars_result exact =
            namedice::to_chars(first, first + text.size(), name, style.format);
        ASSERT_EQ(exact.ec, std::errc{});
        ASSERT_EQ(exact.ptr, first + text.size());
        if (!text.empty()) {
          buffer.fill('#');
          char* const short_end = first + text.size() - 1;
          const std::to_chars_result too_short =
              namedice::to_chars(first, short_end, name, style.format);
          ASSERT_EQ(too_short.ec, std::errc::value_too_large);
          ASSERT_EQ(too_short.ptr, short_end);
          ASSERT_EQ(buffer[0], '#') << "nothing written";
        }
        lines += text + '\n';
      }
      Dice writing(seed);
      ASSERT_EQ(lines, written(writing, 40, shape, style))
          << "seed " << seed << " gender " << static_cast<int>(shape.gender)
          << " -f" << shape.given_count << " -s" << shape.surname_count
          << " format " << static_cast<int>(style.format) << " form "
          << static_cast<int>(style.form);
      ASSERT_EQ(rolling, writing);
    }
  }
  // An empty name is the line of a refused shape; a format out of range
  // writes text.
  EXPECT_EQ(namedice::name_text(namedice::Name()), "");
  EXPECT_EQ(namedice::name_text(namedice::Name(), Format::jsonl),
            R"({"given":[],"surnames":[]})");
  Dice dice(1);
  const namedice::Name adam = namedice::roll_name(dice);
  EXPECT_EQ(namedice::name_text(adam, static_cast<Format>(9)), "Adam Kruger ");
  EXPECT_EQ(namedice::name_text(adam, Format::csv), "Adam,Kruger");
}

// full_name() joins the parts by single spaces, with none at the end: the
// text line without its last space, and what the Python package's str()
// gives (its README's cast of twelve).
TEST(FullName, JoinsThePartsBySingleSpaces) {
  for (const Shape& shape : SHAPES) {
    for (const Form form : {Form::listed, Form::plain, Form::german}) {
      Dice dice(1234);
      for (int i = 0; i < 30; ++i) {
        const namedice::Name name = namedice::roll_name(dice, shape, form);
        std::string joined;
        for (const namedice::Name::Parts parts :
             {name.given(), name.surnames()}) {
          for (const std::string_view part : parts) {
            if (!joined.empty()) {
              joined += ' ';
            }
            joined += part;
          }
        }
        ASSERT_EQ(namedice::full_name(name), joined);
        ASSERT_TRUE(joined.empty() || !joined.ends_with(' ')) << joined;
      }
    }
  }
  std::array<namedice::Name, 12> cast;
  Dice dice(20261217);
  ASSERT_EQ(namedice::roll_distinct_names(dice, 0, cast, {Gender::mixed},
                                          Form::german),
            std::errc{});
  // The fourth is "Frida von Weizs\u00e4cker", its \u00e4 in UTF-8.
  const std::string fourth =
      "Frida von Weizs\xc3\xa4"
      "cker";
  const std::array<std::string, 12> expected = {
      "Albricht Marx", "Marie Teich",    "Ralf Vogel",
      fourth,          "Holger Brandl",  "Johanna Jaeger",
      "Hugo Blacher",  "Leonhard Kahl",  "Lorenz Wolf",
      "Lorenz Faller", "Sigrun Autmann", "Gretchen Langenburg"};
  for (std::size_t i = 0; i < cast.size(); ++i) {
    EXPECT_EQ(namedice::full_name(cast[i]), expected[i]) << i;
  }
  EXPECT_EQ(namedice::full_name(namedice::Name()), "");
}

// std::hash<Name> agrees with ==: names that read the same hash alike,
// whatever their form or the places of their entries, so that a
// std::unordered_set keeps one of each; names that read differently hash
// apart (no two of these thousands collide).
TEST(NameHash, NamesThatReadTheSameHashAlike) {
  std::unordered_set<namedice::Name> set;
  std::set<std::string> readings;  // the texts of the parts, in jsonl
  std::set<std::size_t> hashes;
  const std::hash<namedice::Name> hash;
  for (const Shape& shape :
       {Shape{Gender::none, 1, 1}, Shape{Gender::mixed, 1, 1},
        Shape{Gender::male, 2, 2}, Shape{Gender::female, 30, 2}}) {
    for (const Form form : {Form::listed, Form::plain, Form::german}) {
      Dice dice(5);
      for (int i = 0; i < 800; ++i) {
        const namedice::Name name = namedice::roll_name(dice, shape, form);
        set.insert(name);
        readings.insert(namedice::name_text(name, Format::jsonl));
        hashes.insert(hash(name));
      }
    }
  }
  EXPECT_EQ(set.size(), readings.size());
  EXPECT_EQ(hashes.size(), readings.size());
  EXPECT_LT(readings.size(), 4U * 3 * 800) << "some names read alike";

  // The same text from two places of the list: "Heinemann" twice.
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  for (std::uint32_t draw = 0; draw <= Dice::DRAW_MAX; ++draw) {
    const auto face = Dice::face(272, static_cast<std::uint16_t>(draw));
    (face == 115 ? first : face == 116 ? second : draw) = draw;
  }
  Dice dice = dice_before_draw(first);
  const namedice::Name a = namedice::roll_name(dice, {Gender::none, 1, 1});
  dice = dice_before_draw(second);
  const namedice::Name b = namedice::roll_name(dice, {Gender::none, 1, 1});
  ASSERT_EQ(a, b);
  EXPECT_EQ(hash(a), hash(b));
}

// roll_name() gives the model's parts, as views of the lists' own texts.
TEST(RollName, GivesTheModelsParts) {
  for (const Shape& shape : SHAPES) {
    for (const Form form : {Form::listed, Form::plain, Form::german}) {
      for (std::uint32_t seed = 0; seed < 300; ++seed) {
        Dice dice(seed);
        Dice model(seed);
        const namedice::Name name = namedice::roll_name(dice, shape, form);
        const ModelParts parts = model_parts(model, shape);
        ASSERT_EQ(dice, model);
        const auto shown = [form](std::string_view entry) {
          return model_text(entry, form);
        };
        ASSERT_EQ(name.given().size(), parts.given.size());
        ASSERT_EQ(name.surnames().size(), parts.surnames.size());
        ASSERT_LE(parts.given.size() + parts.surnames.size(),
                  namedice::MAX_NAME_PARTS);
        const auto same = [&shown](std::string_view part,
                                   std::string_view listed) {
          return part == shown(listed);
        };
        ASSERT_TRUE(std::equal(name.given().begin(), name.given().end(),
                               parts.given.begin(), parts.given.end(), same));
        ASSERT_TRUE(std::equal(name.surnames().begin(), name.surnames().end(),
                               parts.surnames.begin(), parts.surnames.end(),
                               same));
        EXPECT_EQ(name.empty(), shape.given_count < 1);
      }
    }
  }
  Dice dice(1);
  const namedice::Name adam = namedice::roll_name(dice);
  ASSERT_EQ(adam.given().size(), 1U);
  EXPECT_EQ(adam.given()[0], "Adam");
  EXPECT_EQ(adam.surnames()[0], "Kruger");
  // The view is of the list itself, which lives as long as the program.
  EXPECT_EQ(adam.given()[0].data(),
            namedice::roll_name(dice = Dice(1)).given()[0].data());
}

// A name says whose given names it has: the gender of its shape, or for a
// mixed shape the gender its roll picked (1 male, 2 female); none without
// given names.
TEST(RollName, KnowsItsGender) {
  for (const Shape& shape : SHAPES) {
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
      Dice dice(seed);
      const namedice::Name name = namedice::roll_name(dice, shape);
      Gender expected = shape.gender;
      if (shape.given_count < 1 || shape.surname_count < 1) {
        expected = Gender::none;
      } else if (shape.gender == Gender::mixed) {
        Dice model(seed);
        expected = model.roll(2) == 1 ? Gender::male : Gender::female;
      }
      ASSERT_EQ(name.gender(), expected)
          << "seed " << seed << " gender " << static_cast<int>(shape.gender);
    }
  }
  EXPECT_EQ(namedice::Name().gender(), Gender::none);
  EXPECT_TRUE(namedice::Name().empty());
}

// Names are equal when they read the same, whatever their form or the
// places of their entries: "Heinemann" is listed twice, and many entries
// read as their plain and their German form.
TEST(RollName, NamesAreEqualWhenTheyReadTheSame) {
  // Draws that land on each "Heinemann" (surnames 115 and 116).
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  for (std::uint32_t draw = 0; draw <= Dice::DRAW_MAX; ++draw) {
    const auto face = Dice::face(272, static_cast<std::uint16_t>(draw));
    (face == 115 ? first : face == 116 ? second : draw) = draw;
  }
  const Shape surname{Gender::none, 1, 1};
  Dice dice = dice_before_draw(first);
  const namedice::Name a = namedice::roll_name(dice, surname);
  dice = dice_before_draw(second);
  const namedice::Name b = namedice::roll_name(dice, surname);
  ASSERT_EQ(a.surnames()[0], "Heinemann");
  EXPECT_EQ(a, b);

  // Each pair of forms: listed and plain, listed and German, plain and
  // German.
  struct Pair {
    Form a, b;
  };
  for (const Pair forms :
       {Pair{Form::listed, Form::plain}, Pair{Form::listed, Form::german},
        Pair{Form::plain, Form::german}}) {
    int equal = 0;
    for (std::uint32_t seed = 0; seed < 500; ++seed) {
      Dice a_dice(seed);
      Dice b_dice(seed);
      const namedice::Name in_a =
          namedice::roll_name(a_dice, {Gender::mixed, 2, 1}, forms.a);
      const namedice::Name in_b =
          namedice::roll_name(b_dice, {Gender::mixed, 2, 1}, forms.b);
      EXPECT_EQ(in_b.form(), forms.b);
      const bool same_text =
          std::equal(in_a.given().begin(), in_a.given().end(),
                     in_b.given().begin(), in_b.given().end()) &&
          std::equal(in_a.surnames().begin(), in_a.surnames().end(),
                     in_b.surnames().begin(), in_b.surnames().end());
      ASSERT_EQ(in_a == in_b, same_text) << seed;
      equal += same_text ? 1 : 0;
      Dice other(seed + 1);
      ASSERT_NE(in_a,
                namedice::roll_name(other, {Gender::mixed, 2, 1}, forms.a));
    }
    EXPECT_GT(equal, 0) << static_cast<int>(forms.b);
    EXPECT_LT(equal, 500) << static_cast<int>(forms.b);
  }
  EXPECT_NE(a, namedice::Name());
}

// A Name is a small value whose parts are ranges a user can take apart with
// the standard algorithms.
TEST(RollName, PartsAreRandomAccessRanges) {
  static_assert(sizeof(namedice::Name) == 123);
  static_assert(std::is_trivially_copyable_v<namedice::Name>);
  static_assert(std::random_access_iterator<namedice::Name::Parts::iterator>);
  Dice dice(20261217);
  const namedice::Name name = namedice::roll_name(dice, {Gender::female, 3, 2});
  const namedice::Name copy = name;
  const namedice::Name::Parts given = copy.given();
  const std::vector<std::string_view> texts(given.begin(), given.end());
  ASSERT_EQ(texts.size(), 3U);
  EXPECT_EQ(given.end() - given.begin(), 3);
  EXPECT_EQ(given.begin()[2], texts[2]);
  EXPECT_EQ(*(given.end() - 1), texts[2]);
  EXPECT_EQ(
      std::vector<std::string_view>(std::make_reverse_iterator(given.end()),
                                    std::make_reverse_iterator(given.begin()))
          .front(),
      texts[2]);
  EXPECT_EQ(copy, name);
  EXPECT_EQ(copy.surnames().size(), 2U);
}

// Streams of adjacent keys through Dice::for_stream() start unlike each
// other, where adjacent seeds start alike: the figures the header gives.
TEST(Dice, ForStreamSeparatesAdjacentStreams) {
  const auto first_given_names = [](auto dice_of) {
    std::set<std::string_view> names;
    for (std::uint64_t key = 0; key < 1000; ++key) {
      Dice dice = dice_of(key);
      names.insert(namedice::roll_name(dice).given()[0]);
    }
    return names.size();
  };
  EXPECT_EQ(first_given_names([](std::uint64_t key) {
              return Dice(static_cast<std::uint32_t>(key));
            }),
            11U);
  EXPECT_EQ(first_given_names(
                [](std::uint64_t key) { return Dice::for_stream(key); }),
            100U);
  static_assert(Dice::for_stream(0) != Dice::for_stream(1));
}

// Skipping names leaves the dice where writing them would; the names after
// are those the longer run writes. Limit-free shapes jump; others roll.
TEST(SkipNames, LandsWhereWritingWouldLeaveTheDice) {
  for (const Shape& shape : SHAPES) {
    for (const std::uint64_t skipped : {0U, 1U, 2U, 999U, 4321U}) {
      Dice skipping(42);
      namedice::skip_names(skipping, skipped, shape);
      Dice writing(42);
      const std::string all = written(writing, skipped + 5, shape);
      const std::string after = written(skipping, 5, shape);
      ASSERT_TRUE(all.ends_with(after)) << skipped;
      ASSERT_EQ(skipping, writing) << skipped;
    }
  }
  // A jump as far as no run could go: two draws a default name.
  Dice far(9);
  namedice::skip_names(far, 1ULL << 40);
  Dice discarded(9);
  discarded.discard(2ULL << 40);
  EXPECT_EQ(far, discarded);
}

// The stream of write_names() without repeats, compared as printed: the
// model keeps every printed line in a std::set. Skipping passes over
// distinct names, and the dice ends just past the last name written.
TEST(WriteDistinctNames, WritesTheModelsLinesWithoutRepeats) {
  const Shape shapes[] = {
      {},                       // 27,100 names: repeats after a few hundred
      {Gender::none, 1, 1},     // 271, "Heinemann" twice in the list
      {Gender::mixed, 1, 1},    // both lists of given names
      {Gender::male, 3, 2},     // codes past 32 bits: 8-byte slots
      {Gender::none, 1, 8},     // codes past 64 bits
      {Gender::female, 30, 2},  // reaches the limit
      {Gender::male, 0, 1},     // refused: one name, the empty line
  };
  const Style styles[] = {{},
                          {Format::csv, Form::plain},
                          {Format::jsonl, Form::listed},
                          {Format::text, Form::plain},
                          {Format::jsonl, Form::german}};
  for (const Shape& shape : shapes) {
    for (const Style& style : styles) {
      const std::optional<std::uint64_t> available =
          namedice::distinct_names(shape, style.form);
      for (const std::uint64_t skip : {0U, 150U}) {
        const std::uint64_t skipped =
            available ? std::min<std::uint64_t>(skip, *available - 1) : skip;
        const std::uint64_t count =
            available ? std::min<std::uint64_t>(3000, *available - skipped)
                      : 3000;
        Dice dice(77);
        Dice model(77);
        const std::string text = distinct(dice, skipped, count, shape, style);
        ASSERT_EQ(text,
                  model_distinct_names(model, skipped, count, shape, style))
            << "-f" << shape.given_count << " -s" << shape.surname_count
            << " skip " << skipped;
        EXPECT_EQ(dice, model);
      }
    }
  }
}

// Skipping with nothing to write still takes the names skipped: the dice
// ends past them, where writing them would leave it.
TEST(WriteDistinctNames, SkipsWithNothingToWrite) {
  for (const Shape& shape : {Shape{}, Shape{Gender::female, 30, 2}}) {
    Dice skipping(8);
    EXPECT_EQ(distinct(skipping, 40, 0, shape, {}), "");
    Dice writing(8);
    (void)distinct(writing, 0, 40, shape, {});
    EXPECT_EQ(skipping, writing);
  }
}

// Every distinct name of a small shape is in the stream: all 271 surnames,
// and the 27,100 default names (the last ones after some 300,000 rolls).
TEST(WriteDistinctNames, ReachesEveryNameOfSmallShapes) {
  for (const Shape shape : {Shape{Gender::none, 1, 1}, Shape{}}) {
    const std::uint64_t all = *namedice::distinct_names(shape);
    Dice dice(5);
    const std::string text = distinct(dice, 0, all, shape, {});
    EXPECT_EQ(
        static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n')),
        all);
  }
}

// Asking for more distinct names than the shape has fails before any roll,
// and writes nothing.
TEST(WriteDistinctNames, RefusesMoreThanTheShapeHas) {
  struct Case {
    Shape shape;
    std::uint64_t skip, count;
  };
  for (const Case& c : {
           Case{{Gender::none, 1, 1}, 0, 272},
           Case{{Gender::none, 1, 1}, 200, 72},
           Case{{Gender::male, 0, 1}, 0, 2},
           Case{{}, 27100, 1},
           Case{{}, UINT64_MAX, 2},
       }) {
    Dice dice(3);
    std::errc error{};
    EXPECT_EQ(distinct(dice, c.skip, c.count, c.shape, {}, &error), "");
    EXPECT_EQ(error, std::errc::result_out_of_range)
        << c.skip << " " << c.count;
    EXPECT_EQ(dice, Dice(3));
  }
}

// A name written as a text line, as write_names() writes it.
std::string text_line(const namedice::Name& name) {
  std::string line;
  for (const namedice::Name::Parts parts : {name.given(), name.surnames()}) {
    for (std::string_view part : parts) {
      line += std::string(part) + ' ';
    }
  }
  return line + '\n';
}

// The names as values are the names write_distinct_names() writes, with
// the same errors, and no two of them are ==.
TEST(RollDistinctNames, AreTheNamesWriteDistinctNamesWrites) {
  for (const Shape& shape :
       {Shape{}, Shape{Gender::mixed, 2, 1}, Shape{Gender::none, 1, 8},
        Shape{Gender::female, 30, 2}}) {
    for (const Form form : {Form::listed, Form::plain, Form::german}) {
      std::vector<namedice::Name> names(700);
      Dice dice(31);
      ASSERT_EQ(namedice::roll_distinct_names(dice, 25, names, shape, form),
                std::errc{});
      std::string lines;
      for (const namedice::Name& name : names) {
        lines += text_line(name);
        EXPECT_EQ(name.form(), form);
      }
      Dice writing(31);
      EXPECT_EQ(lines, distinct(writing, 25, names.size(), shape,
                                {Format::text, form}));
      EXPECT_EQ(dice, writing);
      for (std::size_t i = 1; i < names.size(); ++i) {
        ASSERT_NE(names[i], names[i - 1]);
      }
    }
  }
  std::array<namedice::Name, 272> too_many;
  Dice dice(3);
  EXPECT_EQ(
      namedice::roll_distinct_names(dice, 0, too_many, {Gender::none, 1, 1}),
      std::errc::result_out_of_range);
  EXPECT_EQ(dice, Dice(3));
  EXPECT_EQ(namedice::roll_distinct_names(
                dice, 0, std::span(too_many).first(271), {Gender::none, 1, 1}),
            std::errc{});
}

// The number of distinct names: each part's list, counted by the texts it
// prints, to the power of its count; by brute force where that is small.
TEST(DistinctNames, CountsNamesThatReadDifferently) {
  // Every one-part-each name of a gender and form, printed: each given
  // name of the gender's lists (or none) with each surname.
  const auto printed = [](Gender gender, Form form) {
    const auto text = [form](std::string_view entry) {
      return std::string(model_text(entry, form));
    };
    std::vector<std::string> given;
    if (gender == Gender::male || gender == Gender::mixed) {
      for (std::string_view entry : namedice::male_given_names) {
        given.push_back(text(entry) + ' ');
      }
    }
    if (gender == Gender::female || gender == Gender::mixed) {
      for (std::string_view entry : namedice::female_given_names) {
        given.push_back(text(entry) + ' ');
      }
    }
    if (given.empty()) {
      given.emplace_back();
    }
    std::set<std::string> lines;
    for (const std::string& first : given) {
      for (std::string_view surname : namedice::surnames) {
        lines.insert(first + text(surname));
      }
    }
    return static_cast<std::uint64_t>(lines.size());
  };
  for (const Gender gender :
       {Gender::male, Gender::female, Gender::mixed, Gender::none}) {
    for (const Form form : {Form::listed, Form::plain, Form::german}) {
      EXPECT_EQ(namedice::distinct_names({gender, 1, 1}, form),
                printed(gender, form))
          << static_cast<int>(gender) << " " << static_cast<int>(form);
    }
  }
  EXPECT_EQ(namedice::distinct_names(), 27100U);
  EXPECT_EQ(namedice::distinct_names({Gender::male, 3, 3}),
            1'000'000ULL * 271 * 271 * 271);
  EXPECT_EQ(namedice::distinct_names({Gender::mixed, 2, 1}),
            (2ULL * 100 * 100) * 271);
  EXPECT_EQ(namedice::distinct_names({Gender::none, 1, 8}), UINT64_MAX);
  EXPECT_EQ(namedice::distinct_names({Gender::male, 0, 1}), 1U);
  EXPECT_EQ(namedice::distinct_names({Gender::female, 30, 2}), std::nullopt);
}

// Values outside the enumerations act as documented: no given names, text,
// listed entries.
TEST(Values, OutsideTheEnumerationsActAsDocumented) {
  const Shape odd_gender{static_cast<Gender>(7), 3, 2};
  const Style odd_style{static_cast<Format>(9), static_cast<Form>(5)};
  Dice odd(11);
  Dice plain(11);
  EXPECT_EQ(written(odd, 100, odd_gender, odd_style),
            written(plain, 100, {Gender::none, 3, 2}, {}));
}

// Dice are independent: two threads writing names from dice of their own
// at the same time get what each gets alone. Run under ThreadSanitizer too.
TEST(Threads, TwoGeneratorsAtOnceWriteWhatEachWritesAlone) {
  struct Run {
    std::uint32_t seed;
    Shape shape;
    Style style;
    std::string text;
  };
  std::vector<Run> runs = {
      {1, {}, {}, {}},
      {2, {Gender::female, 3, 2}, {Format::jsonl, Form::plain}, {}},
  };
  const auto write = [](Run& run) {
    for (int i = 0; i < 20; ++i) {
      Dice dice(run.seed + static_cast<std::uint32_t>(i));
      run.text += written(dice, 2000, run.shape, run.style);
      run.text += namedice::name_text(dice, run.shape, run.style);
    }
  };
  std::thread first(write, std::ref(runs[0]));
  std::thread second(write, std::ref(runs[1]));
  first.join();
  second.join();
  for (Run run : runs) {
    const std::string together = run.text;
    run.text.clear();
    write(run);
    // Where they part, rather than both texts: they are long.
    const auto parted = std::mismatch(together.begin(), together.end(),
                                      run.text.begin(), run.text.end());
    const auto at = static_cast<std::size_t>(parted.first - together.begin());
    EXPECT_TRUE(together == run.text)
        << "seed " << run.seed << ": from byte " << at
        << " on, the threads wrote \"" << together.substr(at, 60)
        << "\", alone \"" << run.text.substr(std::min(at, run.text.size()), 60)
        << '"';
  }
}

// A Sink refers to what it writes to, and cannot be made to refer to
// something else.
static_assert(std::is_copy_constructible_v<namedice::Sink> &&
              !std::is_copy_assignable_v<namedice::Sink>);

TEST(Version, IsMajorMinorPatch) {
  const std::string_view version = namedice::version();
  EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
  EXPECT_TRUE(std::all_of(version.begin(), version.end(), [](char c) {
    return c == '.' || (c >= '0' && c <= '9');
  })) << version;
  EXPECT_TRUE(version.starts_with("1.")) << "find_package(namedice 1) takes it";
}

}  // namespace
