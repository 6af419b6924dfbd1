// The routines the immediate window knows: found by name, described with their arguments'
// names and kinds, and explained with the contract comment the header gives them.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "routine.h"
#include "value.h"

namespace orbeline::cli {

class Catalog {
 public:
  explicit Catalog(std::span<const Routine> routines, std::span<const RoutineDoc> docs = {},
                   std::span<const FamilyNote> notes = {});

  std::span<const Routine> All() const { return routines_; }
  const Routine* Find(std::string_view upper_name) const;
  // What the header says of a routine; null when nothing.
  const RoutineDoc* Doc(const Routine& routine) const;

  // "CGETINI(String by value, ...) As String": the kinds only.
  static std::string Describe(const Routine& routine);
  // "CGETIN(text As String by reference, ...) As String": with the arguments' names when the
  // header gives them.
  std::string Signature(const Routine& routine) const;
  // The argument names the header gives, one per argument; empty when it gives none that fit.
  std::vector<std::string> ArgumentNames(const Routine& routine) const;

  // Help on a name or the start of names on one line, as the built-in function Help gives it.
  std::string Help(const std::string& name) const;
  // Help as the Help statement and --help NAME show it: the signature, the contract and the
  // family's notes, lines ending in "\n"; for a pattern, the signature of every match.
  std::string HelpText(const std::string& name) const;
  // The routines whose names match pattern (* and ? wildcards, any letter case; without a
  // wildcard, the names that start with it), in header order.
  std::vector<const Routine*> Matching(const std::string& pattern) const;
  // The routines as a JSON array: name, family, arguments (name and kind), result, contract.
  std::string Json(const std::vector<const Routine*>& routines) const;

  // The routines whose names are near a name that is not known, nearest first.
  std::string Nearest(std::string_view upper_name) const;

 private:
  std::string_view FamilyNoteOf(std::string_view family) const;

  std::span<const Routine> routines_;
  std::unordered_map<std::string_view, const Routine*, NameHash, std::equal_to<>> by_name_;
  std::map<std::string_view, const RoutineDoc*, std::less<>> docs_;
  std::span<const FamilyNote> notes_;
};

// Text wrapped at width columns, each line indented by indent blanks and ended by "\n".
std::string Wrap(std::string_view text, std::size_t indent, std::size_t width = 78);
// Whether name matches a pattern of * and ? wildcards, without regard to letter case.
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace orbeline::cli
