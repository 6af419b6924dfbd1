// CRC-32 against zlib's crc32; the compressor (with and without its index) against its plain
// form and zlib's deflate; the expander against inflate; the cipher on 60 KB strings. With
// ORBELINE_BENCH_FILE naming a host file, the file routines on it too (to set beside cat and cp
// timed by the shell).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/cpu_features.h"
#include "integrity/bpe_codec.h"
#include "integrity/cipher.h"
#include "integrity/crc.h"
#include "orbeline/environment.h"
#include "orbeline/host.h"
#include "orbeline/orbeline.h"
#include "support/bpe_library_driver.h"
#include "support/bpe_oracle.h"
#include "support/strings.h"

namespace {

namespace bpe = orbeline::integrity::bpe;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Keeps the low 8 bits of each 32-bit draw. The C++ standard fixes the sequence of mt19937, so one
// seed and length give the same bytes everywhere, and benchmarks that share a seed work on the
// same data.
Bytes RandomBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(gen());
  return b;
}

// Source-like text, program-like binary bytes and random bytes (1 MB of each, made from fixed
// seeds, so every machine measures the same bytes), and the three together.
const Bytes& Corpus(int part) {
  // Built on the first call and kept for the life of the process, so callers may hold the returned
  // reference while they time their loops.
  static const std::vector<Bytes> parts = [] {
    constexpr std::size_t kPart = 1 << 20;
    const auto to_bytes = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    const Bytes text = to_bytes(orbeline::test::SourceLike(kPart, 7));
    const Bytes binary = to_bytes(orbeline::test::BinaryLike(kPart, 11));
    Bytes mixed = text;
    mixed.insert(mixed.end(), binary.begin(), binary.end());
    const Bytes random = RandomBytes(kPart, 42);
    mixed.insert(mixed.end(), random.begin(), random.end());
    // The order is a contract: the index here is the benchmark argument 0 to 3 and also the index
    // into kPartNames. A new part needs an entry in both and a wider DenseRange on the benchmarks
    // below.
    return std::vector<Bytes>{text, binary, random, mixed};
  }();
  return parts[static_cast<std::size_t>(part)];
}
const char* const kPartNames[] = {"source", "binary", "random", "mixed"};

Bytes LibraryCompress(const Bytes& input) {
  // One compressor serves all calls, so only the first pays for constructing it.
  static orbeline::test::LibraryCompressor compressor;
  return compressor.CompressFile(input);
}

// The compressor as it works when the blocks for its index cannot be had: no index parts.
Bytes LibraryCompressWithoutIndex(const Bytes& input) {
  // The work area and the block buffer are static, so repeated calls do not time their allocation.
  // Calls must therefore not overlap.
  static Bytes work(bpe::BlockCompressor::WorkBytes());
  static Bytes block(bpe::kMaxEncodedBlock);
  // Value-initialised, so every span is empty.
  const std::array<std::span<std::uint8_t>, bpe::BlockCompressor::kIndexParts> none{};
  bpe::BlockCompressor c(work, none);
  // The stream opens with the three magic bytes, which LibraryExpand skips by starting at offset
  // 3.
  Bytes out(bpe::kMagic, bpe::kMagic + 3);
  const std::span<const std::uint8_t> rest(input);
  std::size_t at = 0;
  bool exhausted = false;
  // Each turn writes one block. Only running out of input ends the loop, not a completed block, so
  // the last block is usually a partial one. When the input ends just as a block completes, one
  // more turn begins and Finish is called with nothing taken.
  while (!exhausted) {
    c.Begin();
    while (!c.complete()) {
      if (at == rest.size()) {
        exhausted = true;
        break;
      }
      // Take may use less than it is offered. Its return value moves the position on, and the
      // unused rest opens the next block.
      at += c.Take(rest.subspan(at));
    }
    const std::size_t n = c.Finish(block.data());
    out.insert(out.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
  }
  return out;
}

// Expands block by block into out and returns the number of bytes made. The caller must size out
// to the whole expanded length beforehand, since it is not grown here.
std::size_t LibraryExpand(const Bytes& stream, Bytes& out) {
  static Bytes work(bpe::BlockExpander::WorkBytes());
  bpe::BlockExpander e(work);
  std::size_t made = 0;
  // A block's compressed length is known only once it is expanded, so consumed finds the next
  // block while produced moves the output position. A stream of just the magic bytes yields 0.
  for (std::size_t pos = 3; pos < stream.size();) {
    const auto r = e.Expand(std::span<const std::uint8_t>(stream).subspan(pos));
    // A block that does not complete ends the whole program, because a time taken over a partial
    // expansion would mean nothing.
    if (r.status != bpe::BlockStatus::kComplete) std::abort();
    std::memcpy(out.data() + made, r.bytes, r.produced);
    made += r.produced;
    pos += r.consumed;
  }
  return made;
}

Bytes Deflate(const Bytes& input, int level) {
  // n goes in as the capacity and comes back as the length written. compressBound gives the worst
  // case, so incompressible input fits too, and the resize below trims the rest.
  uLongf n = compressBound(static_cast<uLong>(input.size()));
  Bytes out(n);
  if (compress2(out.data(), &n, input.data(), static_cast<uLong>(input.size()), level) != Z_OK)
    std::abort();
  out.resize(n);
  return out;
}

void Ratio(benchmark::State& state, std::size_t in, std::size_t out) {
  // Compressed size over original size, so smaller is better: 1,048,576 bytes packed into 524,288
  // give 0.5. Throughput counts the original bytes in both directions, which lets compression and
  // expansion be compared. The caller's first argument must be a corpus index, as it also picks
  // the label.
  state.counters["ratio"] = static_cast<double>(out) / static_cast<double>(in);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in));
  state.SetLabel(kPartNames[state.range(0)]);
}

