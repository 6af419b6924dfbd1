// Creating and removing folders: CMAKEDIR, CMAKEMULTIPLEDIR and CKILLDIR.
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/trees_core.h"
#include "orbeline/orbeline.h"
#include "platform/dos_attributes.h"
#include "platform/dos_files.h"
#include "platform/dos_search.h"
#include "platform/environment.h"
#include "platform/file_transfer.h"

namespace orbeline::files {
namespace {

// Creates the folder a DOS path names: 0, or an errno (EEXIST when anything stands there).
int MakeFolder(std::string_view dos_path) noexcept {
  try {
    if (dos_path.empty()) return ENOENT;
    const auto host = platform::ResolveDosPath(dos_path);
    if (!host) return ENOENT;
    return platform::Env().MakeDirectory(host->c_str(), 0777) == 0 ? 0 : errno;
  } catch (...) {
    return ENOMEM;
  }
}

std::int16_t FolderResult(int error) noexcept {
  return error == 0 ? -1 : ErrorResult(error);
}

std::int16_t MakeChain(const char* path) noexcept {
  if (CISFILENAMEVALID(path) != -1) return 2;
  const std::string_view text = platform::DosName(path);
  // Each folder on the way, whether it exists already or is a bare drive.
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '\\') MakeFolder(text.substr(0, i));
  }
  MakeFolder(text);
  std::uint8_t attributes = 0;
  if (const int error = platform::ReadDosAttributes(text, attributes)) return ErrorResult(error);
  // A file standing at the path is no folder made.
  return (attributes & platform::kDosDirectory) != 0 ? -1 : 13;
}

}  // namespace
}  // namespace orbeline::files

namespace files = orbeline::files;
using orbeline::platform::DosName;

extern "C" {

int16_t CMAKEDIR(const char* path) noexcept {
  return files::FolderResult(files::MakeFolder(DosName(path)));
}

int16_t CMAKEMULTIPLEDIR(const char* path) noexcept {
  return files::MakeChain(path);
}

int16_t CKILLDIR(const char* path) noexcept {
  return files::FolderResult(files::RemoveDosFolder(DosName(path)));
}

}  // extern "C"
