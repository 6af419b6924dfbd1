// The DOS view of files beside the host's own calls doing the same job: resolving a DOS path
// (spelt as the host spells it, and with every component's case wrong in folders of 10,000
// entries), the size, an attribute test and the stamp texts.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "orbeline/environment.h"
#include "orbeline/host.h"
#include "orbeline/orbeline.h"
#include "platform/dos_files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 5;
constexpr int kEntriesPerFolder = 10000;

struct Corpus {
  fs::path root;
  std::string exact_dos;  // five components, the host's spelling
  std::string exact_host;
  std::string wrong_dos;  // five components, every one in the wrong case
  std::string wrong_host;
  std::vector<std::string> wrong_folders;  // the host folders a resolution of wrong_dos scans
  std::vector<std::string> wrong_names;    // the name sought in each
};

void Touch(const fs::path& p) {
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) ::close(fd);
}

// Made once per run from a fixed seed; removed at exit.
const Corpus& TheCorpus() {
  static const Corpus corpus = [] {
    Corpus c;
    char pattern[] = "/tmp/orbeline-bench-files-XXXXXX";
    c.root = ::mkdtemp(pattern);
    // The exact-case path.
    const char* parts[] = {"Accounts", "Year1995", "Quarter1", "Reports", "Summary.TXT"};
    fs::path host = c.root;
    c.exact_dos = "C:";
    for (int i = 0; i < kLevels; ++i) {
      host /= parts[i];
      c.exact_dos += std::string("\\") + parts[i];
      if (i + 1 < kLevels) fs::create_directories(host);
    }
    Touch(host);
    c.exact_host = host.string();
    // The wrong-case path: lower-case host names among 10,000 entries per folder.
    std::mt19937 random(19950305);
    auto name = [&random](int length) {
      std::string s;
      for (int i = 0; i < length; ++i) s.push_back(static_cast<char>('a' + random() % 26));
      return s;
    };
    fs::path folder = c.root / "wide";
    fs::create_directories(folder);
    c.wrong_dos = "C:\\WIDE";
    for (int level = 0; level < kLevels; ++level) {
      for (int i = 0; i < kEntriesPerFolder - 1; ++i) Touch(folder / (name(8) + "." + name(3)));
      const std::string next = level + 1 < kLevels ? name(8) : name(8) + ".dat";
      c.wrong_folders.push_back(folder.string());
      c.wrong_names.push_back(next);
      folder /= next;
      if (level + 1 < kLevels)
        fs::create_directories(folder);
      else
        Touch(folder);
      std::string upper = next;
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      c.wrong_dos += "\\" + upper;
    }
    c.wrong_host = folder.string();
    const char hidden[] = "0x22";
    ::setxattr(c.exact_host.c_str(), "user.DOSATTRIB", hidden, sizeof hidden - 1, 0);
    struct timespec times[2] = {{794414856, 0}, {794414856, 0}};
    ::utimensat(AT_FDCWD, c.exact_host.c_str(), times, 0);
    OrbSetDriveFolder('C', c.root.c_str());
    OrbSetCurrentDrive('C');
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(TheCorpus().root, ec);
    });
    return c;
  }();
  return corpus;
}

void ResolveExactCase(benchmark::State& state) {
  const Corpus& c = TheCorpus();
  for (auto _ : state) {
    auto host = orbeline::platform::ResolveDosPath(c.exact_dos);
    benchmark::DoNotOptimize(host);
  }
  if (orbeline::platform::ResolveDosPath(c.exact_dos) != c.exact_host) state.SkipWithError("wrong");
}

void StatExactCase(benchmark::State& state) {
  const Corpus& c = TheCorpus();
  struct stat st;
  for (auto _ : state) benchmark::DoNotOptimize(::stat(c.exact_host.c_str(), &st));
}

// The kernel's share of a resolution that refuses links in one walk: openat2 without links,
// then the status of what it opened.
void Openat2WithoutLinks(benchmark::State& state) {
  const Corpus& c = TheCorpus();
  struct stat st;
  for (auto _ : state) {
    struct open_how how {};
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS;
    const int fd =
        static_cast<int>(::syscall(SYS_openat2, AT_FDCWD, c.exact_host.c_str(), &how, sizeof how));
    benchmark::DoNotOptimize(::fstat(fd, &st));
    ::close(fd);
  }
}

