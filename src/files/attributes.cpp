// The attribute routines: tests, changes and whole records over the platform's DOS attributes.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "frame/call_conventions.h"
#include "orbeline/orbeline.h"
#include "platform/dos_attributes.h"
#include "platform/dos_files.h"

namespace orbeline::files {
namespace {

using frame::kFalse;
using frame::kTrue;
using frame::Truth;

// A null path becomes the empty view here, since building a string_view from a null pointer is
// undefined. Each routine below sends its path through this function and so makes no null test of
// its own.
std::string_view PathOf(const char* path) noexcept {
  return path == nullptr ? std::string_view() : std::string_view(path);
}

// The file error number of an errno for routines whose success is -1: an error without a number
// of its own (which the table writes -1) reads 0, so that it can never pass for success.
std::int16_t ErrorResult(int error) noexcept {
  const int number = platform::FileErrorNumber(error);
  return static_cast<std::int16_t>(number == -1 ? 0 : number);
}

// True only when every bit of mask is set, so mask 0 is met by any path that can be read. The mask
// is 16 bits wide and the attributes 8: mask 0x0120 against 0x20 leaves 0x20, which differs from
// the mask, and gives False.
std::int16_t Holds(const char* path, std::uint16_t mask) noexcept {
  std::uint8_t a = 0;
  // The extended attribute is read only for the bits it holds.
  const auto stored = (mask & platform::kDosStoredBits) != 0 ? platform::StoredBits::kRead
                                                             : platform::StoredBits::kSkip;
  // A failed read gives the same False as a missing bit; callers that need the reason use
  // CFILEGETATTRIB or CFILEPATHEXISTS.
  if (platform::ReadDosAttributes(PathOf(path), a, stored) != 0) return kFalse;
  return Truth((a & mask) == mask);
}

std::int16_t Change(const char* path, std::uint16_t set, std::uint16_t clear) noexcept {
  // Without this test the narrowing cast below would turn 0x0120 into 0x20, set archive and report
  // success. clear has no such test, so its callers must keep it within the byte.
  if ((set & 0xFF00) != 0) return kFalse;  // no such bit can be given
  return Truth(platform::ChangeDosAttributes(PathOf(path), static_cast<std::uint8_t>(set),
                                             static_cast<std::uint8_t>(clear)) == 0);
}

std::int16_t Replace(const char* path, std::uint8_t value) noexcept {
  return Truth(platform::WriteDosAttributes(PathOf(path), value) == 0);
}

}  // namespace
}  // namespace orbeline::files

namespace files = orbeline::files;
using orbeline::platform::kDosArchive;
using orbeline::platform::kDosChangeableBits;
using orbeline::platform::kDosDirectory;
using orbeline::platform::kDosHidden;
using orbeline::platform::kDosReadOnly;
using orbeline::platform::kDosSystem;
using orbeline::platform::kDosVolumeLabel;

