// Profile (INI) files as the desktop system reads and writes them. Sections and entries are found
// without regard to letter case and the first match wins; blanks around names and values are
// trimmed; lines starting with ";" are comments. A write changes only the line it must (creating
// the file, the section or the entry as needed), keeps every other byte, and replaces the file
// atomically. File names are DOS names; one without a folder is found in the Windows directory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orbeline::platform {

// Copies the entry's value (or, when entry is null, the names of the section's entries, each
// followed by a zero byte, then one more zero byte) into out, at most size bytes with the
// terminator, and answers the number of characters copied without the terminator. A missing file,
// section or entry gives default_value (blanks at its end trimmed). Values are cut to size - 1.
int GetPrivateProfileString(const char* section, const char* entry, const char* default_value,
                            char* out, int size, const char* file) noexcept;
// The same over WIN.INI of the Windows directory.
int GetProfileString(const char* section, const char* entry, const char* default_value,
                     char* out, int size) noexcept;
// Writes section/entry=value; a null value deletes the entry, a null entry the whole section
// (removing what is not there changes nothing and makes no file). Answers non-zero on success, 0
// when the file cannot be written, a text holds CR or LF, or the entry would not read back as
// written (a "]" in the section name; an entry name holding "=" or starting with "[" or ";").
int WritePrivateProfileString(const char* section, const char* entry, const char* value,
                              const char* file) noexcept;

// The DOS path of the Windows directory and of WIN.INI.
std::string WindowsDirectory();
std::string WinIniPath();

}  // namespace orbeline::platform
