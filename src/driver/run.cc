// What a run prints: the usage, help and version texts, the names, with
// --unique the distinct names and why a run could not give them, and the
// notice before a slow skip.

#include "driver/run.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "distinct/distinct.h"
#include "library/internal.h"
#include "library/stream_errors.h"
#include "names/line_stream.h"
#include "names/names.h"

namespace {

// The name a text shows for the program: the fallback when it has none.
std::string_view shown_name(const char* program_name) {
  // The null test has to come first, as the second test reads the first character.
  return program_name != nullptr && program_name[0] != '\0'
             ? program_name
             : FALLBACK_PROGRAM_NAME;
}

}  // namespace

std::errc write_text(std::FILE* out,
                     std::initializer_list<std::string_view> pieces) {
  char gathered[4096];
  std::size_t used = 0;
  // Cleared so that a value left by some earlier call is not taken for the error of this write.
  errno = 0;
  // Sends what is gathered and empties the buffer. With nothing gathered, fwrite() returns 0,
  // which equals `used`, so an empty flush counts as written.
  const auto flush = [&] {
    const bool written = std::fwrite(gathered, 1, used, out) == used;
    used = 0;
    return written;
  };
  for (std::string_view piece : pieces) {
    while (!piece.empty()) {
      // The buffer is sent only when it is full and more text follows, so a text of exactly 4096
      // bytes still goes out in one write, by the flush after the loop.
      if (used == sizeof gathered && !flush()) {
        return namedice::stream_write_error();
      }
      // Takes as much of the piece as there is room for. A piece of 10000 bytes after 9 gathered
      // ones is copied as 4087, 4096 and 1817 bytes, with a flush before the second and the third
      // part.
      const std::size_t part = std::min(piece.size(), sizeof gathered - used);
      std::memcpy(gathered + used, piece.data(), part);
      used += part;
      piece.remove_prefix(part);
    }
  }
  // The fflush() is needed because fwrite() may only have filled the stream's own buffer; without
  // it a failing device could go unnoticed here and the text be reported as written.
  if (!flush() || std::fflush(out) != 0) {
    return namedice::stream_write_error();
  }
  return {};
}

// The wording, its odd spellings included, is compared byte for byte by the WriteUsage tests, so
// any edit here has to be made there too.
std::errc write_usage(std::FILE* out, const char* program_name) {
  return write_text(
      out, {"Usage :\n\n", shown_name(program_name),
            " [-f(number of first names)]\n"
            "   [-s(number of sur names)]\n"
            "   [-n(number of names)]\n"
            "   [-g(gender)]\n"
            "   where gender is 'f' og 'm' for male of female\n"
            "default is one male name with one first and sur name\n\n"});
}

