// Cores of the path routines: the 8.3 name check, the split of a path into drive, directory,
// name and extension, their join, and the absolute form of a path. Plain functions over bytes
// and views; the adapters in paths.cpp read the arguments and make the results.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orbeline::files {

using Bytes = std::span<const std::uint8_t>;

// Work areas of the path routines, in bytes with the terminator: current directories of up to
// 256 characters, and full, joined and found paths of up to 260 (the longest name the check
// allows). A result that would not fit is given as the empty string, never cut.
inline constexpr std::size_t kDirectoryArea = 256 + 1;
inline constexpr std::size_t kPathArea = 260 + 1;

// Name check codes.
inline constexpr std::int16_t kNameValid = -1;
inline constexpr std::int16_t kNameInvalid = 0;
inline constexpr std::int16_t kNameTooLong = 1;
inline constexpr std::int16_t kExtensionTooLong = 2;
inline constexpr std::int16_t kThreeBackslashes = 3;
inline constexpr std::int16_t kColonAfterNonLetter = 4;
inline constexpr std::int16_t kColonMisplaced = 5;
inline constexpr std::int16_t kDotAfterSeparator = 6;

// The name check of a path, step by step as the routine defines it (codes above).
std::int16_t CheckFileName(Bytes path) noexcept;

// Whether a byte can stand in a file name (not a separator, a dot, a wildcard or another byte
// the name check refuses).
bool IsNameByte(std::uint8_t byte) noexcept;

// The four parts of a path, as slices of it: drive ("C:" when the second byte is a colon),
// directory (up to and including the last backslash or slash), name (the rest up to its last
// dot) and extension (from that dot on).
struct PathParts {
  Bytes drive;
  Bytes directory;
  Bytes name;
  Bytes extension;
};
PathParts SplitPath(Bytes path) noexcept;

// The path joined from its parts into out: the drive's first byte and a colon, the directory and
// a backslash unless it ends with one or a slash, the name, a dot unless the extension starts
// with one, and the extension. Answers the length, or nothing when it passes out's size.
std::optional<std::size_t> JoinPath(const PathParts& parts, std::span<std::uint8_t> out) noexcept;

// The current directory of a drive (0 for A:) as "C:\WORK", or nothing when it cannot be asked.
using CurrentDirectoryLookup = std::optional<std::string> (*)(int drive);

// The absolute form of a DOS path: upper-case drive letter, colon, the components from the root
// (a relative path starts at its drive's current directory), "." dropped and ".." taking off the
// component before it, separators as backslashes. Nothing for an empty path, a drive part that
// is not a letter, a network name, a path above its root, or a drive whose current directory
// cannot be asked.
std::optional<std::string> FullPath(std::string_view path, int current_drive,
                                    CurrentDirectoryLookup current_directory);

}  // namespace orbeline::files
