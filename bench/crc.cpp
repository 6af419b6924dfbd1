// CRC-32 kernels beside the strongest peers: isa-l's gzip CRC (its own run-time choice, and its
// AVX kernel, which is what it runs on processors without AVX-512) and zlib's crc32, from 1 KB to
// 256 MB of fixed-seed random bytes. Each of our kernels is measured forced, and by its run-time
// choice; beside them, a plain vector sum over the same bytes, the most this core can read (the
// limit from memory). Figures are bytes per second.
#include "integrity/crc.h"

#include <benchmark/benchmark.h>
#include <immintrin.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <span>
#include <vector>

#ifdef ORB_HAVE_ISAL
#include <isa-l/crc.h>
// isa-l's AVX kernel (128-bit carry-less multiplication), exported beside its dispatcher.
extern "C" uint32_t crc32_gzip_refl_by8_02(uint32_t init_crc, const unsigned char* buf,
                                           uint64_t len);
#endif

namespace {

constexpr std::size_t kLargest = std::size_t{256} << 20;

// The bytes start on a 64-byte boundary (a large vector's own start is 16 bytes past one, which
// splits every 512-bit load across two lines); Misaligned() is the same bytes one past it.
struct Buffer {
  std::unique_ptr<std::uint8_t[]> storage;
  std::span<std::uint8_t> bytes;
  std::uint8_t* data() const { return bytes.data(); }
  std::size_t size() const { return bytes.size(); }
  std::uint8_t& operator[](std::size_t i) const { return bytes[i]; }
};

const Buffer& Data() {
  static const Buffer data = [] {
    Buffer d;
    d.storage.reset(new std::uint8_t[kLargest + 128]);
    const auto at = reinterpret_cast<std::uintptr_t>(d.storage.get());
    d.bytes = {d.storage.get() + ((64 - at % 64) % 64), kLargest + 64};
    std::mt19937_64 rng(0xC0FFEE);
    for (std::size_t i = 0; i < d.size(); i += 8) {
      const std::uint64_t r = rng();
      for (int b = 0; b < 8; ++b) d[i + b] = static_cast<std::uint8_t>(r >> (8 * b));
    }
    // Every kernel and peer must give the same CRC.
    for (std::size_t n : {std::size_t{1024}, std::size_t{1031}, std::size_t{100000}}) {
      const std::span<const std::uint8_t> check(d.data(), n);
      const std::uint32_t ours = ~orbeline::integrity::Crc32Update(0xFFFFFFFFu, check);
      if (ours != crc32(0, check.data(), static_cast<uInt>(check.size()))) std::abort();
#ifdef ORB_HAVE_ISAL
      if (ours != crc32_gzip_refl(0, check.data(), check.size())) std::abort();
      if (ours != crc32_gzip_refl_by8_02(0, check.data(), check.size())) std::abort();
#endif
    }
    return d;
  }();
  return data;
}

const std::uint8_t* Misaligned() {
  return Data().data() + 1;
}

template <class Crc>
void Run(benchmark::State& state, Crc crc) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::uint8_t* p = Data().data();
  for (auto _ : state) benchmark::DoNotOptimize(crc(p, n));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t n :
       {1 << 10, 4 << 10, 16 << 10, 64 << 10, 256 << 10, 1 << 20, 16 << 20, 256 << 20}) {
    b->Arg(n);
  }
}

void BM_Ours(benchmark::State& state) {
  Run(state, [](const std::uint8_t* p, std::size_t n) {
    return orbeline::integrity::Crc32Update(0xFFFFFFFFu, {p, n});
  });
}
BENCHMARK(BM_Ours)->Apply(Sizes);

// Arguments: size, then the method (1 folding, 2 wide folding, 3 AVX-512 folding).
void BM_OursUsing(benchmark::State& state) {
  const auto method = static_cast<orbeline::integrity::CrcMethod>(state.range(1));
  if (!orbeline::integrity::CrcMethodAvailable(method)) {
    state.SkipWithError("method not available on this processor");
    return;
  }
  Run(state, [method](const std::uint8_t* p, std::size_t n) {
    return orbeline::integrity::Crc32UpdateUsing(method, 0xFFFFFFFFu, {p, n});
  });
}
BENCHMARK(BM_OursUsing)
    ->ArgsProduct({{1 << 10, 4 << 10, 16 << 10, 64 << 10, 256 << 10, 1 << 20, 16 << 20, 256 << 20},
                   {2, 3}});

