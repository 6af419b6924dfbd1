// The numeric sorts beside the strongest sorts a user could pick instead: a counting sort for
// Integers (the limit for 16-bit keys), vqsort (vectorised quicksort), pdqsort and spreadsort
// (a radix hybrid), on the same data, through host arrays up to the host's largest (65,536
// elements) and on the cores for a million. Every iteration first copies the unsorted data into
// place, for the routine and its peers alike, and BM_CopyOnly measures that copy alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <span>
#include <type_traits>
#include <vector>

#include "arrays/sorting.h"
#include "frame/cpu_features.h"
#include "orbeline/orbeline.h"
#include "support/random_values.h"

#ifdef ORB_HAVE_VQSORT
#include <hwy/contrib/sort/vqsort.h>
#include <hwy/targets.h>
#endif
#ifdef ORB_HAVE_BOOST_SORT
#include <boost/sort/pdqsort/pdqsort.hpp>
#include <boost/sort/spreadsort/spreadsort.hpp>
#endif

namespace {

using orbeline::test::RandomValues;

template <class T>
constexpr std::int16_t TypeOf() {
  if constexpr (std::is_same_v<T, std::int16_t>) return HOST_TYPE_INTEGER;
  if constexpr (std::is_same_v<T, std::int32_t>) return HOST_TYPE_LONG;
  if constexpr (std::is_same_v<T, float>) return HOST_TYPE_SINGLE;
  return HOST_TYPE_DOUBLE;
}

// A host array of n elements (1 to 65,536) and its unsorted contents.
template <class T>
struct Array {
  explicit Array(std::size_t n) {
    const std::int16_t lower = -32768;
    const auto upper = static_cast<std::int16_t>(static_cast<int>(n) - 32769);
    array = HostArrayCreate(TypeOf<T>(), 0, 1, &lower, &upper);
    data = RandomValues<T>(n);
    storage = static_cast<T*>(HostArrayFirstElement(array));
  }
  ~Array() { HostArrayDestroy(array); }
  void Reset() { std::memcpy(storage, data.data(), data.size() * sizeof(T)); }
  HostArray array;
  std::vector<T> data;
  T* storage;
};

template <class T>
std::int16_t Routine(HostArray a, bool descending) {
  if constexpr (std::is_same_v<T, std::int16_t>) return descending ? CREVERSESORTI(a) : CSORTI(a);
  if constexpr (std::is_same_v<T, std::int32_t>) return descending ? CREVERSESORTL(a) : CSORTL(a);
  if constexpr (std::is_same_v<T, float>) return descending ? CREVERSESORTS(a) : CSORTS(a);
  return descending ? CREVERSESORTD(a) : CSORTD(a);
}

// Arguments: element count, then 0 ascending or 1 descending.
template <class T>
void BM_Routine(benchmark::State& state) {
  Array<T> a(static_cast<std::size_t>(state.range(0)));
  const bool descending = state.range(1) != 0;
  for (auto _ : state) {
    a.Reset();
    benchmark::DoNotOptimize(Routine<T>(a.array, descending));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The routine at a processor level below this one's (argument 2): 1 on 256-bit vectors (AVX2),
// 2 by the radix sort (no vectors), as on processors without AVX-512 or without AVX2.
template <class T>
void BM_RoutineAtLevel(benchmark::State& state) {
  namespace cpu = orbeline::frame::cpu;
  const std::uint32_t allowed =
      state.range(2) == 1 ? cpu::kAll & ~cpu::kAvx512 : cpu::kAll & ~cpu::kAvx512 & ~cpu::kAvx2;
  const orbeline::frame::ScopedCpuFeatures level(allowed);
  if (state.range(2) == 1 && !orbeline::frame::CpuHas(cpu::kAvx2)) {
    state.SkipWithError("no AVX2 here");
    return;
  }
  BM_Routine<T>(state);
}

// The copy that every iteration of every line makes first.
template <class T>
void BM_CopyOnly(benchmark::State& state) {
  Array<T> a(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    a.Reset();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The peers sort the same host array's storage.
template <class T, class Sort>
void RunPeer(benchmark::State& state, Sort sort) {
  Array<T> a(static_cast<std::size_t>(state.range(0)));
  const bool descending = state.range(1) != 0;
  for (auto _ : state) {
    a.Reset();
    sort(a.storage, a.data.size(), descending);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class T>
void BM_StdSort(benchmark::State& state) {
  RunPeer<T>(state, [](T* p, std::size_t n, bool descending) {
    if (descending) {
      std::sort(p, p + n, std::greater<>());
    } else {
      std::sort(p, p + n);
    }
  });
}

// The plain counting sort of 16-bit keys: count every value, then write each value out as often
// as it was counted.
void BM_CountingSort(benchmark::State& state) {
  std::vector<std::uint32_t> counts(65536);
  RunPeer<std::int16_t>(state, [&counts](std::int16_t* p, std::size_t n, bool descending) {
    std::fill(counts.begin(), counts.end(), 0u);
    for (std::size_t i = 0; i < n; ++i) ++counts[static_cast<std::uint16_t>(p[i]) ^ 0x8000u];
    std::size_t at = 0;
    for (unsigned k = 0; k < 65536; ++k) {
      const unsigned key = descending ? 65535 - k : k;
      const auto v = static_cast<std::int16_t>(key ^ 0x8000u);
      for (std::uint32_t c = counts[key]; c > 0; --c) p[at++] = v;
    }
  });
}

#ifdef ORB_HAVE_VQSORT
template <class T>
void BM_Vqsort(benchmark::State& state) {
  hwy::Sorter sorter;
  RunPeer<T>(state, [&sorter](T* p, std::size_t n, bool descending) {
    if (descending) {
      sorter(p, n, hwy::SortDescending());
    } else {
      sorter(p, n, hwy::SortAscending());
    }
  });
}
#endif

#ifdef ORB_HAVE_VQSORT
// vqsort held to its AVX2 code, beside the routines' 256-bit level.
template <class T>
void BM_VqsortAvx2(benchmark::State& state) {
  hwy::DisableTargets(HWY_AVX3 | HWY_AVX3_DL);
  BM_Vqsort<T>(state);
  hwy::DisableTargets(0);
}
#endif

#ifdef ORB_HAVE_BOOST_SORT
template <class T>
void BM_Pdqsort(benchmark::State& state) {
  RunPeer<T>(state, [](T* p, std::size_t n, bool descending) {
    if (descending) {
      boost::sort::pdqsort_branchless(p, p + n, std::greater<>());
    } else {
      boost::sort::pdqsort_branchless(p, p + n);
    }
  });
}

template <class T>
void BM_Spreadsort(benchmark::State& state) {
  RunPeer<T>(state, [](T* p, std::size_t n, bool descending) {
    if (descending) {
      std::reverse(p, p + n);  // spreadsort sorts ascending only; a descending run needs a turn
      boost::sort::spreadsort::spreadsort(p, p + n);
      std::reverse(p, p + n);
    } else {
      boost::sort::spreadsort::spreadsort(p, p + n);
    }
  });
}
#endif

void Sizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : {1024, 8192, 65536}) {
    b->Args({n, 0})->Args({n, 1});
  }
  b->Unit(benchmark::kMicrosecond);
}

// Sizes and order as in Sizes, then the level.
void LevelSizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t level : {1, 2}) {
    for (std::int64_t n : {1024, 8192, 65536}) {
      b->Args({n, 0, level})->Args({n, 1, level});
    }
  }
  b->Unit(benchmark::kMicrosecond);
}

void IntegerSizes(benchmark::internal::Benchmark* b) {
  b->Args({65535, 0})->Args({65535, 1})->Args({8192, 0})->Unit(benchmark::kMicrosecond);
}

#define ORB_SORT_LINES(T)                  \
  BENCHMARK(BM_Routine<T>)->Apply(Sizes);  \
  BENCHMARK(BM_CopyOnly<T>)->Apply(Sizes); \
  BENCHMARK(BM_StdSort<T>)->Apply(Sizes)

BENCHMARK(BM_Routine<std::int16_t>)->Apply(IntegerSizes);
BENCHMARK(BM_CopyOnly<std::int16_t>)->Apply(IntegerSizes);
BENCHMARK(BM_CountingSort)->Apply(IntegerSizes);
BENCHMARK(BM_StdSort<std::int16_t>)->Apply(IntegerSizes);
ORB_SORT_LINES(std::int32_t);
ORB_SORT_LINES(float);
ORB_SORT_LINES(double);
BENCHMARK(BM_RoutineAtLevel<std::int32_t>)->Apply(LevelSizes);
BENCHMARK(BM_RoutineAtLevel<float>)->Apply(LevelSizes);
BENCHMARK(BM_RoutineAtLevel<double>)->Apply(LevelSizes);
#ifdef ORB_HAVE_VQSORT
BENCHMARK(BM_VqsortAvx2<std::int32_t>)->Apply(Sizes);
BENCHMARK(BM_VqsortAvx2<float>)->Apply(Sizes);
BENCHMARK(BM_VqsortAvx2<double>)->Apply(Sizes);
BENCHMARK(BM_Vqsort<std::int16_t>)->Apply(IntegerSizes);
BENCHMARK(BM_Vqsort<std::int32_t>)->Apply(Sizes);
BENCHMARK(BM_Vqsort<float>)->Apply(Sizes);
BENCHMARK(BM_Vqsort<double>)->Apply(Sizes);
#endif
#ifdef ORB_HAVE_BOOST_SORT
BENCHMARK(BM_Pdqsort<std::int32_t>)->Apply(Sizes);
BENCHMARK(BM_Spreadsort<std::int32_t>)->Apply(Sizes);
BENCHMARK(BM_Spreadsort<float>)->Apply(Sizes);
BENCHMARK(BM_Spreadsort<double>)->Apply(Sizes);
#endif

// ---- A million on the cores ----

constexpr std::size_t kMillion = 1000000;

// The core with room for the whole run (as the routines give it for host arrays), or with one
// scratch block's 65,535 bytes (argument 2: 1).
template <class T>
void BM_CoreMillion(benchmark::State& state) {
  const std::vector<T> data = RandomValues<T>(kMillion);
  std::vector<T> work(data.size());
  std::vector<T> room(data.size());
  const std::size_t room_bytes =
      state.range(1) == 0 ? room.size() * sizeof(T) : 65535 / sizeof(T) * sizeof(T);
  const std::span<std::uint8_t> spare(reinterpret_cast<std::uint8_t*>(room.data()), room_bytes);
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

#ifdef ORB_HAVE_VQSORT
template <class T>
void BM_VqsortMillion(benchmark::State& state) {
  const std::vector<T> data = RandomValues<T>(kMillion);
  std::vector<T> work(data.size());
  hwy::Sorter sorter;
  for (auto _ : state) {
    std::copy(data.begin(), data.end(), work.begin());
    if (state.range(0) == 0) {
      sorter(work.data(), work.size(), hwy::SortAscending());
    } else {
      sorter(work.data(), work.size(), hwy::SortDescending());
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_VqsortMillion<std::int32_t>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VqsortMillion<float>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VqsortMillion<double>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_CoreMillion<std::int32_t>)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoreMillion<float>)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoreMillion<double>)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
