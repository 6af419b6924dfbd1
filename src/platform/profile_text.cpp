#include "platform/profile_text.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace orbeline::platform {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

struct Line {
  std::size_t begin;    // first byte of the line
  std::size_t content;  // end of the line's text, before CR LF or LF
  std::size_t end;      // first byte after the line end
};

// The line starting at pos (pos < text.size()). Lines end at LF; a CR before it, or at the very
// end of the text, is not part of the line's text.
Line LineAt(std::string_view text, std::size_t pos) {
  const char* base = text.data();
  const void* lf = std::memchr(base + pos, '\n', text.size() - pos);
  std::size_t content = lf == nullptr ? text.size() : static_cast<const char*>(lf) - base;
  const std::size_t end = lf == nullptr ? content : content + 1;
  if (content > pos && base[content - 1] == '\r') --content;
  return {pos, content, end};
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Names compare without regard to the case of ASCII letters; other bytes compare as they are.
constexpr std::array<unsigned char, 256> kFolded = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) {
    t[static_cast<std::size_t>(c)] =
        static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  }
  return t;
}();

unsigned char Fold(char c) {
  return kFolded[static_cast<unsigned char>(c)];
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

std::string_view Content(std::string_view text, const Line& l) {
  return text.substr(l.begin, l.content - l.begin);
}

// The section name of a header line, or nothing.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  const std::size_t close = line.find(']');
  if (close != kNone) line = line.substr(0, close);
  return Trim(line);
}

struct Entry {
  std::string_view key;
  std::string_view value;
};

// The entry of a line inside a section: not a comment, and holding "=".
std::optional<Entry> EntryOf(std::string_view line) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
  const std::size_t eq = trimmed.find('=');
  if (eq == kNone) return std::nullopt;
  return Entry{Trim(trimmed.substr(0, eq)), Trim(trimmed.substr(eq + 1))};
}

// The start of the first header line (one whose first byte other than a blank is "[") at or
// after the line start from, or kNone. Only the bytes around each "[" are looked at, so the body
// of a section is passed over at the speed of a byte search.
std::size_t NextHeader(std::string_view text, std::size_t from) {
  const char* base = text.data();
  const std::size_t n = text.size();
  std::size_t line = from;  // a line start at or before every byte still to be searched
  while (line < n) {
    const void* hit = std::memchr(base + line, '[', n - line);
    if (hit == nullptr) return kNone;
    const std::size_t bracket = static_cast<const char*>(hit) - base;
    std::size_t start = bracket;
    while (start > line && IsBlank(base[start - 1])) --start;
    if (start == line || base[start - 1] == '\n') return start;
    const void* lf = std::memchr(base + bracket, '\n', n - bracket);
    if (lf == nullptr) return kNone;
    line = static_cast<std::size_t>(static_cast<const char*>(lf) - base) + 1;
  }
  return kNone;
}

// Whether the line is a section header: its first byte other than a blank is "[".
bool IsHeader(std::string_view text, const Line& l) {
  std::size_t p = l.begin;
  while (p < l.content && IsBlank(text[p])) ++p;
  return p < l.content && text[p] == '[';
}

// One past the section's last line: the start of the next header line, or the end of the text.
std::size_t SectionEnd(std::string_view text, const ProfileSpan& span) {
  const std::size_t next = NextHeader(text, span.body);
  return next == kNone ? text.size() : next;
}

