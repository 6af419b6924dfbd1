// The one seam through which the library reaches the operating system. The real environment
// calls POSIX; a test installs a wrapper that forwards to it and makes chosen operations fail.
//
// Contracts, unless an operation says otherwise:
// - An operation answers as the POSIX call it stands for does: 0 (or a count, or a descriptor) on
//   success, -1 (or false, or nullptr) with errno set on failure. Nothing else is changed on
//   failure: an out-parameter may hold partial data, but no file is created, changed or removed.
// - Interrupted calls (EINTR) are retried inside the real environment, so callers never see them.
// - Any thread may call any operation at once; descriptors are never shared by the library
//   between threads. Paths are host paths (the DOS view lives above this seam).
// - Installing an environment is for tests and embedders, between calls: ScopedEnvironment.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace orbeline::platform {

// What a directory entry is, as the listing reports it without following links.
enum class EntryType : std::uint8_t { kFile, kDirectory, kLink, kOther, kUnknown };

struct DirectoryEntry {
  std::string name;
  EntryType type = EntryType::kUnknown;
};

class Environment {
 public:
  virtual ~Environment() = default;

  // ---- Descriptors
  // open(2); O_CLOEXEC is always added. A descriptor on success; -1 with errno.
  virtual int Open(const char* path, int flags, mode_t mode) = 0;
  // read(2): the count read (0 at the end), or -1 with errno. A count may be short.
  virtual ssize_t Read(int fd, void* data, std::size_t size) = 0;
  // pread(2): as Read, at offset, without moving the file position.
  virtual ssize_t ReadAt(int fd, void* data, std::size_t size, off_t offset) = 0;
  // write(2): the count written, which may be short (a full disk, a size limit), or -1 with errno.
  virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
  // lseek(2): the new offset, or -1 with errno.
  virtual off_t Seek(int fd, off_t offset, int whence) = 0;
  // ftruncate(2): 0, or -1 with errno.
  virtual int Truncate(int fd, off_t length) = 0;
  // fsync(2): 0 once the file's data and metadata are on the device, or -1 with errno.
  virtual int Sync(int fd) = 0;
  // close(2): 0, or -1 with errno; the descriptor is released either way.
  virtual int Close(int fd) = 0;
  // fstat(2): 0 and st, or -1 with errno.
  virtual int FileStatus(int fd, struct stat* st) = 0;
  // fchmod(2): 0, or -1 with errno.
  virtual int ChangeFileMode(int fd, mode_t mode) = 0;
  // flock(2) with LOCK_EX (exclusive) or LOCK_SH, waiting for it: 0, or -1 with errno. The lock
  // belongs to the open file description and ends with its last descriptor; it binds other
  // processes too, and other descriptors of this process opened apart.
  virtual int Lock(int fd, bool exclusive) = 0;
  // flock(2) with LOCK_UN: 0, or -1 with errno.
  virtual int Unlock(int fd) = 0;
  // posix_fadvise(2): 0 or an error number (never -1); advice only, failure changes nothing.
  virtual int Advise(int fd, off_t offset, off_t length, int advice) = 0;
  // mmap(2) of size bytes from offset 0 for reading, shared: the address, or nullptr with errno.
  // The mapping stays valid after the descriptor is closed, until Unmap.
  virtual const void* MapForReading(int fd, std::size_t size) = 0;
  // munmap(2): 0, or -1 with errno.
  virtual int Unmap(const void* address, std::size_t size) = 0;
  // copy_file_range(2) from in at *in_offset to out at its position: the count copied (0 at the
  // end of in), or -1 with errno (EXDEV, ENOSYS, EINVAL: the caller copies by reading instead).
  virtual ssize_t CopyRange(int in, off_t* in_offset, int out, std::size_t size) = 0;

