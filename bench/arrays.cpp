// Sorting speed beside the standard library: the numeric sorts against std::sort of the same
// data (through a host array for Integers, on the cores for a million elements), and the record
// sort against qsort with the same comparison. Every iteration copies the unsorted data into
// place first, for the routine and its peer alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <span>
#include <vector>

#include "arrays/sorting.h"
#include "orbeline/orbeline.h"
#include "support/random_values.h"

namespace {

using orbeline::test::RandomValues;

constexpr std::size_t kMillion = 1000000;

// ---- Integers through a host array of 65,535 elements ----

struct IntegerArray {
  IntegerArray() {
    const std::int16_t lower = -32767, upper = 32767;
    array = HostArrayCreate(HOST_TYPE_INTEGER, 0, 1, &lower, &upper);
    data = RandomValues<std::int16_t>(65535);
  }
  ~IntegerArray() { HostArrayDestroy(array); }
  HostArray array;
  std::vector<std::int16_t> data;
};

void BM_CSORTI_65535(benchmark::State& state) {
  IntegerArray a;
  auto* storage = static_cast<std::int16_t*>(HostArrayFirstElement(a.array));
  for (auto _ : state) {
    std::memcpy(storage, a.data.data(), a.data.size() * 2);
    benchmark::DoNotOptimize(state.range(0) == 0 ? CSORTI(a.array) : CREVERSESORTI(a.array));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CSORTI_65535)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_StdSortInteger_65535(benchmark::State& state) {
  IntegerArray a;
  std::vector<std::int16_t> work(a.data.size());
  for (auto _ : state) {
    std::memcpy(work.data(), a.data.data(), a.data.size() * 2);
    if (state.range(0) == 0) {
      std::sort(work.begin(), work.end());
    } else {
      std::sort(work.begin(), work.end(), std::greater<>());
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StdSortInteger_65535)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---- A million Longs, Singles and Doubles on the cores ----

// The core with the room the routines give it: one scratch block of at most 65,535 bytes.
template <class T>
void BM_CoreSort_Million(benchmark::State& state) {
  const std::vector<T> data = RandomValues<T>(kMillion);
  std::vector<T> work(data.size());
  std::vector<std::uint64_t> room(65535 / 8);
  const std::span<std::uint8_t> spare(reinterpret_cast<std::uint8_t*>(room.data()),
                                      65535 / sizeof(T) * sizeof(T));
  for (auto _ : state) {
    std::copy(data.begin(), data.end(), work.begin());
    if (state.range(0) == 0) {
      orbeline::arrays::SortAscending(std::span<T>(work), spare);
    } else {
      orbeline::arrays::SortDescending(std::span<T>(work), spare);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CoreSort_Million<std::int32_t>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoreSort_Million<float>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoreSort_Million<double>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

template <class T>
void BM_StdSort_Million(benchmark::State& state) {
  const std::vector<T> data = RandomValues<T>(kMillion);
  std::vector<T> work(data.size());
  for (auto _ : state) {
    std::copy(data.begin(), data.end(), work.begin());
    if (state.range(0) == 0) {
      std::sort(work.begin(), work.end());
    } else {
      std::sort(work.begin(), work.end(), std::greater<>());
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StdSort_Million<std::int32_t>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSort_Million<float>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSort_Million<double>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- 10,000 records of 16 bytes ----

// Texts of 1 to 15 letters of mixed case, each ended by zero bytes within its record (so that
// qsort, which may compare records in a buffer of its own, never reads past one).
std::vector<char> RandomRecords() {
  std::mt19937_64 rng(777);
  std::vector<char> table(10000 * 16, '\0');
  for (std::size_t r = 0; r < 10000; ++r) {
    const std::size_t length = 1 + rng() % 15;
    for (std::size_t i = 0; i < length; ++i) {
      const char letter = static_cast<char>('a' + rng() % 26);
      table[r * 16 + i] = (rng() & 1) ? static_cast<char>(letter - 32) : letter;
    }
  }
  return table;
}

// The routine's comparison as a qsort comparison.
int CompareTexts(const void* x, const void* y) {
  const auto* a = static_cast<const unsigned char*>(x);
  const auto* b = static_cast<const unsigned char*>(y);
  for (;; ++a, ++b) {
    if (*a == *b) {
      if (*a == 0) return 0;
      continue;
    }
    const unsigned fa = (*a >= 'A' && *a <= 'Z') ? *a + 32u : *a;
    const unsigned fb = (*b >= 'A' && *b <= 'Z') ? *b + 32u : *b;
    if (fa != fb) return fa < fb ? -1 : 1;
  }
}

// 10,000 records of 16 bytes are more than a host string holds, so the record sort's core is
// measured, with working memory of the sizes the routine takes from the scratch heap.
void BM_SortRecords_10000x16(benchmark::State& state) {
  const std::vector<char> table = RandomRecords();
  std::vector<std::uint8_t> records(table.size());
  std::vector<std::uint64_t> entries(10000);
  const std::span<std::uint8_t> work(reinterpret_cast<std::uint8_t*>(entries.data()),
                                     entries.size() * sizeof(std::uint64_t));
  std::vector<std::uint8_t> hold(16);
  for (auto _ : state) {
    std::memcpy(records.data(), table.data(), table.size());
    orbeline::arrays::SortRecords(records, 10000, 16, false, work, hold);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SortRecords_10000x16)->Unit(benchmark::kMicrosecond);

// Through the routine: 4,000 records of 16 bytes fill most of a host string.
void BM_CSORTSTR_4000x16(benchmark::State& state) {
  const std::vector<char> table = RandomRecords();
  HostString s = HostStringCreate(table.data(), 4000 * 16);
  std::uint16_t length = 0;
  char* bytes = HostStringDeref(s, &length);
  for (auto _ : state) {
    std::memcpy(bytes, table.data(), length);
    benchmark::DoNotOptimize(CSORTSTR(&s, 4000, 16));
    benchmark::ClobberMemory();
  }
  HostStringDestroy(s);
}
BENCHMARK(BM_CSORTSTR_4000x16)->Unit(benchmark::kMicrosecond);

void BM_Qsort_Records(benchmark::State& state) {
  const std::vector<char> table = RandomRecords();
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<char> work(count * 16);
  for (auto _ : state) {
    std::memcpy(work.data(), table.data(), work.size());
    std::qsort(work.data(), count, 16, CompareTexts);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Qsort_Records)->Arg(10000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
