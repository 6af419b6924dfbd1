// The file routines on a 256 MB page-cached file beside the shell tools that do the same job:
// CFILECRC32 beside `cat FILE > /dev/null`, CFILEENCRYPT beside `cp FILE OUT` and `cat FILE > OUT`.
// The tools run as whole processes (spawned and waited for inside the benchmark); the start-up of
// such a process is measured on its own (cat of an empty file), so it can be told apart. Every
// benchmark reports wall time and, as the counter cpu_ms, the processor time (user and system)
// spent per run: the child's for the tools, the whole process's for the routines.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "orbeline/environment.h"
#include "orbeline/host.h"
#include "orbeline/orbeline.h"
#include "support/process_timing.h"

extern char** environ;

namespace {

using orbeline::test::ProcessCpuSeconds;
using orbeline::test::RunTool;
using orbeline::test::Timed;

namespace fs = std::filesystem;

constexpr std::size_t kFileBytes = std::size_t{256} << 20;

// A folder of its own holding the 256 MB input (random bytes from a fixed seed), an empty file,
// and the outputs; drive B: is mapped onto it. Removed at exit.
struct Corpus {
  fs::path folder;
  fs::path input;
  fs::path empty;
  fs::path output;
  Corpus() {
    char pattern[] = "/tmp/orbeline-bench-XXXXXX";
    folder = ::mkdtemp(pattern);
    input = folder / "INPUT.BIN";
    empty = folder / "EMPTY.BIN";
    output = folder / "OUTPUT.BIN";
    std::mt19937_64 gen(20261224);
    std::vector<std::uint64_t> chunk((1 << 20) / 8);
    std::ofstream out(input, std::ios::binary);
    for (std::size_t done = 0; done < kFileBytes; done += chunk.size() * 8) {
      for (auto& w : chunk) w = gen();
      out.write(reinterpret_cast<const char*>(chunk.data()),
                static_cast<std::streamsize>(chunk.size() * 8));
    }
    out.close();
    std::ofstream(empty, std::ios::binary).close();
    OrbSetDriveFolder('B', folder.c_str());
    // Into the page cache before anything is timed.
    std::vector<char> buffer(1 << 20);
    std::ifstream in(input, std::ios::binary);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()))) {
    }
  }
  ~Corpus() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

const Corpus& Files() {
  static const Corpus corpus;
  return corpus;
}

// The routine's processor time is the whole process's, so that work on any thread counts.
template <typename Call>
double InProcess(Call call, benchmark::State& state) {
  const double before = ProcessCpuSeconds();
  if (call() < 0) state.SkipWithError("the routine failed");
  return ProcessCpuSeconds() - before;
}

void BM_Crc32_Routine(benchmark::State& state) {
  Files();
  const std::string name = "B:\\INPUT.BIN";
  Timed(state, kFileBytes, [&] {
    return InProcess([&] { return CFILECRC32(name.c_str(), 0) == -1 ? -1 : 0; }, state);
  });
}
BENCHMARK(BM_Crc32_Routine)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Crc32_Cat(benchmark::State& state) {
  Timed(state, kFileBytes, [&] { return RunTool({"cat", Files().input.string()}, state); });
}
BENCHMARK(BM_Crc32_Cat)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Encrypt_Routine(benchmark::State& state) {
  Files();
  const auto level = static_cast<std::int16_t>(state.range(0));
  Timed(state, kFileBytes, [&] {
    return InProcess(
        [&] {
          HostString key = HostStringCreate("key", 3);
          const std::int32_t r = CFILEENCRYPT("B:\\INPUT.BIN", "B:\\OUTPUT.BIN", &key, level);
          HostStringDestroy(key);
          return r;
        },
        state);
  });
}
BENCHMARK(BM_Encrypt_Routine)->Arg(4)->Arg(-1)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Encrypt_Cp(benchmark::State& state) {
  Timed(state, kFileBytes, [&] {
    return RunTool({"cp", Files().input.string(), Files().output.string()}, state);
  });
}
BENCHMARK(BM_Encrypt_Cp)->Unit(benchmark::kMillisecond)->UseManualTime();

// The limit of a routine that must see the bytes: `cat FILE > OUT`, a plain read and write loop
// (coreutils' 128 KB pieces) into the same output.
void BM_Encrypt_CatToFile(benchmark::State& state) {
  Timed(state, kFileBytes, [&] {
    return RunTool({"cat", Files().input.string()}, state, Files().output.string());
  });
}
BENCHMARK(BM_Encrypt_CatToFile)->Unit(benchmark::kMillisecond)->UseManualTime();

// What starting a tool costs by itself.
void BM_ToolStartUp(benchmark::State& state) {
  Timed(state, 0, [&] { return RunTool({"cat", Files().empty.string()}, state); });
}
BENCHMARK(BM_ToolStartUp)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