  // ---- Paths
  // stat(2), following links: 0 and st, or -1 with errno.
  virtual int PathStatus(const char* path, struct stat* st) = 0;
  // lstat(2), not following a last link: 0 and st, or -1 with errno.
  virtual int LinkStatus(const char* path, struct stat* st) = 0;
  // stat(2) of path when no component of it is a symbolic link (openat2 with
  // RESOLVE_NO_SYMLINKS): 0 and st (st may be null: existence only); -1 with errno ELOOP when a
  // component is a link, ENOSYS where the system cannot tell (the caller then walks the path
  // itself), or the errno stat would give (ENOENT, ENOTDIR).
  virtual int StatusWithoutLinks(const char* path, struct stat* st) = 0;
  // The creation time of path (statx(2) birth time, following links): 0 and *birth; -1 with
  // errno ENODATA when the file system does not keep it; -1 with another errno on failure.
  virtual int BirthTime(const char* path, struct timespec* birth) = 0;
  // readlink(2): true and the link's target text; false with errno.
  virtual bool ReadLink(const char* path, std::string& target) = 0;
  // realpath(3): true and the absolute path with every link resolved; false with errno (ENOENT
  // when the path, or a link's target, does not exist).
  virtual bool CanonicalPath(const char* path, std::string& out) = 0;
  // utimensat(2) following links, times[0] access and times[1] modification (UTIME_NOW and
  // UTIME_OMIT allowed): 0, or -1 with errno.
  virtual int SetTimes(const char* path, const struct timespec times[2]) = 0;
  // chmod(2): 0, or -1 with errno.
  virtual int ChangeMode(const char* path, mode_t mode) = 0;
  // rename(2), replacing an existing destination: 0, or -1 with errno.
  virtual int Rename(const char* from, const char* to) = 0;
  // rename(2) that never replaces: renameat2 with RENAME_NOREPLACE, or, where the file system
  // lacks it, link(2) then unlink(2) for a file. 0, or -1 with errno EEXIST when to exists.
  virtual int RenameNoReplace(const char* from, const char* to) = 0;
  // link(2): 0, or -1 with errno.
  virtual int HardLink(const char* from, const char* to) = 0;
  // unlink(2): removes a name (a link itself, never its target): 0, or -1 with errno.
  virtual int Unlink(const char* path) = 0;
  // mkdir(2): 0, or -1 with errno (EEXIST when anything stands at path).
  virtual int MakeDirectory(const char* path, mode_t mode) = 0;
  // rmdir(2): 0, or -1 with errno (ENOTEMPTY, ENOTDIR).
  virtual int RemoveDirectory(const char* path) = 0;
  // The names in a folder, without "." and "..", in the order the file system gives them; false
  // with errno when it cannot be read (names may then hold the part read).
  virtual bool ListDirectory(const char* path, std::vector<std::string>& names) = 0;
  // As ListDirectory, with each entry's type as the listing reports it (kUnknown where the file
  // system does not say: the caller asks LinkStatus).
  virtual bool ListDirectoryEntries(const char* path, std::vector<DirectoryEntry>& entries) = 0;
  // statvfs(2) of the file system holding path: 0 and figures, or -1 with errno.
  virtual int FileSystemStatus(const char* path, struct statvfs* figures) = 0;

  // ---- Extended attributes (following links). "Not supported" (ENOTSUP: the file system keeps
  // none, or not in that namespace) is told apart from "absent" (ENODATA).
  // getxattr(2): the value's size (up to size bytes copied), or -1 with errno (ERANGE when size
  // is too small).
  virtual ssize_t GetAttribute(const char* path, const char* name, void* value,
                               std::size_t size) = 0;
  // setxattr(2) with flags 0 (create or replace): 0, or -1 with errno.
  virtual int SetAttribute(const char* path, const char* name, const void* value,
                           std::size_t size) = 0;
  // removexattr(2): 0, or -1 with errno (ENODATA when absent).
  virtual int RemoveAttribute(const char* path, const char* name) = 0;

  // ---- Process
  // getcwd(3): true and the process's current directory; false with errno.
  virtual bool CurrentDirectory(std::string& path) = 0;
  // getenv(3): the value of the process environment's variable, or nullopt when it is not set.
  // Readers may call it at once; nothing in the library sets variables.
  virtual std::optional<std::string> Variable(const char* name) = 0;
  // getpid(2); never fails.
  virtual int ProcessId() = 0;
  // getrandom(2): true and size unpredictable bytes (for names no one can guess); false with
  // errno when the system cannot give them.
  virtual bool RandomBytes(void* data, std::size_t size) = 0;
  // sched_getaffinity(2): how many processors this process may run on, at least 1 (1 when it
  // cannot be told), so work is split across threads only where they can run at once.
  virtual int ProcessorsAvailable() = 0;

  // ---- Clocks
  // Seconds since the epoch (the wall clock); never fails.
  virtual std::time_t Now() = 0;
  // localtime_r(3): true and the local broken-down time of t; false when t cannot be shown.
  virtual bool LocalTime(std::time_t t, struct tm* out) = 0;
  // mktime(3) of a local broken-down time: true and the seconds; false when it cannot be.
  virtual bool MakeLocalTime(struct tm* local, std::time_t* out) = 0;
  // CLOCK_MONOTONIC in nanoseconds: never goes back, counts from an unspecified start.
  virtual std::int64_t MonotonicNanoseconds() = 0;
};

// The real environment over POSIX.
Environment& RealEnvironment() noexcept;
// The environment in force.
Environment& Env() noexcept;
// The environment installed, or nullptr when the real one is in force.
Environment* InstalledEnvironment() noexcept;
// Installs env (not owned; null restores the real one). Prefer ScopedEnvironment.
void InstallEnvironment(Environment* env) noexcept;

// Installs an environment for a scope and puts back the one that was in force before.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(Environment& env) noexcept : previous_(InstalledEnvironment()) {
    InstallEnvironment(&env);
  }
  ~ScopedEnvironment() { InstallEnvironment(previous_); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  Environment* previous_;
};