// ---- CRC-32 ----

void BM_Crc32_Library(benchmark::State& state) {
  const Bytes data = RandomBytes(static_cast<std::size_t>(state.range(0)), 1);
  for (auto _ : state) {
    // The running value starts at all ones. zlib's crc32 below starts from 0 because it does the
    // inversion itself. Both run over the same 65,536 bytes.
    benchmark::DoNotOptimize(orbeline::integrity::Crc32Update(0xFFFFFFFFu, data));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Crc32_Library)->Arg(64 << 10);

void BM_Crc32_Zlib(benchmark::State& state) {
  const Bytes data = RandomBytes(static_cast<std::size_t>(state.range(0)), 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(crc32(0, data.data(), static_cast<uInt>(data.size())));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Crc32_Zlib)->Arg(64 << 10);

// ---- Compression ----

void BM_Compress_Library(benchmark::State& state) {
  const Bytes& in = Corpus(static_cast<int>(state.range(0)));
  std::size_t n = 0;
  for (auto _ : state) n = LibraryCompress(in).size();
  // Checked after the timed loop, so the extra compression and the oracle's run do not count. The
  // output must match byte for byte, not merely expand back.
  if (LibraryCompress(in) != orbeline::test::oracle::BpeOracle::CompressFile(in)) {
    state.SkipWithError("library and oracle differ");
  }
  Ratio(state, in.size(), n);
}
BENCHMARK(BM_Compress_Library)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_Compress_Oracle(benchmark::State& state) {
  const Bytes& in = Corpus(static_cast<int>(state.range(0)));
  std::size_t n = 0;
  // The oracle is the plain form and also the reference for the other two, so it has no check of
  // its own.
  for (auto _ : state) n = orbeline::test::oracle::BpeOracle::CompressFile(in).size();
  Ratio(state, in.size(), n);
}
BENCHMARK(BM_Compress_Oracle)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_Compress_LibraryWithoutIndex(benchmark::State& state) {
  const Bytes& in = Corpus(static_cast<int>(state.range(0)));
  std::size_t n = 0;
  for (auto _ : state) n = LibraryCompressWithoutIndex(in).size();
  // Held to the same oracle as the indexed run: the index may change the speed but not one byte of
  // the output.
  if (LibraryCompressWithoutIndex(in) != orbeline::test::oracle::BpeOracle::CompressFile(in)) {
    state.SkipWithError("library without index and oracle differ");
  }
  Ratio(state, in.size(), n);
}
BENCHMARK(BM_Compress_LibraryWithoutIndex)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_Deflate_1(benchmark::State& state) {
  const Bytes& in = Corpus(static_cast<int>(state.range(0)));
  std::size_t n = 0;
  for (auto _ : state) n = Deflate(in, 1).size();
  Ratio(state, in.size(), n);
}
BENCHMARK(BM_Deflate_1)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_Deflate_6(benchmark::State& state) {
  const Bytes& in = Corpus(static_cast<int>(state.range(0)));
  std::size_t n = 0;
  for (auto _ : state) n = Deflate(in, 6).size();
  Ratio(state, in.size(), n);
}
BENCHMARK(BM_Deflate_6)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// ---- Expansion (bytes produced per second) ----

void BM_Expand_Library(benchmark::State& state) {
  const Bytes& in = Corpus(static_cast<int>(state.range(0)));
  const Bytes stream = LibraryCompress(in);
  // Sized to the original, as LibraryExpand requires, and reused so that the loop does not time
  // its allocation.
  Bytes out(in.size());
  for (auto _ : state) benchmark::DoNotOptimize(LibraryExpand(stream, out));
  // Compares what the last turn left in out.
  if (out != in) state.SkipWithError("round trip failed");
  Ratio(state, in.size(), stream.size());
}
BENCHMARK(BM_Expand_Library)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_Inflate(benchmark::State& state) {
  const Bytes& in = Corpus(static_cast<int>(state.range(0)));
  const Bytes stream = Deflate(in, 6);
  Bytes out(in.size());
  for (auto _ : state) {
    // Set anew on each turn, because uncompress reads n as the room available and overwrites it
    // with the length produced.
    uLongf n = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &n, stream.data(), static_cast<uLong>(stream.size())) != Z_OK)
      std::abort();
  }
  Ratio(state, in.size(), stream.size());
}
BENCHMARK(BM_Inflate)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// ---- Cipher ----
// CENCRYPT and CDECRYPT at each level on 1 KB, 16 KB and 60 KB, beside what bounds a call: an
// empty loop, a host string of the same size made and released (the result's own cost), and
// memcpy of the size (one pass over the bytes). The cores run at each processor level, into a
// buffer of their own, so the passes can be told apart from the call's memory.

