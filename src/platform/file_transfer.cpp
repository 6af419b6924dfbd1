#include "platform/file_transfer.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>

#include "platform/dos_attributes.h"
#include "platform/dos_files.h"
#include "platform/environment.h"

namespace orbeline::platform {
namespace {

// The DOS attributes other than read-only live in this extended attribute; a replaced file
// keeps them.
constexpr char kDosAttributes[] = "user.DOSATTRIB";
// Tries for a new name before giving up; a clash of 64 random bits means something is wrong.
constexpr int kNameTries = 8;

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::int32_t ClampToLong(std::int64_t count) noexcept {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(count, 0, std::numeric_limits<std::int32_t>::max()));
}

FileTransfer::~FileTransfer() {
  Discard();
  for (auto& s : sources_) {
    if (s.fd >= 0) Env().Close(s.fd);
  }
}

bool FileTransfer::NameFits(std::string_view dos_name) const noexcept {
  return codes_.max_name_length == 0 || dos_name.size() <= codes_.max_name_length;
}

std::int32_t FileTransfer::OpenSource(std::string_view dos_name) noexcept {
  return OpenSource(dos_name, codes_.source_not_opened, codes_.read_error);
}

std::int32_t FileTransfer::OpenSource(std::string_view dos_name, std::int32_t not_opened,
                                      std::int32_t read_error) noexcept {
  try {
    if (dos_name.empty() || !NameFits(dos_name)) return Fail(not_opened);
    const auto host = ResolveDosPath(dos_name);
    if (!host) return Fail(not_opened);
    sources_.reserve(sources_.size() + 1);
    struct stat st;
    const int fd = OpenRegularForReading(host->c_str(), st);
    if (fd < 0) return Fail(not_opened);
    // The kernel reads ahead further for a file read from start to end.
    Env().Advise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    sources_.push_back(
        Source{fd, st.st_dev, st.st_ino, static_cast<std::int64_t>(st.st_size), read_error});
    return 0;
  } catch (...) {
    return Fail(not_opened);
  }
}

std::int32_t FileTransfer::OpenDestination(std::string_view dos_name) noexcept {
  const std::int32_t not_opened = codes_.destination_not_opened;
  try {
    if (dos_name.empty() || !NameFits(dos_name)) return Fail(not_opened);
    auto host = ResolveDosPath(dos_name);
    if (!host) return Fail(not_opened);
    Environment& env = Env();
    struct stat st;
    if (env.LinkStatus(host->c_str(), &st) == 0) {
      if (S_ISLNK(st.st_mode)) {
        // Resolution keeps links inside the drive; the file the link names is replaced.
        std::string target;
        if (!env.CanonicalPath(host->c_str(), target) || env.LinkStatus(target.c_str(), &st) != 0) {
          return Fail(not_opened);
        }
        host = std::move(target);
      }
      if (!S_ISREG(st.st_mode) || IsDosReadOnly(st)) return Fail(not_opened);
      for (const auto& s : sources_) {
        if (s.device == st.st_dev && s.inode == st.st_ino) return Fail(codes_.same_file);
      }
      replaces_ = true;
      keep_mode_ = st.st_mode & 0777;
    } else if (errno != ENOENT) {
      return Fail(not_opened);
    }
    final_path_ = std::move(*host);
    return CreateBeside(FolderOf(final_path_));
  } catch (...) {
    return Fail(not_opened);
  }
}

std::int32_t FileTransfer::CreateBeside(const std::string& folder) {
  Environment& env = Env();
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    std::uint8_t random[13];
    if (!env.RandomBytes(random, sizeof random)) break;
    std::string name = "/.orb-";
    for (std::uint8_t r : random) name += kDigits[r & 31];
    name += ".tmp";
    std::string path = folder == "/" ? name : folder + name;
    // A file being replaced lends its permission bits at the end; until then no one else may
    // read the new content. A new file takes the usual bits less the process's mask.
    const mode_t mode = replaces_ ? 0600 : 0666;
    const int fd =
        env.Open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, mode);
    if (fd >= 0) {
      new_fd_ = fd;
      new_path_ = std::move(path);
      return 0;
    }
    if (errno != EEXIST) break;
  }
  return Fail(codes_.destination_not_opened);
}

