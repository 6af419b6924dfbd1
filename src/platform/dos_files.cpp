/*
 * Turns DOS paths into host paths and opens, reads, writes and removes files through them.
 * LocateDosPath first tries the name as spelt; if that look fails, it walks the components one by
 * one, matching without regard to case, and refuses a path whose links lead out of the drive's
 * folder. File::Open and RemoveFile resolve the name first and then check what stands there before
 * they act on it. A File owns its descriptor and keeps its last error as an errno value in error_,
 * while the free functions return theirs or set errno.
 */
#include "platform/dos_files.h"

#include <fcntl.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "orbeline/environment.h"
#include "platform/drives.h"
#include "platform/environment.h"

namespace orbeline::platform {
namespace {

// A drive folder may be "/" itself, so a slash is added only where none stands: "/" and "A" give
// "/A", not "//A".
std::string Join(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The entry of folder that matches name without regard to case (an exact match first); link
// tells whether that entry is a symbolic link.
std::optional<std::string> MatchEntry(const std::string& folder, const std::string& name,
                                      bool& link) {
  Environment& env = Env();
  struct stat st;
  // An exact spelling is settled by one status call; the folder is listed only when that fails.
  if (env.LinkStatus(Join(folder, name).c_str(), &st) == 0) {
    link = S_ISLNK(st.st_mode);
    return name;
  }
  std::vector<DirectoryEntry> entries;
  if (!env.ListDirectoryEntries(folder.c_str(), entries)) return std::nullopt;
  for (auto& entry : entries) {
    // Where several entries differ only in case, the first in listing order wins. The size test
    // also stops a name with a zero byte inside from matching by its front part, since strcasecmp
    // ends there.
    if (entry.name.size() != name.size() || ::strcasecmp(entry.name.c_str(), name.c_str()) != 0) {
      continue;
    }
    link = entry.type == EntryType::kLink;
    // Some file systems list names without their type, so the entry has to be asked separately.
    if (entry.type == EntryType::kUnknown) {
      link = env.LinkStatus(Join(folder, entry.name).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }
    return std::move(entry.name);
  }
  return std::nullopt;
}

// Compares whole components, not bare prefixes: root "/srv/c" holds "/srv/c" and "/srv/c/x" but
// not "/srv/cd". A root that ends in a slash needs no further separator.
bool Within(const std::string& path, const std::string& root) {
  return path.size() >= root.size() && path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/' || root.back() == '/');
}

// Whether the existing host path that a resolution reached through a symbolic link stays inside
// the drive's folder once every link is followed. A last link whose target does not exist (yet)
// is judged by the folder its target would be made in.
bool StaysInside(const std::string& existing, const std::string& root) {
  Environment& env = Env();
  std::string canonical_root;
  // The root is made canonical too, since the drive's folder may itself be reached through links
  // and would then never match a canonical path.
  if (!env.CanonicalPath(root.c_str(), canonical_root)) return false;
  if (canonical_root == "/") return true;
  std::string canonical;
  if (env.CanonicalPath(existing.c_str(), canonical)) return Within(canonical, canonical_root);
  // The path has no canonical form, so it is accepted only as a link with a missing target. A
  // relative target counts from the link's own folder: "/srv/c/new" pointing to "sub/a" is judged
  // by "/srv/c/sub", which must exist inside the root.
  std::string target;
  if (!env.ReadLink(existing.c_str(), target) || target.empty()) return false;
  if (target.front() != '/') target = existing.substr(0, existing.rfind('/') + 1) + target;
  const auto slash = target.rfind('/');
  const std::string folder = slash == 0 ? "/" : target.substr(0, slash);
  const std::string leaf = target.substr(slash + 1);
  // Only the folder is checked below, so a last part of ".." would climb out of it unnoticed.
  if (leaf.empty() || leaf == "." || leaf == "..") return false;
  return env.CanonicalPath(folder.c_str(), canonical) && Within(canonical, canonical_root);
}

}  // namespace

namespace {

// Adds one component to a host path that starts with a drive folder of root_length characters,
// as AppendDosComponents adds it to a list: "" and "." are skipped, ".." drops the last one but
// never climbs above the root.
void AddComponent(std::string_view part, std::size_t root_length, std::string& host,
                  std::size_t& depth) {
  if (part.empty() || part == ".") return;
  if (part == "..") {
    if (depth == 0) return;
    --depth;
    // Cuts at the last slash, but never into the root. With root "/srv/c", "/srv/c/a/b" becomes
    // "/srv/c/a"; with root "/", "/a" has its slash at 0 and the root length 1 keeps the "/".
    host.resize(std::max(host.rfind('/'), root_length));
    return;
  }
  if (host.back() != '/') host.push_back('/');
  host.append(part);
  ++depth;
}

void AddComponents(std::string_view path, std::size_t root_length, std::string& host,
                   std::size_t& depth) {
  std::size_t start = 0;
  // Runs one step past the end so that the last component is added without a separator after it.
  // Doubled or trailing separators yield empty parts, which AddComponent skips.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\' || path[i] == '/') {
      AddComponent(path.substr(start, i - start), root_length, host, depth);
      start = i + 1;
    }
  }
}

}  // namespace

// Returns nullopt for an empty path, a bad drive letter, a drive without a folder, or links that
// leave the drive. A missing file is no failure: the path is still built, so that callers can
// create it.
std::optional<DosLocation> LocateDosPath(std::string_view dos_path, LocationStatus status) {
  if (dos_path.empty()) return std::nullopt;
  char letter = 0;
  if (dos_path.size() >= 2 && dos_path[1] == ':') {
    letter = dos_path[0];
    if (DriveIndex(letter) < 0) return std::nullopt;
    dos_path.remove_prefix(2);
  }
  std::vector<std::string> current;
  // The current folder is asked for only when the rest has no leading separator: "C:X" and "C:"
  // start from it, "C:\X" starts from the root.
  const bool relative = dos_path.empty() || (dos_path.front() != '\\' && dos_path.front() != '/');
  DriveFolder drive = DriveOf(letter, relative ? &current : nullptr);
  if (drive.drive < 0 || drive.folder.empty()) return std::nullopt;
  DosLocation where;
  where.drive = drive.drive;
  where.root_length = drive.folder.size();

  // Most names are spelt as the host spells them and pass through no link: one look settles it.
  where.host = std::move(drive.folder);
  where.host.reserve(where.host.size() + dos_path.size() + 64);
  for (const auto& part : current) AddComponent(part, where.root_length, where.host, where.depth);
  AddComponents(dos_path, where.root_length, where.host, where.depth);
  Environment& env = Env();
  if (where.depth > 0) {
    struct stat st;
    const bool want = status == LocationStatus::kWanted;
    if (env.StatusWithoutLinks(where.host.c_str(), want ? &st : nullptr) == 0) {
      if (want) where.status = st;
      return where;
    }
  }

  // The fast look failed or the path is the root, so the host path is rebuilt from the drive's
  // folder, this time as a list of components that can be matched one by one.
  const std::string root = where.host.substr(0, where.root_length);
  std::vector<std::string> parts = std::move(current);
  AppendDosComponents(dos_path, parts);
  std::string host = root;
  bool exists = true;
  bool through_link = false;
  // Length of the part of host known to exist. If "DATA\NEW\F" finds only "data", it ends after
  // "data", while "NEW" and "F" are appended as the caller spelt them.
  std::size_t existing = host.size();
  for (const auto& part : parts) {
    if (exists) {
      bool link = false;
      if (auto match = MatchEntry(host, part, link)) {
        host = Join(host, *match);
        existing = host.size();
        through_link = through_link || link;
        continue;
      }
      exists = false;  // below a missing entry nothing can be matched
    }
    host = Join(host, part);
  }
  // Only the existing part is judged, because the missing tail has no canonical form and, having
  // no entries, holds no links.
  if (through_link && !StaysInside(host.substr(0, existing), root)) return std::nullopt;
  where.host = std::move(host);
  // No status is filled in on this route, even when it was wanted; a caller that needs one must
  // ask for it, as Locate in dos_attributes.cpp does.
  return where;
}

std::optional<std::string> ResolveDosPath(std::string_view dos_path) {
  auto where = LocateDosPath(dos_path, LocationStatus::kNotWanted);
  if (!where) return std::nullopt;
  return std::move(where->host);
}

bool LinkStaysInside(const std::string& host_path, const std::string& root) {
  return StaysInside(host_path, root);
}

// Folds host errors into a smaller set, each group giving the number of its plainest member: EROFS
// and EEXIST both become 13, like EACCES. An errno not listed, 0 included, gives -1.
int FileErrorNumber(int host_errno) noexcept {
  switch (host_errno) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case ENXIO:
    case ENODEV:
      return 2;
    case EACCES:
    case EPERM:
    case EBUSY:
    case EROFS:
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
    case ETXTBSY:
      return 13;
    case EMFILE:
    case ENFILE:
      return 24;
    case EBADF:
      return 9;
    case ENOMEM:
      return 12;
    case E2BIG:
      return 7;
    case ENOEXEC:
      return 8;
    case EINVAL:
      return 22;
    case EXDEV:
      return 18;
    default:
      return -1;
  }
}

