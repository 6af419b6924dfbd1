/*
 * Turns a DOS name into a host path and sorts what stands there by its file status; a failure at
 * any step counts as nothing being there.
 */
#include "files/path_lookup.h"

#include "platform/dos_files.h"
#include "platform/environment.h"

namespace orbeline::files {

EntryKind LookUpEntry(std::string_view dos_name) {
  if (dos_name.empty() || HoldsWildcard(dos_name)) return EntryKind::kMissing;
  const auto host = platform::ResolveDosPath(dos_name);
  if (!host) return EntryKind::kMissing;
  struct stat st;
  if (platform::Env().PathStatus(host->c_str(), &st) != 0) return EntryKind::kMissing;
  if (S_ISREG(st.st_mode)) return EntryKind::kFile;
  if (S_ISDIR(st.st_mode)) return EntryKind::kDirectory;
  return EntryKind::kOther;
}

}  // namespace orbeline::files
