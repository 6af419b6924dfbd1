// Throughput of the whole-buffer transforms and the digit-text codecs beside memcpy of the same
// bytes (the ceiling), and of the word-skipping bit search beside a bit-by-bit scan.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "encodings/bit_strings.h"
#include "encodings/byte_transforms.h"
#include "encodings/compact.h"
#include "encodings/radix.h"
#include "orbeline/host.h"
#include "orbeline/orbeline.h"

namespace {

namespace enc = orbeline::encodings;

// 61,440 bytes still fits the 16-bit length that the host string benchmarks below cast their size
// to, whose limit is 65,535.
constexpr std::size_t kBuffer = 60 * 1024;

// The fixed seed gives each run the same bytes, so timings of different routines and different
// runs stay comparable. The cast keeps the low 8 bits of each 32-bit draw.
std::vector<std::uint8_t> RandomBytes(std::size_t n) {
  std::mt19937 gen(1);
  std::vector<std::uint8_t> b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(gen());
  return b;
}

std::vector<std::uint8_t> HexText(std::size_t n) {
  std::vector<std::uint8_t> t(n);
  std::mt19937 gen(2);
  // The literal holds 10 digits, 6 capitals and 6 small letters, so modulo 22 reaches each of them
  // and stops short of the closing NUL at index 22. The text is therefore valid hexadecimal in
  // mixed case.
  for (auto& c : t) c = static_cast<std::uint8_t>("0123456789ABCDEFabcdef"[gen() % 22]);
  return t;
}

void Memcpy(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  // Source and destination 2 KB apart modulo 4 KB, so the copy does not stall on loads that
  // alias earlier stores: the ceiling, not a copy slowed by its own placement.
  const auto random = RandomBytes(n);
  // dst starts at most n + 6,143 bytes in, so the copy ends by 2n + 6,143 and the 8,192 spare
  // bytes cover it for any n.
  std::vector<std::uint8_t> arena(2 * n + 8192);
  std::uint8_t* src = arena.data();
  // Rounding n up to a whole 4 KB before adding 2 KB keeps the two ranges apart and fixes their
  // offset. For n = 8,191 dst lies at 8,192 + 2,048 = 10,240, past the end of the source.
  std::uint8_t* dst = arena.data() + ((n + 4095) / 4096) * 4096 + 2048;
  std::memcpy(src, random.data(), n);
  for (auto _ : state) {
    std::memcpy(dst, src, n);
    // Letting the pointer escape and then clobbering memory makes the compiler treat the copied
    // bytes as read, so it cannot drop the copy or merge iterations.
    benchmark::DoNotOptimize(dst);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
BENCHMARK(Memcpy)->Arg(kBuffer)->Arg(8191)->Arg(30 * 1024);

template <void (*kTransform)(std::uint8_t*, std::size_t) noexcept>
void Transform(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  auto b = RandomBytes(n);
  for (auto _ : state) {
    // The buffer is never refilled: each pass transforms what the last one left, which keeps a
    // restoring copy out of the timing.
    kTransform(b.data(), n);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
// At 60 KB the two bit moves touch only length mod 8,192 bytes, so they are also timed at
// 8,191 bytes, where they move the whole buffer.
BENCHMARK(Transform<enc::ToggleAllBits>)->Name("ToggleAllBits")->Arg(kBuffer);
// 61,440 mod 8,192 is 4,096, so the first size moves 4,096 bytes while the rate is still computed
// on all 61,440. Compare the rate at 8,191 bytes with memcpy instead.
BENCHMARK(Transform<enc::ReverseAllBits>)->Name("ReverseAllBits")->Arg(kBuffer)->Arg(8191);
BENCHMARK(Transform<enc::ReverseAllBitsByChar>)
    ->Name("ReverseAllBitsByChar")
    ->Arg(kBuffer)
    ->Arg(8191);
BENCHMARK(Transform<enc::AsciiToEbcdic>)->Name("AsciiToEbcdic")->Arg(kBuffer);
BENCHMARK(Transform<enc::EbcdicToAscii>)->Name("EbcdicToAscii")->Arg(kBuffer);

// Digit texts: throughput counted on the input bytes.
void WriteHexCore(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  auto in = RandomBytes(n);
  // Each byte becomes two digits, so 30 KB of input fills 60 KB of output.
  std::vector<std::uint8_t> out(2 * n);
  for (auto _ : state) {
    enc::WriteHex(in, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
BENCHMARK(WriteHexCore)->Arg(30 * 1024);

void ReadHexCore(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  auto in = HexText(n);
  // Two digits make one byte: 61,440 digits give 30,720 bytes.
  std::vector<std::uint8_t> out(n / 2);
  for (auto _ : state) {
    enc::ReadHexPairs(in, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
BENCHMARK(ReadHexCore)->Arg(kBuffer);

void PackDigitsCore(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  auto in = HexText(n);
  // The codec's own length function sizes the output, so the buffer follows its rule for any n,
  // odd lengths included.
  std::vector<std::uint8_t> out(enc::PackedLength(n));
  for (auto _ : state) {
    enc::PackDigits(in, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
BENCHMARK(PackDigitsCore)->Arg(kBuffer);

// The exported routines, host string and scratch block included.
template <HostString (*kRoutine)(HostString*), bool kHexInput>
void Routine(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const auto in = kHexInput ? HexText(n) : RandomBytes(n);
  // The argument is created once and passed to each call, so only the result's creation and
  // destruction fall inside the timed loop. n must stay at or below 65,535 or the cast would
  // shorten the string.
  HostString s = HostStringCreate(in.data(), static_cast<std::uint16_t>(n));
  for (auto _ : state) {
    HostString r = kRoutine(&s);
    benchmark::DoNotOptimize(r);
    // Each call hands back a string that the caller must destroy; leaving this out would leak one
    // result per iteration.
    HostStringDestroy(r);
  }
  HostStringDestroy(s);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
// 30 KB of input leaves room for a result twice as long, 61,440 bytes, within a 16-bit length.
BENCHMARK(Routine<CTOHEXA, false>)->Name("CTOHEXA")->Arg(30 * 1024);
BENCHMARK(Routine<CUNCOMPACT, false>)->Name("CUNCOMPACT")->Arg(30 * 1024);
BENCHMARK(Routine<CFROMHEXA, true>)->Name("CFROMHEXA")->Arg(kBuffer);
BENCHMARK(Routine<CCOMPACT, true>)->Name("CCOMPACT")->Arg(kBuffer);

template <std::int16_t (*kRoutine)(HostString*)>
void InPlaceRoutine(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const auto in = RandomBytes(n);
  HostString s = HostStringCreate(in.data(), static_cast<std::uint16_t>(n));
  for (auto _ : state) {
    // The routine rewrites the same string on each pass, so as in Transform the input of one call
    // is the output of the one before.
    benchmark::DoNotOptimize(kRoutine(&s));
    benchmark::ClobberMemory();
  }
  HostStringDestroy(s);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
BENCHMARK(InPlaceRoutine<CTOGGLEALLBITS>)->Name("CTOGGLEALLBITS")->Arg(kBuffer);
BENCHMARK(InPlaceRoutine<CCNVASCIITOEBCDIC>)->Name("CCNVASCIITOEBCDIC")->Arg(kBuffer);

// Searching 65,536 clear bits (8 KB) for a set one: every bit is visited.
void FindBitWords(benchmark::State& state) {
  std::vector<std::uint8_t> bits(8192);
  for (auto _ : state) {
    // 65,535 is the index of the last bit, 8,192 * 8 - 1. The vector starts zeroed, so no early
    // hit can shorten the search.
    benchmark::DoNotOptimize(enc::FindBit(bits, 0, 65535, true));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bits.size()));
}
BENCHMARK(FindBitWords);

void FindBitOneByOne(benchmark::State& state) {
  std::vector<std::uint8_t> bits(8192);
  for (auto _ : state) {
    std::optional<std::uint32_t> found;
    for (std::uint32_t b = 0; b <= 65535 && !found; ++b) {
      // Bit 0 is the top bit of byte 0. Bit 10, for example, is in byte 1 under the mask 0x80 >> 2
      // = 0x20.
      if (bits[b / 8] & (0x80u >> (b % 8))) found = b;
    }
    benchmark::DoNotOptimize(found);
    // Exposing the buffer keeps the compiler from assuming it is still all zero and folding the
    // scan away.
    benchmark::DoNotOptimize(bits.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bits.size()));
}
BENCHMARK(FindBitOneByOne);

}  // namespace
