// What a DOS name names, as the path routines need to know it: the narrow part of the file status
// lookup they use (a name holding a wildcard is not found; a drive's root is a directory).
#pragma once

#include <string_view>

namespace orbeline::files {

enum class EntryKind { kMissing, kFile, kDirectory, kOther };

EntryKind LookUpEntry(std::string_view dos_name);

inline bool IsRegularFile(std::string_view dos_name) {
  return LookUpEntry(dos_name) == EntryKind::kFile;
}

// Whether a DOS name holds a wildcard.
inline bool HoldsWildcard(std::string_view dos_name) {
  return dos_name.find_first_of("*?") != std::string_view::npos;
}

}  // namespace orbeline::files
