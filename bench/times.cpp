// Hours-and-minutes texts through the exported routines (host strings, host digit pictures)
// beside the standard library writing and reading the same texts.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "orbeline/orbeline.h"

namespace {

// Writing is timed on a changing count of minutes and reading on one fixed text, with each library
// loop doing the same conversion as the routine before it.
void IntoVarHour(benchmark::State& state) {
  HostVariant v{};
  std::int32_t minutes = 0;
  for (auto _ : state) {
    // 97 shares no factor with 600,000, so every value comes up before any repeats; the largest,
    // 599,999, is 9999:59.
    minutes = (minutes + 97) % 600000;
    HostSetVariant(&v, HOST_TYPE_LONG, &minutes);
    HostString s = CINTOVARHOUR(&v);
    benchmark::DoNotOptimize(s);
    HostStringDestroy(s);
  }
}

void SnprintfVarHour(benchmark::State& state) {
  std::int32_t minutes = 0;
  char out[16];
  for (auto _ : state) {
    minutes = (minutes + 97) % 600000;
    benchmark::DoNotOptimize(std::snprintf(out, sizeof out, "%d:%02d", minutes / 60, minutes % 60));
    benchmark::DoNotOptimize(out);
  }
}

void HourTo(benchmark::State& state) {
  // 12,345 * 60 + 30 is 740,730 minutes, beyond 16 bits.
  HostString text = HostStringCreate("12345:30", 8);
  HostVariant result{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(CHOURTO(&text, &result));
  }
  HostStringDestroy(text);
}

void StrtolHourText(benchmark::State& state) {
  const char* text = "12345:30";
  for (auto _ : state) {
    char* end = nullptr;
    const long h = std::strtol(text, &end, 10);
    // The first call stops at the colon, so end + 1 is where the minutes start.
    const long m = std::strtol(end + 1, nullptr, 10);
    benchmark::DoNotOptimize(h * 60 + m);
  }
}

}  // namespace

BENCHMARK(IntoVarHour);
BENCHMARK(SnprintfVarHour);
BENCHMARK(HourTo);
BENCHMARK(StrtolHourText);