// Adjacent literals join into one piece, so a line of the help ends only at a \n, not where a
// literal does. The tests hold each line to 79 columns and want a \n at the very end; count across
// the joined literals when changing a line.
std::errc write_help(std::FILE* out, const char* program_name) {
  return write_text(
      out,
      {"Usage: ", shown_name(program_name),
       " [OPTION]...\n"
       "Print made-up German-style names, one per line: given names, then\n"
       "surnames, each picked from a built-in list by a roll of the dice.\n"
       "\n"
       "  -nN              print N names (default 1)\n"
       "  -fN              N given names in each name (default 1)\n"
       "  -sN              N surnames in each name (default 1)\n"
       "  -gC              given names for gender C: m or M male, f or F "
       "female,\n"
       "                     any other character none (default M)\n"
       "  --gender=GENDER  male, female, none, or mixed: each name male or\n"
       "                     female by a roll of its own; m, M, f, F as -g\n"
       "  --seed=N         roll the dice from seed N (0 to 4294967295) "
       "instead\n"
       "                     of the clock, so that a run can be repeated\n"
       "  --skip=K         leave out the first K names of the run\n"
       "  --unique         no name repeats an earlier one (with --skip, the\n"
       "                     first K distinct names are left out)\n"
       "  --format=FORMAT  write each name as FORMAT (default text):\n"
       "                     text   the parts, each followed by a space\n"
       "                     tsv    given names, a tab, surnames\n"
       "                     csv    the same two fields as CSV\n"
       "                     jsonl  {\"given\":[...],\"surnames\":[...]}\n"
       "  --header         first a line naming the fields (tsv and csv)\n"
       "  --spelling=FORM  write each part in FORM (default listed):\n"
       "                     listed  as the list has it, alternatives and "
       "all\n"
       "                     plain   its first alternative, without the "
       "letters\n"
       "                             in parentheses, damaged spellings "
       "mended\n"
       "                     german  the plain form as German writes it, "
       "with\n"
       "                             umlauts and sharp s in UTF-8, slips "
       "mended\n"
       "  --plain          the same as --spelling=plain\n"
       "  --help           show this help and exit\n"
       "  --version        show the version and exit\n"
       "\n"
       "A value is glued to its letter: -n5, not -n 5 (which prints one "
       "name).\n"
       "Letters may be upper or lower case, a later option overrides an "
       "earlier\n"
       "one, and numbers are read up to the first non-digit. A count of "
       "given\n"
       "names or surnames below 1 gives empty lines. The long options also\n"
       "take their value as the next argument: --seed 42. Other arguments "
       "are\n"
       "ignored, with a warning on standard error. Without any argument, a\n"
       "short usage text and one name.\n"
       "\n"
       "Names are the same for the same seed and options, and every format\n"
       "shows the parts the text format shows. An argument ignored with a\n"
       "warning may mean something in a later version. Runs started in the "
       "same\n"
       "second print the same names. For one name per record, keep one seed "
       "and\n"
       "take record K as --skip=K -n1, not a seed per record: neighbouring\n"
       "seeds start alike. A skip is one jump, unless names can reach the\n"
       "length limit (29*F + 16*S > 236 for -fF -sS male or mixed, 23*F +\n"
       "16*S > 236 female, 16*S > 236 without given names): those are rolled\n"
       "through, up to about 2^32 names however large K is, and namedice\n"
       "says first when that takes more than a few seconds.\n"
       "\n"
       "The names of a seed repeat after at most 2^31 names: --unique asked\n"
       "for more than a round holds prints nothing; where the seed's round\n"
       "holds fewer distinct names than asked for, it prints those it finds\n"
       "and says how many there were.\n"
       "\n"
       "Exit status: 0 when all was written; 1 when standard output could "
       "not\n"
       "be written, or memory ran short for --unique; 2 for a bad value of "
       "an\n"
       "option, --header with text or jsonl, or when --unique asks for more\n"
       "distinct names than there are or than the seed's names hold.\n"});
}

std::errc write_version(std::FILE* out) {
  return write_text(out, {"namedice ", namedice::version(), "\n"});
}

// A gender that is set wins over the letter in `options`, which is then not looked at. The counts
// are passed on as they are, negative ones too, since a count below 1 is what marks a shape as
// refused.
namedice::Shape shape_of(const NameOptions& options,
                         std::optional<namedice::Gender> gender) {
  return {gender ? *gender : namedice::gender_of_letter(options.gender),
          options.given_count, options.surname_count};
}

namespace {

// The sign is tested before the cast: a count of -1 cast directly would become
// 18446744073709551615 names instead of none.
std::uint64_t count_of(const NameOptions& options) {
  return static_cast<std::uint64_t>(options.name_count > 0 ? options.name_count
                                                           : 0);
}

}  // namespace

std::optional<std::uint64_t> names_taken(const NameOptions& options,
                                         const LongOptions& long_options) {
  const std::uint64_t count = count_of(options);
  // Compares by subtraction, because skip + count could wrap round to a small number. A skip of
  // 18446744073709551615 with one name gives nullopt, while the same skip with no name is still a
  // valid total.
  if (long_options.skip > UINT64_MAX - count) {
    return std::nullopt;
  }
  return long_options.skip + count;
}