void BM_Encrypt_String(benchmark::State& state) {
  const Bytes data = RandomBytes(static_cast<std::size_t>(state.range(1)), 3);
  // The length is passed as 16 bits, so sizes in the argument list must not exceed 65,535.
  HostString s = HostStringCreate(data.data(), static_cast<std::uint16_t>(data.size()));
  HostString key = HostStringCreate("a key of some length", 20);
  const auto level = static_cast<std::int16_t>(state.range(0));
  // Each call returns a new string that the caller owns. Releasing it inside the loop keeps memory
  // level, and puts the string's making and release into the time. BM_Cipher_StringMakeRelease
  // measures that share.
  for (auto _ : state) HostStringDestroy(CENCRYPT(&s, &key, level));
  HostStringDestroy(key);
  HostStringDestroy(s);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Encrypt_String)->ArgsProduct({{4, 3, 1, -1}, {60000, 16384, 1024}});

void BM_Decrypt_String(benchmark::State& state) {
  const Bytes data = RandomBytes(static_cast<std::size_t>(state.range(1)), 3);
  HostString s = HostStringCreate(data.data(), static_cast<std::uint16_t>(data.size()));
  HostString key = HostStringCreate("a key of some length", 20);
  const auto level = static_cast<std::int16_t>(state.range(0));
  // The input is plain random bytes, not the result of an earlier CENCRYPT. Only the time is of
  // interest, and the text that comes out is not checked.
  for (auto _ : state) HostStringDestroy(CDECRYPT(&s, &key, level));
  HostStringDestroy(key);
  HostStringDestroy(s);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Decrypt_String)->ArgsProduct({{4, -1}, {60000, 1024}});

void BM_Cipher_EmptyLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::ClobberMemory();
}
BENCHMARK(BM_Cipher_EmptyLoop);

