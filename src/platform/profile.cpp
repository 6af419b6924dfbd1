#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/profile_text.h"

namespace orbeline::platform {
namespace {

// A name without a drive or folder is a file of the Windows directory.
std::string ProfileDosPath(const char* file) {
  const std::string name(file);
  if (name.find_first_of("\\/:") == std::string::npos) return WindowsDirectory() + "\\" + name;
  return name;
}

// The bytes of a profile, read whole.
struct ProfileBytes {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  std::string_view view() const { return {data.get(), size}; }
};

// Closes a descriptor at the end of a scope (which also ends a lock taken on it).
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) noexcept : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) Env().Close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const noexcept { return fd_; }

 private:
  int fd_;
};

// Reads an open regular file from its start to its end; false when a read fails or the file
// holds more than kProfileMostBytes. size_hint (the size fstat gave) sizes the buffer, so a file
// that does not change while it is read takes one allocation and one read.
bool ReadWhole(int fd, std::size_t size_hint, ProfileBytes& out) {
  std::size_t capacity = std::min(size_hint, kProfileMostBytes) + 1;  // + 1: sees the end at once
  auto data = std::make_unique_for_overwrite<char[]>(capacity);
  std::size_t size = 0;
  for (;;) {
    if (size == capacity) {
      if (capacity > kProfileMostBytes) return false;
      const std::size_t larger = std::min(capacity * 2, kProfileMostBytes + 1);
      auto grown = std::make_unique_for_overwrite<char[]>(larger);
      std::memcpy(grown.get(), data.get(), size);
      data = std::move(grown);
      capacity = larger;
    }
    const ssize_t n = Env().Read(fd, data.get() + size, capacity - size);
    if (n < 0) return false;
    if (n == 0) break;
    size += static_cast<std::size_t>(n);
  }
  out.data = std::move(data);
  out.size = size;
  return true;
}

enum class Opened { kFile, kMissing, kRefused };

// Opens the regular file at host_path for reading, without blocking (a FIFO) and without taking
// a terminal; anything else standing there is refused before it is opened, and again by what
// was opened, should it have been swapped in between. st holds the opened file's status.
Opened OpenRegular(const std::string& host_path, int& fd, struct stat& st) {
  fd = OpenRegularForReading(host_path.c_str(), st);
  if (fd >= 0) return Opened::kFile;
  return errno == ENOENT || errno == ENOTDIR ? Opened::kMissing : Opened::kRefused;
}

// The text of the profile at host_path; empty when it is missing or cannot be read as a
// profile, which readers answer with their defaults.
ProfileBytes ReadProfile(const std::optional<std::string>& host_path) {
  ProfileBytes bytes;
  if (!host_path) return bytes;
  int fd = -1;
  struct stat st;
  if (OpenRegular(*host_path, fd, st) != Opened::kFile) return bytes;
  Descriptor file(fd);
  if (!ReadWhole(fd, static_cast<std::size_t>(st.st_size), bytes)) return ProfileBytes{};
  return bytes;
}

int CopyOut(std::string_view text, char* out, int size) {
  if (out == nullptr || size <= 0) return 0;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(out, text.data(), n);
  out[n] = 0;
  return static_cast<int>(n);
}

// Names one after another, each ending with a zero byte, then one more; a list that does not fit
// is cut and still ends with two zero bytes, and its count is then size - 2. Add answers false
// once the list is full, so that the caller stops looking for more.
class NameList {
 public:
  NameList(char* out, int size) : out_(out), room_(size > 0 ? static_cast<std::size_t>(size) : 0) {
    if (out_ == nullptr || room_ == 0) {
      full_ = true;
    } else if (room_ == 1) {
      out_[0] = 0;
      full_ = true;
    }
  }

  bool Add(std::string_view name) {
    if (full_) return false;
    if (pos_ + name.size() + 2 > room_) {
      // The previous name may already end at room - 2; then nothing of this one fits.
      if (pos_ < room_ - 2) std::memcpy(out_ + pos_, name.data(), room_ - 2 - pos_);
      out_[room_ - 2] = 0;
      out_[room_ - 1] = 0;
      count_ = static_cast<int>(room_ - 2);
      full_ = true;
      return false;
    }
    std::memcpy(out_ + pos_, name.data(), name.size());
    pos_ += name.size();
    out_[pos_++] = 0;
    return true;
  }

  int Finish() {
    if (!full_) {
      out_[pos_] = 0;
      count_ = static_cast<int>(pos_);
    }
    return count_;
  }

 private:
  char* out_;
  std::size_t room_;
  std::size_t pos_ = 0;
  int count_ = 0;
  bool full_ = false;
};

