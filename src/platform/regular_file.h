// Reading a file named by a DOS path or, for embedders, by a host path: only a regular file is
// opened (OpenRegularForReading), and every call goes through the platform environment.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orbeline::platform {

class RegularFile {
 public:
  RegularFile() = default;
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  // Opens the file a DOS name stands for; with host_paths, a name starting with "/" is a host
  // path. False (errno set) when it cannot be resolved or opened, or is not a regular file.
  bool Open(std::string_view name, bool host_paths);
  // Reads up to size bytes: the count, 0 at the end, -1 on an error.
  std::ptrdiff_t Read(void* data, std::size_t size) noexcept;

 private:
  int fd_ = -1;
};

// The whole of a regular file, at most limit bytes; false when it cannot be read or is larger.
bool ReadWholeFile(std::string_view name, bool host_paths, std::size_t limit, std::string& bytes);

}  // namespace orbeline::platform
