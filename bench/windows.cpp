// Controls and windows through the exported routines beside what a program would do without
// them: a caption read through the host beside copying a kept string into a host string, a file
// loaded into a list box beside reading it line by line into a vector, and CSLEEP beside the
// standard library's sleep (wall time and processor time of the waiting thread).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "orbeline/environment.h"
#include "orbeline/host.h"
#include "orbeline/orbeline.h"
#include "support/temporary.h"

namespace {

constexpr int kLines = 100000;

// A drive C: of its own holding a text file of 100,000 lines of words (CR LF), made once.
const std::string& ListFile() {
  static const std::string path = [] {
    const std::string folder = orbeline::test::MakeTemporaryFolder("orbeline-bench-");
    if (folder.empty() || OrbSetDriveFolder('C', folder.c_str()) != 0 ||
        OrbSetCurrentDrive('C') != 0) {
      std::abort();
    }
    static const char* const kWords[] = {"order", "line", "customer", "of",      "the", "invoice",
                                         "paid",  "42",   "north",    "account", "due", "a"};
    std::mt19937 gen(1993);
    std::uniform_int_distribution<int> word(0, 11), count(1, 9);
    std::string text;
    for (int i = 0; i < kLines; ++i) {
      const int n = count(gen);
      for (int w = 0; w < n; ++w) {
        if (w != 0) text += ' ';
        text += kWords[word(gen)];
      }
      text += "\r\n";
    }
    const std::string file = folder + "/LINES.TXT";
    std::ofstream(file, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    return file;
  }();
  return path;
}

void CaptionThroughTheHost(benchmark::State& state) {
  HostControl form = OrbFormCreate(nullptr, "Bench");
  HostControl label = OrbControlCreate(form, "Label", "Caption1", -1);
  OrbControlSetText(label, "Caption", "Customer name:");
  for (auto _ : state) {
    HostString s = CGETCTLCAPTION(label);
    benchmark::DoNotOptimize(s);
    HostStringDestroy(s);
  }
  OrbFormDestroy(form);
}

void CaptionFromAKeptString(benchmark::State& state) {
  const std::string caption = "Customer name:";
  for (auto _ : state) {
    HostString s = HostStringCreate(caption.data(), static_cast<std::uint16_t>(caption.size()));
    benchmark::DoNotOptimize(s);
    HostStringDestroy(s);
  }
}

void FileToListBox(benchmark::State& state) {
  ListFile();
  const std::uint16_t box = OrbWindowCreate("ListBox", "", 0, 0, 0, 0);
  for (auto _ : state) {
    OrbSendMessage(box, 0x0405, 0, 0);  // empties the box, as the vector is made anew
    if (CFILETOLISTBOX(static_cast<std::int16_t>(box), "C:\\LINES.TXT") != -1) {
      state.SkipWithError("the load failed");
    }
  }
  if (OrbListCount(box) != kLines) state.SkipWithError("wrong item count");
  OrbWindowDestroy(box);
}

void FileToFormListBox(benchmark::State& state) {
  ListFile();
  HostControl form = OrbFormCreate(nullptr, "Lists");
  HostControl list = OrbControlCreate(form, "ListBox", "Names", -1);
  const auto box = static_cast<std::int16_t>(HostControlWindow(list));
  for (auto _ : state) {
    OrbSendMessage(static_cast<std::uint16_t>(box), 0x0405, 0, 0);
    if (CFILETOLISTBOX(box, "C:\\LINES.TXT") != -1) state.SkipWithError("the load failed");
  }
  OrbFormDestroy(form);
}

void GetlineIntoVector(benchmark::State& state) {
  const std::string& file = ListFile();
  for (auto _ : state) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    benchmark::DoNotOptimize(lines.data());
    if (lines.size() != kLines) state.SkipWithError("wrong line count");
  }
}

double ThreadCpuMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

template <typename Wait>
void MeasureWait(benchmark::State& state, Wait wait) {
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    const double cpu_before = ThreadCpuMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    wait();
    wall +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    cpu += ThreadCpuMilliseconds() - cpu_before;
  }
  state.counters["wall_ms"] = wall / static_cast<double>(state.iterations());
  state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
}

void Sleep500(benchmark::State& state) {
  // A window with messages arriving now and then, as a program's timer would send them.
  const std::uint16_t target = OrbWindowCreate("Target", "", 0, 0, 0, 0);
  MeasureWait(state, [&] {
    std::thread poster([target] {
      for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        OrbPostMessage(target, 0x0400, 0, 0);
      }
    });
    if (CSLEEP(500) != -1) state.SkipWithError("CSLEEP failed");
    poster.join();
  });
  OrbWindowDestroy(target);
}

void SleepFor500(benchmark::State& state) {
  MeasureWait(state, [] { std::this_thread::sleep_for(std::chrono::milliseconds(500)); });
}

}  // namespace

BENCHMARK(CaptionThroughTheHost);
BENCHMARK(CaptionFromAKeptString);
BENCHMARK(FileToListBox)->Unit(benchmark::kMillisecond);
BENCHMARK(FileToFormListBox)->Unit(benchmark::kMillisecond);
BENCHMARK(GetlineIntoVector)->Unit(benchmark::kMillisecond);
BENCHMARK(Sleep500)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SleepFor500)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