void BM_Cipher_StringMakeRelease(benchmark::State& state) {
  const Bytes data = RandomBytes(static_cast<std::size_t>(state.range(0)), 3);
  for (auto _ : state) {
    HostString s = HostStringCreate(data.data(), static_cast<std::uint16_t>(data.size()));
    benchmark::DoNotOptimize(s);
    HostStringDestroy(s);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Cipher_StringMakeRelease)->Arg(60000)->Arg(16384)->Arg(1024);

void BM_Cipher_Memcpy(benchmark::State& state) {
  const Bytes data = RandomBytes(static_cast<std::size_t>(state.range(0)), 3);
  Bytes out(data.size());
  for (auto _ : state) {
    std::memcpy(out.data(), data.data(), data.size());
    // Handing over the pointer and then clobbering memory makes the compiler assume the copy is
    // read; otherwise it could drop the memcpy.
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Cipher_Memcpy)->Arg(60000)->Arg(16384)->Arg(1024);

// Processor levels for the cores: 0 the best this machine has, 1 without AVX-512, 2 plain.
std::uint32_t CipherFeatures(std::int64_t level) {
  namespace cpu = orbeline::frame::cpu;
  if (level == 0) return cpu::kAll;
  // Clears the AVX-512 bit and leaves the other features on.
  if (level == 1) return cpu::kAll & ~cpu::kAvx512;
  return 0;
}

void BM_Encipher_Core(benchmark::State& state) {
  // A named object, so it lasts until the function returns and covers the whole timed loop. A
  // temporary would be gone at the end of this statement.
  const orbeline::frame::ScopedCpuFeatures forced(CipherFeatures(state.range(0)));
  const Bytes data = RandomBytes(static_cast<std::size_t>(state.range(1)), 3);
  const std::string_view key = "a key of some length";
  const auto key_bytes = std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
  // Allocated once before the loop. With the same seed and key text as BM_Encrypt_String, the
  // difference between the two shows what the call adds around the core.
  Bytes out(data.size());
  for (auto _ : state) {
    orbeline::integrity::EncipherCopy(data.data(), out, key_bytes, 0, 4);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Encipher_Core)->ArgsProduct({{0, 1, 2}, {60000, 16384, 1024}});

// ---- File routines on ORBELINE_BENCH_FILE ----

struct BenchFile {
  std::string dos_name;
  std::string dos_out;
  // Length in bytes of the file under test, used for the throughput.
  std::int64_t size = 0;
};

const BenchFile* FileUnderTest() {
  // Settled once, failure included: a null result is kept and skips every file benchmark. The
  // object is never deleted, so the pointer stays valid to the end.
  static const BenchFile* file = []() -> const BenchFile* {
    const char* host = std::getenv("ORBELINE_BENCH_FILE");
    if (host == nullptr) return nullptr;
    // Made absolute so that a bare name still has a parent folder. In /tmp, "data.bin" becomes
    // /tmp/data.bin, drive B: maps to /tmp and the DOS name is B:\data.bin.
    const fs::path p = fs::absolute(host);
    if (OrbSetDriveFolder('B', p.parent_path().c_str()) != 0) return nullptr;
    // The output lies in the input's folder and stays there after the run. The file under test
    // must not bear that name itself, or input and output would be one file.
    auto* f = new BenchFile{"B:\\" + p.filename().string(), "B:\\ORBELINE-BENCH.OUT",
                            static_cast<std::int64_t>(fs::file_size(p))};
    return f;
  }();
  return file;
}

// run is a plain function pointer, so the lambdas passed in cannot capture anything.
void FileRoutine(benchmark::State& state, std::int32_t (*run)(const BenchFile&)) {
  const BenchFile* f = FileUnderTest();
  if (f == nullptr) {
    state.SkipWithError("set ORBELINE_BENCH_FILE to a host file");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(run(*f));
  state.SetBytesProcessed(state.iterations() * f->size);
}

void BM_File_Crc32(benchmark::State& state) {
  FileRoutine(state, [](const BenchFile& f) { return CFILECRC32(f.dos_name.c_str(), 0); });
}
// Real time, because CPU time would leave out the waiting for the disk.
BENCHMARK(BM_File_Crc32)->Unit(benchmark::kMillisecond)->UseRealTime();

// Carries the level into the lambda of BM_File_Encrypt, which cannot capture it. It must be set
// before FileRoutine starts the loop.
std::int16_t g_level = 4;

void BM_File_Encrypt(benchmark::State& state) {
  g_level = static_cast<std::int16_t>(state.range(0));
  FileRoutine(state, [](const BenchFile& f) {
    // The key is made and released on every turn, so its small cost is part of the time.
    HostString key = HostStringCreate("key", 3);
    const std::int32_t r = CFILEENCRYPT(f.dos_name.c_str(), f.dos_out.c_str(), &key, g_level);
    HostStringDestroy(key);
    return r;
  });
}
BENCHMARK(BM_File_Encrypt)->Arg(4)->Arg(-1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_File_Compress(benchmark::State& state) {
  FileRoutine(state, [](const BenchFile& f) {
    return CFILECOMPRESS(f.dos_name.c_str(), f.dos_out.c_str());
  });
}
BENCHMARK(BM_File_Compress)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_File_Expand(benchmark::State& state) {
  // Expands ORBELINE_BENCH_FILE, which must then be a compressed file.
  FileRoutine(
      state, [](const BenchFile& f) { return CFILEEXPAND(f.dos_name.c_str(), f.dos_out.c_str()); });
}
// Throughput here counts the compressed bytes read, whereas BM_Expand_Library counts the bytes
// produced, so the two rates cannot be compared directly.
BENCHMARK(BM_File_Expand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
