// Time to compose one line, and to compose and buffer one output line.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "dice/dice.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/run.h"
#include "names/names.h"

namespace {

void BM_ComposeName(benchmark::State& state) {
  const auto first_count = static_cast<std::int32_t>(state.range(0));
  const auto sur_count = static_cast<std::int32_t>(state.range(1));
  char storage[NAME_LINE_SIZE];
  NameLine line{storage, 0};
  dice_state = 1;
  for (auto _ : state) {
    compose_name(&line, 'M', first_count, sur_count);
    benchmark::DoNotOptimize(line);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeName)->Args({1, 1})->Args({3, 3});

// The run loop into a stream that discards everything: composing, buffering
// and handing blocks on, without the cost of a real device.
void BM_WriteNames(benchmark::State& state) {
  std::FILE* sink = std::fopen("/dev/null", "wb");
  (void)std::setvbuf(sink, nullptr, _IONBF, 0);
  OutputBuffer out(sink);
  NameOptions options;
  options.name_count = 1 << 20;
  options.first_count = static_cast<std::int32_t>(state.range(0));
  options.sur_count = static_cast<std::int32_t>(state.range(1));
  dice_state = 1;
  for (auto _ : state) {
    write_names(options, out);
  }
  out.flush();
  (void)std::fclose(sink);
  state.SetItemsProcessed(state.iterations() * options.name_count);
}
BENCHMARK(BM_WriteNames)->Args({1, 1})->Args({3, 3});

}  // namespace

BENCHMARK_MAIN();
