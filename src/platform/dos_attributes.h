// DOS attributes of host files. Read-only is the owner's write permission (the library's own
// rule, see IsDosReadOnly); a folder is a subdirectory; hidden, system and archive live in the
// extended attribute user.DOSATTRIB as the text "0x" and two hexadecimal digits, the convention
// of SMB file servers, so files shared with such a server keep them. The volume-label bit is
// never set on the host.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string_view>

namespace orbeline::platform {

inline constexpr std::uint8_t kDosReadOnly = 0x01;
inline constexpr std::uint8_t kDosHidden = 0x02;
inline constexpr std::uint8_t kDosSystem = 0x04;
inline constexpr std::uint8_t kDosVolumeLabel = 0x08;
inline constexpr std::uint8_t kDosDirectory = 0x10;
inline constexpr std::uint8_t kDosArchive = 0x20;
// The bits kept in the extended attribute.
inline constexpr std::uint8_t kDosStoredBits = kDosHidden | kDosSystem | kDosArchive;
// The bits a program may change.
inline constexpr std::uint8_t kDosChangeableBits = 0x27;

// The attributes of the entry at host_path whose status (links followed) is st. Hidden, system
// and archive read as clear where the file system keeps no extended attributes, where the
// attribute is absent, or where its text is not one this library writes.
std::uint8_t DosAttributes(const char* host_path, const struct stat& st) noexcept;

// Gives the entry at host_path (status st, links followed) exactly the attributes value: 0, or
// an errno. Refused with EACCES, changing nothing: the volume-label bit, the bits 0x40 and 0x80,
// and the subdirectory bit on what is not a folder (a folder keeps its bit whatever the value
// says). ENOTSUP, changing nothing, when hidden, system or archive is to be set (or cleared
// where stored) on a file system without extended attributes. Allowed on a read-only entry: the
// attribute change is what clears read-only. Read, then write: another program may change the
// entry in between.
int SetDosAttributes(const char* host_path, const struct stat& st, std::uint8_t value) noexcept;

// Marks a file the library has just made as changed since the last backup (archive), as the
// host's own disk system does. 0, or an errno (ENOTSUP without extended attributes: callers
// that made the file need not fail for it).
int MarkNewFile(const char* host_path) noexcept;

// ---- By DOS path: the entry the path names (links followed inside the drive). A name holding
// "?" or "*" names no entry (ENOENT). A drive's root reads as a directory and cannot be changed
// (EACCES): it has no entry.

// 0 and attributes, or an errno (ENOENT: missing). Without stored, hidden, system and archive
// are not read (they read as clear), which spares a call when only the others matter.
enum class StoredBits { kRead, kSkip };
int ReadDosAttributes(std::string_view dos_path, std::uint8_t& attributes,
                      StoredBits stored = StoredBits::kRead) noexcept;
// Replaces the attributes by value (as SetDosAttributes): 0, or an errno.
int WriteDosAttributes(std::string_view dos_path, std::uint8_t value) noexcept;
// Reads the attributes, sets the bits of set and clears those of clear, writes the result: 0,
// or an errno (nothing changed when the read fails).
int ChangeDosAttributes(std::string_view dos_path, std::uint8_t set, std::uint8_t clear) noexcept;

}  // namespace orbeline::platform