extern "C" {

int16_t CISFILEARCHIVE(const char* path) noexcept {
  return files::Holds(path, kDosArchive);
}
int16_t CISFILEHIDDEN(const char* path) noexcept {
  return files::Holds(path, kDosHidden);
}
int16_t CISFILEREADONLY(const char* path) noexcept {
  return files::Holds(path, kDosReadOnly);
}
int16_t CISFILESYSTEM(const char* path) noexcept {
  return files::Holds(path, kDosSystem);
}
int16_t CISFILESUBDIR(const char* path) noexcept {
  return files::Holds(path, kDosDirectory);
}
int16_t CISFILEVOLID(const char* path) noexcept {
  return files::Holds(path, kDosVolumeLabel);
}
// An empty mask asks for no bit at all, so only the read itself decides the answer.
int16_t CISFILENORMAL(const char* path) noexcept {
  return files::Holds(path, 0);
}
// A negative flag turns into a mask with high bits, -1 into 0xFFFF, which no attribute byte can
// hold, so the answer is False.
int16_t CISFILEFLAG(const char* path, int16_t flag) noexcept {
  return files::Holds(path, orbeline::frame::AsUnsigned(flag));
}

int16_t CFILESETARCHIVE(const char* path) noexcept {
  return files::Change(path, kDosArchive, 0);
}
int16_t CFILESETHIDDEN(const char* path) noexcept {
  return files::Change(path, kDosHidden, 0);
}
int16_t CFILESETREADONLY(const char* path) noexcept {
  return files::Change(path, kDosReadOnly, 0);
}
int16_t CFILESETSYSTEM(const char* path) noexcept {
  return files::Change(path, kDosSystem, 0);
}
// A flag with bits above the byte, such as any negative one, is refused in Change before the path
// is touched.
int16_t CFILESETFLAG(const char* path, int16_t flag) noexcept {
  return files::Change(path, orbeline::frame::AsUnsigned(flag), 0);
}
int16_t CFILERESETARCHIVE(const char* path) noexcept {
  return files::Change(path, 0, kDosArchive);
}
int16_t CFILERESETHIDDEN(const char* path) noexcept {
  return files::Change(path, 0, kDosHidden);
}
int16_t CFILERESETREADONLY(const char* path) noexcept {
  return files::Change(path, 0, kDosReadOnly);
}
int16_t CFILERESETSYSTEM(const char* path) noexcept {
  return files::Change(path, 0, kDosSystem);
}
// High bits are dropped here but refused by CFILESETFLAG: flag 0x0120 clears archive, while
// setting 0x0120 changes nothing.
int16_t CFILERESETFLAG(const char* path, int16_t flag) noexcept {
  // Bits above the byte are clear already.
  return files::Change(path, 0, orbeline::frame::AsUnsigned(flag) & 0xFF);
}
int16_t CFILESETALLATTRIB(const char* path) noexcept {
  return files::Replace(path, kDosChangeableBits);
}
// Goes through Change, not Replace, because writing a plain 0 would not keep the bits outside the
// mask.
int16_t CFILERESETALLATTRIB(const char* path) noexcept {
  return files::Change(path, 0, kDosChangeableBits);
}

int16_t CFILEGETATTRIB(const char* path, void* record) noexcept {
  if (record == nullptr) return files::kFalse;
  std::uint8_t a = 0;
  const int error = orbeline::platform::ReadDosAttributes(files::PathOf(path), a);
  // Left without initial values: a success must assign every field before the whole record is
  // copied out, so a field added to the struct needs its own line below.
  OrbFileAttributes r;
  if (error != 0) {
    // Only the status is written: the caller's other fields stay as they were.
    const int16_t status = files::ErrorResult(error);
    std::memcpy(static_cast<char*>(record) + offsetof(OrbFileAttributes, status), &status,
                sizeof status);
    return files::kFalse;
  }
  r.status = files::kTrue;
  r.archive = files::Truth((a & kDosArchive) != 0);
  r.hidden = files::Truth((a & kDosHidden) != 0);
  // Tests no bit, in agreement with CISFILENORMAL: a successful read is all it reports.
  r.normal = files::kTrue;
  r.read_only = files::Truth((a & kDosReadOnly) != 0);
  r.subdirectory = files::Truth((a & kDosDirectory) != 0);
  r.system = files::Truth((a & kDosSystem) != 0);
  r.volume_label = files::Truth((a & kDosVolumeLabel) != 0);
  std::memcpy(record, &r, sizeof r);  // the caller's record need not be aligned
  return files::kTrue;
}

int16_t CFILESETATTRIB(const char* path, void* record) noexcept {
  if (record == nullptr) return files::kFalse;
  OrbFileAttributes r;
  // The whole record is read, though four fields matter, so the caller must supply all of it.
  // Copying it to a local also allows an unaligned record.
  std::memcpy(&r, record, sizeof r);
  // Any nonzero field counts as set, not only -1: archive -1 and read_only 1 with the other two 0
  // give 0x21.
  std::uint8_t value = 0;
  if (r.archive != 0) value |= kDosArchive;
  if (r.hidden != 0) value |= kDosHidden;
  if (r.read_only != 0) value |= kDosReadOnly;
  if (r.system != 0) value |= kDosSystem;
  const int error = orbeline::platform::WriteDosAttributes(files::PathOf(path), value);
  const int16_t status = error == 0 ? files::kTrue : files::ErrorResult(error);
  // Status goes back after success and failure alike, and nothing else in the caller's record is
  // written.
  std::memcpy(static_cast<char*>(record) + offsetof(OrbFileAttributes, status), &status,
              sizeof status);
  return files::Truth(error == 0);
}

// Compare the result with -1 rather than with 0: a missing path gives 2, which is not zero either.
// Existence needs none of the stored bits, so their read is skipped.
int16_t CFILEPATHEXISTS(const char* path) noexcept {
  std::uint8_t a = 0;
  const int error = orbeline::platform::ReadDosAttributes(files::PathOf(path), a,
                                                          orbeline::platform::StoredBits::kSkip);
  return error == 0 ? files::kTrue : files::ErrorResult(error);
}

}  // extern "C"
