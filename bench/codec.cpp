// The byte-pair codec on corpora this program makes from fixed seeds (identical on every machine
// and build): text, binary-like records, header-like declarations and random bytes, 1 MB each.
// The expander beside raw inflate (no checksum on either side, as the byte-pair format carries
// none) of libdeflate and zlib; the compressor beside its plain transcription (the test oracle),
// whose bytes it must give exactly. Expansion figures are bytes produced per second.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "frame/cpu_features.h"
#include "integrity/bpe_codec.h"
#include "support/bpe_library_driver.h"
#include "support/bpe_oracle.h"

#ifdef ORB_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace {

namespace bpe = orbeline::integrity::bpe;
using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kPart = 1 << 20;

void Append(Bytes& b, const std::string& s) {
  b.insert(b.end(), s.begin(), s.end());
}

// A vocabulary of made-up words, drawn with falling frequencies, in lines of about 70 letters.
Bytes Text() {
  std::mt19937 rng(1001);
  static const char* const kSyllables[] = {"an",  "ber", "con", "da", "el",  "for", "ga", "hin",
                                           "is",  "jo",  "ka",  "li", "mor", "ne",  "o",  "per",
                                           "qua", "re",  "st",  "ti", "un",  "ver", "wa", "y"};
  std::vector<std::string> words;
  for (int w = 0; w < 600; ++w) {
    std::string word;
    const auto syllables = 1 + static_cast<int>(rng() % 3);
    for (int s = 0; s < syllables; ++s) word += kSyllables[rng() % 24];
    words.push_back(word);
  }
  Bytes b;
  std::size_t line = 0;
  while (b.size() < kPart) {
    // Zipf-like: the square of a uniform draw favours the first words.
    const double u = static_cast<double>(rng()) / 4294967296.0;
    std::string w = words[static_cast<std::size_t>(u * u * static_cast<double>(words.size()))];
    if (line == 0) w[0] = static_cast<char>(w[0] - 32);
    Append(b, w);
    line += w.size();
    const auto r = static_cast<unsigned>(rng() % 20);
    Append(b, r == 0 ? ", " : r == 1 ? ". " : " ");
    if (line > 70) {
      Append(b, "\r\n");
      line = 0;
    }
  }
  b.resize(kPart);
  return b;
}

// Records of 32 bytes: a counter, small integers, a slowly moving float, a code from a short
// list, and zero padding, little-endian as programs write them.
Bytes Binary() {
  std::mt19937 rng(2002);
  Bytes b;
  std::uint32_t counter = 1000;
  float level = 20.0f;
  while (b.size() < kPart) {
    std::array<std::uint8_t, 32> r{};
    counter += 1 + static_cast<std::uint32_t>(rng() % 3);
    std::memcpy(r.data(), &counter, 4);
    const auto small = static_cast<std::uint16_t>(rng() % 100);
    std::memcpy(r.data() + 4, &small, 2);
    r[6] = static_cast<std::uint8_t>(rng() % 4);
    level += static_cast<float>(static_cast<int>(rng() % 21) - 10) / 100.0f;
    std::memcpy(r.data() + 8, &level, 4);
    static const std::uint32_t kCodes[] = {0x0000C3C3, 0x00FF00FF, 0x12345678, 0x0000FFFF};
    std::memcpy(r.data() + 12, &kCodes[rng() % 4], 4);
    for (int i = 16; i < 24; ++i)
      r[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(rng() % 8 == 0 ? rng() : 0);
    b.insert(b.end(), r.begin(), r.end());
  }
  b.resize(kPart);
  return b;
}

// Declarations, defines and structures with numbered names, as header files hold them.
Bytes Headers() {
  std::mt19937 rng(3003);
  static const char* const kTypes[] = {"int",    "unsigned long",     "const char *",
                                       "size_t", "struct orb_node *", "double",
                                       "void *", "uint32_t"};
  static const char* const kStems[] = {"orb_table", "orb_stream", "orb_cursor",
                                       "orb_entry", "orb_buffer", "orb_option"};
  Bytes b;
  char line[200];
  while (b.size() < kPart) {
    const auto kind = static_cast<unsigned>(rng() % 4);
    const char* stem = kStems[rng() % 6];
    const auto id = static_cast<unsigned>(rng() % 500);
    if (kind == 0) {
      std::snprintf(line, sizeof line, "#define %s_FLAG_%u 0x%04xu\n", stem, id,
                    static_cast<unsigned>(rng() % 65536));
    } else if (kind == 1) {
      std::snprintf(line, sizeof line, "extern %s %s_get_%u(%s self, %s value);\n",
                    kTypes[rng() % 8], stem, id, kTypes[rng() % 8], kTypes[rng() % 8]);
    } else if (kind == 2) {
      std::snprintf(line, sizeof line, "/* Returns the %u-th %s of the list, or NULL. */\n", id,
                    stem);
    } else {
      std::snprintf(line, sizeof line, "struct %s_%u {\n  %s first;\n  %s second;\n};\n\n", stem,
                    id, kTypes[rng() % 8], kTypes[rng() % 8]);
    }
    Append(b, line);
  }
  b.resize(kPart);
  return b;
}

Bytes Random() {
  std::mt19937 rng(4004);
  Bytes b(kPart);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng());
  return b;
}

