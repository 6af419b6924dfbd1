// The loader of the host's form description files: a VERSION line, one form block of nested
// "Begin Class Name" ... "End" blocks holding "Property = value" lines, then the program's code,
// which is skipped. The whole description is read and checked before anything is built, so a
// malformed file builds nothing; a control or property the host does not know is kept as a
// generic one.
#include <strings.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/controls.h"
#include "platform/regular_file.h"

namespace {

namespace host = orbeline::host;
using host::GivenValue;

// Counts blocks open at once, the form included: the 64th nested Begin is still taken and the 65th
// is refused.
constexpr std::size_t kMaxDepth = 64;
constexpr std::size_t kMaxFileSize = 16 << 20;

// One property as read. The name already carries its group prefixes, as in "Font.Size", and the
// line is kept so that a failure while building can still point into the file.
struct PropertyLine {
  std::string name;
  GivenValue value;
  int line;
};

// One Begin block. Parse stores blocks flat in the order of their Begin lines, so the form is
// element 0 and a parent always comes before its children.
struct Block {
  std::string class_name;
  std::string name;
  int line = 0;
  // -1 means the block had no Index line; a line that sets it gives 0 to 32767.
  std::int16_t index = -1;
  std::vector<PropertyLine> properties;
  // Positions in the same vector of blocks rather than pointers, since that vector grows and may
  // move its elements during parsing.
  std::vector<std::size_t> children;
};

struct Fault {
  int line = 0;
  std::string message;
};

// Each thread has its own text, so a load on one thread does not disturb the message another is
// about to read.
thread_local std::string t_error;

bool Blank(char c) {
  return c == ' ' || c == '\t';
}

// Strips carriage returns as well as blanks, so files with CR LF line ends read like those with
// LF. The result is a view into the caller's text, not a copy.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (Blank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (Blank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Matches a leading word without regard to case. *rest is written only on a match.
bool Keyword(std::string_view line, std::string_view word, std::string_view* rest) {
  // The size is tested first because the view has no terminator: strncasecmp must not read past
  // its end.
  if (line.size() < word.size() || ::strncasecmp(line.data(), word.data(), word.size()) != 0) {
    return false;
  }
  std::string_view after = line.substr(word.size());
  // A word must end at a blank or at the line's end. This keeps "BeginProperty" from matching
  // "Begin" and "EndProperty" from matching "End".
  if (!after.empty() && !Blank(after.front())) return false;
  if (rest != nullptr) *rest = Trim(after);
  return true;
}

bool IdentifierChar(char c, bool dots) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         (dots && c == '.');
}

bool Identifier(std::string_view s, bool dots) {
  if (s.empty() || !((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z') || s[0] == '_')) {
    return false;
  }
  for (char c : s) {
    if (!IdentifierChar(c, dots)) return false;
  }
  return true;
}

// What may follow a value: nothing, or a comment.
bool OnlyComment(std::string_view rest) {
  rest = Trim(rest);
  return rest.empty() || rest.front() == '\'';
}

// Cuts a comment from an unquoted value. An apostrophe counts only after a blank, so "Tom's '
// note" gives "Tom's".
std::string_view WithoutComment(std::string_view s) {
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i] == '\'' && Blank(s[i - 1])) return Trim(s.substr(0, i));
  }
  return s;
}

