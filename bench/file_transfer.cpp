// The file routines on a 256 MB page-cached file beside the shell tools that do the same job:
// CFILECRC32 beside `cat FILE > /dev/null`, CFILEENCRYPT beside `cp FILE OUT`. The tools run as
// whole processes (spawned and waited for inside the benchmark); the start-up of such a process
// is measured on its own (cat of an empty file), so it can be told apart. Every benchmark
// reports wall time and, as the counter cpu_ms, the processor time (user and system) spent per
// run: the child's for the tools, the whole process's for the routines.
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

extern char** environ;

namespace {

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

double Seconds(const struct timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

double ProcessCpuSeconds() {
  struct timespec ts;
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Runs a tool to its end with its standard output on /dev/null: the processor time it used.
double RunTool(std::vector<std::string> args, benchmark::State& state) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  if (::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    state.SkipWithError("cannot start the tool");
    return 0;
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  struct rusage usage;
  ::wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the tool failed");
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// Times each run by the wall clock and sums the processor time run() reports.
template <typename Run>
void Timed(benchmark::State& state, std::size_t bytes, Run run) {
  double cpu = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    cpu += run();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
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

// What starting a tool costs by itself.
void BM_ToolStartUp(benchmark::State& state) {
  Timed(state, 0, [&] { return RunTool({"cat", Files().empty.string()}, state); });
}
BENCHMARK(BM_ToolStartUp)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