namespace {

// Any format other than csv gets the tab-separated line, so a caller has to rule out --header for
// text and jsonl beforehand.
std::errc write_header(std::FILE* out, const namedice::Style& style) {
  return write_text(
      out, {style.format == namedice::Format::csv ? "given,surnames\n"
                                                  : "given\tsurnames\n"});
}

// Fills `report` in step with the run: what was asked and what the shape can give before the
// start, `started` once the run may roll, and `found` at the end. report_unique_error() picks its
// message from these fields, so they have to be set before each return that it may have to
// explain.
std::errc print_distinct_names(std::FILE* out, namedice::Dice& dice,
                               const NameOptions& options,
                               const LongOptions& long_options,
                               UniqueReport& report) {
  const namedice::LinePlan plan(shape_of(options, long_options.gender),
                                long_options.style.form);
  const std::uint64_t skip = long_options.skip;
  const std::uint64_t count = count_of(options);
  report.asked = names_taken(options, long_options);
  report.skip = skip;
  report.distinct = namedice::count_distinct(plan);
  report.period = namedice::stream_period(plan);
  report.capacity = namedice::stream_capacity(plan);
  // Without a total there is no table to size, so the largest value is put in its place.
  report.table_bytes =
      report.asked ? namedice::table_bytes(plan, *report.asked) : UINT64_MAX;
  // Nothing is written, the header neither, where the run cannot start.
  namedice::DistinctRun run(plan, skip, count);
  std::errc error = run.start();
  if (error == std::errc{} && long_options.header) {
    error = write_header(out, long_options.style);
  }
  // The limit is looked up only for a lack of memory, and only with a total to work out the
  // table's need from.
  if (error == std::errc::not_enough_memory && report.asked) {
    report.bound =
        namedice::memory_bound(namedice::table_need(plan, *report.asked));
  }
  // Leaves `started` false, which makes the message speak of what the options can give rather than
  // of what this seed's names held.
  if (error != std::errc{}) {
    return error;
  }
  report.started = true;
  error =
      namedice::write_distinct_lines(out, run, dice, long_options.style.format);
  // Read before the error is returned, as a run that fell short reports how many distinct names it
  // did find.
  report.found = run.found();
  return error;
}

// A byte count for people: "about 3.2 GB".
void print_bytes(std::FILE* err, std::uint64_t bytes) {
  // Units are decimal: 2^35 bytes show as about 34.4 GB and 2^28 as about 268 MB. Sizes under a
  // megabyte show as 1 MB rather than 0, for example 524288 bytes.
  const double value = static_cast<double>(bytes);
  if (value >= 1e9) {
    (void)std::fprintf(err, "about %.1f GB", value / 1e9);
  } else {
    (void)std::fprintf(err, "about %.0f MB", value / 1e6 < 1 ? 1 : value / 1e6);
  }
}

}  // namespace

// Runs in a fixed order: the header, the test for a count of zero, the skip, then the names. The
// --unique path leaves at the top, because it has to know whether it can start before it writes
// even the header.
std::errc print_names(std::FILE* out, namedice::Dice& dice,
                      const NameOptions& options,
                      const LongOptions& long_options, UniqueReport* report) {
  if (long_options.unique) {
    // Takes the report of a caller that wants none, so that print_distinct_names() can fill its
    // reference without a test.
    UniqueReport unused;
    return print_distinct_names(out, dice, options, long_options,
                                report != nullptr ? *report : unused);
  }
  if (long_options.header) {
    // Comes before the test of the count, so a run with -n0 and --header still prints its header
    // line.
    const std::errc error = write_header(out, long_options.style);
    if (error != std::errc{}) {
      return error;
    }
  }
  const std::uint64_t count = count_of(options);
  if (count == 0) {
    return {};  // nothing to skip to: no roll
  }
  const namedice::Shape shape = shape_of(options, long_options.gender);
  // The skip is made with the same shape as the names that follow, since the shape decides which
  // rolls a name takes; another shape here would leave the dice at the wrong place for name K + 1.
  namedice::skip_names(dice, long_options.skip, shape);
  return namedice::write_names(out, dice, count, shape, long_options.style);
}

