#include "platform/environment.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace orbeline::platform {
namespace {

class PosixEnvironment final : public Environment {
 public:
  int Open(const char* path, int flags, mode_t mode) override {
    int fd;
    do {
      fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
  }
  ssize_t Read(int fd, void* data, std::size_t size) override { return ::read(fd, data, size); }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    return ::write(fd, data, size);
  }
  int Close(int fd) override { return ::close(fd); }
  int FileStatus(int fd, struct stat* st) override { return ::fstat(fd, st); }
  int PathStatus(const char* path, struct stat* st) override { return ::stat(path, st); }
  int Rename(const char* from, const char* to) override { return ::rename(from, to); }
  int Unlink(const char* path) override { return ::unlink(path); }
  int ChangeMode(const char* path, mode_t mode) override { return ::chmod(path, mode); }
  int MakeDirectory(const char* path, mode_t mode) override { return ::mkdir(path, mode); }
  int RemoveDirectory(const char* path) override { return ::rmdir(path); }
  bool ListDirectory(const char* path, std::vector<std::string>& names) override {
    DIR* dir = ::opendir(path);
    if (dir == nullptr) return false;
    errno = 0;
    while (dirent* e = ::readdir(dir)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      names.emplace_back(e->d_name);
    }
    const int error = errno;
    ::closedir(dir);
    errno = error;
    return error == 0;
  }
  std::time_t Now() override { return std::time(nullptr); }
  bool LocalTime(std::time_t t, struct tm* out) override { return ::localtime_r(&t, out) != nullptr; }
  std::int64_t MonotonicNanoseconds() override {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
  }
};

PosixEnvironment g_real;
std::atomic<Environment*> g_installed{nullptr};

}  // namespace

Environment& RealEnvironment() noexcept { return g_real; }

Environment& Env() noexcept {
  Environment* env = g_installed.load(std::memory_order_acquire);
  return env != nullptr ? *env : g_real;
}

void InstallEnvironment(Environment* env) noexcept {
  g_installed.store(env, std::memory_order_release);
}

}  // namespace orbeline::platform
