// Deleting files one at a time and by pattern: CKILLFILE, CKILLFILEALL, CKILLFILES and
// CKILLFILESALL.
#include <cerrno>
#include <cstdint>
#include <string>

#include "files/trees_core.h"
#include "orbeline/orbeline.h"
#include "platform/dos_files.h"
#include "platform/file_transfer.h"

namespace orbeline::files {
namespace {

// Answers -1 when no file is left at the path, so a missing file counts as success just as a
// deleted one does. Other failures give an error number, or 0 where there is none.
std::int16_t KillFile(const char* path, Clearing clearing) noexcept {
  try {
    const auto name = platform::DosName(path);
    // An empty name is not resolved; it becomes ENOENT and so also answers -1.
    const auto host = name.empty() ? std::nullopt : platform::ResolveDosPath(name);
    const int error = host ? RemoveEntry(*host, clearing) : ENOENT;
    if (error == 0 || error == ENOENT) return -1;
    if (error == ECANCELED) return 0;  // the attributes could not be cleared
    return ErrorResult(error);
  } catch (...) {
    return ErrorResult(ENOMEM);
  }
}

}  // namespace
}  // namespace orbeline::files

namespace files = orbeline::files;
using orbeline::platform::DosName;

extern "C" {

int16_t CKILLFILE(const char* path) noexcept {
  return files::KillFile(path, files::Clearing::kKeep);
}

int16_t CKILLFILEALL(const char* path) noexcept {
  return files::KillFile(path, files::Clearing::kClear);
}

// Read-only files stay and are not counted. The count stops at the Integer limit: 40,000 deletions
// answer 32,767.
int16_t CKILLFILES(const char* pattern) noexcept {
  return files::CountAsInteger(files::DeleteMatching(DosName(pattern), files::Clearing::kKeep));
}

int16_t CKILLFILESALL(const char* pattern) noexcept {
  return files::CountAsInteger(files::DeleteMatching(DosName(pattern), files::Clearing::kClear));
}

}  // extern "C"
