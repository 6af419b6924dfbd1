/*
 * Builds the history file's path and works out what a typed word can become. Completions filters
 * four sources of names through one case-blind prefix test and merges them into a sorted list;
 * CommonPrefix reduces such a list to the start its entries share. The functions keep no state
 * between calls.
 */
#include "session.h"

#include <algorithm>
#include <cctype>

#include "builtins.h"

namespace orbeline::cli {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
  // This bounds text[i] below. An empty start passes and matches every text, so an empty word
  // lists all names.
  if (start.size() > text.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) !=
        std::toupper(static_cast<unsigned char>(start[i])))
      return false;
  }
  return true;
}

// "CHR" as the help writes it: "Chr"; the statements' words likewise.
std::string TitleCase(std::string_view upper) {
  std::string s(upper);
  for (std::size_t i = 1; i < s.size(); ++i)
    s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
  return s;
}

constexpr const char* kStatementWords[] = {
    "Print", "Dim",     "Call", "Let",    "If",     "Then",     "Else",     "End",     "Exit",
    "Quit",  "Error",   "Rem",  "Help",   "Load",   "Unload",   "DoEvents", "Forms",   "As",
    "To",    "Integer", "Long", "Single", "Double", "Currency", "String",   "Variant", "And",
    "Or",    "Not",     "Xor",  "Mod",    "Eqv",    "Imp"};

}  // namespace

std::string HistoryPath(const char* xdg_data_home, const char* home) {
  // An XDG folder must be absolute to count; a relative one is ignored as the convention says.
  if (xdg_data_home && xdg_data_home[0] == '/')
    return std::string(xdg_data_home) + "/orbeline/history";
  // An empty home counts as unset; otherwise the path would begin at the root folder.
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/orbeline/history";
  return "";
}

std::vector<std::string> Completions(std::string_view word, const Catalog& catalog,
                                     const std::vector<std::string>& variables) {
  std::vector<std::string> found;
  for (const Routine& r : catalog.All()) {
    if (StartsWithIgnoringCase(r.name, word)) found.emplace_back(r.name);
  }
  for (const Builtin& b : Builtins()) {
    if (StartsWithIgnoringCase(b.name, word)) found.push_back(TitleCase(b.name));
  }
  for (const char* w : kStatementWords) {
    if (StartsWithIgnoringCase(w, word)) found.emplace_back(w);
  }
  for (const std::string& v : variables) {
    if (StartsWithIgnoringCase(v, word)) found.push_back(v);
  }
  // unique drops only neighbours that are equal, so the sort must come first. Both compare exact
  // bytes: a variable "PRINT" stays beside the statement "Print".
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

std::string CommonPrefix(const std::vector<std::string>& texts) {
  if (texts.empty()) return "";
  // n can only shrink: for "Print", "PRINTER", "Private" it goes 5, 5, 3, and the result is "Pri".
  std::size_t n = texts[0].size();
  for (const std::string& t : texts) {
    std::size_t k = 0;
    while (k < n && k < t.size() &&
           std::toupper(static_cast<unsigned char>(t[k])) ==
               std::toupper(static_cast<unsigned char>(texts[0][k]))) {
      ++k;
    }
    n = k;
  }
  return texts[0].substr(0, n);
}

}  // namespace orbeline::cli
