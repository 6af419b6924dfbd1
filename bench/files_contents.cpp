// The file content and tree routines beside the standard tools doing the same job, in one run:
// CFILECOPY beside `cp`, CFILEMERGE beside `cat a b > c`, CFILESTATISTICS beside `wc`,
// CFILELINECOUNT beside `wc -l`, CCMPFILECONTENTS beside `cmp`, CFILEFILTER (16-byte set) beside
// CFILECOPY, CKILLDIRS beside `rm -rf` (10,000 files in 600 folders), CCOUNTFILES and CFILESSIZE
// beside `find -maxdepth 1 -type f` and `du -b` (a folder of 100,000 files). Files of 256 MB made
// from fixed seeds and read into the page cache first. The tools run as whole processes, spawned
// and waited for inside the benchmark. BM_PeakMemory runs CFILECOPY, CFILESTATISTICS and
// CCMPFILECONTENTS in a child process on 1 MB and on the 256 MB files and reports each child's
// peak resident size.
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

// A whole number of 1 MB chunks, so WriteRandom produces exactly this size; the halved size and
// kSmallBytes divide evenly too.
constexpr std::size_t kFileBytes = std::size_t{256} << 20;
constexpr std::size_t kSmallBytes = std::size_t{1} << 20;

// Writes whole 1 MB chunks until at least the requested size is reached, so a size that is no
// multiple of 1 MB is rounded up: 1.5 MB would give 2 MB.
void WriteRandom(const fs::path& path, std::size_t bytes, std::uint64_t seed) {
  std::mt19937_64 gen(seed);
  std::vector<std::uint64_t> chunk((1 << 20) / 8);
  std::ofstream out(path, std::ios::binary);
  for (std::size_t done = 0; done < bytes; done += chunk.size() * 8) {
    // The chunk is refilled from the running generator each time, so the file does not repeat the
    // same megabyte.
    for (auto& w : chunk) w = gen();
    out.write(reinterpret_cast<const char*>(chunk.data()),
              static_cast<std::streamsize>(chunk.size() * 8));
  }
}

// Words of 1 to 10 letters (some capitals) between blanks, lines of about 60 characters ending in
// CR LF.
void WriteText(const fs::path& path, std::size_t bytes, std::uint32_t seed) {
  std::mt19937 gen(seed);
  std::string text;
  // The loop overshoots by less than one word and its separator, at most 10 + 2 characters, so the
  // 64 spare bytes avoid a reallocation of the large string.
  text.reserve(bytes + 64);
  std::size_t column = 0;
  while (text.size() < bytes) {
    const std::size_t length = 1 + gen() % 10;
    for (std::size_t i = 0; i < length; ++i) {
      const auto r = gen();
      // The remainder by 7 picks the case and the bits from 8 up pick the letter. With r = 1,792
      // the remainder is 0 and r >> 8 is 7, which gives 'H'.
      text.push_back(static_cast<char>((r % 7 == 0 ? 'A' : 'a') + (r >> 8) % 26));
    }
    column += length + 1;
    // Lines break only after a whole word. The column is at most 59 before the last word, which
    // adds at most 11, so a line holds 59 to 69 characters before its CR LF.
    if (column >= 60) {
      text += "\r\n";
      column = 0;
    } else {
      text.push_back(' ');
    }
  }
  // Cuts the overshoot to reach the exact size, which may split the last word or its CR LF.
  text.resize(bytes);
  std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(bytes));
}

void Cache(const fs::path& path) {
  std::vector<char> buffer(1 << 20);
  std::ifstream in(path, std::ios::binary);
  // The data is thrown away; reading it is what brings the pages into the cache. The last read may
  // come up short, which ends the loop after those bytes have been read as well.
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()))) {
  }
}

