// What the directory tree routines share: removing one entry of a folder the way the deletions
// do (a link itself, a read-only file only when its attributes are cleared first), deleting the
// files of a pattern, removing a folder, and the clamp of a count to an Integer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orbeline::files {

// A count as an Integer: clamped at 32,767, never wrapped to a negative number.
constexpr std::int16_t CountAsInteger(std::uint64_t count) noexcept {
  return count > 32767 ? std::int16_t{32767} : static_cast<std::int16_t>(count);
}

// The file error number of an errno for routines whose success is -1: an error without a number
// of its own reads 0, so that it never passes for success.
std::int16_t ErrorResult(int error) noexcept;

enum class Clearing { kKeep, kClear };

// Removes the non-folder entry at a host path: a link is unlinked itself (never its target, whose
// attributes are not touched); a file read-only by the DOS rule is refused with EACCES unless
// clearing, which first clears read-only, hidden, system and archive (failure: ECANCELED, the
// file untouched). A folder gives EISDIR. 0, or an errno.
int RemoveEntry(const std::string& host, Clearing clearing) noexcept;

// Deletes the files the file search of pattern finds: the number deleted.
std::uint64_t DeleteMatching(std::string_view pattern, Clearing clearing) noexcept;

// Removes the empty folder at a host path (drive root excluded by the caller): a link is not a
// folder (ENOTDIR), a folder read-only by the DOS rule is kept (EACCES). 0, or an errno.
int RemoveFolder(const std::string& host) noexcept;

// Removes the empty folder a DOS path names: 0, or an errno (EACCES for a drive's root).
int RemoveDosFolder(std::string_view dos_path) noexcept;

}  // namespace orbeline::files