// On success st describes the opened file itself, not the earlier look by name. On failure the
// result is -1 with the reason in errno.
int OpenRegularForReading(const char* host_path, struct stat& st) noexcept {
  Environment& env = Env();
  auto refuse = [](const struct stat& status) {
    errno = S_ISDIR(status.st_mode) ? EISDIR : EACCES;
    return -1;
  };
  if (env.PathStatus(host_path, &st) != 0) return -1;
  if (!S_ISREG(st.st_mode)) return refuse(st);
  // O_NONBLOCK keeps the open from waiting should a pipe have taken the file's place since the
  // check; O_NOCTTY keeps a terminal from becoming the controlling one.
  const int fd = env.Open(host_path, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) return -1;
  // What was opened may not be what the name stood for a moment before; unseen, it is refused.
  if (env.FileStatus(fd, &st) != 0) {
    const int error = errno;
    env.Close(fd);
    errno = error;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    // Closed before refuse sets errno, which the close could otherwise overwrite.
    env.Close(fd);
    return refuse(st);
  }
  return fd;
}

File::~File() {
  Close();
}

File::File(File&& other) noexcept
    : fd_(other.fd_),
      error_(other.error_),
      identity_known_(other.identity_known_),
      device_(other.device_),
      inode_(other.inode_),
      host_path_(std::move(other.host_path_)) {
  // Ownership moves with the descriptor; without this both destructors would close it.
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  // Without this test a self-assignment would close the very descriptor it is to keep.
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    error_ = other.error_;
    identity_known_ = other.identity_known_;
    device_ = other.device_;
    inode_ = other.inode_;
    host_path_ = std::move(other.host_path_);
    other.fd_ = -1;
  }
  return *this;
}