// The tests go from the most specific cause to the most general, and each branch relies on those
// before it: past the check of `asked` the total is known, and past the check of `started` no name
// has been rolled, so the remaining messages speak of the options or of every seed. The seed
// itself is named only for a run that started.
void report_unique_error(std::FILE* err, std::errc error,
                         const UniqueReport& report, std::uint32_t seed) {
  using ull = unsigned long long;
  // The cast to unsigned long long matches %llu, as std::uint64_t may be a different type on some
  // platforms.
  const auto asked = static_cast<ull>(report.asked.value_or(0));
  if (error == std::errc::not_enough_memory) {
    (void)std::fprintf(err,
                       "namedice: --unique: not enough memory for %llu "
                       "distinct names (",
                       asked);
    // The line is put together from several writes: the bracket opened above is closed after the
    // size, the switch may add the limit that was hit, and the newline comes last.
    print_bytes(err, report.table_bytes);
    (void)std::fputs(")", err);
    switch (report.bound) {
      case namedice::MemoryBound::address_space:
        (void)std::fputs(
            " under this process's address space limit (ulimit -v)", err);
        break;
      case namedice::MemoryBound::data:
        (void)std::fputs(" under this process's data limit (ulimit -d)", err);
        break;
      case namedice::MemoryBound::cgroup:
        (void)std::fputs(" under the memory limit of this process's cgroup",
                         err);
        break;
      case namedice::MemoryBound::job:
        (void)std::fputs(" under the memory limit of this process's job", err);
        break;
      // No phrase is added for these two: there is no limit of the process to name, and the size
      // alone has to do.
      case namedice::MemoryBound::machine:
      case namedice::MemoryBound::none:
        break;
    }
    (void)std::fputc('\n', err);
    return;
  }
  if (!report.asked) {
    (void)std::fputs(
        "namedice: --unique: --skip and -n ask for more than "
        "18446744073709551615 names\n",
        err);
    return;
  }
  // The count asked for, which holds the names --skip passes over.
  char wanted[96];
  // The longest text has three numbers of 20 digits and 32 other characters, 92 in all and 93 with
  // the terminator, which fits the 96 bytes. The count is regained by subtraction: 27200 asked for
  // with a skip of 27000 shows as -n200.
  if (report.skip > 0) {
    (void)std::snprintf(wanted, sizeof wanted,
                        "the %llu that --skip=%llu and -n%llu ask for", asked,
                        static_cast<ull>(report.skip),
                        asked - static_cast<ull>(report.skip));
  } else {
    (void)std::snprintf(wanted, sizeof wanted, "the %llu asked for", asked);
  }
  // After a start, the seed's own names ran out. Before one, the bound is either the number of
  // distinct names, when `distinct` equals `capacity`, or the length of the stream: exact where
  // `period` is set, otherwise an upper limit. With 734410000 distinct names but a period and
  // capacity of 536870912, the period is the one to name.
  if (report.started) {
    (void)std::fprintf(
        err,
        "namedice: --unique: the names of seed %lu repeat after %llu distinct "
        "name%s, fewer than %s\n",
        static_cast<unsigned long>(seed), static_cast<ull>(report.found),
        report.found == 1 ? "" : "s", wanted);
  } else if (report.distinct && *report.distinct == report.capacity) {
    (void)std::fprintf(err,
                       "namedice: --unique: these options give only %llu "
                       "distinct name%s, fewer than %s\n",
                       static_cast<ull>(report.capacity),
                       report.capacity == 1 ? "" : "s", wanted);
  } else if (report.period) {
    (void)std::fprintf(err,
                       "namedice: --unique: the names of every seed repeat "
                       "after %llu names, fewer than %s\n",
                       static_cast<ull>(*report.period), wanted);
  } else {
    (void)std::fprintf(err,
                       "namedice: --unique: the names of every seed repeat "
                       "after at most %llu names, fewer than %s\n",
                       static_cast<ull>(report.capacity), wanted);
  }
}

