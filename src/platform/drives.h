// The drive table of the substitute platform: which host folder each DOS drive letter stands for,
// the current drive, each drive's current directory, and the Windows directory. Loaded from the
// settings file at first use; changed through environment.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbeline::platform {

struct DriveTable {
  std::string folder[26];                     // host folder per drive; empty: not mapped
  std::vector<std::string> current_dir[26];   // components below the drive's root
  int current_drive = 2;                      // C:
  std::string windows_directory = "C:\\WINDOWS";
};

// A copy of the table in force (cheap enough: paths are resolved far less often than read).
DriveTable Drives();

// What a path resolution needs of one drive: its host folder (empty: not mapped) and, when
// current is given, its current directory. Cheaper than a copy of the whole table.
struct DriveFolder {
  std::string folder;
  int drive = -1;
};
// The drive of a DOS path's letter (or the current drive for letter 0), or drive -1 when the
// letter is not one.
DriveFolder DriveOf(char letter, std::vector<std::string>* current);

// The drive index (0 for A:) of a letter, or -1.
int DriveIndex(char letter) noexcept;

// Adds the components of a DOS path (separated by backslashes or slashes) to parts: empty
// components and "." are skipped, ".." drops the last part but never climbs above the root.
void AppendDosComponents(std::string_view path, std::vector<std::string>& parts);

}  // namespace orbeline::platform