const Bytes& Corpus(int part) {
  static const std::array<Bytes, 4> parts = {Text(), Binary(), Headers(), Random()};
  return parts[static_cast<std::size_t>(part)];
}
const char* const kPartNames[] = {"text", "binary", "headers", "random"};

void Label(benchmark::State& state, std::size_t in, std::size_t packed) {
  state.counters["ratio"] = static_cast<double>(packed) / static_cast<double>(in);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in));
  state.SetLabel(kPartNames[state.range(0)]);
}

const Bytes& Compressed(int part) {
  static std::array<Bytes, 4> streams;
  Bytes& s = streams[static_cast<std::size_t>(part)];
  if (s.empty()) {
    static orbeline::test::LibraryCompressor compressor;
    s = compressor.CompressFile(Corpus(part));
  }
  return s;
}

// ---- Compressor ----

void BM_Compress_Library(benchmark::State& state) {
  const Bytes& in = Corpus(static_cast<int>(state.range(0)));
  orbeline::test::LibraryCompressor compressor;
  std::size_t n = 0;
  for (auto _ : state) n = compressor.CompressFile(in).size();
  if (compressor.CompressFile(in) != orbeline::test::oracle::BpeOracle::CompressFile(in)) {
    state.SkipWithError("library and oracle differ");
  }
  Label(state, in.size(), n);
}
BENCHMARK(BM_Compress_Library)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The same at the lower vector levels, forced by withholding features: AVX-512 without the byte
// compress, AVX2, SSE2.
void BM_Compress_LibraryAtLevel(benchmark::State& state) {
  namespace cpu = orbeline::frame::cpu;
  static constexpr std::uint32_t kLevels[] = {cpu::kAll & ~cpu::kAvx512Vbmi2,
                                              cpu::kAll & ~cpu::kAvx512,
                                              cpu::kSse2 | cpu::kPopcnt | cpu::kBmi1};
  static const char* const kLevelNames[] = {"avx512", "avx2", "sse2"};
  const orbeline::frame::ScopedCpuFeatures level(kLevels[state.range(1)]);
  const Bytes& in = Corpus(static_cast<int>(state.range(0)));
  orbeline::test::LibraryCompressor compressor;
  std::size_t n = 0;
  for (auto _ : state) n = compressor.CompressFile(in).size();
  if (compressor.CompressFile(in) != orbeline::test::oracle::BpeOracle::CompressFile(in)) {
    state.SkipWithError("library and oracle differ");
  }
  Label(state, in.size(), n);
  state.SetLabel(std::string(kPartNames[state.range(0)]) + " " + kLevelNames[state.range(1)]);
}
BENCHMARK(BM_Compress_LibraryAtLevel)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

void BM_Compress_Oracle(benchmark::State& state) {
  const Bytes& in = Corpus(static_cast<int>(state.range(0)));
  std::size_t n = 0;
  for (auto _ : state) n = orbeline::test::oracle::BpeOracle::CompressFile(in).size();
  Label(state, in.size(), n);
}
BENCHMARK(BM_Compress_Oracle)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

#ifdef ORB_HAVE_LIBDEFLATE
// For orientation only (another format, another search): libdeflate's raw DEFLATE at levels 1
// and 6 on the same parts.
void BM_Compress_LibdeflateRaw(benchmark::State& state) {
  const Bytes& in = Corpus(static_cast<int>(state.range(0)));
  libdeflate_compressor* c = libdeflate_alloc_compressor(static_cast<int>(state.range(1)));
  Bytes out(libdeflate_deflate_compress_bound(c, in.size()));
  std::size_t n = 0;
  for (auto _ : state) {
    n = libdeflate_deflate_compress(c, in.data(), in.size(), out.data(), out.size());
    benchmark::DoNotOptimize(n);
  }
  libdeflate_free_compressor(c);
  Label(state, in.size(), n);
}
BENCHMARK(BM_Compress_LibdeflateRaw)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 6}})
    ->Unit(benchmark::kMillisecond);