// Tells the user of a long wait before print_names() begins it, so it has to be called first. The
// speed is measured on a short sample and scaled up to the number of names the skip may have to
// roll.
void warn_about_slow_skip(std::FILE* err, const namedice::Dice& dice,
                          const NameOptions& options,
                          const LongOptions& long_options) {
  // Where the names take the same rolls each, a skip is one jump; a short
  // one is soon rolled through.
  constexpr std::uint64_t SOON = std::uint64_t{1} << 24U;
  const namedice::LinePlan plan(shape_of(options, long_options.gender),
                                namedice::Form::listed);
  // Each of these runs has no long skip to announce: --unique looks its skipped names up as it
  // goes, a count of zero makes print_names() return before skipping, refused shapes give empty
  // lines, limit-free plans jump, and fewer than 2^24 (16777216) names pass quickly.
  if (long_options.unique || count_of(options) == 0 || plan.refused ||
      plan.limit_free || long_options.skip < SOON) {
    return;
  }
  // Rolled until they repeat, then only what is left of a cycle: at most
  // twice the longest stream.
  const std::uint64_t most = 2 * namedice::MOST_STREAM_LINES;
  const std::uint64_t lines =
      long_options.skip < most ? long_options.skip : most;
  // Timed by the processor time of the C library (std::chrono would load
  // the C++ runtime library at every start), for at least a fiftieth of a
  // second, as clock() may tick in milliseconds.
  namedice::Dice sample = dice;
  const std::clock_t start = std::clock();
  std::clock_t now = start;
  std::uint64_t stepped = 0;
  while (now - start < CLOCKS_PER_SEC / 50 &&
         now != static_cast<std::clock_t>(-1)) {
    // The clock is read once per 4096 names, so that its own cost hardly enters the measurement.
    for (int i = 0; i < 4096; ++i) {
      namedice::step_line(sample, plan);
    }
    stepped += 4096;
    now = std::clock();
  }
  // Time of the sample, scaled by lines / stepped. If 409600 names took 0.02 seconds, 1000000000
  // names come to about 48.8 seconds. The casts come before the divisions, as whole-number
  // division would cut the fraction of a second to zero.
  const double seconds = static_cast<double>(now - start) / CLOCKS_PER_SEC *
                         static_cast<double>(lines) /
                         static_cast<double>(stepped);
  // The notice quotes the skip as the user gave it, while the estimate rests on the capped number
  // of names.
  write_slow_skip_notice(err, long_options.skip, seconds);
}

void write_slow_skip_notice(std::FILE* err, std::uint64_t skip,
                            double seconds) {
  // Compares the estimate before rounding, so 2.99 seconds give no notice although they would
  // round to 3.
  if (seconds < 3) {
    return;
  }
  // Rounded to whole seconds up to 119, then to whole minutes.
  const auto rounded = [](double value) {
    // The cast cuts off the fraction, which then decides: 41.4 gives 41, 41.6 gives 42, and an
    // exact half goes up. The value has to be non-negative and fit the integer type.
    auto whole = static_cast<unsigned long long>(value);
    return value - static_cast<double>(whole) < 0.5 ? whole : whole + 1;
  };
  unsigned long long amount = rounded(seconds);
  const char* unit = "seconds";
  // Tests the rounded amount, so 119.5 seconds become 120 and then 2 minutes, never "120 seconds".
  // The minutes are worked out from the unrounded seconds: 149.9 gives 2, where the rounded 150
  // would give 3. As the amount is at least 3 seconds or 2 minutes, the plural units fit every
  // case.
  if (amount >= 120) {
    amount = rounded(seconds / 60);
    unit = "minutes";
  }
  (void)std::fprintf(
      err,
      "namedice: --skip=%llu: names of this shape can reach the length "
      "limit, so they are rolled through one by one: at most about %llu %s "
      "of processor time on this machine (less where this seed's names come "
      "round sooner)\n",
      static_cast<unsigned long long>(skip), amount, unit);
}
