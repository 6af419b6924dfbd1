// Profile routines on a WIN.INI of 100,000 entries beside one plain read of the same file into
// memory (open, fstat, one allocation, read to the end): every routine is to stay within three
// such reads, whatever it looks up or lists. A write replaces the whole file, so CPUTINI is also
// measured beside the least any replacement costs: the file written anew and renamed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "orbeline/environment.h"
#include "orbeline/host.h"
#include "orbeline/orbeline.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 100000;

// A drive C: of its own with C:\WINDOWS\WIN.INI: [windows], then [devices] of 100,000 printer
// entries (names and drivers drawn from a fixed seed), [printerports], and [intl] last, so that
// the international getters pass the whole file.
struct Corpus {
  fs::path root;
  fs::path win_ini;
  std::string last_device;
  std::string middle_device;
  std::size_t bytes = 0;

  Corpus() {
    // ORBELINE_BENCH_FOLDER puts the drive on another file system (a tmpfs, say); /tmp otherwise.
    const char* folder = std::getenv("ORBELINE_BENCH_FOLDER");
    std::string pattern =
        std::string(folder != nullptr ? folder : "/tmp") + "/orbeline-bench-profile-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root = pattern;
    fs::create_directories(root / "WINDOWS");
    win_ini = root / "WINDOWS" / "WIN.INI";
    std::mt19937 random(20260101);
    std::string text = "[windows]\r\ndevice=Laser,laser,LPT1:\r\nload=\r\n\r\n[devices]\r\n";
    const char* const drivers[] = {"laser", "pscript", "hppcl", "epson9", "ibm4019", "dotmatrx"};
    for (int i = 0; i < kEntries; ++i) {
      std::string name = "Printer " + std::to_string(i) + " ";
      const int extra = static_cast<int>(random() % 12);
      for (int k = 0; k < extra; ++k) name += static_cast<char>('A' + random() % 26);
      text +=
          name + "=" + drivers[random() % 6] + ",LPT" + std::to_string(1 + random() % 3) + ":\r\n";
      if (i == kEntries / 2) middle_device = name;
      if (i == kEntries - 1) last_device = name;
    }
    text += "\r\n[printerports]\r\nLaser=laser,LPT1:,15,45\r\nPostScript=pscript,FILE:,15,45\r\n";
    text +=
        "\r\n[intl]\r\niCountry=49\r\nsCountry=Germany\r\nsLanguage=deu\r\nsCurrency=EUR\r\n"
        "sList=;\r\niDate=1\r\nsDate=.\r\nsTime=:\r\n";
    std::FILE* f = std::fopen(win_ini.c_str(), "wb");
    if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size()) std::abort();
    std::fclose(f);
    bytes = text.size();
    if (OrbSetDriveFolder('C', root.c_str()) != 0 || OrbSetCurrentDrive('C') != 0 ||
        OrbSetWindowsDirectory("C:\\WINDOWS") != 0) {
      std::abort();
    }
  }
  ~Corpus() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Corpus& TheCorpus() {
  static Corpus corpus;
  return corpus;
}

void Bytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(TheCorpus().bytes));
}

// The peer: the file read whole into memory, as plainly as it can be done.
void ReadWholeFile(benchmark::State& state) {
  const std::string path = TheCorpus().win_ini.string();
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) std::abort();
    const auto size = static_cast<std::size_t>(st.st_size);
    auto data = std::make_unique_for_overwrite<char[]>(size);
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::read(fd, data.get() + done, size - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(data.get());
    benchmark::DoNotOptimize(done);
  }
  Bytes(state);
}

// The second peer, for the writes: what any atomic replacement of the file costs at least (the
// same bytes written whole to a new file beside it and renamed over a file of their own).
void WriteWholeFileAndRename(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  const std::string text(corpus.bytes, 'x');
  const std::string temp = (corpus.root / "copy.tmp").string();
  const std::string target = (corpus.root / "copy.ini").string();
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n <= 0) std::abort();
      done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) std::abort();
  }
  Bytes(state);
}

void Take(HostString s) {
  benchmark::DoNotOptimize(s);
  HostStringDestroy(s);
}

void GetIniLastEntry(benchmark::State& state) {
  const std::string& name = TheCorpus().last_device;
  for (auto _ : state) Take(CGETINI("devices", name.c_str(), "", "WIN.INI"));
  Bytes(state);
}

void GetIniMissingEntry(benchmark::State& state) {
  for (auto _ : state) Take(CGETINI("devices", "No such printer", "none", "WIN.INI"));
  Bytes(state);
}

void GetSectionItems(benchmark::State& state) {
  std::int16_t count = 0;
  for (auto _ : state) Take(CGETSECTIONITEMS("devices", "WIN.INI", &count));
  Bytes(state);
}

void GetWinSection(benchmark::State& state) {
  for (auto _ : state) Take(CGETWINSECTION("devices"));
  Bytes(state);
}

void GetDevices(benchmark::State& state) {
  for (auto _ : state) Take(CGETDEVICES());
  Bytes(state);
}

void GetPrinterPorts(benchmark::State& state) {
  for (auto _ : state) Take(CGETPRINTERPORTS());
  Bytes(state);
}

void GetHourFormat(benchmark::State& state) {
  for (auto _ : state) Take(CGETHOURFORMAT());
  Bytes(state);
}

void GetCurrency(benchmark::State& state) {
  for (auto _ : state) Take(CGETCURRENCY());
  Bytes(state);
}

// Every call changes the file: one entry in the middle of the long section takes turns between
// two values of one length, so the file keeps its size.
void PutIniMiddleEntry(benchmark::State& state) {
  const std::string& name = TheCorpus().middle_device;
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    if (CPUTINI("devices", name.c_str(), flip ? "hppcl,LPT2:" : "epson,LPT3:", "WIN.INI") == 0) {
      state.SkipWithError("CPUTINI failed");
      break;
    }
  }
  Bytes(state);
}

// Every call adds an entry at the end of the long section or takes it away again.
void PutIniNewEntry(benchmark::State& state) {
  bool add = false;
  for (auto _ : state) {
    add = !add;
    if (CPUTINI("devices", "Bench printer", add ? "laser,LPT1:" : nullptr, "WIN.INI") == 0) {
      state.SkipWithError("CPUTINI failed");
      break;
    }
  }
  Bytes(state);
}

}  // namespace

BENCHMARK(ReadWholeFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteWholeFileAndRename)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetIniLastEntry)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetIniMissingEntry)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetSectionItems)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetWinSection)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetDevices)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetPrinterPorts)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetHourFormat)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetCurrency)->Unit(benchmark::kMicrosecond);
BENCHMARK(PutIniMiddleEntry)->Unit(benchmark::kMicrosecond);
BENCHMARK(PutIniNewEntry)->Unit(benchmark::kMicrosecond);
