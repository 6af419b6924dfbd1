// The text of a profile file and the things done to it: find a section and an entry, list a
// section's entries, and change one entry (or remove an entry or a section) while keeping every
// other byte. Every operation reads the text once, front to back, without a copy of its lines,
// so it stays linear in the size of the file however many sections and entries it holds.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/profile_scan.h"

namespace orbeline::platform {

// Where a section lies in a text (byte offsets): its header line, and the first byte after it.
// The section goes on up to the next header line (one whose first byte other than a blank is
// "["), which the operations find on their way, so a lookup passes the section once.
struct ProfileSpan {
  std::size_t header;
  std::size_t body;
};

// The first section named section (without regard to case, blanks around names trimmed).
std::optional<ProfileSpan> ProfileFindSection(std::string_view text, std::string_view section);
// The value of the first entry named key among the lines of the section, blanks around it
// trimmed. Looks closely only where the search of the given level finds the name may start.
std::optional<std::string_view> ProfileFindIn(std::string_view text, const ProfileSpan& span,
                                              std::string_view key,
                                              ScanLevel level = BestScanLevel());
// Calls visit with the name of each entry of the section in file order, until it answers false.
void ProfileVisitKeys(std::string_view text, const ProfileSpan& span,
                      const std::function<bool(std::string_view)>& visit);
// Calls visit with the name of each section in file order, until it answers false.
void ProfileVisitSections(std::string_view text,
                          const std::function<bool(std::string_view)>& visit);

// The value of the first entry named key in the first section named section (both without
// regard to case), blanks around it trimmed; nothing when the section or the entry is missing.
std::optional<std::string> ProfileFind(std::string_view text, std::string_view section,
                                       std::string_view key);
// The names of the entries of the first section named section, in file order; empty when the
// section is missing.
std::vector<std::string> ProfileKeys(std::string_view text, std::string_view section);
// The names of the sections in file order.
std::vector<std::string> ProfileSections(std::string_view text);

// The entries of one section, for a caller that looks up many of them: each line is read at most
// once over all lookups (a lookup goes on from where the last one stopped and remembers the first
// entry of each name it passed), so looking up every entry of a section stays linear in it.
// Answers as ProfileFindIn. The text must outlive the index.
class ProfileSectionIndex {
 public:
  ProfileSectionIndex(std::string_view text, const ProfileSpan& span);
  std::optional<std::string_view> Find(std::string_view key);

 private:
  struct FoldedHash {
    std::size_t operator()(std::string_view s) const noexcept;
  };
  struct FoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const noexcept;
  };
  std::string_view text_;
  std::size_t next_;  // the first line not yet read; text_.size() once the section has ended
  std::unordered_map<std::string_view, std::string_view, FoldedHash, FoldedEqual> first_;
};

// An edit described before any memory for the new text is taken: the bytes [begin, end) of the
// text are replaced by insert, and every other byte stays.
struct ProfileChange {
  std::size_t begin;
  std::size_t end;
  std::string insert;
};
// The change that writing key=value into section makes; a null value removes the entry, a null
// key the section. Nothing when the text would stay as it is. Lines written use the file's own
// line end (CR LF for a new or one-line file).
std::optional<ProfileChange> ProfileEditChange(std::string_view text, std::string_view section,
                                               const char* key, const char* value);
// The text after that change.
std::string ProfileEdit(std::string_view text, std::string_view section, const char* key,
                        const char* value);

}  // namespace orbeline::platform
