/*
 * Checks, splits, joins and completes DOS paths as text, without asking whether the files exist.
 * The check runs once over the bytes and stops at the first fault, while the split only slices its
 * input, so its parts live no longer than the path's bytes. The join writes to the caller's buffer
 * and reports when it is too small. The absolute form builds a list of components, and reaches
 * outside only through the lookup it is given for a drive's current directory.
 */
#include "files/path_names.h"

#include <cstring>
#include <vector>

namespace orbeline::files {
namespace {

constexpr std::size_t kLongestCheckedPath = 260;

bool IsLetter(std::uint8_t c) noexcept {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsSeparator(char c) noexcept {
  return c == '\\' || c == '/';
}

// The bytes the name check refuses anywhere: control bytes, the blank and these.
bool IsForbidden(std::uint8_t c) noexcept {
  // The first test also catches the zero byte, which strchr would otherwise find as the list's
  // terminator. Bytes from 128 up are allowed.
  return c < 33 || (c < 128 && std::strchr("\"/[]|;*+,<=>?", c) != nullptr);
}

}  // namespace

std::int16_t CheckFileName(Bytes path) noexcept {
  const std::size_t n = path.size();
  if (n == 0 || n > kLongestCheckedPath) return kNameInvalid;
  std::size_t i = 0;
  // One leading "..\" is passed over; positions still count from the path's first byte.
  if (n > 3 && path[0] == '.' && path[1] == '.' && path[2] == '\\') i = 3;
  // Counts the bytes since the last separator, colon or dot. "ABCDEFGHI.TXT" reaches its dot with
  // a count of 9 and gives kNameTooLong.
  std::size_t part = 0;
  bool in_extension = false;
  for (; i < n; ++i) {
    const std::uint8_t c = path[i];
    if (c == '.') {
      // Refusing a dot at position 0 also keeps the next line from reading before the path. A
      // second dot needs a backslash in between: "A.B.C" is refused, "A.B\C.D" is not.
      if (in_extension || i == 0) return kNameInvalid;
      if (path[i - 1] == '\\' || path[i - 1] == ':') return kDotAfterSeparator;
      in_extension = true;
      if (part > 8) return kNameTooLong;
      part = 0;
      continue;
    }
    if (IsForbidden(c)) return kNameInvalid;
    if (c == '\\') {
      in_extension = false;
      // Two backslashes in a row pass; the third ends the check. The index test keeps both reads
      // inside the path.
      if (i >= 2 && path[i - 1] == '\\' && path[i - 2] == '\\') return kThreeBackslashes;
      part = 0;
    } else if (c == ':') {
      if (i != 1) return kColonMisplaced;
      if (!IsLetter(path[0])) return kColonAfterNonLetter;
      part = 0;
    } else {
      ++part;
      if (in_extension && part > 3) return kExtensionTooLong;
    }
  }
  const std::uint8_t last = path[n - 1];
  return last == ':' || last == '\\' ? kNameInvalid : kNameValid;
}

bool IsNameByte(std::uint8_t byte) noexcept {
  return !IsForbidden(byte) && byte != '.' && byte != '\\' && byte != ':';
}

// "C:\WORK\A.B.TXT" gives "C:", "\WORK\", "A.B" and ".TXT". Joined in order, the slices give the
// path again. No validity is tested: any first byte before a colon counts as a drive.
PathParts SplitPath(Bytes path) noexcept {
  PathParts parts;
  if (path.size() >= 2 && path[1] == ':') {
    parts.drive = path.first(2);
    path = path.subspan(2);
  }
  std::size_t name_start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '\\' || path[i] == '/') name_start = i + 1;
  }
  parts.directory = path.first(name_start);
  const Bytes rest = path.subspan(name_start);
  // Starting at the end means that a name without a dot leaves the extension empty.
  std::size_t dot = rest.size();
  for (std::size_t i = rest.size(); i > 0; --i) {
    if (rest[i - 1] == '.') {
      dot = i - 1;
      break;
    }
  }
  parts.name = rest.first(dot);
  parts.extension = rest.subspan(dot);
  return parts;
}

std::optional<std::size_t> JoinPath(const PathParts& parts, std::span<std::uint8_t> out) noexcept {
  std::size_t length = 0;
  bool fits = true;
  // Once one piece fails to fit, all later ones are skipped, so a shorter piece cannot slip in
  // after a gap. length never passes out.size(), so the subtraction cannot wrap.
  auto put = [&](Bytes bytes) {
    if (!fits || bytes.size() > out.size() - length) {
      fits = false;
      return;
    }
    if (!bytes.empty()) std::memcpy(out.data() + length, bytes.data(), bytes.size());
    length += bytes.size();
  };
  static constexpr std::uint8_t kColon = ':';
  static constexpr std::uint8_t kBackslash = '\\';
  static constexpr std::uint8_t kDot = '.';
  // "C:", "\WORK", "A" and "TXT" give "C:\WORK\A.TXT", of length 13.
  if (!parts.drive.empty()) {
    put(parts.drive.first(1));
    put(Bytes(&kColon, 1));
  }
  if (!parts.directory.empty()) {
    put(parts.directory);
    const std::uint8_t last = parts.directory.back();
    if (last != '\\' && last != '/') put(Bytes(&kBackslash, 1));
  }
  put(parts.name);
  if (!parts.extension.empty()) {
    if (parts.extension.front() != '.') put(Bytes(&kDot, 1));
    put(parts.extension);
  }
  if (!fits) return std::nullopt;
  return length;
}

std::optional<std::string> FullPath(std::string_view path, int current_drive,
                                    CurrentDirectoryLookup current_directory) {
  if (path.empty()) return std::nullopt;
  // No network is reached from here: a network name has no drive to stand on.
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return std::nullopt;
  int drive = current_drive;
  if (path.size() >= 2 && path[1] == ':') {
    const auto letter = static_cast<std::uint8_t>(path[0]);
    if (!IsLetter(letter)) return std::nullopt;
    // Setting bit 0x20 folds the case, so 'C' and 'c' both give 2.
    drive = (letter | 0x20) - 'a';
    path.remove_prefix(2);
  }
  if (drive < 0 || drive >= 26) return std::nullopt;
  std::vector<std::string> parts;
  // Adds the components of a text to the list and can run twice, first for the current directory
  // and then for the path, so that ".." in the path can take off a directory of the first. It
  // answers false when ".." would pass the root.
  auto walk = [&parts](std::string_view text) {
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = start;
      while (end < text.size() && !IsSeparator(text[end])) ++end;
      const std::string_view piece = text.substr(start, end - start);
      if (piece == "..") {
        if (parts.empty()) return false;
        parts.pop_back();
      } else if (!piece.empty() && piece != ".") {
        parts.emplace_back(piece);
      }
      start = end + 1;
    }
    return true;
  };
  // With "C:\WORK\A" current, "..\X" becomes "C:\WORK\X". "D:X" starts at the current directory of
  // D:, as the drive part is already gone here.
  if (path.empty() || !IsSeparator(path.front())) {
    const auto current = current_directory(drive);
    if (!current || current->size() < 3) return std::nullopt;
    // Skips the drive, colon and backslash; the size test above keeps substr from throwing.
    if (!walk(std::string_view(*current).substr(3))) return std::nullopt;
  }
  if (!walk(path)) return std::nullopt;
  std::string full{static_cast<char>('A' + drive), ':', '\\'};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Separators go only between components, so an empty list leaves the root as "C:\".
    if (i != 0) full += '\\';
    full += parts[i];
  }
  return full;
}

}  // namespace orbeline::files