// The most this core reads: a sum of 512-bit loads, four at a time, over the same bytes, with
// loads asked 4 KB ahead (its fastest from memory here) or without.
__attribute__((target("avx512f"))) std::uint64_t VectorSum(const std::uint8_t* p, std::size_t n,
                                                           bool prefetch) {
  __m512i a = _mm512_setzero_si512();
  __m512i b = a;
  __m512i c = a;
  __m512i d = a;
  for (std::size_t i = 0; i + 256 <= n; i += 256) {
    if (prefetch) {
      for (int line = 0; line < 4; ++line) {
        _mm_prefetch(reinterpret_cast<const char*>(p + i) + 4096 + 64 * line, _MM_HINT_T0);
      }
    }
    a = _mm512_add_epi64(a, _mm512_loadu_si512(p + i));
    b = _mm512_add_epi64(b, _mm512_loadu_si512(p + i + 64));
    c = _mm512_add_epi64(c, _mm512_loadu_si512(p + i + 128));
    d = _mm512_add_epi64(d, _mm512_loadu_si512(p + i + 192));
  }
  alignas(64) std::uint64_t lanes[8];
  _mm512_store_si512(lanes, _mm512_add_epi64(_mm512_add_epi64(a, b), _mm512_add_epi64(c, d)));
  std::uint64_t sum = 0;
  for (std::uint64_t lane : lanes) sum += lane;
  return sum;
}

// Arguments: size, then 1 to ask ahead.
void BM_ReadSum(benchmark::State& state) {
  if (!__builtin_cpu_supports("avx512f")) {
    state.SkipWithError("no AVX-512 on this processor");
    return;
  }
  const bool prefetch = state.range(1) != 0;
  Run(state,
      [prefetch](const std::uint8_t* p, std::size_t n) { return VectorSum(p, n, prefetch); });
}
BENCHMARK(BM_ReadSum)->ArgsProduct({{1 << 20, 16 << 20, 256 << 20}, {0, 1}});

// The most the folding can give: eight independent chains of 512-bit carry-less
// multiplications and nothing else. A fold needs one 64 x 64-bit product for every 8 bytes, so
// each instruction (four products) stands for 32 bytes; the figure is those bytes per second.
__attribute__((target("avx512f,vpclmulqdq"))) void MultiplyChains(std::int64_t rounds) {
  const __m512i k = _mm512_set1_epi64(0x1DB710641ll);
  __m512i c0 = _mm512_set1_epi64(1);
  __m512i c1 = _mm512_set1_epi64(2);
  __m512i c2 = _mm512_set1_epi64(3);
  __m512i c3 = _mm512_set1_epi64(4);
  __m512i c4 = _mm512_set1_epi64(5);
  __m512i c5 = _mm512_set1_epi64(6);
  __m512i c6 = _mm512_set1_epi64(7);
  __m512i c7 = _mm512_set1_epi64(8);
  for (std::int64_t i = 0; i < rounds; ++i) {
    c0 = _mm512_clmulepi64_epi128(c0, k, 0x00);
    c1 = _mm512_clmulepi64_epi128(c1, k, 0x00);
    c2 = _mm512_clmulepi64_epi128(c2, k, 0x00);
    c3 = _mm512_clmulepi64_epi128(c3, k, 0x00);
    c4 = _mm512_clmulepi64_epi128(c4, k, 0x00);
    c5 = _mm512_clmulepi64_epi128(c5, k, 0x00);
    c6 = _mm512_clmulepi64_epi128(c6, k, 0x00);
    c7 = _mm512_clmulepi64_epi128(c7, k, 0x00);
    // Kept in registers and never folded away.
    __asm__ volatile(""
                     : "+v"(c0), "+v"(c1), "+v"(c2), "+v"(c3), "+v"(c4), "+v"(c5), "+v"(c6),
                       "+v"(c7));
  }
}

void BM_FoldLimit(benchmark::State& state) {
  if (!__builtin_cpu_supports("avx512f") || !__builtin_cpu_supports("vpclmulqdq")) {
    state.SkipWithError("no 512-bit carry-less multiplication on this processor");
    return;
  }
  constexpr std::int64_t kRounds = 1024;
  for (auto _ : state) MultiplyChains(kRounds);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kRounds * 8 * 32);
}
BENCHMARK(BM_FoldLimit);

// The loop alone: what every figure above carries per call (the Debian Google Benchmark library
// is a debug build, so its loop is not free).
void BM_EmptyLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(state.iterations());
}
BENCHMARK(BM_EmptyLoop);

void BM_Zlib(benchmark::State& state) {
  Run(state,
      [](const std::uint8_t* p, std::size_t n) { return crc32(0, p, static_cast<uInt>(n)); });
}
BENCHMARK(BM_Zlib)->Arg(64 << 10);

#ifdef ORB_HAVE_ISAL
void BM_Isal(benchmark::State& state) {
  Run(state, [](const std::uint8_t* p, std::size_t n) { return crc32_gzip_refl(0, p, n); });
}
BENCHMARK(BM_Isal)->Apply(Sizes);