// Reads a hexadecimal or decimal number that fills the value up to a comment. False means the text
// is not a number, and ParseValue then keeps it as a word.
bool ParseNumber(std::string_view s, GivenValue& v) {
  std::size_t i = 0;
  if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
    i = 2;
    std::uint64_t value = 0;
    const std::size_t start = i;
    // At most eight digits are taken; a ninth stays in the rest, fails the comment test below and
    // makes the whole value a word.
    while (i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])) && i - start < 8) {
      const char c = s[i];
      const unsigned digit =
          c <= '9' ? static_cast<unsigned>(c - '0') : static_cast<unsigned>((c | 0x20) - 'a' + 10);
      // For "&H1F" the value goes from 1 to 1 * 16 + 15 = 31. Setting bit 0x20 folds "F" to "f"
      // first.
      value = value * 16 + digit;
      ++i;
    }
    if (i == start) return false;
    if (i < s.size() && s[i] == '&') ++i;
    if (!OnlyComment(s.substr(i))) return false;
    v.form = GivenValue::Form::kNumber;
    v.text = std::string(s.substr(0, i));
    v.is_integer = true;
    v.integer = static_cast<std::int64_t>(value);
    v.number = static_cast<double>(value);
    return true;
  }
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  const std::size_t digits = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  bool integer = true;
  if (i < s.size() && s[i] == '.') {
    integer = false;
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  }
  // At least one digit is needed beside the point: "5", "5." and ".5" pass, while a lone sign or
  // "." does not.
  if (i == digits || (i == digits + 1 && !integer)) return false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    integer = false;
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    const std::size_t exp = j;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    // An exponent without digits, as in "1E", is no number.
    if (j == exp) return false;
    i = j;
  }
  if (!OnlyComment(s.substr(i))) return false;
  const std::string written(s.substr(0, i));
  v.form = GivenValue::Form::kNumber;
  v.text = written;
  v.number = std::strtod(written.c_str(), nullptr);
  // The bound lies below the largest 64-bit integer, about 9.22e18, so strtoll cannot overflow. A
  // longer whole number is kept only as a double.
  v.is_integer = integer && std::fabs(v.number) < 9.0e18;
  if (v.is_integer) v.integer = std::strtoll(written.c_str(), nullptr, 10);
  // "1E999" becomes infinity here and is refused, so ParseValue overwrites the form and text with
  // those of a word.
  return std::isfinite(v.number);
}

