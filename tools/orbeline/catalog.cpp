/*
 * Answers questions about the routine table: exact lookup, wildcard and near matches, and the
 * texts for help and JSON. The constructor indexes routines and their docs by name, and a Catalog
 * keeps pointers and views into the tables it was given, so these must outlive it. Signature draws
 * on ArgumentNames and falls back to Describe when no usable names exist. HelpText tries a
 * routine, then a built-in, then a pattern, and at last Nearest. Lookups compare names as they
 * stand, so the help functions put their input in upper case first.
 */
#include "catalog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "builtins.h"
#include "value.h"

namespace orbeline::cli {
namespace {

// Counts the fewest insertions, deletions and replacements that turn a into b, keeping one row of
// the usual table. Before each pass row[j] is the distance from the first i - 1 letters of a to
// the first j of b. "MIDD" against "MID" gives 1.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The old row[j] is saved before it is overwritten, because the next column needs it as its
      // diagonal.
      std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

Catalog::Catalog(std::span<const Routine> routines, std::span<const RoutineDoc> docs,
                 std::span<const FamilyNote> notes)
    : routines_(routines), notes_(notes) {
  // emplace keeps the first entry when a name occurs twice, so later duplicates cannot be found by
  // name, though All and Matching still show them.
  for (const Routine& r : routines_) by_name_.emplace(r.name, &r);
  for (const RoutineDoc& d : docs) docs_.emplace(d.name, &d);
}

const Routine* Catalog::Find(std::string_view upper_name) const {
  auto it = by_name_.find(upper_name);
  return it == by_name_.end() ? nullptr : it->second;
}

const RoutineDoc* Catalog::Doc(const Routine& routine) const {
  auto it = docs_.find(routine.name);
  return it == docs_.end() ? nullptr : it->second;
}

std::string_view Catalog::FamilyNoteOf(std::string_view family) const {
  for (const FamilyNote& n : notes_) {
    if (n.family == family) return n.note;
  }
  return {};
}

std::string Catalog::Describe(const Routine& routine) {
  std::string s(routine.name);
  s += "(";
  for (std::size_t i = 0; i < routine.arguments.size(); ++i) {
    if (i) s += ", ";
    s += KindName(routine.arguments[i]);
  }
  s += ")";
  if (routine.result != Kind::Void) {
    s += " As ";
    s += KindName(routine.result);
  }
  return s;
}

std::vector<std::string> Catalog::ArgumentNames(const Routine& routine) const {
  std::vector<std::string> names;
  const RoutineDoc* doc = Doc(routine);
  // An empty list must leave here, since the loop below would make one empty name of it.
  if (!doc || doc->arguments.empty()) return names;
  std::string_view rest = doc->arguments;
  for (;;) {
    // Names are cut at the commas and not trimmed, so a blank after a comma would become part of
    // the name. After the last comma, substr takes all that remains.
    std::size_t comma = rest.find(',');
    names.emplace_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (names.size() != routine.arguments.size()) names.clear();  // a header the table disagrees with
  return names;
}

std::string Catalog::Signature(const Routine& routine) const {
  std::vector<std::string> names = ArgumentNames(routine);
  // No names means either that the header gives none that fit or that the routine takes no
  // arguments. Describe suits both, giving NAME() for the latter.
  if (names.empty()) return Describe(routine);
  std::string s(routine.name);
  s += "(";
  for (std::size_t i = 0; i < routine.arguments.size(); ++i) {
    if (i) s += ", ";
    s += names[i] + " As " + std::string(KindName(routine.arguments[i]));
  }
  s += ")";
  if (routine.result != Kind::Void) {
    s += " As ";
    s += KindName(routine.result);
  }
  return s;
}

namespace {

std::string UpperCase(std::string_view s) {
  std::string upper;
  for (char c : s) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string BuiltinLine(const Builtin& b) {
  return std::string(b.name) + ": a built-in function of " + std::to_string(b.min_args) +
         (b.max_args != b.min_args ? " or " + std::to_string(b.max_args) : "") + " argument(s)";
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // Iterative, with one point to come back to after a "*": linear in practice, never exponential.
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  auto same = [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) ==
           std::toupper(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    // A "*" in the pattern is kept out of the literal comparison, so it acts as a wildcard even
    // where the name itself has a "*".
    if (p < pattern.size() &&
        (pattern[p] == '?' || (pattern[p] != '*' && same(pattern[p], name[n])))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      // Lets the last "*" swallow one more letter and tries again. With "A*C" and "ABCC", the star
      // first takes nothing, then "B"; C matches but a letter is left over, so it takes "BC" and
      // the final C matches.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Stars left at the end match nothing at all, so "AB*" accepts "AB". Anything else left over
  // means the name was too short.
  return p == pattern.size();
}

std::vector<const Routine*> Catalog::Matching(const std::string& pattern) const {
  std::string effective = pattern;
  // "CG" is searched as "CG*", and an empty pattern becomes "*", which matches every routine.
  // HelpText keeps empty names away from here for that reason.
  if (effective.find_first_of("*?") == std::string::npos) effective += "*";
  std::vector<const Routine*> found;
  for (const Routine& r : routines_) {
    if (WildcardMatch(effective, r.name)) found.push_back(&r);
  }
  return found;
}

std::string Catalog::Help(const std::string& name) const {
  std::string upper = UpperCase(name);
  if (const Routine* r = Find(upper)) return Signature(*r);
  if (const Builtin* b = FindBuiltin(upper)) return BuiltinLine(*b);
  std::string list;
  for (const Routine& r : routines_) {
    // An empty name is the start of every name; without this test it would list the whole table on
    // one line.
    if (!upper.empty() && r.name.substr(0, upper.size()) == upper) {
      list += list.empty() ? "" : ", ";
      list += r.name;
    }
  }
  if (!list.empty()) return list;
  return "no routine is named " + Quoted(name);
}

std::string Catalog::HelpText(const std::string& name) const {
  std::string upper = UpperCase(name);
  // A built-in's name may carry its suffix ("Left$").
  std::string bare =
      !upper.empty() && std::string_view("%&!#@$").find(upper.back()) != std::string_view::npos
          ? upper.substr(0, upper.size() - 1)
          : upper;
  // The routine is looked up with its suffix still on, the built-in without it: "Left$" is tried
  // as LEFT$ here and as LEFT below.
  if (const Routine* r = Find(upper)) {
    std::string text = Signature(*r) + "\n";
    const RoutineDoc* doc = Doc(*r);
    if (doc && !doc->contract.empty()) text += Wrap(doc->contract, 2);
    if (doc && !doc->family.empty()) {
      text += Wrap("Family: " + std::string(doc->family) + ".", 2);
      std::string_view note = FamilyNoteOf(doc->family);
      if (!note.empty()) text += Wrap(note, 4);
    }
    return text;
  }
  if (const Builtin* b = FindBuiltin(bare)) return BuiltinLine(*b) + "\n";
  std::vector<const Routine*> found =
      upper.empty() ? std::vector<const Routine*>{} : Matching(upper);
  // Since a name without wildcards matches as a prefix, this is reached when no routine even
  // starts with it.
  if (found.empty()) {
    std::string near = Nearest(upper);
    return "no routine is named " + Quoted(name) +
           (near.empty() ? "" : "; nearest routines: " + near) + "\n";
  }
  std::string text;
  for (const Routine* r : found) text += Signature(*r) + "\n";
  return text;
}

namespace {

std::string JsonText(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    auto b = static_cast<unsigned char>(c);
    if (b == '"' || b == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", b);
      out += buffer;
    } else {
      out += c;  // the header is UTF-8, and JSON text may hold it as it stands
    }
  }
  return out + "\"";
}

}  // namespace

std::string Catalog::Json(const std::vector<const Routine*>& routines) const {
  std::string out = "[";
  for (std::size_t k = 0; k < routines.size(); ++k) {
    const Routine& r = *routines[k];
    const RoutineDoc* doc = Doc(r);
    // Either there is a name for every argument or the vector is empty, so names[i] below needs
    // just the test for empty. Without names, each argument's name is null.
    std::vector<std::string> names = ArgumentNames(r);
    out += k ? ",\n " : "\n ";
    out += "{\"name\":" + JsonText(r.name) + ",\"family\":" + JsonText(doc ? doc->family : "") +
           ",\"arguments\":[";
    for (std::size_t i = 0; i < r.arguments.size(); ++i) {
      out += i ? "," : "";
      out += "{\"name\":" + (names.empty() ? std::string("null") : JsonText(names[i])) +
             ",\"kind\":" + JsonText(KindName(r.arguments[i])) + "}";
    }
    out += "],\"result\":" +
           (r.result == Kind::Void ? std::string("null") : JsonText(KindName(r.result)));
    out += ",\"contract\":" + JsonText(doc ? doc->contract : "") + "}";
  }
  return out + (routines.empty() ? "]\n" : "\n]\n");
}

std::string Wrap(std::string_view text, std::size_t indent, std::size_t width) {
  // A line break in the text keeps the line after it apart; a line that starts with a blank
  // (a row of a table of codes) is shown as it stands.
  if (std::size_t newline = text.find('\n'); newline != std::string_view::npos) {
    // Each line is handled by a call of its own. An empty line gives no output, so blank lines in
    // the text disappear.
    std::string_view first = text.substr(0, newline), rest = text.substr(newline + 1);
    std::string out = !first.empty() && first.front() == ' '
                          ? std::string(indent, ' ') + std::string(first) + "\n"
                          : Wrap(first, indent, width);
    return out + Wrap(rest, indent, width);
  }
  if (!text.empty() && text.front() == ' ')
    return std::string(indent, ' ') + std::string(text) + "\n";
  std::string out, line;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(i, end - i);
    i = end;
    if (word.empty()) continue;
    // The 1 stands for the blank between words. With indent 2 and width 10, "aaa bbb" takes 2 + 3
    // + 1 + 3 = 9 and stays together; adding "ccc" would take 13, so the line is ended first. A
    // word too long for the width gets a line of its own, uncut.
    if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
      out += std::string(indent, ' ') + line + "\n";
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) out += std::string(indent, ' ') + line + "\n";
  return out;
}

std::string Catalog::Nearest(std::string_view upper_name) const {
  std::vector<std::pair<std::size_t, std::string_view>> near;
  // The tolerance grows with the name: five letters allow 2 edits, nine allow 3, twelve allow 4.
  std::size_t limit = std::max<std::size_t>(2, upper_name.size() / 3);
  for (const Routine& r : routines_) {
    std::size_t d = EditDistance(upper_name, r.name);
    // A start of three letters or more counts however long the full name is. Its distance is
    // capped at 1, so it ranks with names a single edit away instead of being put last for its
    // missing letters.
    bool prefix = upper_name.size() >= 3 && r.name.substr(0, upper_name.size()) == upper_name;
    if (d <= limit || prefix) near.emplace_back(prefix ? std::min<std::size_t>(d, 1) : d, r.name);
  }
  // The stable sort keeps table order among equal distances, so the five names shown do not vary
  // between runs.
  std::stable_sort(near.begin(), near.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::string list;
  for (std::size_t i = 0; i < near.size() && i < 5; ++i) {
    if (i) list += ", ";
    list += near[i].second;
  }
  return list;
}

}  // namespace orbeline::cli