// Forwards every operation to another environment; derive and override what should fail.
class ForwardingEnvironment : public Environment {
 public:
  explicit ForwardingEnvironment(Environment& inner) : inner_(inner) {}
  int Open(const char* p, int f, mode_t m) override { return inner_.Open(p, f, m); }
  ssize_t Read(int fd, void* d, std::size_t n) override { return inner_.Read(fd, d, n); }
  ssize_t ReadAt(int fd, void* d, std::size_t n, off_t o) override {
    return inner_.ReadAt(fd, d, n, o);
  }
  ssize_t Write(int fd, const void* d, std::size_t n) override { return inner_.Write(fd, d, n); }
  off_t Seek(int fd, off_t o, int w) override { return inner_.Seek(fd, o, w); }
  int Truncate(int fd, off_t n) override { return inner_.Truncate(fd, n); }
  int Sync(int fd) override { return inner_.Sync(fd); }
  int Close(int fd) override { return inner_.Close(fd); }
  int FileStatus(int fd, struct stat* st) override { return inner_.FileStatus(fd, st); }
  int ChangeFileMode(int fd, mode_t m) override { return inner_.ChangeFileMode(fd, m); }
  int Lock(int fd, bool exclusive) override { return inner_.Lock(fd, exclusive); }
  int Unlock(int fd) override { return inner_.Unlock(fd); }
  int Advise(int fd, off_t o, off_t n, int a) override { return inner_.Advise(fd, o, n, a); }
  const void* MapForReading(int fd, std::size_t n) override { return inner_.MapForReading(fd, n); }
  int Unmap(const void* a, std::size_t n) override { return inner_.Unmap(a, n); }
  ssize_t CopyRange(int in, off_t* o, int out, std::size_t n) override {
    return inner_.CopyRange(in, o, out, n);
  }
  int PathStatus(const char* p, struct stat* st) override { return inner_.PathStatus(p, st); }
  int LinkStatus(const char* p, struct stat* st) override { return inner_.LinkStatus(p, st); }
  int StatusWithoutLinks(const char* p, struct stat* st) override {
    return inner_.StatusWithoutLinks(p, st);
  }
  int BirthTime(const char* p, struct timespec* b) override { return inner_.BirthTime(p, b); }
  bool ReadLink(const char* p, std::string& t) override { return inner_.ReadLink(p, t); }
  bool CanonicalPath(const char* p, std::string& o) override { return inner_.CanonicalPath(p, o); }
  int SetTimes(const char* p, const struct timespec t[2]) override { return inner_.SetTimes(p, t); }
  int ChangeMode(const char* p, mode_t m) override { return inner_.ChangeMode(p, m); }
  int Rename(const char* a, const char* b) override { return inner_.Rename(a, b); }
  int RenameNoReplace(const char* a, const char* b) override {
    return inner_.RenameNoReplace(a, b);
  }
  int HardLink(const char* a, const char* b) override { return inner_.HardLink(a, b); }
  int Unlink(const char* p) override { return inner_.Unlink(p); }
  int MakeDirectory(const char* p, mode_t m) override { return inner_.MakeDirectory(p, m); }
  int RemoveDirectory(const char* p) override { return inner_.RemoveDirectory(p); }
  bool ListDirectory(const char* p, std::vector<std::string>& n) override {
    return inner_.ListDirectory(p, n);
  }
  bool ListDirectoryEntries(const char* p, std::vector<DirectoryEntry>& e) override {
    return inner_.ListDirectoryEntries(p, e);
  }
  int FileSystemStatus(const char* p, struct statvfs* f) override {
    return inner_.FileSystemStatus(p, f);
  }
  ssize_t GetAttribute(const char* p, const char* n, void* v, std::size_t s) override {
    return inner_.GetAttribute(p, n, v, s);
  }
  int SetAttribute(const char* p, const char* n, const void* v, std::size_t s) override {
    return inner_.SetAttribute(p, n, v, s);
  }
  int RemoveAttribute(const char* p, const char* n) override {
    return inner_.RemoveAttribute(p, n);
  }
  bool CurrentDirectory(std::string& p) override { return inner_.CurrentDirectory(p); }
  std::optional<std::string> Variable(const char* n) override { return inner_.Variable(n); }
  int ProcessId() override { return inner_.ProcessId(); }
  bool RandomBytes(void* d, std::size_t n) override { return inner_.RandomBytes(d, n); }
  int ProcessorsAvailable() override { return inner_.ProcessorsAvailable(); }
  std::time_t Now() override { return inner_.Now(); }
  bool LocalTime(std::time_t t, struct tm* out) override { return inner_.LocalTime(t, out); }
  bool MakeLocalTime(struct tm* l, std::time_t* out) override {
    return inner_.MakeLocalTime(l, out);
  }
  std::int64_t MonotonicNanoseconds() override { return inner_.MonotonicNanoseconds(); }

 protected:
  Environment& inner_;
};

}  // namespace orbeline::platform
