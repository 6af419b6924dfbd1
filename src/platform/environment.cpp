/*
 * Carries out the Environment operations as direct POSIX and Linux calls, and holds the pointer
 * that decides which environment is in force. Callers reach an operation through Env(), which
 * gives the installed environment or, while that pointer is null, g_real. Blocking calls such as
 * read and flock go through Retry, both folder listings share List, and the attribute calls share
 * Normalise. Failures travel in errno, so a step that cleans up after a call saves errno first and
 * puts it back.
 */
#include "platform/environment.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/openat2.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace orbeline::platform {
namespace {

// Retries a call that an interrupting signal cut short.
template <typename Call>
auto Retry(Call call) {
  // Takes the call's own type (int, ssize_t or long), so a large count is not narrowed.
  decltype(call()) r;
  do {
    // Only a -1 result is repeated: a read interrupted after some bytes returns its short count
    // and leaves the loop.
    r = call();
  } while (r == -1 && errno == EINTR);
  return r;
}

// kUnknown means the file system did not say, so the type must be asked for; kOther is a definite
// answer, such as a socket or a pipe.
EntryType TypeOf(unsigned char d_type) {
  switch (d_type) {
    case DT_REG:
      return EntryType::kFile;
    case DT_DIR:
      return EntryType::kDirectory;
    case DT_LNK:
      return EntryType::kLink;
    case DT_UNKNOWN:
      return EntryType::kUnknown;
    default:
      return EntryType::kOther;
  }
}

// Hands each entry to add, which must copy what it keeps: the next readdir may overwrite the
// entry.
template <typename Add>
bool List(const char* path, Add add) {
  DIR* dir = ::opendir(path);
  if (dir == nullptr) return false;
  // readdir returns null both at the end and on an error; only errno tells them apart, so it must
  // start at 0.
  errno = 0;
  while (dirent* e = ::readdir(dir)) {
    // Skips exactly "." and ".."; names such as ".a" or "..." go on to add.
    if (e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0))) {
      continue;
    }
    add(e);
  }
  // Saved here because closedir may set errno itself.
  const int error = errno;
  ::closedir(dir);
  errno = error;
  return error == 0;
}

