// The one seam through which the library reaches the operating system. The real environment
// calls POSIX; a test installs a wrapper that forwards to it and makes chosen operations fail.
// Every operation answers as the POSIX call it stands for does: -1 (or nullptr) with errno set.
// Any thread may call any operation at once; installing is for tests, between calls.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace orbeline::platform {

class Environment {
 public:
  virtual ~Environment() = default;
  virtual int Open(const char* path, int flags, mode_t mode) = 0;
  virtual ssize_t Read(int fd, void* data, std::size_t size) = 0;
  virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
  virtual int Close(int fd) = 0;
  virtual int FileStatus(int fd, struct stat* st) = 0;
  virtual int PathStatus(const char* path, struct stat* st) = 0;
  virtual int Rename(const char* from, const char* to) = 0;
  virtual int Unlink(const char* path) = 0;
  virtual int ChangeMode(const char* path, mode_t mode) = 0;
  virtual int MakeDirectory(const char* path, mode_t mode) = 0;
  virtual int RemoveDirectory(const char* path) = 0;
  // The names in a folder (without "." and ".."); false with errno when it cannot be read.
  virtual bool ListDirectory(const char* path, std::vector<std::string>& names) = 0;
  // Seconds since the epoch, and the local broken-down time of now.
  virtual std::time_t Now() = 0;
  virtual bool LocalTime(std::time_t t, struct tm* out) = 0;
  // Nanoseconds of a clock that never goes back (its origin is arbitrary).
  virtual std::int64_t MonotonicNanoseconds() = 0;
};

// The real environment over POSIX.
Environment& RealEnvironment() noexcept;
// The environment in force.
Environment& Env() noexcept;
// Installs env (not owned; null restores the real one).
void InstallEnvironment(Environment* env) noexcept;

// Forwards every operation to another environment; derive and override what should fail.
class ForwardingEnvironment : public Environment {
 public:
  explicit ForwardingEnvironment(Environment& inner) : inner_(inner) {}
  int Open(const char* p, int f, mode_t m) override { return inner_.Open(p, f, m); }
  ssize_t Read(int fd, void* d, std::size_t n) override { return inner_.Read(fd, d, n); }
  ssize_t Write(int fd, const void* d, std::size_t n) override { return inner_.Write(fd, d, n); }
  int Close(int fd) override { return inner_.Close(fd); }
  int FileStatus(int fd, struct stat* st) override { return inner_.FileStatus(fd, st); }
  int PathStatus(const char* p, struct stat* st) override { return inner_.PathStatus(p, st); }
  int Rename(const char* a, const char* b) override { return inner_.Rename(a, b); }
  int Unlink(const char* p) override { return inner_.Unlink(p); }
  int ChangeMode(const char* p, mode_t m) override { return inner_.ChangeMode(p, m); }
  int MakeDirectory(const char* p, mode_t m) override { return inner_.MakeDirectory(p, m); }
  int RemoveDirectory(const char* p) override { return inner_.RemoveDirectory(p); }
  bool ListDirectory(const char* p, std::vector<std::string>& n) override {
    return inner_.ListDirectory(p, n);
  }
  std::time_t Now() override { return inner_.Now(); }
  bool LocalTime(std::time_t t, struct tm* out) override { return inner_.LocalTime(t, out); }
  std::int64_t MonotonicNanoseconds() override { return inner_.MonotonicNanoseconds(); }

 protected:
  Environment& inner_;
};

}  // namespace orbeline::platform