#endif

// ---- Expander ----

std::size_t LibraryExpand(const Bytes& stream, Bytes& out, Bytes& work) {
  bpe::BlockExpander e(work);
  std::size_t made = 0;
  for (std::size_t pos = 3; pos < stream.size();) {
    const auto r = e.Expand(std::span<const std::uint8_t>(stream).subspan(pos));
    if (r.status != bpe::BlockStatus::kComplete) std::abort();
    std::memcpy(out.data() + made, r.bytes, r.produced);
    made += r.produced;
    pos += r.consumed;
  }
  return made;
}

void BM_Expand_Library(benchmark::State& state) {
  const Bytes& in = Corpus(static_cast<int>(state.range(0)));
  const Bytes& stream = Compressed(static_cast<int>(state.range(0)));
  Bytes out(in.size());
  Bytes work(bpe::BlockExpander::WorkBytes());
  for (auto _ : state) benchmark::DoNotOptimize(LibraryExpand(stream, out, work));
  if (out != in) state.SkipWithError("round trip failed");
  Label(state, in.size(), stream.size());
}
BENCHMARK(BM_Expand_Library)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The run driver: whole blocks straight into the caller's output, one call for the stream.
void BM_Expand_LibraryRun(benchmark::State& state) {
  const Bytes& in = Corpus(static_cast<int>(state.range(0)));
  const Bytes& stream = Compressed(static_cast<int>(state.range(0)));
  Bytes out(in.size());
  Bytes work(bpe::BlockExpander::WorkBytes());
  bpe::BlockExpander e(work);
  const auto blocks = std::span<const std::uint8_t>(stream).subspan(3);
  for (auto _ : state) {
    const bpe::RunResult r = e.ExpandRun(blocks, out);
    if (r.status != bpe::BlockStatus::kComplete || r.consumed != blocks.size()) std::abort();
    benchmark::DoNotOptimize(r.produced);
    benchmark::ClobberMemory();
  }
  if (out != in) state.SkipWithError("round trip failed");
  Label(state, in.size(), stream.size());
}
BENCHMARK(BM_Expand_LibraryRun)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The same bytes copied once: the speed limit of an expander that writes its output.
void BM_Copy(benchmark::State& state) {
  const Bytes& in = Corpus(static_cast<int>(state.range(0)));
  Bytes out(in.size());
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size());
    benchmark::ClobberMemory();
  }
  Label(state, in.size(), in.size());
}
BENCHMARK(BM_Copy)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Each part's blocks copied into place with nothing else done: the data of a block without
// codes from the stream itself, a coded block's expansion from a copy made beforehand. That is
// the limit of an expander that writes its output (on random data, where nearly every block has
// no codes, the whole of the work).
void BM_CopyBlocks(benchmark::State& state) {
  const Bytes& in = Corpus(static_cast<int>(state.range(0)));
  const Bytes& stream = Compressed(static_cast<int>(state.range(0)));
  Bytes work(bpe::BlockExpander::WorkBytes());
  bpe::BlockExpander e(work);
  Bytes expanded;  // the coded blocks' bytes, back to back
  std::vector<std::pair<const std::uint8_t*, std::size_t>> pieces;
  std::vector<std::size_t> coded;  // where in expanded each coded block starts, in order
  for (std::size_t pos = 3; pos < stream.size();) {
    const auto r = e.Expand(std::span<const std::uint8_t>(stream).subspan(pos));
    if (r.status != bpe::BlockStatus::kComplete) std::abort();
    const bool inside = r.bytes >= stream.data() && r.bytes < stream.data() + stream.size();
    if (inside) {
      pieces.emplace_back(r.bytes, r.produced);
    } else {
      coded.push_back(pieces.size());
      pieces.emplace_back(nullptr, expanded.size());
      expanded.insert(expanded.end(), r.bytes, r.bytes + r.produced);
      pieces.back().second = r.produced;
      pieces.back().first = reinterpret_cast<const std::uint8_t*>(expanded.size() - r.produced);
    }
    pos += r.consumed;
  }
  // Offsets into expanded become pointers once it stops growing.
  for (const std::size_t c : coded) {
    pieces[c].first = expanded.data() + reinterpret_cast<std::uintptr_t>(pieces[c].first);
  }
  Bytes out(in.size());
  for (auto _ : state) {
    std::size_t made = 0;
    for (const auto& [from, n] : pieces) {
      std::memcpy(out.data() + made, from, n);
      made += n;
    }
    benchmark::ClobberMemory();
  }
  if (out != in) state.SkipWithError("copy failed");
  Label(state, in.size(), stream.size());
}
BENCHMARK(BM_CopyBlocks)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The random megabyte copied in pieces of 65,535 bytes, each behind a 5-byte head, as stored
// DEFLATE blocks lie: what libdeflate's inflate copies on random data.
void BM_CopyStoredPieces(benchmark::State& state) {
  const Bytes& in = Corpus(3);
  constexpr std::size_t kPiece = 65535;
  Bytes laid(in.size() + 5 * (in.size() / kPiece + 1));
  std::vector<std::pair<std::size_t, std::size_t>> pieces;  // offset in laid, length
  for (std::size_t at = 0, from = 5; at < in.size(); at += kPiece) {
    const std::size_t n = std::min(kPiece, in.size() - at);
    std::memcpy(laid.data() + from, in.data() + at, n);
    pieces.emplace_back(from, n);
    from += n + 5;
  }
  Bytes out(in.size());
  for (auto _ : state) {
    std::size_t made = 0;
    for (const auto& [from, n] : pieces) {
      std::memcpy(out.data() + made, laid.data() + from, n);
      made += n;
    }
    benchmark::ClobberMemory();
  }
  if (out != in) state.SkipWithError("copy failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
  state.SetLabel("random");
}
BENCHMARK(BM_CopyStoredPieces)->Unit(benchmark::kMicrosecond);

#if defined(__x86_64__)
// What a copy of the random megabyte costs by the two ways a processor has of writing it, to
// place the floor of an expander of the byte-pair format (whose blocks of such data are some
// 390 bytes behind a 6-byte head) beside libdeflate's copies of 65,535-byte stored blocks:
// 64-byte vector moves of the whole megabyte, and `rep movsb` in contiguous pieces of a given
// size (its fast form writes lines without reading them first, but has a start-up cost).
__attribute__((target("avx512f"))) void CopyLines(std::uint8_t* to, const std::uint8_t* from,
                                                  std::size_t n) {
  for (std::size_t i = 0; i + 64 <= n; i += 64) {
    _mm512_storeu_si512(to + i, _mm512_loadu_si512(from + i));
  }
}

void BM_CopyLines(benchmark::State& state) {
  if (!orbeline::frame::CpuHas(orbeline::frame::cpu::kAvx512)) {
    state.SkipWithError("no AVX-512");
    return;
  }
  const Bytes& in = Corpus(3);
  Bytes out(in.size());
  for (auto _ : state) {
    CopyLines(out.data(), in.data(), in.size());
    benchmark::ClobberMemory();
  }
  if (out != in) state.SkipWithError("copy failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
  state.SetLabel("random");
}
BENCHMARK(BM_CopyLines)->Unit(benchmark::kMicrosecond);

void BM_CopyPiecesRepMovsb(benchmark::State& state) {
  const Bytes& in = Corpus(3);
  Bytes out(in.size());
  const auto piece = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    for (std::size_t at = 0; at < in.size(); at += piece) {
      void* to = out.data() + at;
      const void* from = in.data() + at;
      std::size_t n = std::min(piece, in.size() - at);
      asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(n) : : "memory");
    }
    benchmark::ClobberMemory();
  }
  if (out != in) state.SkipWithError("copy failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
  state.SetLabel("random");
}
BENCHMARK(BM_CopyPiecesRepMovsb)
    ->Arg(387)
    ->Arg(1024)
    ->Arg(4096)
    ->Arg(65535)
    ->Unit(benchmark::kMicrosecond);
#endif

Bytes RawDeflate(const Bytes& in) {
  z_stream z{};
  if (deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) std::abort();
  Bytes out(deflateBound(&z, static_cast<uLong>(in.size())));
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) std::abort();
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

void BM_Expand_ZlibRawInflate(benchmark::State& state) {
  const Bytes& in = Corpus(static_cast<int>(state.range(0)));
  const Bytes stream = RawDeflate(in);
  Bytes out(in.size());
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) std::abort();
  for (auto _ : state) {
    inflateReset(&z);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    if (inflate(&z, Z_FINISH) != Z_STREAM_END) std::abort();
  }
  inflateEnd(&z);
  if (out != in) state.SkipWithError("round trip failed");
  Label(state, in.size(), stream.size());
}
BENCHMARK(BM_Expand_ZlibRawInflate)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