void BM_IsalAvx(benchmark::State& state) {
  Run(state, [](const std::uint8_t* p, std::size_t n) { return crc32_gzip_refl_by8_02(0, p, n); });
}
BENCHMARK(BM_IsalAvx)->Apply(Sizes);

// Ours and the peer in turns inside one measurement, so that a swing of the shared machine's
// load falls on both alike: rounds of four batches (ours, the peer, the peer, ours), each batch
// about 1 MB of calls (one call from 1 MB up) over the same bytes, from the same warm state, each
// timed by the steady clock (its 20 ns is lost in a batch's 20 us). Counters: each side's speed
// over all its batches; ours / the peer as the median of the rounds' ratios ("ratio": a round
// that another program's time slice lands in is an outlier the median drops) and by each side's
// fastest batch ("best_ratio", what the two give when nothing else runs). Arguments: size, then 1
// for the bytes one past a 64-byte boundary.
template <class Ours, class Peer>
void Paired(benchmark::State& state, Ours ours, Peer peer) {
  using Clock = std::chrono::steady_clock;
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::uint8_t* p = state.range(1) != 0 ? Misaligned() : Data().data();
  const std::size_t calls = std::max<std::size_t>(1, (std::size_t{1} << 20) / n);
  Clock::duration ours_total{};
  Clock::duration peer_total{};
  Clock::duration ours_best = Clock::duration::max();
  Clock::duration peer_best = Clock::duration::max();
  const auto batch = [&](auto crc, Clock::duration& total, Clock::duration& best) {
    const auto start = Clock::now();
    for (std::size_t i = 0; i < calls; ++i) benchmark::DoNotOptimize(crc(p, n));
    const auto took = Clock::now() - start;
    total += took;
    best = std::min(best, took);
  };
  std::vector<double> rounds;
  for (auto _ : state) {
    const auto ours_before = ours_total;
    const auto peer_before = peer_total;
    batch(ours, ours_total, ours_best);
    batch(peer, peer_total, peer_best);
    batch(peer, peer_total, peer_best);
    batch(ours, ours_total, ours_best);
    rounds.push_back(std::chrono::duration<double>(peer_total - peer_before).count() /
                     std::chrono::duration<double>(ours_total - ours_before).count());
  }
  std::nth_element(rounds.begin(), rounds.begin() + rounds.size() / 2, rounds.end());
  const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  const double bytes =
      2.0 * static_cast<double>(calls * n) * static_cast<double>(state.iterations());
  state.counters["ours_GiBps"] = bytes / seconds(ours_total) / (1 << 30);
  state.counters["peer_GiBps"] = bytes / seconds(peer_total) / (1 << 30);
  state.counters["ratio"] = rounds[rounds.size() / 2];
  state.counters["best_ratio"] = seconds(peer_best) / seconds(ours_best);
}

const std::vector<std::int64_t> kSizes = {1 << 10,   4 << 10, 16 << 10, 64 << 10,
                                          256 << 10, 1 << 20, 16 << 20, 256 << 20};

// Our run-time choice beside isa-l's (its 512-bit kernel here).
void BM_PairedIsal(benchmark::State& state) {
  Paired(
      state,
      [](const std::uint8_t* p, std::size_t n) {
        return orbeline::integrity::Crc32Update(0xFFFFFFFFu, {p, n});
      },
      [](const std::uint8_t* p, std::size_t n) { return crc32_gzip_refl(0, p, n); });
}
BENCHMARK(BM_PairedIsal)->ArgsProduct({kSizes, {0, 1}});
// Sizes between, whose last bytes are not a whole 256-byte step (they take the shorter steps).
BENCHMARK(BM_PairedIsal)
    ->ArgsProduct({{256, 512, 768, 1100, 1500, 1791, 2500, 6000, 40000, 100000}, {0}});
BENCHMARK(BM_PairedIsal)->ArgsProduct({{1024, 1280, 1536, 2048}, {1}});

// Our 256-bit kernel (what a processor with AVX2 and VPCLMULQDQ but no AVX-512 runs) beside
// isa-l's AVX kernel (what it runs there).
void BM_PairedIsalAvx(benchmark::State& state) {
  if (!orbeline::integrity::CrcMethodAvailable(orbeline::integrity::CrcMethod::kWideFolding)) {
    state.SkipWithError("method not available on this processor");
    return;
  }
  Paired(
      state,
      [](const std::uint8_t* p, std::size_t n) {
        return orbeline::integrity::Crc32UpdateUsing(orbeline::integrity::CrcMethod::kWideFolding,
                                                     0xFFFFFFFFu, {p, n});
      },
      [](const std::uint8_t* p, std::size_t n) { return crc32_gzip_refl_by8_02(0, p, n); });
}
BENCHMARK(BM_PairedIsalAvx)->ArgsProduct({kSizes, {0}});
#endif

}  // namespace