// Hands back a File in every case; a failed open leaves fd_ at -1 and the reason in error_.
File File::Open(std::string_view dos_name, OpenMode mode) {
  File f;
  auto host = ResolveDosPath(dos_name);
  if (!host) {
    f.error_ = ENOENT;
    return f;
  }
  f.host_path_ = *host;
  Environment& env = Env();
  struct stat st;
  if (mode == OpenMode::kRead) {
    f.fd_ = OpenRegularForReading(f.host_path_.c_str(), st);
    if (f.fd_ < 0) {
      f.error_ = errno;
      return f;
    }
    f.identity_known_ = true;
    f.device_ = st.st_dev;
    f.inode_ = st.st_ino;
    return f;
  }
  int flags = O_NONBLOCK | O_NOCTTY;
  switch (mode) {
    case OpenMode::kRead:
      break;
    case OpenMode::kWrite:
      flags |= O_WRONLY | O_CREAT | O_TRUNC;
      break;
    case OpenMode::kReadWrite:
      // Without O_CREAT a missing file is an error here, whereas kWrite and kAppend make it.
      flags |= O_RDWR;
      break;
    case OpenMode::kAppend:
      flags |= O_WRONLY | O_CREAT | O_APPEND;
      break;
  }
  // What stands at the name decides before it is opened: opening may truncate, or act on a
  // device. The status of what was opened is checked again below.
  if (env.PathStatus(f.host_path_.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      f.error_ = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
      return f;
    }
    // Checked by hand because the host would let a privileged process write to the file despite
    // its permissions.
    if (IsDosReadOnly(st)) {
      f.error_ = EACCES;
      return f;
    }
  }
  f.fd_ = env.Open(f.host_path_.c_str(), flags, 0666);
  if (f.fd_ < 0) {
    f.error_ = errno;
    return f;
  }
  if (env.FileStatus(f.fd_, &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      env.Close(f.fd_);
      // Forgets the closed descriptor, or the destructor would close that number again.
      f.fd_ = -1;
      f.error_ = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
      return f;
    }
    f.identity_known_ = true;
    f.device_ = st.st_dev;
    f.inode_ = st.st_ino;
  }
  return f;
}

