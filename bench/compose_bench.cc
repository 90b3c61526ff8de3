// Time to compose one line, and to write the lines of a run through the
// library's bulk call, against the floor for the latter: the same blocks
// filled with a fixed line of the same mean length. At the end it prints the
// ratio of each run loop to its floor.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <numeric>
#include <string>

#include "namedice/namedice.h"
#include "names/names.h"

namespace {

constexpr std::uint64_t LINES_PER_ITERATION = 1 << 20;

void BM_ComposeLine(benchmark::State& state) {
  const namedice::LinePlan plan(
      {namedice::Gender::male, static_cast<std::int32_t>(state.range(0)),
       static_cast<std::int32_t>(state.range(1))},
      namedice::Form::listed);
  std::array<char, namedice::LINE_ROOM> line;
  namedice::Dice dice(1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(namedice::compose_line(line.data(), dice, plan,
                                                    namedice::Format::text));
    benchmark::DoNotOptimize(line);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeLine)->Args({1, 1})->Args({3, 3});

// A stream that discards everything, so that no device's cost is measured.
std::FILE* open_sink() {
  std::FILE* sink = std::fopen("/dev/null", "wb");
  (void)std::setvbuf(sink, nullptr, _IONBF, 0);
  return sink;
}

// The run loop: composing into blocks and handing them on.
void BM_WriteNames(benchmark::State& state) {
  std::FILE* sink = open_sink();
  const namedice::Shape shape{namedice::Gender::male,
                              static_cast<std::int32_t>(state.range(0)),
                              static_cast<std::int32_t>(state.range(1))};
  namedice::Dice dice(1);
  for (auto _ : state) {
    if (namedice::write_names(sink, dice, LINES_PER_ITERATION, shape) !=
        std::errc{}) {
      state.SkipWithError("write failed");
    }
  }
  (void)std::fclose(sink);
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(LINES_PER_ITERATION));
}
BENCHMARK(BM_WriteNames)->Args({1, 1})->Args({3, 3});

// The mean length of an entry of `list` with its space.
double mean_part(std::span<const std::string_view> list) {
  return std::accumulate(list.begin(), list.end(), 0.0,
                         [](double sum, std::string_view entry) {
                           return sum + static_cast<double>(entry.size());
                         }) /
             static_cast<double>(list.size()) +
         1;
}

// The floor of the run loop: a fixed line of the mean length of a male line
// of that many given names and surnames, stored once per line in the same
// blocks, in the same 32-byte copies the run loop makes.
void BM_WriteNamesFloor(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(std::lround(
      static_cast<double>(state.range(0)) *
          mean_part(namedice::male_given_names) +
      static_cast<double>(state.range(1)) * mean_part(namedice::surnames)));
  char line[namedice::NAME_LINE_MAX + 2 * namedice::NAME_SLOT_SIZE];
  std::memset(line, 'x', sizeof line);
  line[length - 1] = '\n';
  std::FILE* sink = open_sink();
  const auto block = std::make_unique<namedice::LineBlock>();
  constexpr std::size_t longest = namedice::NAME_LINE_MAX + 1;
  for (auto _ : state) {
    std::uint64_t lines = LINES_PER_ITERATION;
    while (lines > 0) {
      char* text = block->bytes.data();
      const char* const end = text + namedice::LineBlock::CAPACITY;
      for (; lines > 0 && static_cast<std::size_t>(end - text) >= longest;
           --lines) {
        for (std::size_t at = 0; at < length; at += namedice::NAME_SLOT_SIZE) {
          std::memcpy(text + at, line + at, namedice::NAME_SLOT_SIZE);
        }
        text += length;
      }
      const auto size = static_cast<std::size_t>(text - block->bytes.data());
      if (std::fwrite(block->bytes.data(), 1, size, sink) != size) {
        state.SkipWithError("write failed");
      }
    }
  }
  (void)std::fclose(sink);
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(LINES_PER_ITERATION));
}
BENCHMARK(BM_WriteNamesFloor)->Args({1, 1})->Args({3, 3});

// Reports as the console does, and keeps each benchmark's processor time
// (steadier than wall time on a shared machine).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}  // no colours

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
      }
    }
  }

  // Prints the ratio of each run loop to its floor.
  void PrintRatios() const {
    for (const char* shape : {"1/1", "3/3"}) {
      const auto loop = times_.find(std::string("BM_WriteNames/") + shape);
      const auto floor =
          times_.find(std::string("BM_WriteNamesFloor/") + shape);
      if (loop != times_.end() && floor != times_.end()) {
        std::printf("run loop / floor, -f%c -s%c: %.2f\n", shape[0], shape[2],
                    loop->second / floor->second);
      }
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
}