std::ptrdiff_t FileTransfer::Read(std::size_t source, std::span<std::uint8_t> buffer) noexcept {
  read_before_error_ = 0;
  if (source >= sources_.size() || sources_[source].fd < 0) {
    Fail(codes_.read_error);
    return -1;
  }
  Source& s = sources_[source];
  Environment& env = Env();
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = env.Read(s.fd, buffer.data() + done, buffer.size() - done);
    if (n < 0) {
      read_before_error_ = done;
      Fail(s.read_error);
      return -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::ptrdiff_t>(done);
}

std::ptrdiff_t FileTransfer::ReadAt(std::size_t source, std::int64_t offset,
                                    std::span<std::uint8_t> buffer) const noexcept {
  if (source >= sources_.size() || sources_[source].fd < 0 || offset < 0) return -1;
  Environment& env = Env();
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = env.ReadAt(sources_[source].fd, buffer.data() + done, buffer.size() - done,
                                 static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::ptrdiff_t>(done);
}

std::span<std::uint8_t> FileTransfer::StreamBuffer(std::size_t block,
                                                   std::span<std::uint8_t> fallback) noexcept {
  const std::size_t size = block == 0 ? kStreamBytes : kStreamBytes / block * block;
  if (size <= fallback.size()) return fallback;
  if (stream_size_ != size) {
    stream_.reset(new (std::nothrow) std::uint8_t[size]);
    stream_size_ = stream_ ? size : 0;
  }
  return stream_ ? std::span<std::uint8_t>(stream_.get(), size) : fallback;
}

std::int64_t FileTransfer::SourceSize(std::size_t source) const noexcept {
  return source < sources_.size() ? sources_[source].size : -1;
}

bool FileTransfer::Write(std::span<const std::uint8_t> bytes) noexcept {
  if (failure_ != 0) return false;
  if (new_fd_ < 0) {
    Fail(codes_.write_error);
    return false;
  }
  Environment& env = Env();
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = env.Write(new_fd_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      // Nothing stored at all is a failed write; part of it, a short one.
      Fail(done > 0 || n == 0 ? codes_.short_write : codes_.write_error);
      written_ += static_cast<std::int64_t>(done);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  written_ += static_cast<std::int64_t>(done);
  return true;
}

std::int64_t FileTransfer::DestinationSize() noexcept {
  struct stat st;
  if (new_fd_ < 0 || Env().FileStatus(new_fd_, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

std::int32_t FileTransfer::Commit() noexcept {
  if (failure_ != 0) {
    Discard();
    return failure_;
  }
  if (new_fd_ < 0) return Fail(codes_.destination_not_opened);
  Environment& env = Env();
  if (replaces_) {
    if (env.ChangeFileMode(new_fd_, keep_mode_) != 0) {
      Discard();
      return Fail(codes_.destination_not_opened);
    }
    char attributes[16];
    const ssize_t n =
        env.GetAttribute(final_path_.c_str(), kDosAttributes, attributes, sizeof attributes);
    if (n > 0) {
      env.SetAttribute(new_path_.c_str(), kDosAttributes, attributes, static_cast<std::size_t>(n));
    }
  }
  // A close that fails may have lost written data: the new file is not complete.
  const int closed = env.Close(new_fd_);
  new_fd_ = -1;
  if (closed != 0) {
    Discard();
    return Fail(codes_.write_error);
  }
  int renamed = -1;
  if (replaces_) {
    // Whatever stands there now must still be a regular file the call may replace.
    struct stat st;
    if (env.LinkStatus(final_path_.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        !IsDosReadOnly(st)) {
      renamed = env.Rename(new_path_.c_str(), final_path_.c_str());
    }
  } else {
    // A file the library makes carries archive, as the host's disk system marks new files; a
    // file system without extended attributes keeps none, which costs the file nothing.
    MarkNewFile(new_path_.c_str());
    // Nothing stood there at the check; something that came meanwhile is not replaced.
    renamed = env.RenameNoReplace(new_path_.c_str(), final_path_.c_str());
  }
  if (renamed != 0) {
    Discard();
    return Fail(codes_.destination_not_opened);
  }
  new_path_.clear();
  return 0;
}

void FileTransfer::Discard() noexcept {
  Environment& env = Env();
  if (new_fd_ >= 0) {
    env.Close(new_fd_);
    new_fd_ = -1;
  }
  if (!new_path_.empty()) {
    env.Unlink(new_path_.c_str());
    new_path_.clear();
  }
}

}  // namespace orbeline::platform
