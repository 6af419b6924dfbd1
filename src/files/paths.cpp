// The name check, the split and join of paths, absolute paths, current directories and the drive
// of a file.
#include <cstring>
#include <string>

#include "files/path_lookup.h"
#include "files/path_names.h"
#include "files/path_results.h"
#include "frame/call_conventions.h"
#include "frame/host_interface.h"
#include "frame/scratch_heap.h"
#include "orbeline/environment.h"
#include "orbeline/orbeline.h"
#include "platform/drives.h"
#include "platform/file_status.h"

namespace orbeline::files {
namespace {

// A string_view must not be built from a null pointer, so null becomes an empty view.
std::string_view View(const char* text) noexcept {
  return text == nullptr ? std::string_view() : std::string_view(text);
}

HostString CurrentDirectoryResult(int drive) noexcept {
  try {
    const auto dir = platform::CurrentDirectoryOf(drive);
    return dir ? AreaResult(*dir, kDirectoryArea) : frame::EmptyString();
  } catch (...) {
    return frame::EmptyString();
  }
}

// The length fits 16 bits because a path is split only after CheckFileName has held it to 260
// bytes.
void Store(HostString* field, Bytes part) noexcept {
  frame::Host().StringAssign(field, part.data(), static_cast<std::uint16_t>(part.size()));
}

}  // namespace
}  // namespace orbeline::files

using namespace orbeline::files;

extern "C" {

int16_t CISFILENAMEVALID(const char* path) noexcept {
  return CheckFileName(orbeline::frame::TextBytes(path));
}

// The return value is the check's code, given even without a record to fill. The record is written
// through the layout of OrbPathParts, so the caller's must match it.
int16_t CSPLITPATH(const char* path, void* parts) noexcept {
  const Bytes bytes = orbeline::frame::TextBytes(path);
  const int16_t code = CheckFileName(bytes);
  if (parts == nullptr) return code;
  auto* record = static_cast<OrbPathParts*>(parts);
  // Stays empty when the check fails, so the four fields are then assigned empty strings and keep
  // nothing from an earlier call.
  PathParts split;
  if (code == kNameValid) split = SplitPath(bytes);
  Store(&record->drive, split.drive);
  Store(&record->directory, split.directory);
  Store(&record->name, split.name);
  Store(&record->extension, split.extension);
  return code;
}

HostString CMAKEPATH(const char* drive, const char* directory, const char* name,
                     const char* extension) noexcept {
  using orbeline::frame::TextBytes;
  const PathParts parts{TextBytes(drive), TextBytes(directory), TextBytes(name),
                        TextBytes(extension)};
  // With no parts there is nothing to join, and no scratch block is taken. The parts are not
  // checked as names; JoinPath only puts them together.
  if (parts.drive.empty() && parts.directory.empty() && parts.name.empty() &&
      parts.extension.empty()) {
    return orbeline::frame::EmptyString();
  }
  orbeline::frame::ScratchBlock block(kPathArea);
  if (!block) return orbeline::frame::EmptyString();
  // One byte of the area stays for the terminator.
  const auto length = JoinPath(parts, block.bytes().first(kPathArea - 1));
  if (!length) return orbeline::frame::EmptyString();
  // The join is held to 260 bytes, so the cast loses nothing.
  return orbeline::frame::MakeResultString(block.data(), static_cast<std::uint16_t>(*length));
}

// Works on the text alone, so the result may name a file that does not exist.
HostString CFULLPATH(const char* path) noexcept {
  try {
    // The lookup is handed over as a function, as FullPath calls it only for a relative path, and
    // for the drive the path names, which may not be the current one.
    const auto full = FullPath(View(path), orbeline::platform::CurrentDrive(),
                               orbeline::platform::CurrentDirectoryOf);
    return full ? AreaResult(*full, kPathArea) : orbeline::frame::EmptyString();
  } catch (...) {
    return orbeline::frame::EmptyString();
  }
}

// The inner call catches its own exceptions; the try here is for CurrentDrive, which runs before
// it.
HostString CGETDEFAULTCURRENTDIR(void) noexcept {
  try {
    return CurrentDirectoryResult(orbeline::platform::CurrentDrive());
  } catch (...) {
    return orbeline::frame::EmptyString();
  }
}

HostString CGETDRIVECURRENTDIR(const char* drive) noexcept {
  if (drive == nullptr) return orbeline::frame::EmptyString();
  return CurrentDirectoryResult(orbeline::platform::DriveIndex(drive[0]));
}

// Always gives one character: the drive's letter when the file status can be had, otherwise a
// blank. A caller must test for the blank and not for an empty string.
HostString CFILEDRIVE(const char* path) noexcept {
  char letter = ' ';
  try {
    const std::string_view dos = View(path);
    orbeline::platform::FileStatus status;
    // The lookup comes first, so a path with a good drive letter but nothing found there still
    // gives the blank.
    if (orbeline::platform::LookUpFileStatus(dos, status) == 0) {
      const int drive = orbeline::platform::DriveOfDosPath(dos);
      // A negative drive leaves the blank in place; 0 gives "A" and 2 gives "C".
      if (drive >= 0) letter = static_cast<char>('A' + drive);
    }
  } catch (...) {
    // Sets the blank again, so the answer after an exception does not depend on how far the try
    // got.
    letter = ' ';
  }
  return orbeline::frame::MakeResultString(&letter, 1);
}

}  // extern "C"
