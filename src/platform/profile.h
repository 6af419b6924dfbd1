// Profile (INI) files as the desktop system reads and writes them. Sections and entries are found
// without regard to letter case and the first match wins; blanks around names and values are
// trimmed; lines starting with ";" are comments. A write changes only the line it must (creating
// the file, the section or the entry as needed), keeps every other byte, and replaces the file
// atomically. File names are DOS names; one without a folder is found in the Windows directory.
//
// A profile is a regular file of at most kProfileMostBytes. Anything else standing at its name (a
// folder, a FIFO, a device, a link that leads nowhere) or a larger file is never read or replaced:
// reads answer as for a missing file (the default), writes refuse and change nothing. Nothing is
// opened in a way that could block or take a terminal.
//
// Writers in any number of threads and processes lose nothing of each other's: each holds an
// advisory lock (flock) on the profile file itself across its read, change and replacement. The
// replacement is a new file, so a writer that waited checks, once it holds the lock, that the
// name still leads to the file it locked, and starts again on the new one otherwise. Locking the
// file itself rather than a companion leaves nothing behind in users' folders, and it binds any
// other program that locks the profile the same way.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace orbeline::platform {

// The largest profile read: a hundred times any profile the desktop system itself could hold.
inline constexpr std::size_t kProfileMostBytes = std::size_t{16} << 20;

// Copies the entry's value (or, when entry is null, the names of the section's entries, each
// followed by a zero byte, then one more zero byte; when section is null too, the names of the
// sections) into out, at most size bytes with the terminator, and answers the number of
// characters copied without the terminator. A missing file, section or entry gives default_value
// (blanks at its end trimmed). Values are cut to size - 1.
int GetPrivateProfileString(const char* section, const char* entry, const char* default_value,
                            char* out, int size, const char* file) noexcept;
// The same over WIN.INI of the Windows directory.
int GetProfileString(const char* section, const char* entry, const char* default_value, char* out,
                     int size) noexcept;
// Writes section/entry=value; a null value deletes the entry, a null entry the whole section
// (removing what is not there changes nothing and makes no file). Answers non-zero on success, 0
// when the file cannot be written (read-only, not a regular file, too large), a text holds CR or
// LF, or the entry would not read back as written (a "]" in the section name; an entry name
// holding "=" or starting with "[" or ";"). A link inside the drive leads to the file replaced,
// and stays a link.
int WritePrivateProfileString(const char* section, const char* entry, const char* value,
                              const char* file) noexcept;

// A profile file read once, for a caller that asks it several things (a section's names and then
// each entry's value, or the international settings): every answer is the one
// GetPrivateProfileString would give over the file as it was read, and all of them together cost
// one read of the file and one pass over each section asked for.
class ProfileSnapshot {
 public:
  // The file a DOS name leads to, found as GetPrivateProfileString finds it.
  static ProfileSnapshot OfFile(const char* file) noexcept;
  // WIN.INI of the Windows directory.
  static ProfileSnapshot OfWinIni() noexcept;

  ProfileSnapshot(ProfileSnapshot&&) noexcept;
  ProfileSnapshot& operator=(ProfileSnapshot&&) noexcept;
  ~ProfileSnapshot();

  // As GetPrivateProfileString, over the text read.
  int Get(const char* section, const char* entry, const char* default_value, char* out,
          int size) noexcept;

 private:
  struct Contents;
  explicit ProfileSnapshot(std::unique_ptr<Contents> contents) noexcept;
  std::unique_ptr<Contents> contents_;
};

// The DOS path of the Windows directory and of WIN.INI.
std::string WindowsDirectory();
std::string WinIniPath();

}  // namespace orbeline::platform