// The line of the first entry named want (trimmed) in the section starting at body. The search
// of the level stops only where a header may start or the name may: there a look at the bytes
// before (blanks back to a line start) and at the name itself decides.
std::optional<Line> FindEntryLine(std::string_view text, std::size_t body, std::string_view want,
                                  ScanLevel level) {
  const std::size_t n = text.size();
  // An entry's name holds neither: it ends at the first "=" of its line.
  if (want.find_first_of("=\n") != kNone) return std::nullopt;
  if (want.empty()) {  // only "=value" lines have it; rare enough for a plain pass
    for (std::size_t pos = body; pos < n;) {
      const Line l = LineAt(text, pos);
      pos = l.end;
      if (IsHeader(text, l)) return std::nullopt;
      if (auto e = EntryOf(Content(text, l)); e && e->key.empty()) return l;
    }
    return std::nullopt;
  }
  for (std::size_t pos = body;;) {
    const std::size_t at = NextNameOrHeader(text, pos, want, level);
    if (at >= n) return std::nullopt;
    pos = at + 1;
    std::size_t start = at;
    while (start > body && IsBlank(text[start - 1])) --start;
    if (start != body && text[start - 1] != '\n') continue;  // not the first word of its line
    if (text[at] == '[') return std::nullopt;                // the next section begins
    if (n - at < want.size() || !SameName(text.substr(at, want.size()), want)) continue;
    const Line l = LineAt(text, start);
    if (auto e = EntryOf(Content(text, l)); e && SameName(e->key, want)) return l;
  }
}

// The section's last line that is not blank, or its header when every line is.
Line LastLineWithText(std::string_view text, const ProfileSpan& span) {
  for (std::size_t stop = SectionEnd(text, span); stop > span.body;) {
    std::size_t start = stop - 1;
    while (start > span.body && text[start - 1] != '\n') --start;
    const Line l = LineAt(text, start);
    if (!Trim(Content(text, l)).empty()) return l;
    stop = start;
  }
  return LineAt(text, span.header);
}

// Appends the line end a new line after l needs: none when l already ends in LF; a lone CR at
// the end of the text becomes CR LF, so that the line before keeps its text and the new one is a
// line of its own.
void EndLineIfOpen(std::string_view text, const Line& l, std::string_view eol, std::string& out) {
  if (l.end > l.begin && text[l.end - 1] == '\n') return;
  if (l.content < l.end) {
    out += '\n';  // the text ends in CR
    return;
  }
  out += eol;
}

std::string_view LineEnd(std::string_view text) {
  const std::size_t nl = text.find('\n');
  if (nl == kNone || (nl > 0 && text[nl - 1] == '\r')) return "\r\n";
  return "\n";
}

}  // namespace

std::optional<ProfileSpan> ProfileFindSection(std::string_view text, std::string_view section) {
  const std::string_view want = Trim(section);
  std::size_t pos = 0;
  for (std::size_t header; (header = NextHeader(text, pos)) != kNone;) {
    const Line l = LineAt(text, header);
    if (SameName(*SectionName(Content(text, l)), want)) return ProfileSpan{header, l.end};
    pos = l.end;
  }
  return std::nullopt;
}

std::optional<std::string_view> ProfileFindIn(std::string_view text, const ProfileSpan& span,
                                              std::string_view key, ScanLevel level) {
  const std::string_view want = Trim(key);
  const auto l = FindEntryLine(text, span.body, want, level);
  if (!l) return std::nullopt;
  return EntryOf(Content(text, *l))->value;
}

void ProfileVisitKeys(std::string_view text, const ProfileSpan& span,
                      const std::function<bool(std::string_view)>& visit) {
  for (std::size_t pos = span.body; pos < text.size();) {
    const Line l = LineAt(text, pos);
    pos = l.end;
    if (IsHeader(text, l)) return;
    if (auto e = EntryOf(Content(text, l)); e && !visit(e->key)) return;
  }
}

void ProfileVisitSections(std::string_view text,
                          const std::function<bool(std::string_view)>& visit) {
  std::size_t pos = 0;
  for (std::size_t header; (header = NextHeader(text, pos)) != kNone;) {
    const Line l = LineAt(text, header);
    if (!visit(*SectionName(Content(text, l)))) return;
    pos = l.end;
  }
}

std::optional<std::string> ProfileFind(std::string_view text, std::string_view section,
                                       std::string_view key) {
  const auto span = ProfileFindSection(text, section);
  if (!span) return std::nullopt;
  if (auto value = ProfileFindIn(text, *span, key)) return std::string(*value);
  return std::nullopt;
}

std::vector<std::string> ProfileKeys(std::string_view text, std::string_view section) {
  std::vector<std::string> keys;
  if (const auto span = ProfileFindSection(text, section)) {
    ProfileVisitKeys(text, *span, [&](std::string_view key) {
      keys.emplace_back(key);
      return true;
    });
  }
  return keys;
}