// Loops until size bytes have arrived or the file ends, so a short count means the end or a
// failure. If 60 of 100 bytes arrive before an error, the result is 60 with error_ set; -1 means
// that nothing was read. Success does not reset error_.
std::ptrdiff_t File::Read(void* data, std::size_t size) noexcept {
  if (fd_ < 0) {
    error_ = EBADF;
    return -1;
  }
  auto* p = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = Env().Read(fd_, p + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return done > 0 ? static_cast<std::ptrdiff_t>(done) : -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::ptrdiff_t>(done);
}

std::ptrdiff_t File::Write(const void* data, std::size_t size) noexcept {
  if (fd_ < 0) {
    error_ = EBADF;
    return -1;
  }
  const auto* p = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = Env().Write(fd_, p + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return done > 0 ? static_cast<std::ptrdiff_t>(done) : -1;
    }
    // A write that takes nothing without an error would repeat forever, so it counts as a full
    // disk. The count so far is returned, which may be 0 rather than -1.
    if (n == 0) {
      error_ = ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::ptrdiff_t>(done);
}

std::int64_t File::Size() noexcept {
  struct stat st;
  if (fd_ < 0 || Env().FileStatus(fd_, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

// Device and inode together identify a file whatever name led to it, hard links included. When
// either identity is unknown the answer is false, which therefore does not prove the files differ.
bool File::SameFileAs(const File& other) const noexcept {
  return fd_ >= 0 && other.fd_ >= 0 && identity_known_ && other.identity_known_ &&
         device_ == other.device_ && inode_ == other.inode_;
}

int File::Close() noexcept {
  if (fd_ < 0) return 0;
  const int r = Env().Close(fd_);
  // Dropped even when the close fails: Linux has usually released the number by then, and a second
  // close could hit a file opened since. Repeated calls return 0.
  fd_ = -1;
  if (r != 0) {
    error_ = errno;
    return error_;
  }
  return 0;
}

int RemoveFile(std::string_view dos_name) noexcept {
  try {
    auto host = ResolveDosPath(dos_name);
    if (!host) return ENOENT;
    struct stat st;
    // Looks at the entry itself, not through a link, since unlinking removes the link and leaves
    // its target. A missing entry passes on to Unlink, which reports the errno.
    if (Env().LinkStatus(host->c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) return EISDIR;
      if (S_ISREG(st.st_mode) && IsDosReadOnly(st)) return EACCES;
    }
    return Env().Unlink(host->c_str()) == 0 ? 0 : errno;
  } catch (...) {
    return ENOMEM;
  }
}

}  // namespace orbeline::platform

// Returns the length without the terminating zero, or -1 for any failure. A path that does not fit
// is refused, not cut: 10 characters need a size of at least 11.
extern "C" int OrbResolvePath(const char* dos_path, char* out, int size) noexcept {
  if (dos_path == nullptr || out == nullptr || size <= 0) return -1;
  try {
    auto host = orbeline::platform::ResolveDosPath(dos_path);
    if (!host || host->size() + 1 > static_cast<std::size_t>(size)) return -1;
    std::memcpy(out, host->c_str(), host->size() + 1);
    return static_cast<int>(host->size());
  } catch (...) {
    return -1;
  }
}