#ifdef ORB_HAVE_LIBDEFLATE
void BM_Expand_LibdeflateRaw(benchmark::State& state) {
  const Bytes& in = Corpus(static_cast<int>(state.range(0)));
  libdeflate_compressor* c = libdeflate_alloc_compressor(6);
  Bytes stream(libdeflate_deflate_compress_bound(c, in.size()));
  stream.resize(libdeflate_deflate_compress(c, in.data(), in.size(), stream.data(), stream.size()));
  libdeflate_free_compressor(c);
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  Bytes out(in.size());
  for (auto _ : state) {
    std::size_t made = 0;
    if (libdeflate_deflate_decompress(d, stream.data(), stream.size(), out.data(), out.size(),
                                      &made) != LIBDEFLATE_SUCCESS) {
      std::abort();
    }
    benchmark::DoNotOptimize(made);
  }
  libdeflate_free_decompressor(d);
  if (out != in) state.SkipWithError("round trip failed");
  Label(state, in.size(), stream.size());
}
BENCHMARK(BM_Expand_LibdeflateRaw)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The run driver and libdeflate one after the other in each iteration, so that both meet the
// machine in the same state: on this shared machine the core's clock falls when others are
// busy, and two medians taken seconds apart may come from different clocks. Counters: the
// median over iterations of libdeflate's time / ours (speed), and the core's clock in GHz
// (a chain of dependent additions, one a cycle, timed between the pairs).
void BM_Expand_PairedWithLibdeflate(benchmark::State& state) {
  const Bytes& in = Corpus(static_cast<int>(state.range(0)));
  const Bytes& stream = Compressed(static_cast<int>(state.range(0)));
  libdeflate_compressor* c = libdeflate_alloc_compressor(6);
  Bytes deflated(libdeflate_deflate_compress_bound(c, in.size()));
  deflated.resize(
      libdeflate_deflate_compress(c, in.data(), in.size(), deflated.data(), deflated.size()));
  libdeflate_free_compressor(c);
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  // One output area for both, each writing over the other's bytes (the same bytes), so
  // neither finds it cooler in the caches than it would alone.
  Bytes out(in.size());
  Bytes work(bpe::BlockExpander::WorkBytes());
  bpe::BlockExpander e(work);
  const auto blocks = std::span<const std::uint8_t>(stream).subspan(3);
  using Clock = std::chrono::steady_clock;
  std::vector<double> ratios;
  std::vector<double> clocks;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const bpe::RunResult r = e.ExpandRun(blocks, out);
    const auto t1 = Clock::now();
    std::size_t made = 0;
    if (r.status != bpe::BlockStatus::kComplete ||
        libdeflate_deflate_decompress(d, deflated.data(), deflated.size(), out.data(), out.size(),
                                      &made) != LIBDEFLATE_SUCCESS) {
      std::abort();
    }
    const auto t2 = Clock::now();
    benchmark::ClobberMemory();
    const double ours = std::chrono::duration<double>(t1 - t0).count();
    const double theirs = std::chrono::duration<double>(t2 - t1).count();
    ratios.push_back(theirs / ours);
    state.SetIterationTime(ours + theirs);
#if defined(__x86_64__)
    constexpr int kAdds = 100000;
    std::uint64_t x = 0;
    const auto a0 = Clock::now();
    for (int i = 0; i < kAdds; ++i) asm volatile("add $1, %0" : "+r"(x));
    const auto a1 = Clock::now();
    clocks.push_back(kAdds / std::chrono::duration<double, std::nano>(a1 - a0).count());
#else
    clocks.push_back(0);
#endif
  }
  libdeflate_free_decompressor(d);
  if (out != in) state.SkipWithError("round trip failed");
  std::sort(ratios.begin(), ratios.end());
  std::sort(clocks.begin(), clocks.end());
  state.counters["speed"] = ratios[ratios.size() / 2];
  state.counters["GHz"] = clocks[clocks.size() / 2];
  state.SetLabel(kPartNames[state.range(0)]);
}
BENCHMARK(BM_Expand_PairedWithLibdeflate)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