class PosixEnvironment final : public Environment {
 public:
  int Open(const char* path, int flags, mode_t mode) override {
    return Retry([&] { return ::open(path, flags | O_CLOEXEC, mode); });
  }
  ssize_t Read(int fd, void* data, std::size_t size) override {
    return Retry([&] { return ::read(fd, data, size); });
  }
  ssize_t ReadAt(int fd, void* data, std::size_t size, off_t offset) override {
    return Retry([&] { return ::pread(fd, data, size, offset); });
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    return Retry([&] { return ::write(fd, data, size); });
  }
  off_t Seek(int fd, off_t offset, int whence) override { return ::lseek(fd, offset, whence); }
  int Truncate(int fd, off_t length) override {
    return Retry([&] { return ::ftruncate(fd, length); });
  }
  int Sync(int fd) override {
    return Retry([&] { return ::fsync(fd); });
  }
  int Close(int fd) override {
    // A close interrupted by a signal has still released the descriptor on Linux: no retry.
    const int r = ::close(fd);
    // Answering 0 keeps a caller from closing the number again, when another thread may already
    // have been given it.
    return (r == -1 && errno == EINTR) ? 0 : r;
  }
  int FileStatus(int fd, struct stat* st) override { return ::fstat(fd, st); }
  int ChangeFileMode(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
  int Lock(int fd, bool exclusive) override {
    return Retry([&] { return ::flock(fd, exclusive ? LOCK_EX : LOCK_SH); });
  }
  int Unlock(int fd) override { return ::flock(fd, LOCK_UN); }
  // The error number comes back as the result and not in errno, so Retry, which looks for -1,
  // would have no effect here.
  int Advise(int fd, off_t offset, off_t length, int advice) override {
    return ::posix_fadvise(fd, offset, length, advice);
  }
  const void* MapForReading(int fd, std::size_t size) override {
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    // MAP_FAILED is not null, so it is translated. A size of 0 fails too, so an empty file gives
    // nullptr.
    return p == MAP_FAILED ? nullptr : p;
  }
  int Unmap(const void* address, std::size_t size) override {
    return ::munmap(const_cast<void*>(address), size);
  }
  ssize_t CopyRange(int in, off_t* in_offset, int out, std::size_t size) override {
    // With in_offset given, the kernel advances *in_offset and leaves the position of in alone;
    // the null output offset makes it write at, and move, the position of out.
    return Retry([&] { return ::copy_file_range(in, in_offset, out, nullptr, size, 0); });
  }

  int PathStatus(const char* path, struct stat* st) override { return ::stat(path, st); }
  int LinkStatus(const char* path, struct stat* st) override { return ::lstat(path, st); }
  int StatusWithoutLinks(const char* path, struct stat* st) override {
    // The braces zero every field; openat2 refuses a nonzero mode when no file is being created.
    struct open_how how {};
    // O_PATH gives a descriptor good enough for fstat without needing read permission on the file.
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS;
    const long fd = Retry([&] { return ::syscall(SYS_openat2, AT_FDCWD, path, &how, sizeof how); });
    if (fd < 0) {
      // Kernels before 5.6 know no openat2; a seccomp filter may refuse it as EPERM.
      if (errno == EPERM || errno == E2BIG || errno == EINVAL) errno = ENOSYS;
      return -1;
    }
    const int r = st != nullptr ? ::fstat(static_cast<int>(fd), st) : 0;
    const int error = errno;
    ::close(static_cast<int>(fd));
    errno = error;
    return r;
  }
  int BirthTime(const char* path, struct timespec* birth) override {
    struct statx sx;
    if (::statx(AT_FDCWD, path, 0, STATX_BTIME, &sx) != 0) return -1;
    // statx can succeed without a birth time; the mask tells whether the field was filled.
    if ((sx.stx_mask & STATX_BTIME) == 0) {
      errno = ENODATA;
      return -1;
    }
    birth->tv_sec = static_cast<std::time_t>(sx.stx_btime.tv_sec);
    birth->tv_nsec = static_cast<long>(sx.stx_btime.tv_nsec);
    return 0;
  }
  bool ReadLink(const char* path, std::string& target) override {
    std::string buffer(256, '\0');
    for (;;) {
      const ssize_t n = ::readlink(path, buffer.data(), buffer.size());
      if (n < 0) return false;
      // readlink cuts a long target silently, so a full buffer may be a cut one. A target of 256
      // bytes fills the first buffer; the second try, with 512, returns 256 and is accepted.
      if (static_cast<std::size_t>(n) < buffer.size()) {
        buffer.resize(static_cast<std::size_t>(n));
        target = std::move(buffer);
        return true;
      }
      buffer.resize(buffer.size() * 2);
    }
  }
  bool CanonicalPath(const char* path, std::string& out) override {
    // Given null, realpath allocates the result, which is freed below once copied.
    char* resolved = ::realpath(path, nullptr);
    if (resolved == nullptr) return false;
    out = resolved;
    std::free(resolved);
    return true;
  }
  int SetTimes(const char* path, const struct timespec times[2]) override {
    return ::utimensat(AT_FDCWD, path, times, 0);
  }
  int ChangeMode(const char* path, mode_t mode) override { return ::chmod(path, mode); }
  int Rename(const char* from, const char* to) override { return ::rename(from, to); }
  int RenameNoReplace(const char* from, const char* to) override {
    if (::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    // These two errors say the flag or the call is not supported; any other, such as EEXIST, is
    // the final answer.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // Without the flag: a hard link fails where anything stands at to, which is the promise.
    struct stat st;
    if (::lstat(from, &st) != 0) return -1;
    if (!S_ISDIR(st.st_mode)) {
      if (::link(from, to) != 0) return -1;
      return ::unlink(from);
    }
    // Directories cannot be hard-linked, and a plain rename would replace an empty one, so the
    // destination is looked at first. lstat also finds a dangling link there.
    if (::lstat(to, &st) == 0) {
      errno = EEXIST;
      return -1;
    }
    return ::rename(from, to);
  }
  int HardLink(const char* from, const char* to) override { return ::link(from, to); }
  int Unlink(const char* path) override { return ::unlink(path); }
  int MakeDirectory(const char* path, mode_t mode) override { return ::mkdir(path, mode); }
  int RemoveDirectory(const char* path) override { return ::rmdir(path); }
  bool ListDirectory(const char* path, std::vector<std::string>& names) override {
    return List(path, [&](const dirent* e) { names.emplace_back(e->d_name); });
  }
  bool ListDirectoryEntries(const char* path, std::vector<DirectoryEntry>& entries) override {
    return List(path, [&](const dirent* e) {
      entries.push_back(DirectoryEntry{e->d_name, TypeOf(e->d_type)});
    });
  }
  int FileSystemStatus(const char* path, struct statvfs* figures) override {
    return ::statvfs(path, figures);
  }

  ssize_t GetAttribute(const char* path, const char* name, void* value, std::size_t size) override {
    return Normalise(::getxattr(path, name, value, size));
  }
  int SetAttribute(const char* path, const char* name, const void* value,
                   std::size_t size) override {
    return static_cast<int>(Normalise(::setxattr(path, name, value, size, 0)));
  }
  int RemoveAttribute(const char* path, const char* name) override {
    return static_cast<int>(Normalise(::removexattr(path, name)));
  }

  bool CurrentDirectory(std::string& path) override {
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr) return false;
    path = buffer;
    return true;
  }
  std::optional<std::string> Variable(const char* name) override {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }
  int ProcessId() override { return static_cast<int>(::getpid()); }
  bool RandomBytes(void* data, std::size_t size) override {
    auto* p = static_cast<unsigned char*>(data);
    // getrandom may give fewer bytes than asked: if 600 are wanted and 256 arrive, the next pass
    // asks for 344. A size of 0 succeeds without a call.
    while (size > 0) {
      const ssize_t n = Retry([&] { return ::getrandom(p, size, 0); });
      if (n < 0) return false;
      p += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }
  int ProcessorsAvailable() override {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    const int count = CPU_COUNT(&set);
    return count > 0 ? count : 1;
  }

  std::time_t Now() override { return std::time(nullptr); }
  bool LocalTime(std::time_t t, struct tm* out) override {
    return ::localtime_r(&t, out) != nullptr;
  }
  bool MakeLocalTime(struct tm* local, std::time_t* out) override {
    // -1 lets mktime work out whether daylight saving applies; it also normalises the fields of
    // *local in place.
    local->tm_isdst = -1;
    errno = 0;
    const std::time_t t = std::mktime(local);
    // -1 is also a real time, one second before the epoch, so it counts as failure only when errno
    // was set.
    if (t == static_cast<std::time_t>(-1) && errno != 0) return false;
    *out = t;
    return true;
  }
  std::int64_t MonotonicNanoseconds() override {
    struct timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    // Widened before multiplying, so the product is computed in 64 bits: 3 s and 5 ns give
    // 3000000005.
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
  }

 private:
  // Some file systems say EOPNOTSUPP, some ENOTSUP (one value on Linux); ENOATTR is ENODATA.
  static ssize_t Normalise(ssize_t r) {
    if (r < 0 && errno == EOPNOTSUPP) errno = ENOTSUP;
    return r;
  }
};

PosixEnvironment g_real;
std::atomic<Environment*> g_installed{nullptr};

}  // namespace

Environment& RealEnvironment() noexcept {
  return g_real;
}

Environment& Env() noexcept {
  // Loaded once, so the pointer tested is the one used even if another thread installs meanwhile.
  // Acquire pairs with the release in InstallEnvironment, making the installed object's setup
  // visible here.
  Environment* env = g_installed.load(std::memory_order_acquire);
  return env != nullptr ? *env : g_real;
}

// Gives null as it stands, unlike Env(), so ScopedEnvironment can put back "none installed".
Environment* InstalledEnvironment() noexcept {
  return g_installed.load(std::memory_order_acquire);
}

// Only the pointer is stored: env must outlive its installation and any call still running through
// it.
void InstallEnvironment(Environment* env) noexcept {
  g_installed.store(env, std::memory_order_release);
}

}  // namespace orbeline::platform