// Parses the text after "=": a quoted string ("" stands for a quote), a number, or a word kept as
// written.
bool ParseValue(std::string_view s, GivenValue& v, std::string& why) {
  s = Trim(s);
  if (s.empty()) {
    why = "a value is missing";
    return false;
  }
  if (s.front() == '"') {
    std::string text;
    std::size_t i = 1;
    while (true) {
      if (i >= s.size()) {
        why = "a string is not closed";
        return false;
      }
      if (s[i] == '"') {
        // A doubled quote adds one quote and reading goes on: "say ""hi""" between its outer
        // quotes yields say "hi". An empty pair of quotes ends at once with empty text.
        if (i + 1 < s.size() && s[i + 1] == '"') {
          text += '"';
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      text += s[i++];
    }
    if (OnlyComment(s.substr(i))) {
      v.form = GivenValue::Form::kString;
      v.text = std::move(text);
    } else {
      // A reference into a companion binary file ("x.frx":0012) is kept as written.
      v.form = GivenValue::Form::kWord;
      v.text = std::string(WithoutComment(s));
    }
    return true;
  }
  if (ParseNumber(s, v)) return true;
  v.form = GivenValue::Form::kWord;
  v.text = std::string(WithoutComment(s));
  return true;
}

// Walks the text line by line through three phases. True means the outermost block was closed and
// blocks.front() is the form; on false, fault is set and blocks may be partly filled.
bool Parse(std::string_view text, std::vector<Block>& blocks, Fault& fault) {
  enum class Phase { kVersion, kBeforeForm, kInForm } phase = Phase::kVersion;
  std::vector<std::size_t> open;      // blocks being read, innermost last
  std::vector<std::string> prefixes;  // names of property groups being read
  int line_number = 0;
  auto fail = [&](int line, std::string message) {
    fault.line = line;
    fault.message = std::move(message);
    return false;
  };
  std::size_t at = 0;
  // The test is <= so that empty text still makes one pass; text ending in a line break therefore
  // counts one more, empty line.
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(at, end - at));
    at = end + 1;
    ++line_number;
    // Blank and comment lines are skipped in every phase, even before VERSION, but are still
    // counted.
    if (line.empty() || line.front() == '\'') continue;
    if (phase == Phase::kVersion) {
      if (!Keyword(line, "VERSION", nullptr))
        return fail(line_number, "the VERSION line is missing");
      phase = Phase::kBeforeForm;
      continue;
    }
    std::string_view rest;
    const bool begin = Keyword(line, "Begin", &rest);
    if (phase == Phase::kBeforeForm) {
      if (Keyword(line, "Object", nullptr)) continue;  // references to custom-control files
      if (!begin) return fail(line_number, "a form block (Begin) is expected");
      // No continue here: the same line goes on to the branch below, which opens the form's block.
      phase = Phase::kInForm;
    }
    if (begin) {
      if (open.size() >= kMaxDepth) return fail(line_number, "blocks are nested too deep");
      if (!prefixes.empty()) return fail(line_number, "a control block inside a property group");
      const auto space = rest.find_first_of(" \t");
      const std::string_view class_name = rest.substr(0, space);
      const std::string_view name =
          space == std::string_view::npos ? std::string_view() : Trim(rest.substr(space));
      if (!Identifier(class_name, true)) return fail(line_number, "the class name is not valid");
      if (!host::ValidName(name)) return fail(line_number, "the control name is not valid");
      Block b;
      b.class_name = std::string(class_name);
      b.name = std::string(name);
      b.line = line_number;
      blocks.push_back(std::move(b));
      // The parent is linked by position after the push, which may have moved the blocks; a
      // reference taken before it would dangle.
      if (!open.empty()) blocks[open.back()].children.push_back(blocks.size() - 1);
      open.push_back(blocks.size() - 1);
      continue;
    }
    if (Keyword(line, "BeginProperty", &rest)) {
      if (!Identifier(rest, false))
        return fail(line_number, "the property group name is not valid");
      prefixes.emplace_back(rest);
      continue;
    }
    if (Keyword(line, "EndProperty", &rest)) {
      if (prefixes.empty()) return fail(line_number, "EndProperty without BeginProperty");
      prefixes.pop_back();
      continue;
    }
    if (Keyword(line, "End", &rest)) {
      if (!rest.empty() && rest.front() != '\'') return fail(line_number, "text after End");
      // With the check at Begin, this keeps every open group within the innermost block, so
      // prefixes never carry over to another control.
      if (!prefixes.empty()) return fail(line_number, "a property group is not closed");
      // open cannot be empty here: the first Begin filled it, and the function returns as soon as
      // it empties.
      open.pop_back();
      if (open.empty()) return true;  // what follows is the program's code
      continue;
    }
    // The first equals sign divides the line, so a value may hold others, as in Caption = "a=b".
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return fail(line_number, "a property line is expected");
    const std::string_view name = Trim(line.substr(0, equals));
    if (!Identifier(name, true)) return fail(line_number, "the property name is not valid");
    PropertyLine p;
    p.line = line_number;
    std::string why;
    if (!ParseValue(line.substr(equals + 1), p.value, why)) return fail(line_number, why);
    // Inside "BeginProperty Font", the line "Size = 8" is stored as "Font.Size".
    for (const auto& prefix : prefixes) p.name += prefix + ".";
    p.name += std::string(name);
    Block& block = blocks[open.back()];
    // Index is an argument of NewControl, not a property to set later, so it is taken out of the
    // list. Within a group it is an ordinary property, and on the form itself it is refused.
    if (prefixes.empty() && ::strcasecmp(p.name.c_str(), "Index") == 0) {
      if (p.value.form != GivenValue::Form::kNumber || !p.value.is_integer || p.value.integer < 0 ||
          p.value.integer > 32767 || open.size() == 1) {
        return fail(line_number, "the index is not valid");
      }
      block.index = static_cast<std::int16_t>(p.value.integer);
      continue;
    }
    block.properties.push_back(std::move(p));
  }
  if (phase == Phase::kVersion) return fail(line_number, "the VERSION line is missing");
  if (open.empty()) return fail(line_number, "the file describes no form");
  // Points to the innermost unclosed Begin, which helps more than the last line of the file.
  return fail(blocks[open.back()].line, "Begin without End");
}

// Applies the properties in file order and stops at the first refusal, so of two lines for one
// property the later is applied last.
bool SetAll(HostControl control, const Block& block, Fault& fault) {
  for (const auto& p : block.properties) {
    std::string why;
    if (host::SetGiven(control, p.name, p.value, true, &why) != 0) {
      fault.line = p.line;
      fault.message = why.empty() ? "the property " + p.name + " cannot be set" : why;
      return false;
    }
  }
  return true;
}