std::string_view TrimmedDefault(const char* default_value) {
  std::string_view d = default_value == nullptr ? "" : default_value;
  while (!d.empty() && (d.back() == ' ' || d.back() == '\t')) d.remove_suffix(1);
  return d;
}

bool HoldsLineBreak(const char* text) {
  return text != nullptr && std::strpbrk(text, "\r\n") != nullptr;
}

// Whether a new line for section and entry would read back as that same section and entry: a "]"
// in a section name ends its header early, and an entry name holding "=" or starting (after
// blanks) with "[" or ";" would read as another entry, a section header or a comment.
bool ReadsBackAsWritten(const char* section, const char* entry) {
  if (std::strchr(section, ']') != nullptr) return false;
  if (std::strchr(entry, '=') != nullptr) return false;
  const char* first = entry + std::strspn(entry, " \t");
  return *first != '[' && *first != ';';
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = Env().Write(fd, bytes.data(), bytes.size());
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Temporary names differ between processes (the process number) and between the threads and
// calls of one process (the counter).
std::atomic<unsigned> g_temp_counter{0};

// Writes the changed text beside target as a new file and moves it over target: over the locked
// file it replaces, or, for a new profile, only where nothing stands yet. kRetry when another
// writer made the profile meanwhile.
enum class Outcome { kDone, kFailed, kRetry };

Outcome Replace(const std::string& target, std::string_view text, const ProfileChange& change,
                const struct stat* replaced) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = target.substr(0, slash + 1);
  const std::string leaf = target.substr(slash + 1);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder + "." + leaf + ".tmp" + std::to_string(Env().ProcessId()) + "-" +
           std::to_string(g_temp_counter.fetch_add(1, std::memory_order_relaxed));
    // A new file gets the usual permissions; a replaced one gets the old file's below.
    fd = Env().Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY,
                    replaced != nullptr ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) return Outcome::kFailed;
  }
  if (fd < 0) return Outcome::kFailed;
  bool ok = WriteAll(fd, text.substr(0, change.begin)) && WriteAll(fd, change.insert) &&
            WriteAll(fd, text.substr(change.end));
  if (ok && replaced != nullptr) ok = Env().ChangeFileMode(fd, replaced->st_mode & 07777) == 0;
  if (Env().Close(fd) != 0) ok = false;
  Outcome outcome = Outcome::kFailed;
  if (ok && replaced != nullptr) {
    if (Env().Rename(temp.c_str(), target.c_str()) == 0) outcome = Outcome::kDone;
  } else if (ok) {
    if (Env().RenameNoReplace(temp.c_str(), target.c_str()) == 0) {
      outcome = Outcome::kDone;
    } else if (errno == EEXIST) {
      outcome = Outcome::kRetry;
    }
  }
  if (outcome != Outcome::kDone) Env().Unlink(temp.c_str());
  return outcome;
}

// One round of a write: lock the profile, read it, change it, replace it.
Outcome WriteOnce(const std::string& host, const char* section, const char* entry,
                  const char* value) {
  // A link (inside the drive: the DOS view saw to that) leads to the file that is read and
  // replaced, so the link stays and the file it names gets the change.
  std::string target = host;
  struct stat here;
  if (Env().LinkStatus(host.c_str(), &here) == 0 && S_ISLNK(here.st_mode)) {
    if (!Env().CanonicalPath(host.c_str(), target)) return Outcome::kFailed;  // leads nowhere
  }
  int fd = -1;
  struct stat st;
  const Opened opened = OpenRegular(target, fd, st);
  if (opened == Opened::kRefused) return Outcome::kFailed;
  Descriptor file(fd);
  ProfileBytes bytes;
  if (opened == Opened::kFile) {
    if (Env().Lock(fd, true) != 0) return Outcome::kFailed;
    // The writer before us may have replaced the file while we waited: then the name leads to
    // its new file, and that one is to be locked and read.
    struct stat now;
    if (Env().FileStatus(fd, &st) != 0) return Outcome::kFailed;
    if (Env().LinkStatus(target.c_str(), &now) != 0 || !SameFile(st, now)) return Outcome::kRetry;
    if (IsDosReadOnly(st)) return Outcome::kFailed;
    if (!ReadWhole(fd, static_cast<std::size_t>(st.st_size), bytes)) return Outcome::kFailed;
  }
  const std::string_view text = bytes.view();
  const auto change = ProfileEditChange(text, section, entry, value);
  // Nothing to change (a removal of what is not there): no file is made or rewritten.
  if (!change) return Outcome::kDone;
  return Replace(target, text, *change, opened == Opened::kFile ? &st : nullptr);
}

// Each round lost to another writer means that writer got its change in, so rounds run out only
// when something outside the library replaces the profile without end.
constexpr int kMostRounds = 10000;

}  // namespace

