#include "platform/profile_text.h"

#include <cstring>
#include <strings.h>

namespace orbeline::platform {
namespace {

struct Line {
  std::size_t begin;    // first byte of the line
  std::size_t content;  // end of the line's text, before CR LF or LF
  std::size_t end;      // first byte after the line end
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t nl = text.find('\n', pos);
    const std::size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
    std::size_t content = nl == std::string_view::npos ? text.size() : nl;
    if (content > pos && text[content - 1] == '\r') --content;
    lines.push_back({pos, content, end});
    pos = end;
  }
  return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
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
  if (close != std::string_view::npos) line = line.substr(0, close);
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
  if (eq == std::string_view::npos) return std::nullopt;
  return Entry{Trim(trimmed.substr(0, eq)), Trim(trimmed.substr(eq + 1))};
}

// Index of the first header line of the section, and one past its last line.
struct SectionSpan {
  std::size_t header;
  std::size_t end;
};

std::optional<SectionSpan> FindSection(std::string_view text, const std::vector<Line>& lines,
                                       std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto name = SectionName(Content(text, lines[i]));
    if (!name || !SameName(*name, Trim(section))) continue;
    std::size_t j = i + 1;
    while (j < lines.size() && !SectionName(Content(text, lines[j]))) ++j;
    return SectionSpan{i, j};
  }
  return std::nullopt;
}

std::string_view LineEnd(std::string_view text) {
  const std::size_t nl = text.find('\n');
  if (nl == std::string_view::npos || (nl > 0 && text[nl - 1] == '\r')) return "\r\n";
  return "\n";
}

}  // namespace

std::optional<std::string> ProfileFind(std::string_view text, std::string_view section,
                                       std::string_view key) {
  const auto lines = SplitLines(text);
  const auto span = FindSection(text, lines, section);
  if (!span) return std::nullopt;
  for (std::size_t i = span->header + 1; i < span->end; ++i) {
    auto e = EntryOf(Content(text, lines[i]));
    if (e && SameName(e->key, Trim(key))) return std::string(e->value);
  }
  return std::nullopt;
}

std::vector<std::string> ProfileKeys(std::string_view text, std::string_view section) {
  std::vector<std::string> keys;
  const auto lines = SplitLines(text);
  const auto span = FindSection(text, lines, section);
  if (!span) return keys;
  for (std::size_t i = span->header + 1; i < span->end; ++i) {
    if (auto e = EntryOf(Content(text, lines[i]))) keys.emplace_back(e->key);
  }
  return keys;
}

std::vector<std::string> ProfileSections(std::string_view text) {
  std::vector<std::string> names;
  for (const Line& l : SplitLines(text)) {
    if (auto name = SectionName(Content(text, l))) names.emplace_back(*name);
  }
  return names;
}

std::string ProfileEdit(std::string_view text, std::string_view section, const char* key,
                        const char* value) {
  const auto lines = SplitLines(text);
  const std::string_view eol = LineEnd(text);
  const auto span = FindSection(text, lines, section);
  std::string out;

  if (!span) {
    if (key == nullptr || value == nullptr) return std::string(text);  // nothing to remove
    out.assign(text);
    if (!out.empty()) {
      if (out.back() != '\n') out += eol;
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
    return out;
  }

  if (key == nullptr) {  // remove the whole section
    out.assign(text.substr(0, lines[span->header].begin));
    if (span->end < lines.size()) out += text.substr(lines[span->end].begin);
    return out;
  }

  for (std::size_t i = span->header + 1; i < span->end; ++i) {
    auto e = EntryOf(Content(text, lines[i]));
    if (!e || !SameName(e->key, Trim(key))) continue;
    out.assign(text.substr(0, lines[i].begin));
    if (value != nullptr) {
      // Keep the line's own spelling of the key, its indentation and its line end.
      const std::string_view line = Content(text, lines[i]);
      const std::size_t eq = line.find('=');
      std::string_view before = line.substr(0, eq);
      while (!before.empty() && IsBlank(before.back())) before.remove_suffix(1);
      out += before;
      out += "=";
      out += value;
      out += text.substr(lines[i].content, lines[i].end - lines[i].content);
      if (lines[i].content == lines[i].end) out += eol;  // the last line had no line end
    }
    out += text.substr(lines[i].end);
    return out;
  }

  if (value == nullptr) return std::string(text);  // no such entry to remove
  // A new entry goes after the section's last line that is not blank.
  std::size_t last = span->header;
  for (std::size_t i = span->header + 1; i < span->end; ++i) {
    if (!Trim(Content(text, lines[i])).empty()) last = i;
  }
  out.assign(text.substr(0, lines[last].end));
  if (lines[last].content == lines[last].end) out += eol;
  out += key;
  out += "=";
  out += value;
  out += eol;
  out += text.substr(lines[last].end);
  return out;
}

}  // namespace orbeline::platform
