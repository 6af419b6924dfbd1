// The DOS view of the file system: drive letters mapped to host folders, a current directory per
// drive, DOS names resolved to host paths without regard to letter case, never above a drive's
// root; files opened by DOS name; host errors turned into the file error numbers callers see.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbeline::platform {

// The host path a DOS path names: drive (or the current drive), then the drive's current
// directory unless the path starts with a backslash or slash, then each component matched to an
// existing entry without regard to case (a component with no match is kept as written, so new
// files are created in the resolved folder). "." stays, ".." climbs but never above the root.
// Empty when the path is empty or its drive is not mapped.
std::optional<std::string> ResolveDosPath(std::string_view dos_path);

// Where a DOS path leads: the host path as ResolveDosPath gives it (it starts with the drive's
// folder, of root_length characters), the drive (0 for A:), the count of components below the
// drive's root (0: the root itself), and, when asked for, the status of the entry (links
// followed) if the resolution learnt it on the way.
struct DosLocation {
  std::string host;
  std::size_t root_length = 0;
  int drive = 0;
  std::size_t depth = 0;
  std::optional<struct stat> status;
  std::string root() const { return host.substr(0, root_length); }
};
enum class LocationStatus { kWanted, kNotWanted };
std::optional<DosLocation> LocateDosPath(std::string_view dos_path,
                                         LocationStatus status = LocationStatus::kWanted);

// Whether an existing host path that passes through symbolic links stays inside the drive
// folder root once every link is followed (a dangling last link: by the folder its target would
// be made in).
bool LinkStaysInside(const std::string& host_path, const std::string& root);

// The DOS read-only attribute of a file or folder: its owner has no write permission. It is the
// library's own rule, checked before any write, replacement or deletion whoever runs the program
// (root ignores permission bits, so the operating system alone would not refuse).
inline bool IsDosReadOnly(const struct stat& st) noexcept {
  return (st.st_mode & S_IWUSR) == 0;
}

// The file error number (2 no such file, 13 access denied, 24 too many open files, 9 bad handle,
// 12 no memory, 7, 8, 22 invalid argument, 18 cross-device, -1 other) for a host errno value.
int FileErrorNumber(int host_errno) noexcept;

// Opens an existing host path for reading when it is a regular file, without waiting (a FIFO
// without a writer) and without taking a terminal; st holds its status. -1 with errno otherwise:
// EISDIR for a folder, EACCES for a FIFO, a device or a socket. Such a name is refused from its
// status before anything is opened (opening some devices acts), and what was opened is looked
// at again, so a name changed between the two is refused too.
int OpenRegularForReading(const char* host_path, struct stat& st) noexcept;

enum class OpenMode {
  kRead,       // existing file, reading
  kWrite,      // created or truncated, writing
  kReadWrite,  // existing file, reading and writing
  kAppend,     // created if missing, writing at the end
};

// A file opened by DOS name, closed by the destructor. All reads and writes go through the
// platform environment, so a test can make any of them fail.
//
// Only regular files are opened, in every mode: a name that stands for a folder gives EISDIR, a
// FIFO, a device or a socket EACCES, and nothing is opened (so no call waits for a FIFO's other
// end or reads a device without end). The modes that write refuse an existing file that is
// read-only by the DOS rule (EACCES) whoever runs the program.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens the file a DOS name resolves to; on failure the errno is kept in error().
  static File Open(std::string_view dos_name, OpenMode mode);
  explicit operator bool() const noexcept { return fd_ >= 0; }
  int error() const noexcept { return error_; }
  const std::string& host_path() const noexcept { return host_path_; }

  // Reads up to size bytes; answers the count (0 at the end) or -1 (errno in error()). Retries
  // interrupted reads; a short count means the end of the file was reached.
  std::ptrdiff_t Read(void* data, std::size_t size) noexcept;
  // Writes all size bytes; answers the count written, which is short when the device refused the
  // rest (errno in error()), or -1 when nothing could be written.
  std::ptrdiff_t Write(const void* data, std::size_t size) noexcept;
  // Size in bytes, or -1.
  std::int64_t Size() noexcept;
  // The file's identity (device and inode), to tell two names for one file apart.
  bool SameFileAs(const File& other) const noexcept;
  // Closes now; answers 0 or the errno of a failed close.
  int Close() noexcept;

 private:
  int fd_ = -1;
  int error_ = 0;
  bool identity_known_ = false;  // false when the file's status could not be read at open
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::string host_path_;
};

// Deletes the file a DOS name resolves to; answers 0 or an errno (EACCES for a file that is
// read-only by the DOS rule, EISDIR for a folder; a link is removed, never what it names).
int RemoveFile(std::string_view dos_name) noexcept;

}  // namespace orbeline::platform
