#include "platform/regular_file.h"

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
  struct stat st;
  fd_ = OpenRegularForReading(path.c_str(), st);
  return fd_ >= 0;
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
