// The DOS directory search: the entries of one folder whose names match a pattern with "*" and
// "?" and whose attributes the search's mask admits.
//
// Patterns. The folder part of a pattern (up to its last backslash or slash, after any drive) is
// resolved as any DOS path; the last component is the name pattern, matched without regard to
// letter case (A to Z against a to z; other bytes as they are). An empty name pattern matches
// nothing.
//
// Names that fit 8.3 (one to eight characters, then optionally a dot and one to three, no
// second dot, no blank; "." and ".." too) are matched as DOS matches them: name and extension
// apart, as 8 and 3 characters padded with blanks; the pattern is cut the same way (at its
// first dot, each part cut to 8 and 3 characters); "*" fills the rest of its part with "?",
// so what follows it in that part is ignored; "?" matches any character or a blank. So "*.*"
// matches every name, "*" and "*." only names without an extension, "A?.TXT" matches "A.TXT".
//
// Other host names (longer parts, several dots, a leading or trailing dot, blanks) are split,
// trailing dots set aside, at their last dot that is not their first character, into a name and
// an extension (".profile" and "NOTES." have none); the pattern is split by the same rule. Each
// part is matched as a whole, "*" standing for any run of characters within the part (dots
// included) and "?" for any one character or, at the end of the part, none; a pattern without
// an extension matches only names without one. So "*.*" still matches every name, "*" and "*."
// only names without an extension, ".*" the names that start with a dot and have no extension,
// "*.TXT" matches "a.b.txt", "*.HTM" does not match "index.html", and a pattern that spells a
// long name matches that name in any case, and no other long name.
//
// Masks. Read-only and archive entries are always found; hidden, system and directory entries
// only when the mask holds their bit. The volume-label bit finds nothing more: the host keeps no
// volume label. "." and ".." come first in every folder but a drive's root, as directories.
//
// Links. An entry that is a symbolic link says so (link), so that a walker removes the link
// itself and never descends through it. A link to an entry inside the drive's folder shows its
// target's attributes, size and stamp; one that leads out of the drive, or nowhere, is shown as
// a plain entry of size 0 with the link's own stamp, never as the file or folder it points to.
//
// Order: the names sorted as the directory walker sorts them (A to Z folded, then bytes), so
// that a listing is the same on every file system. The folder is listed when the search starts;
// an entry gone by the time the search reaches it is passed over.
//
// A search is an object with its own state: no state is shared between searches, threads or
// callers. One search is used by one thread at a time.
#pragma once

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"

namespace orbeline::platform {

// The masks the routines use.
inline constexpr std::uint8_t kSearchFiles = 0x27;        // files of any attributes, no folders
inline constexpr std::uint8_t kSearchDirectories = 0x10;  // folders and plain files
inline constexpr std::uint8_t kSearchStatus = 0x16;       // every entry

struct SearchEntry {
  std::string name;             // as the host spells it
  std::uint8_t attributes = 0;  // DOS attribute bits
  std::int64_t size = 0;        // bytes (0 for folders, links that lead out, and other kinds)
  std::time_t modified = 0;     // the last modification, in seconds since the epoch
  bool link = false;            // the entry is a symbolic link
  bool regular = false;         // a regular file (or a link inside the drive to one)
};

// Whether a DOS path holds a wildcard ("?" or "*"): such a name is a pattern, never an entry.
inline bool HasWildcards(std::string_view dos_path) noexcept {
  for (const char c : dos_path) {
    if (c == '?' || c == '*') return true;
  }
  return false;
}

// Whether name matches the name pattern (the last component of a pattern), by the rules above.
bool DosNameMatches(std::string_view pattern, std::string_view name) noexcept;
// Whether the name fits 8.3 (and so is matched as DOS matches it).
bool FitsEightDotThree(std::string_view name) noexcept;

class DirectorySearch {
 public:
  // Starts a search of pattern under mask; true and entry() the first match, else false and
  // error() (ENOENT: nothing matches, or the folder does not exist; ENOTDIR; ENOMEM; the errno
  // of a folder that cannot be listed).
  bool First(std::string_view pattern, std::uint8_t mask) noexcept;
  // The next match: true and entry(), else false and error() ENOENT (no more, also without a
  // First).
  bool Next() noexcept;
  // With false, hidden, system and archive are not read (an extended attribute for each entry)
  // when the mask admits hidden and system entries anyway: entry().attributes then holds only
  // read-only and subdirectory. For callers that count, total or delete and never look at those
  // bits. Set before First; true by default.
  void WantStoredAttributes(bool wanted) noexcept { stored_wanted_ = wanted; }
  // With false, an entry the listing reports as a regular file (not a link) is found without
  // asking its status: its size and stamp read 0 and its attributes none. For callers that only
  // count names. Other entries are looked at as always. Set before First; true by default.
  void WantStatus(bool wanted) noexcept { status_wanted_ = wanted; }
  const SearchEntry& entry() const noexcept { return entry_; }
  int error() const noexcept { return error_; }
  // The host folder searched, and the pattern's folder part as written (drive and folders up
  // to the last separator, empty when the pattern has none), to join with entry().name.
  const std::string& host_folder() const noexcept { return folder_; }
  const std::string& dos_folder() const noexcept { return dos_folder_; }

 private:
  bool Admit(const std::string& name);

  std::string folder_;
  std::string dos_folder_;
  std::string root_;    // the drive's host folder, for the link check
  std::string parent_;  // the host folder of ".."
  std::string pattern_;
  std::vector<std::string> names_;
  std::size_t next_ = 0;
  std::uint8_t mask_ = 0;
  bool at_root_ = false;
  bool stored_wanted_ = true;
  bool status_wanted_ = true;
  std::vector<bool> listed_regular_;  // beside names_: the listing called it a regular file
  int error_ = ENOENT;
  SearchEntry entry_;
};

}  // namespace orbeline::platform