std::vector<std::string> ProfileSections(std::string_view text) {
  std::vector<std::string> names;
  ProfileVisitSections(text, [&](std::string_view name) {
    names.emplace_back(name);
    return true;
  });
  return names;
}

std::size_t ProfileSectionIndex::FoldedHash::operator()(std::string_view s) const noexcept {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a over the folded bytes
  for (const char c : s) h = (h ^ Fold(c)) * 1099511628211ull;
  return static_cast<std::size_t>(h);
}

bool ProfileSectionIndex::FoldedEqual::operator()(std::string_view a,
                                                  std::string_view b) const noexcept {
  return SameName(a, b);
}

ProfileSectionIndex::ProfileSectionIndex(std::string_view text, const ProfileSpan& span)
    : text_(text), next_(span.body) {}

std::optional<std::string_view> ProfileSectionIndex::Find(std::string_view key) {
  const std::string_view want = Trim(key);
  if (auto it = first_.find(want); it != first_.end()) return it->second;
  while (next_ < text_.size()) {
    const Line l = LineAt(text_, next_);
    if (IsHeader(text_, l)) {
      next_ = text_.size();
      break;
    }
    next_ = l.end;
    auto e = EntryOf(Content(text_, l));
    if (!e) continue;
    // A name already seen keeps its first entry; want was not among those, so only a new one
    // can be it.
    if (first_.try_emplace(e->key, e->value).second && SameName(e->key, want)) return e->value;
  }
  return std::nullopt;
}

std::optional<ProfileChange> ProfileEditChange(std::string_view text, std::string_view section,
                                               const char* key, const char* value) {
  const std::string_view eol = LineEnd(text);
  const auto span = ProfileFindSection(text, section);
  ProfileChange change{text.size(), text.size(), {}};
  std::string& out = change.insert;

  if (!span) {
    if (key == nullptr || value == nullptr) return std::nullopt;  // nothing to remove
    if (!text.empty()) {
      // The text's last line: LineAt of its start (after the last LF, or the whole text).
      const std::size_t last_lf = text.rfind('\n');
      if (last_lf != text.size() - 1) {
        EndLineIfOpen(text, LineAt(text, last_lf == kNone ? 0 : last_lf + 1), eol, out);
      }
      out += eol;  // a blank line before the new section
    }
    out += "[";
    out += Trim(section);
    out += "]";
    out += eol;
    out += key;
    out += "=";
    out += value;
    out += eol;
    return change;
  }

  if (key == nullptr) {  // remove the whole section
    change.begin = span->header;
    change.end = SectionEnd(text, *span);
    return change;
  }

  if (const auto l = FindEntryLine(text, span->body, Trim(key), BestScanLevel())) {
    change.begin = l->begin;
    change.end = l->end;
    if (value != nullptr) {
      // Keep the line's own spelling of the key, its indentation and its line end.
      const std::string_view line = Content(text, *l);
      std::string_view before = line.substr(0, line.find('='));
      while (!before.empty() && IsBlank(before.back())) before.remove_suffix(1);
      out += before;
      out += "=";
      out += value;
      out += text.substr(l->content, l->end - l->content);
      if (l->content == l->end) out += eol;  // the last line had no line end
    }
    if (out == text.substr(change.begin, change.end - change.begin)) return std::nullopt;
    return change;
  }

  if (value == nullptr) return std::nullopt;  // no such entry to remove
  // A new entry goes after the section's last line that is not blank.
  const Line last = LastLineWithText(text, *span);
  change.begin = change.end = last.end;
  EndLineIfOpen(text, last, eol, out);
  out += key;
  out += "=";
  out += value;
  out += eol;
  return change;
}

std::string ProfileEdit(std::string_view text, std::string_view section, const char* key,
                        const char* value) {
  const auto change = ProfileEditChange(text, section, key, value);
  if (!change) return std::string(text);
  std::string out;
  out.reserve(text.size() - (change->end - change->begin) + change->insert.size());
  out.append(text.substr(0, change->begin));
  out.append(change->insert);
  out.append(text.substr(change->end));
  return out;
}

}  // namespace orbeline::platform
