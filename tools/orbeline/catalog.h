// The routines the immediate window knows, found by name, described and explained.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "routine.h"

namespace orbeline::cli {

class Catalog {
 public:
  explicit Catalog(std::span<const Routine> routines);

  std::span<const Routine> All() const { return routines_; }
  const Routine* Find(const std::string& upper_name) const;

  // "CGETINI(String by value, ...) As String"
  static std::string Describe(const Routine& routine);
  // Help on a name or the start of names, as the built-in Help gives it.
  std::string Help(const std::string& name) const;
  // The routines whose names are near a name that is not known, nearest first.
  std::string Nearest(const std::string& upper_name) const;

 private:
  std::span<const Routine> routines_;
  std::map<std::string, const Routine*, std::less<>> by_name_;
};

}  // namespace orbeline::cli
