#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/dos_files.h"
#include "platform/environment.h"

namespace orbeline::platform {

RegularFile::~RegularFile() {
  if (fd_ >= 0) Env().Close(fd_);
}

bool RegularFile::Open(std::string_view name, bool host_paths) {
  std::string path;
  if (host_paths && !name.empty() && name.front() == '/') {
    path = std::string(name);
  } else if (auto host = ResolveDosPath(name)) {
    path = std::move(*host);
  } else {
    errno = ENOENT;
    return false;
  }
  Environment& env = Env();
  struct stat before;
  if (env.PathStatus(path.c_str(), &before) != 0) return false;
  if (!S_ISREG(before.st_mode)) {
    errno = EACCES;
    return false;
  }
  // Non-blocking, so a FIFO put in its place since the look cannot hold the open.
  const int fd = env.Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) return false;
  struct stat st;
  if (env.FileStatus(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_ino != before.st_ino ||
      st.st_dev != before.st_dev) {
    env.Close(fd);
    errno = EACCES;
    return false;
  }
  fd_ = fd;
  return true;
}

std::ptrdiff_t RegularFile::Read(void* data, std::size_t size) noexcept {
  if (fd_ < 0) return -1;
  while (true) {
    const ssize_t n = Env().Read(fd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

bool ReadWholeFile(std::string_view name, bool host_paths, std::size_t limit, std::string& bytes) {
  RegularFile file;
  if (!file.Open(name, host_paths)) return false;
  bytes.clear();
  char buffer[16384];
  while (true) {
    const std::ptrdiff_t n = file.Read(buffer, sizeof buffer);
    if (n < 0) return false;
    if (n == 0) return true;
    if (bytes.size() + static_cast<std::size_t>(n) > limit) return false;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace orbeline::platform
