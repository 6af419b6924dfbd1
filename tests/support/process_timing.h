// Timing whole programs beside a routine inside a benchmark: a standard tool is run as its own
// process (its processor time from wait4), a routine in this one (the whole process's
// processor time, so work on any thread counts), and each run's wall time is what the
// benchmark reports, with the processor time as a counter.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace orbeline::test {

inline double Seconds(const struct timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

inline double ProcessCpuSeconds() {
  struct timespec ts;
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Runs a tool to its end with its standard output on out (/dev/null unless named): the processor
// time it used. A tool that cannot start or does not exit with 0 stops the benchmark.
inline double RunTool(std::vector<std::string> args, benchmark::State& state,
                      const std::string& out = "/dev/null") {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  const int started = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) {
    state.SkipWithError("cannot start the tool");
    return 0;
  }
  int status = 0;
  struct rusage usage;
  ::wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the tool failed");
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// Times each run by the wall clock (prepare() runs outside it) and sums the processor time
// run() reports.
template <typename Prepare, typename Run>
void Timed(benchmark::State& state, std::size_t bytes, Prepare prepare, Run run) {
  double cpu = 0;
  for (auto _ : state) {
    prepare();
    const auto start = std::chrono::steady_clock::now();
    cpu += run();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

template <typename Run>
void Timed(benchmark::State& state, std::size_t bytes, Run run) {
  Timed(
      state, bytes, [] {}, run);
}

}  // namespace orbeline::test