struct ProfileSnapshot::Contents {
  bool named = true;  // false: an empty file name, for which every answer is the default
  ProfileBytes bytes;
  // The section asked for last, found once, and its entries indexed from the second lookup on
  // (one lookup alone is a plain pass, which costs less than building the index).
  std::string section;
  bool section_known = false;
  std::optional<ProfileSpan> span;
  int lookups = 0;
  std::optional<ProfileSectionIndex> index;

  const std::optional<ProfileSpan>& SpanOf(const char* name) {
    if (!section_known || section != name) {
      section = name;
      section_known = true;
      span = ProfileFindSection(bytes.view(), section);
      lookups = 0;
      index.reset();
    }
    return span;
  }

  std::optional<std::string_view> Value(const ProfileSpan& where, const char* entry) {
    if (lookups++ == 0) return ProfileFindIn(bytes.view(), where, entry);
    if (!index) index.emplace(bytes.view(), where);
    return index->Find(entry);
  }
};

ProfileSnapshot::ProfileSnapshot(std::unique_ptr<Contents> contents) noexcept
    : contents_(std::move(contents)) {}
ProfileSnapshot::ProfileSnapshot(ProfileSnapshot&&) noexcept = default;
ProfileSnapshot& ProfileSnapshot::operator=(ProfileSnapshot&&) noexcept = default;
ProfileSnapshot::~ProfileSnapshot() = default;

ProfileSnapshot ProfileSnapshot::OfFile(const char* file) noexcept {
  try {
    auto contents = std::make_unique<Contents>();
    if (file == nullptr || *file == 0) {
      contents->named = false;
    } else {
      contents->bytes = ReadProfile(ResolveDosPath(ProfileDosPath(file)));
    }
    return ProfileSnapshot(std::move(contents));
  } catch (...) {
    return ProfileSnapshot(nullptr);
  }
}

ProfileSnapshot ProfileSnapshot::OfWinIni() noexcept {
  try {
    auto contents = std::make_unique<Contents>();
    contents->bytes = ReadProfile(ResolveDosPath(WinIniPath()));
    return ProfileSnapshot(std::move(contents));
  } catch (...) {
    return ProfileSnapshot(nullptr);
  }
}

int ProfileSnapshot::Get(const char* section, const char* entry, const char* default_value,
                         char* out, int size) noexcept {
  try {
    if (contents_ == nullptr) return CopyOut("", out, size);  // it could not be made
    if (!contents_->named) return CopyOut(TrimmedDefault(default_value), out, size);
    const std::string_view text = contents_->bytes.view();
    if (section == nullptr) {
      NameList list(out, size);
      ProfileVisitSections(text, [&](std::string_view name) { return list.Add(name); });
      return list.Finish();
    }
    const auto& span = contents_->SpanOf(section);
    if (entry == nullptr) {
      NameList list(out, size);
      if (span)
        ProfileVisitKeys(text, *span, [&](std::string_view name) { return list.Add(name); });
      return list.Finish();
    }
    if (span) {
      if (auto value = contents_->Value(*span, entry)) return CopyOut(*value, out, size);
    }
    return CopyOut(TrimmedDefault(default_value), out, size);
  } catch (...) {
    return CopyOut("", out, size);
  }
}

std::string WindowsDirectory() {
  return Drives().windows_directory;
}

std::string WinIniPath() {
  return WindowsDirectory() + "\\WIN.INI";
}

int GetPrivateProfileString(const char* section, const char* entry, const char* default_value,
                            char* out, int size, const char* file) noexcept {
  return ProfileSnapshot::OfFile(file).Get(section, entry, default_value, out, size);
}

int GetProfileString(const char* section, const char* entry, const char* default_value, char* out,
                     int size) noexcept {
  return ProfileSnapshot::OfWinIni().Get(section, entry, default_value, out, size);
}

int WritePrivateProfileString(const char* section, const char* entry, const char* value,
                              const char* file) noexcept {
  if (section == nullptr || file == nullptr || *file == 0) return 0;
  // A line break would end the line early and let the rest stand as entries of their own.
  if (HoldsLineBreak(section) || HoldsLineBreak(entry) || HoldsLineBreak(value)) return 0;
  // A written entry would land in another section or entry, or be lost as a comment.
  if (entry != nullptr && value != nullptr && !ReadsBackAsWritten(section, entry)) return 0;
  try {
    const auto host = ResolveDosPath(ProfileDosPath(file));
    if (!host) return 0;
    for (int round = 0; round < kMostRounds; ++round) {
      const Outcome outcome = WriteOnce(*host, section, entry, value);
      if (outcome != Outcome::kRetry) return outcome == Outcome::kDone ? 1 : 0;
    }
    return 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace orbeline::platform