// A folder of its own, mapped as drive B:, holding the inputs; removed at exit.
struct Corpus {
  fs::path folder;
  Corpus() {
    // mkdtemp writes the unique name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/orbeline-bench-XXXXXX";
    folder = ::mkdtemp(pattern);
    WriteRandom(folder / "DATA.BIN", kFileBytes, 20261224);
    // An exact copy forces a comparison to run to the end of both files instead of stopping at a
    // first difference.
    fs::copy_file(folder / "DATA.BIN", folder / "SAME.BIN");
    WriteRandom(folder / "HALF.BIN", kFileBytes / 2, 7);
    WriteText(folder / "TEXT.TXT", kFileBytes, 11);
    WriteRandom(folder / "SMALL.BIN", kSmallBytes, 3);
    WriteText(folder / "SMALL.TXT", kSmallBytes, 5);
    fs::copy_file(folder / "SMALL.BIN", folder / "SMALLSAM.BIN");
    fs::create_directory(folder / "MANY");
    for (int i = 0; i < 100000; ++i) {
      // Each file holds its own number as text, 1 to 5 bytes, so this folder tests the handling of
      // entries rather than of content.
      std::ofstream(folder / "MANY" / ("F" + std::to_string(i) + ".DAT")) << i;
    }
    // The routines name their files by B: paths, so this mapping must exist before the first of
    // them is called.
    OrbSetDriveFolder('B', folder.c_str());
    for (const char* name : {"DATA.BIN", "SAME.BIN", "HALF.BIN", "TEXT.TXT"}) Cache(folder / name);
  }
  ~Corpus() {
    // With an error code remove_all reports failure without throwing a filesystem error, which
    // must not leave a destructor.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  // The tools know nothing of drive B:, so they get the real path of the same file.
  std::string Host(const char* name) const { return (folder / name).string(); }
};

const Corpus& Files() {
  // Built on the first call and shared by all benchmarks in the process, so the large files are
  // written once. Its destructor runs at normal process exit.
  static const Corpus corpus;
  return corpus;
}

template <typename Call>
double InProcess(Call call, benchmark::State& state) {
  // The call returns true on success. A failure marks the benchmark as skipped with an error, yet
  // the processor seconds are still returned.
  const double before = ProcessCpuSeconds();
  if (!call()) state.SkipWithError("the routine failed");
  return ProcessCpuSeconds() - before;
}

// ---- Copy, merge, filter
void BM_Copy_Routine(benchmark::State& state) {
  // The call below uses only B: paths, so without this line nothing would guarantee that the files
  // and the mapping exist. It also keeps building them out of the timed part.
  Files();
  Timed(state, kFileBytes, [&] {
    return InProcess([] { return CFILECOPY("B:\\DATA.BIN", "B:\\OUT.BIN") > 0; }, state);
  });
}
BENCHMARK(BM_Copy_Routine)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Copy_Cp(benchmark::State& state) {
  Timed(state, kFileBytes, [&] {
    return RunTool({"cp", Files().Host("DATA.BIN"), Files().Host("OUT.BIN")}, state);
  });
}
BENCHMARK(BM_Copy_Cp)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Merge_Routine(benchmark::State& state) {
  Files();
  // 256 MB and 128 MB are joined, so the throughput counts 384 MB, one and a half times
  // kFileBytes.
  Timed(state, kFileBytes * 3 / 2, [&] {
    return InProcess([] { return CFILEMERGE("B:\\DATA.BIN", "B:\\HALF.BIN", "B:\\OUT.BIN") > 0; },
                     state);
  });
}
BENCHMARK(BM_Merge_Routine)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Merge_Cat(benchmark::State& state) {
  Timed(state, kFileBytes * 3 / 2, [&] {
    // The third argument names the file that receives the tool's standard output, standing in for
    // the shell's redirection.
    return RunTool({"cat", Files().Host("DATA.BIN"), Files().Host("HALF.BIN")}, state,
                   Files().Host("OUT.BIN"));
  });
}
BENCHMARK(BM_Merge_Cat)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Filter_Routine(benchmark::State& state) {
  Files();
  Timed(state, kFileBytes, [&] {
    return InProcess(
        [] {
          // The set is built and destroyed within the measured call, a cost that vanishes beside
          // filtering 256 MB. The result is held in r so that the set can be released before
          // returning.
          HostString set = HostStringCreate("0123456789abcdef", 16);
          const std::int32_t r = CFILEFILTER("B:\\DATA.BIN", "B:\\OUT.BIN", &set);
          HostStringDestroy(set);
          return r > 0;
        },
        state);
  });
}
BENCHMARK(BM_Filter_Routine)->Unit(benchmark::kMillisecond)->UseManualTime();

// ---- Counts
void BM_Statistics_Routine(benchmark::State& state) {
  Files();
  Timed(state, kFileBytes, [&] {
    return InProcess(
        [] {
          int32_t lines = 0, words = 0, characters = 0;
          return CFILESTATISTICS("B:\\TEXT.TXT", &lines, &words, &characters) > 0;
        },
        state);
  });
}
BENCHMARK(BM_Statistics_Routine)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Statistics_Wc(benchmark::State& state) {
  // Without options wc counts lines, words and bytes in one pass, the same three kinds of total.
  Timed(state, kFileBytes, [&] { return RunTool({"wc", Files().Host("TEXT.TXT")}, state); });
}
BENCHMARK(BM_Statistics_Wc)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_LineCount_Routine(benchmark::State& state) {
  Files();
  Timed(state, kFileBytes,
        [&] { return InProcess([] { return CFILELINECOUNT("B:\\TEXT.TXT") > 0; }, state); });
}
BENCHMARK(BM_LineCount_Routine)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_LineCount_WcL(benchmark::State& state) {
  Timed(state, kFileBytes, [&] { return RunTool({"wc", "-l", Files().Host("TEXT.TXT")}, state); });
}
BENCHMARK(BM_LineCount_WcL)->Unit(benchmark::kMillisecond)->UseManualTime();

// ---- Comparison of two equal files: with letter case (-1) and folded (0)
void BM_Compare_Routine(benchmark::State& state) {
  Files();
  const auto mode = static_cast<std::int16_t>(state.range(0));
  Timed(state, kFileBytes, [&] {
    // -1 is the answer for equal contents. The files are identical, so both modes must give it,
    // and any other result fails the benchmark.
    return InProcess([&] { return CCMPFILECONTENTS("B:\\DATA.BIN", "B:\\SAME.BIN", mode) == -1; },
                     state);
  });
}
BENCHMARK(BM_Compare_Routine)->Arg(-1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Compare_Cmp(benchmark::State& state) {
  Timed(state, kFileBytes, [&] {
    return RunTool({"cmp", Files().Host("DATA.BIN"), Files().Host("SAME.BIN")}, state);
  });
}
BENCHMARK(BM_Compare_Cmp)->Unit(benchmark::kMillisecond)->UseManualTime();

// ---- Trees: 10,000 files in 600 folders (20 folders of 29 folders each, and their 20 parents)
void MakeTree(const fs::path& top) {
  int files = 0;
  for (int i = 0; i < 20; ++i) {
    const fs::path a = top / ("A" + std::to_string(i));
    // The first pass creates the top folder too, which the preceding run has deleted; the inner
    // folders then need only a plain create_directory.
    fs::create_directories(a);
    for (int j = 0; j < 29; ++j) {
      const fs::path b = a / ("B" + std::to_string(j));
      fs::create_directory(b);
      for (int k = 0; k < 17 && files < 10000; ++k, ++files) {
        std::ofstream(b / ("F" + std::to_string(k) + ".TXT")) << k;
      }
    }
  }
}

void BM_KillDirs_Routine(benchmark::State& state) {
  const fs::path top = Files().folder / "TREE";
  Timed(
      state, 0, [&] { MakeTree(top); },
      [&] { return InProcess([] { return CKILLDIRS("B:\\TREE", 1) == 601; }, state); });
}
BENCHMARK(BM_KillDirs_Routine)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_KillDirs_RmRf(benchmark::State& state) {
  const fs::path top = Files().folder / "TREE";
  Timed(
      state, 0, [&] { MakeTree(top); },
      [&] {
        // Works on a tree from the same MakeTree, so both deletions face an identical layout.
        return RunTool({"rm", "-rf", top.string()}, state);
      });
}
BENCHMARK(BM_KillDirs_RmRf)->Unit(benchmark::kMillisecond)->UseManualTime();

// ---- A folder of 100,000 files
void BM_CountFiles_Routine(benchmark::State& state) {
  Files();
  // The folder holds 100,000 matches, more than a signed 16-bit count can express, so the expected
  // answer is the ceiling 32,767 and not the true number.
  Timed(state, 0,
        [&] { return InProcess([] { return CCOUNTFILES("B:\\MANY\\*.DAT") == 32767; }, state); });
}
BENCHMARK(BM_CountFiles_Routine)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_CountFiles_Find(benchmark::State& state) {
  Timed(state, 0, [&] {
    return RunTool({"find", Files().Host("MANY"), "-maxdepth", "1", "-type", "f", "-name", "*.DAT"},
                   state);
  });
}
BENCHMARK(BM_CountFiles_Find)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_FilesSize_Routine(benchmark::State& state) {
  Files();
  Timed(state, 0,
        [&] { return InProcess([] { return CFILESSIZE("B:\\MANY\\*.DAT") > 0; }, state); });
}
BENCHMARK(BM_FilesSize_Routine)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_FilesSize_Du(benchmark::State& state) {
  // -b adds up apparent sizes rather than disk blocks, and -s prints a single total. That total
  // includes the folder's own size besides the files'.
  Timed(state, 0, [&] { return RunTool({"du", "-b", "-s", Files().Host("MANY")}, state); });
}
BENCHMARK(BM_FilesSize_Du)->Unit(benchmark::kMillisecond)->UseManualTime();

// ---- Peak memory of a child that runs the routines on small and large files
long ChildPeakKilobytes(bool large) {
  const pid_t pid = ::fork();
  // The child leaves through _exit, which skips static destructors. A normal exit would run the
  // inherited Corpus destructor and delete the folder the parent still uses.
  if (pid == 0) {
    int32_t l = 0, w = 0, c = 0;
    // The calls are chained with &&, so the first failure skips the rest and becomes exit status
    // 1.
    const bool ok = large ? CFILECOPY("B:\\DATA.BIN", "B:\\OUT.BIN") > 0 &&
                                CFILESTATISTICS("B:\\TEXT.TXT", &l, &w, &c) > 0 &&
                                CCMPFILECONTENTS("B:\\DATA.BIN", "B:\\SAME.BIN", 0) == -1
                          : CFILECOPY("B:\\SMALL.BIN", "B:\\OUT.BIN") > 0 &&
                                CFILESTATISTICS("B:\\SMALL.TXT", &l, &w, &c) > 0 &&
                                CCMPFILECONTENTS("B:\\SMALL.BIN", "B:\\SMALLSAM.BIN", 0) == -1;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  struct rusage usage;
  ::wait4(pid, &status, 0, &usage);
  // wait4 fills in the usage of this one child, and Linux gives ru_maxrss in kilobytes. A child
  // that failed or was killed by a signal yields -1 instead of a misleading peak.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
}

void BM_PeakMemory(benchmark::State& state) {
  // Must come before the fork: the children inherit the finished files and the drive mapping.
  // Otherwise each child would build a corpus of its own, and that work would count towards its
  // peak.
  Files();
  long small = 0, large = 0;
  for (auto _ : state) {
    small = ChildPeakKilobytes(false);
    large = ChildPeakKilobytes(true);
  }
  if (small < 0 || large < 0) state.SkipWithError("a child failed");
  // The two peaks are reported side by side: similar values mean that memory use does not grow
  // with file size.
  state.counters["peak_kb_1mb"] = static_cast<double>(small);
  state.counters["peak_kb_256mb"] = static_cast<double>(large);
}
// The result is a pair of peaks and not a time, so a single pass is enough.
BENCHMARK(BM_PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
