// Renaming a file: within one drive, never over an existing name.
#include <cerrno>
#include <string_view>

#include "files/path_lookup.h"
#include "orbeline/environment.h"
#include "orbeline/orbeline.h"
#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/environment.h"

namespace orbeline::files {
namespace {

constexpr std::int16_t kRenamed = -1;
constexpr std::int16_t kNotFound = 2;
constexpr std::int16_t kDenied = 13;
constexpr std::int16_t kOtherDrive = 18;

std::int16_t Rename(std::string_view from, std::string_view to) {
  if (from.empty() || HoldsWildcard(from)) return kNotFound;
  const auto old_place = platform::LocateDosPath(from);
  if (!old_place) return kNotFound;
  platform::Environment& env = platform::Env();
  struct stat st;
  if (env.LinkStatus(old_place->host.c_str(), &st) != 0) {
    return static_cast<std::int16_t>(platform::FileErrorNumber(errno));
  }
  if (old_place->depth == 0) return kDenied;  // a drive's root has no entry to rename
  if (to.empty()) return kNotFound;
  const int to_drive = platform::DriveOfDosPath(to);
  if (to_drive < 0) return kNotFound;
  if (to_drive != old_place->drive) return kOtherDrive;
  if (HoldsWildcard(to)) return kDenied;  // a name no DOS program could open again
  const auto new_host = platform::ResolveDosPath(to);
  if (!new_host) return kNotFound;
  // Never over an existing name: the file there is kept, and so is the one to be renamed.
  if (env.RenameNoReplace(old_place->host.c_str(), new_host->c_str()) == 0) return kRenamed;
  return static_cast<std::int16_t>(platform::FileErrorNumber(errno));
}

}  // namespace
}  // namespace orbeline::files

extern "C" int16_t CRENAMEFILE(const char* old_path, const char* new_path) noexcept {
  try {
    return orbeline::files::Rename(old_path == nullptr ? "" : old_path,
                                   new_path == nullptr ? "" : new_path);
  } catch (...) {
    return 12;  // not enough memory
  }
}