// Needs the blocks of a successful Parse. Returns the finished form, or null with fault set.
HostControl Build(const std::vector<Block>& blocks, Fault& fault) {
  const Block& top = blocks.front();
  std::string why;
  HostControl form = host::NewForm(top.class_name, top.name, &why);
  if (form == nullptr) {
    fault = {top.line, why};
    return nullptr;
  }
  bool ok = SetAll(form, top, fault);
  // Depth first, in file order, so the next-control order follows the file.
  std::vector<std::pair<std::size_t, HostControl>> pending;
  // Children are pushed in reverse because the stack gives back the last one first. For A holding
  // A1, followed by B, the stack goes from B, A to B, A1, so the controls are made as A, A1, B.
  for (auto it = top.children.rbegin(); it != top.children.rend(); ++it)
    pending.emplace_back(*it, form);
  while (ok && !pending.empty()) {
    // Copies the pair, since pop_back destroys the element.
    const auto [index, container] = pending.back();
    pending.pop_back();
    const Block& b = blocks[index];
    HostControl c = host::NewControl(container, b.class_name, b.name, b.index, &why);
    if (c == nullptr) {
      fault = {b.line, why};
      ok = false;
      break;
    }
    ok = SetAll(c, b, fault);
    for (auto it = b.children.rbegin(); it != b.children.rend(); ++it) pending.emplace_back(*it, c);
  }
  if (!ok) {
    // A failure part way through never hands the caller a half-built form.
    host::DestroyForm(form);
    return nullptr;
  }
  // Shown as a program's start-up form is, unless the file hides it.
  bool hidden = false;
  // The last Visible line decides. "Visible = 0 'False" counts as the number 0 and hides the form,
  // as does the bare word False; a quoted "False" does not.
  for (const auto& p : top.properties) {
    if (::strcasecmp(p.name.c_str(), "Visible") != 0) continue;
    hidden = (p.value.form == GivenValue::Form::kNumber && p.value.number == 0) ||
             (p.value.form == GivenValue::Form::kWord &&
              ::strcasecmp(p.value.text.c_str(), "False") == 0);
  }
  if (!hidden) host::ShowForm(form);
  return form;
}

// Puts 0 in *error_line on success and the fault's line on failure; the entry points use -1 when
// no line can be named.
HostControl Load(std::string_view text, int32_t* error_line) {
  std::vector<Block> blocks;
  Fault fault;
  HostControl form = nullptr;
  if (Parse(text, blocks, fault)) form = Build(blocks, fault);
  if (form == nullptr) {
    t_error = "line " + std::to_string(fault.line) + ": " + fault.message;
    if (error_line != nullptr) *error_line = fault.line;
    return nullptr;
  }
  t_error.clear();
  if (error_line != nullptr) *error_line = 0;
  return form;
}

}  // namespace

extern "C" {

HostControl OrbFormLoadText(const char* text, size_t length, int32_t* error_line) noexcept {
  try {
    if (text == nullptr && length != 0) {
      if (error_line != nullptr) *error_line = -1;
      return nullptr;
    }
    return Load(std::string_view(text == nullptr ? "" : text, length), error_line);
  } catch (...) {
    if (error_line != nullptr) *error_line = -1;
    return nullptr;
  }
}

HostControl OrbFormLoad(const char* path, int32_t* error_line) noexcept {
  try {
    std::string bytes;
    // A null or empty path is refused before any read is tried.
    if (path == nullptr || *path == 0 ||
        !orbeline::platform::ReadWholeFile(path, true, kMaxFileSize, bytes)) {
      t_error = "the file cannot be read";
      if (error_line != nullptr) *error_line = -1;
      return nullptr;
    }
    return Load(bytes, error_line);
  } catch (...) {
    if (error_line != nullptr) *error_line = -1;
    return nullptr;
  }
}

// The pointer leads into this thread's own text: copy it before the next load on the thread, which
// may change or free it. It is empty after a successful load.
const char* OrbFormLoadError(void) noexcept {
  return t_error.c_str();
}

}  // extern "C"
