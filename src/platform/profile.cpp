#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/profile_text.h"

namespace orbeline::platform {
namespace {

// Writers take this lock for the whole read, change and replace of a file, so two threads never
// lose each other's entries.
std::mutex g_write_lock;

// A name without a drive or folder is a file of the Windows directory.
std::string ProfileDosPath(const char* file) {
  const std::string name(file);
  if (name.find_first_of("\\/:") == std::string::npos) return WindowsDirectory() + "\\" + name;
  return name;
}

// The whole file; false when it cannot be read (a missing file reads as empty and true).
bool ReadText(const std::string& host_path, std::string& text, bool& exists) {
  exists = false;
  const int fd = Env().Open(host_path.c_str(), O_RDONLY, 0);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR;
  exists = true;
  char buffer[8192];
  bool ok = true;
  for (;;) {
    const ssize_t n = Env().Read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  Env().Close(fd);
  return ok;
}

int CopyOut(std::string_view text, char* out, int size) {
  if (out == nullptr || size <= 0) return 0;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(out, text.data(), n);
  out[n] = 0;
  return static_cast<int>(n);
}

// Names one after another, each ending with a zero byte, then one more; a list that does not fit
// is cut and still ends with two zero bytes, and its count is then size - 2.
int CopyNames(const std::vector<std::string>& names, char* out, int size) {
  if (out == nullptr || size <= 0) return 0;
  if (size == 1) {
    out[0] = 0;
    return 0;
  }
  const auto room = static_cast<std::size_t>(size);
  std::size_t pos = 0;
  for (const auto& name : names) {
    if (pos + name.size() + 2 > room) {
      // The previous name may already end at room - 2; then nothing of this one fits.
      if (pos < room - 2) std::memcpy(out + pos, name.data(), room - 2 - pos);
      out[room - 2] = 0;
      out[room - 1] = 0;
      return size - 2;
    }
    std::memcpy(out + pos, name.data(), name.size());
    pos += name.size();
    out[pos++] = 0;
  }
  out[pos] = 0;
  return static_cast<int>(pos == 0 ? 0 : pos);
}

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

int GetFromHostFile(const std::optional<std::string>& host_path, const char* section,
                    const char* entry, const char* default_value, char* out, int size) {
  std::string text;
  bool exists = false;
  if (host_path) ReadText(*host_path, text, exists);
  if (section == nullptr) return CopyNames(ProfileSections(text), out, size);
  if (entry == nullptr) return CopyNames(ProfileKeys(text, section), out, size);
  if (auto value = ProfileFind(text, section, entry)) return CopyOut(*value, out, size);
  return CopyOut(TrimmedDefault(default_value), out, size);
}

}  // namespace

std::string WindowsDirectory() { return WindowsDirectoryPath(); }

std::string WinIniPath() { return WindowsDirectory() + "\\WIN.INI"; }

int GetPrivateProfileString(const char* section, const char* entry, const char* default_value,
                            char* out, int size, const char* file) noexcept {
  try {
    if (file == nullptr || *file == 0) return CopyOut(TrimmedDefault(default_value), out, size);
    return GetFromHostFile(ResolveDosPath(ProfileDosPath(file)), section, entry, default_value,
                           out, size);
  } catch (...) {
    return CopyOut("", out, size);
  }
}

int GetProfileString(const char* section, const char* entry, const char* default_value, char* out,
                     int size) noexcept {
  try {
    return GetFromHostFile(ResolveDosPath(WinIniPath()), section, entry, default_value, out, size);
  } catch (...) {
    return CopyOut("", out, size);
  }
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
    std::lock_guard<std::mutex> lock(g_write_lock);
    std::string text;
    bool exists = false;
    if (!ReadText(*host, text, exists)) return 0;
    mode_t mode = 0;
    if (exists) {
      struct stat st;
      if (Env().PathStatus(host->c_str(), &st) != 0) return 0;
      if ((st.st_mode & S_IWUSR) == 0) return 0;  // a read-only file stays as it is
      mode = st.st_mode & 07777;
    }
    const std::string changed = ProfileEdit(text, section, entry, value);
    // Nothing to change (a removal of what is not there): no file is made or rewritten.
    if (changed == text) return 1;

    // Write the new text beside the old file and move it over, so that a failure part-way
    // never leaves a half-written profile.
    const std::size_t slash = host->rfind('/');
    const std::string folder = host->substr(0, slash + 1);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
      temp = folder + "." + host->substr(slash + 1) + ".tmp" + std::to_string(::getpid()) + "-" +
             std::to_string(attempt);
      // A new file gets the usual permissions; a replaced one gets the old file's below.
      fd = Env().Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, exists ? 0600 : 0666);
      if (fd < 0 && errno != EEXIST) return 0;
    }
    if (fd < 0) return 0;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < changed.size()) {
      const ssize_t n = Env().Write(fd, changed.data() + done, changed.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ok = false; else done += static_cast<std::size_t>(n);
    }
    if (Env().Close(fd) != 0) ok = false;
    if (ok && exists) ok = Env().ChangeMode(temp.c_str(), mode) == 0;
    if (ok) ok = Env().Rename(temp.c_str(), host->c_str()) == 0;
    if (!ok) Env().Unlink(temp.c_str());
    return ok ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace orbeline::platform