void ResolveWrongCase(benchmark::State& state) {
  const Corpus& c = TheCorpus();
  for (auto _ : state) {
    auto host = orbeline::platform::ResolveDosPath(c.wrong_dos);
    benchmark::DoNotOptimize(host);
  }
  if (orbeline::platform::ResolveDosPath(c.wrong_dos) != c.wrong_host) state.SkipWithError("wrong");
}

// The folders scanned with readdir, each to its end, comparing every name without regard to
// case: what finding the names takes without the DOS view.
void ReaddirScanWrongCase(benchmark::State& state) {
  const Corpus& c = TheCorpus();
  for (auto _ : state) {
    int found = 0;
    for (std::size_t i = 0; i < c.wrong_folders.size(); ++i) {
      DIR* dir = ::opendir(c.wrong_folders[i].c_str());
      while (dirent* e = ::readdir(dir)) {
        found += ::strcasecmp(e->d_name, c.wrong_names[i].c_str()) == 0;
      }
      ::closedir(dir);
    }
    benchmark::DoNotOptimize(found);
  }
}

void FileSize(benchmark::State& state) {
  const Corpus& c = TheCorpus();
  for (auto _ : state) benchmark::DoNotOptimize(CFILESIZE(c.exact_dos.c_str()));
}

void IsFileReadOnly(benchmark::State& state) {
  const Corpus& c = TheCorpus();
  for (auto _ : state) benchmark::DoNotOptimize(CISFILEREADONLY(c.exact_dos.c_str()));
}

void IsFileHidden(benchmark::State& state) {
  const Corpus& c = TheCorpus();
  for (auto _ : state) benchmark::DoNotOptimize(CISFILEHIDDEN(c.exact_dos.c_str()));
  if (CISFILEHIDDEN(c.exact_dos.c_str()) != -1) state.SkipWithError("not hidden");
}

// What reading the hidden bit takes on the host: the status and the extended attribute.
void StatAndGetxattr(benchmark::State& state) {
  const Corpus& c = TheCorpus();
  struct stat st;
  char value[16];
  for (auto _ : state) {
    benchmark::DoNotOptimize(::stat(c.exact_host.c_str(), &st));
    benchmark::DoNotOptimize(
        ::getxattr(c.exact_host.c_str(), "user.DOSATTRIB", value, sizeof value));
  }
}

template <HostString (*Routine)(const char*)>
void StampText(benchmark::State& state) {
  const Corpus& c = TheCorpus();
  for (auto _ : state) {
    HostString s = Routine(c.exact_dos.c_str());
    benchmark::DoNotOptimize(s);
    HostStringDestroy(s);
  }
}

// The same texts from stat, localtime_r and snprintf.
void StatAndFormatDate(benchmark::State& state) {
  const Corpus& c = TheCorpus();
  struct stat st;
  struct tm local;
  char out[16];
  for (auto _ : state) {
    ::stat(c.exact_host.c_str(), &st);
    ::localtime_r(&st.st_mtim.tv_sec, &local);
    benchmark::DoNotOptimize(std::snprintf(out, sizeof out, "%02d/%02d/%04d", local.tm_mday,
                                           local.tm_mon + 1, local.tm_year + 1900));
  }
}

void StatAndFormatTime(benchmark::State& state) {
  const Corpus& c = TheCorpus();
  struct stat st;
  struct tm local;
  char out[16];
  for (auto _ : state) {
    ::stat(c.exact_host.c_str(), &st);
    ::localtime_r(&st.st_mtim.tv_sec, &local);
    benchmark::DoNotOptimize(std::snprintf(out, sizeof out, "%02d:%02d:%02d", local.tm_hour,
                                           local.tm_min, local.tm_sec & ~1));
  }
}

}  // namespace

BENCHMARK(ResolveExactCase);
BENCHMARK(StatExactCase);
BENCHMARK(Openat2WithoutLinks);
BENCHMARK(ResolveWrongCase);
BENCHMARK(ReaddirScanWrongCase);
BENCHMARK(FileSize);
BENCHMARK(IsFileReadOnly);
BENCHMARK(IsFileHidden);
BENCHMARK(StatAndGetxattr);
BENCHMARK(StampText<CFILELASTDATEMODIFIED>)->Name("LastDateModified");
BENCHMARK(StampText<CFILELASTTIMEMODIFIED>)->Name("LastTimeModified");
BENCHMARK(StatAndFormatDate);
BENCHMARK(StatAndFormatTime);
