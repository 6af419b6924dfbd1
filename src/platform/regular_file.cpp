/*
 * Turns a name into a host path, either by resolving it as a DOS name or by taking a leading "/"
 * as it is, then gathers the file's bytes in 16 KB chunks until end of file, an error or the size
 * limit.
 */
#include "platform/regular_file.h"

#include <cerrno>

#include "platform/dos_files.h"
#include "platform/environment.h"

namespace orbeline::platform {

bool ReadWholeHostFile(const char* host_path, std::size_t limit, std::string& bytes) {
  struct stat st;
  const int fd = OpenRegularForReading(host_path, st);
  if (fd < 0) return false;
  Environment& env = Env();
  bytes.clear();
  char buffer[16384];
  bool ok = true;
  while (true) {
    const ssize_t n = env.Read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    // Tested before the append, so bytes never grows past limit; exactly limit bytes is still
    // accepted.
    if (bytes.size() + static_cast<std::size_t>(n) > limit) {
      errno = EFBIG;
      ok = false;
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  // Close may change errno, so the read's error or EFBIG is restored after it.
  const int error = errno;
  env.Close(fd);
  errno = error;
  return ok;
}

bool ReadWholeFile(std::string_view name, bool host_paths, std::size_t limit, std::string& bytes) {
  if (host_paths && !name.empty() && name.front() == '/') {
    return ReadWholeHostFile(std::string(name).c_str(), limit, bytes);
  }
  const auto host = ResolveDosPath(name);
  if (!host) {
    errno = ENOENT;
    return false;
  }
  return ReadWholeHostFile(host->c_str(), limit, bytes);
}

}  // namespace orbeline::platform
