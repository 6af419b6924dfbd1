#include "catalog.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "builtins.h"
#include "value.h"

namespace orbeline::cli {
namespace {

std::size_t EditDistance(const std::string& a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

Catalog::Catalog(std::span<const Routine> routines) : routines_(routines) {
  for (const Routine& r : routines_) by_name_.emplace(std::string(r.name), &r);
}

const Routine* Catalog::Find(const std::string& upper_name) const {
  auto it = by_name_.find(upper_name);
  return it == by_name_.end() ? nullptr : it->second;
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

std::string Catalog::Help(const std::string& name) const {
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (const Routine* r = Find(upper)) return Describe(*r);
  if (const Builtin* b = FindBuiltin(upper)) {
    return std::string(b->name) + ": a built-in function of " + std::to_string(b->min_args) +
           (b->max_args != b->min_args ? " or " + std::to_string(b->max_args) : "") + " argument(s)";
  }
  std::string list;
  for (const Routine& r : routines_) {
    if (!upper.empty() && r.name.substr(0, upper.size()) == upper) {
      list += list.empty() ? "" : ", ";
      list += r.name;
    }
  }
  if (!list.empty()) return list;
  return "no routine is named " + Quoted(name);
}

std::string Catalog::Nearest(const std::string& upper_name) const {
  std::vector<std::pair<std::size_t, std::string_view>> near;
  std::size_t limit = std::max<std::size_t>(2, upper_name.size() / 3);
  for (const Routine& r : routines_) {
    std::size_t d = EditDistance(upper_name, r.name);
    bool prefix = upper_name.size() >= 3 && r.name.substr(0, upper_name.size()) == upper_name;
    if (d <= limit || prefix) near.emplace_back(prefix ? std::min<std::size_t>(d, 1) : d, r.name);
  }
  std::stable_sort(near.begin(), near.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::string list;
  for (std::size_t i = 0; i < near.size() && i < 5; ++i) {
    if (i) list += ", ";
    list += near[i].second;
  }
  return list;
}

}  // namespace orbeline::cli
