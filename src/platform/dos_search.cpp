#include "platform/dos_search.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_attributes.h"
#include "platform/dos_files.h"

namespace orbeline::platform {
namespace {

constexpr char Fold(char c) noexcept {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsDotEntry(std::string_view name) noexcept {
  return name == "." || name == "..";
}

// The 11 characters DOS compares: name and extension padded with blanks, letters folded.
struct Template {
  char c[11];
};

// A pattern cut at its first dot, each part cut to its width, "*" filling the rest with "?".
Template PatternTemplate(std::string_view pattern) noexcept {
  Template t;
  std::memset(t.c, ' ', sizeof t.c);
  const std::size_t dot = pattern.find('.');
  const std::string_view parts[2] = {pattern.substr(0, dot), dot == std::string_view::npos
                                                                 ? std::string_view()
                                                                 : pattern.substr(dot + 1)};
  const std::size_t offset[2] = {0, 8};
  const std::size_t width[2] = {8, 3};
  for (int p = 0; p < 2; ++p) {
    for (std::size_t i = 0; i < width[p] && i < parts[p].size(); ++i) {
      if (parts[p][i] == '*') {
        std::memset(t.c + offset[p] + i, '?', width[p] - i);
        break;
      }
      t.c[offset[p] + i] = Fold(parts[p][i]);
    }
  }
  return t;
}

Template NameTemplate(std::string_view name) noexcept {
  Template t;
  std::memset(t.c, ' ', sizeof t.c);
  if (IsDotEntry(name)) {
    std::memcpy(t.c, name.data(), name.size());
    return t;
  }
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  // Callers give names that fit 8.3; the bounds are kept here too, so no part can run over.
  for (std::size_t i = 0; i < base.size() && i < 8; ++i) t.c[i] = Fold(base[i]);
  if (dot != std::string_view::npos) {
    const std::string_view extension = name.substr(dot + 1);
    for (std::size_t i = 0; i < extension.size() && i < 3; ++i) t.c[8 + i] = Fold(extension[i]);
  }
  return t;
}

// One part of a long name against one part of a pattern: "*" any run, "?" one character or,
// once the name is used up, none.
bool PartMatches(std::string_view pattern, std::string_view name) noexcept {
  std::size_t p = 0, n = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  for (; p < pattern.size(); ++p) {
    if (pattern[p] != '*' && pattern[p] != '?') return false;
  }
  return true;
}

// A long name, and a pattern for long names, split alike: trailing dots set aside, at the last
// dot that is not the first character. So a pattern spelt as a name splits as the name does, and
// "*." is "*" with an empty extension.
std::pair<std::string_view, std::string_view> SplitName(std::string_view name) noexcept {
  while (name.size() > 1 && name.back() == '.') name.remove_suffix(1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// The walker's order: A to Z folded to lower case, then unsigned bytes.
bool FoldedLess(const std::string& a, const std::string& b) noexcept {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

}  // namespace

bool FitsEightDotThree(std::string_view name) noexcept {
  if (IsDotEntry(name)) return true;
  if (name.empty() || name.find(' ') != std::string_view::npos) return false;
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return name.size() <= 8;
  const std::size_t ext = name.size() - dot - 1;
  return dot >= 1 && dot <= 8 && ext >= 1 && ext <= 3 &&
         name.find('.', dot + 1) == std::string_view::npos;
}

bool DosNameMatches(std::string_view pattern, std::string_view name) noexcept {
  if (pattern.empty() || name.empty()) return false;
  if (IsDotEntry(pattern)) return pattern == name;
  if (FitsEightDotThree(name)) {
    const Template p = PatternTemplate(pattern);
    const Template n = NameTemplate(name);
    for (int i = 0; i < 11; ++i) {
      if (p.c[i] != '?' && p.c[i] != n.c[i]) return false;
    }
    return true;
  }
  const auto [pattern_base, pattern_ext] = SplitName(pattern);
  const auto [base, ext] = SplitName(name);
  return PartMatches(pattern_base, base) && PartMatches(pattern_ext, ext);
}

bool DirectorySearch::First(std::string_view pattern, std::uint8_t mask) noexcept {
  try {
    names_.clear();
    listed_regular_.clear();
    next_ = 0;
    mask_ = mask;
    error_ = ENOENT;
    const std::size_t cut = pattern.find_last_of("\\/");
    std::size_t name_at = cut == std::string_view::npos ? 0 : cut + 1;
    if (name_at == 0 && pattern.size() >= 2 && pattern[1] == ':') name_at = 2;
    dos_folder_.assign(pattern.substr(0, name_at));
    pattern_.assign(pattern.substr(name_at));
    auto where = LocateDosPath(dos_folder_.empty() ? std::string_view(".") : dos_folder_);
    if (!where) return false;
    root_ = where->root();
    folder_ = std::move(where->host);
    at_root_ = where->depth == 0;
    Environment& env = Env();
    struct stat st;
    if (env.PathStatus(folder_.c_str(), &st) != 0) {
      error_ = errno == ENOTDIR ? ENOENT : errno;
      return false;
    }
    if (!S_ISDIR(st.st_mode)) {
      error_ = ENOTDIR;
      return false;
    }
    if (pattern_.empty()) return false;
    std::vector<DirectoryEntry> listed;
    if (!env.ListDirectoryEntries(folder_.c_str(), listed)) {
      error_ = errno;
      return false;
    }
    std::vector<std::pair<std::string, bool>> matched;
    for (auto& e : listed) {
      if (DosNameMatches(pattern_, e.name)) {
        matched.emplace_back(std::move(e.name), e.type == EntryType::kFile);
      }
    }
    std::sort(matched.begin(), matched.end(),
              [](const auto& a, const auto& b) { return FoldedLess(a.first, b.first); });
    names_.reserve(matched.size() + 2);
    listed_regular_.reserve(matched.size() + 2);
    for (auto& m : matched) {
      names_.push_back(std::move(m.first));
      listed_regular_.push_back(m.second);
    }
    if (!at_root_) {
      auto parent = LocateDosPath(dos_folder_ + "..", LocationStatus::kNotWanted);
      parent_ = parent ? std::move(parent->host) : folder_;
      for (const char* dot : {"..", "."}) {
        if (DosNameMatches(pattern_, dot)) {
          names_.insert(names_.begin(), dot);
          listed_regular_.insert(listed_regular_.begin(), false);
        }
      }
    }
    return Next();
  } catch (...) {
    names_.clear();
    error_ = ENOMEM;
    return false;
  }
}

bool DirectorySearch::Next() noexcept {
  try {
    while (next_ < names_.size()) {
      const std::size_t at = next_++;
      if (!status_wanted_ && listed_regular_[at]) {
        // A regular file by the listing's word: admitted by every mask, nothing more to ask.
        entry_ = SearchEntry{};
        entry_.name = names_[at];
        entry_.regular = true;
        error_ = 0;
        return true;
      }
      if (Admit(names_[at])) {
        error_ = 0;
        return true;
      }
    }
  } catch (...) {
    // No memory for a name: the search ends as if nothing more matched.
  }
  error_ = ENOENT;
  return false;
}

bool DirectorySearch::Admit(const std::string& name) {
  Environment& env = Env();
  const bool dot = IsDotEntry(name);
  // "." is the folder itself and ".." its parent in the DOS view (never the host's ".." of a
  // folder reached through a link, which may lie above the drive).
  const std::string host = dot ? (name == "." ? folder_ : parent_) : folder_ + "/" + name;
  struct stat st;
  if ((dot ? env.PathStatus(host.c_str(), &st) : env.LinkStatus(host.c_str(), &st)) != 0) {
    return false;  // gone since the listing
  }
  SearchEntry e;
  e.link = S_ISLNK(st.st_mode);
  bool plain_link = false;
  if (e.link) {
    plain_link = !LinkStaysInside(host, root_) || env.PathStatus(host.c_str(), &st) != 0;
    if (plain_link && env.LinkStatus(host.c_str(), &st) != 0) return false;
  }
  if (plain_link) {
    e.attributes = 0;
  } else {
    constexpr std::uint8_t kAdmitted = kDosHidden | kDosSystem;
    if (stored_wanted_ || (mask_ & kAdmitted) != kAdmitted) {
      e.attributes = DosAttributes(host.c_str(), st);
    } else {
      e.attributes = static_cast<std::uint8_t>((IsDosReadOnly(st) ? kDosReadOnly : 0) |
                                               (S_ISDIR(st.st_mode) ? kDosDirectory : 0));
    }
    e.regular = S_ISREG(st.st_mode);
    if (e.regular) e.size = static_cast<std::int64_t>(st.st_size);
  }
  e.modified = st.st_mtim.tv_sec;
  const std::uint8_t special = e.attributes & (kDosHidden | kDosSystem | kDosDirectory);
  if ((special & ~mask_) != 0) return false;
  e.name = name;
  entry_ = std::move(e);
  return true;
}

}  // namespace orbeline::platform
