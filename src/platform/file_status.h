// The file status lookup: the size and the stamps of the entry a DOS path names, as the DOS
// search for that exact name (mask 0x16: hidden, system and directory entries too) reports them.
#pragma once

#include <cstdint>
#include <ctime>
#include <string_view>

namespace orbeline::platform {

struct FileStatus {
  std::int64_t size = 0;  // bytes of a regular file; 0 for a folder and other kinds
  bool directory = false;
  std::time_t modified = 0;  // mtime
  std::time_t accessed = 0;  // atime
  std::time_t created = 0;   // the birth time where the file system keeps it, else mtime
};

enum class Creation { kSkip, kRead };

// The status of the entry dos_path names (links inside the drive followed): 0 and status, or an
// errno (ENOENT when it is missing, when the name holds "?" or "*", or when it leads through a
// link out of the drive). A drive's root, which has no entry, is a directory of size 0 stamped
// 1 January 1980, 00:00:00 local time. The creation stamp is asked of the file system only with
// Creation::kRead (it costs a call of its own); otherwise it is the modification stamp.
int LookUpFileStatus(std::string_view dos_path, FileStatus& status,
                     Creation creation = Creation::kSkip) noexcept;

// A size as a Long: above 2,147,483,647 bytes it is clamped to it, never wrapped.
constexpr std::int32_t SizeAsLong(std::int64_t size) noexcept {
  return size > INT32_MAX ? INT32_MAX : size < 0 ? 0 : static_cast<std::int32_t>(size);
}

// The local broken-down time of a stamp with its seconds rounded down to even, as the host's
// disk system keeps stamps: true and out; false when the time cannot be shown.
bool StampLocalTime(std::time_t stamp, struct tm& out) noexcept;

}  // namespace orbeline::platform
