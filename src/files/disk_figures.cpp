// Disk figures of a drive's folder, and the routines that give them.
#include "files/disk_figures.h"

#include <algorithm>
#include <string>

#include "orbeline/environment.h"
#include "orbeline/orbeline.h"
#include "platform/drives.h"
#include "platform/environment.h"

namespace orbeline::files {
namespace {

// Tests by division before multiplying, so the product cannot wrap around 64 bits; a zero first
// factor skips the test, which would divide by zero. For 1048576 blocks of 4096 bytes, 2147483647
// / 1048576 is 2047, less than 4096, so the answer is the largest Long.
std::uint64_t ClampedProduct(std::uint64_t a, std::uint64_t b) noexcept {
  if (a != 0 && b > kLargestLong / a) return kLargestLong;
  return std::min<std::uint64_t>(a * b, kLargestLong);
}

enum class Figure { kTotal, kUsed, kFree, kCluster };

// Gives -1 for every failure, exceptions included, so a caller can tell it from a figure, which is
// never negative. Only the first byte of the text picks the drive.
std::int32_t DiskFigure(const char* drive_text, Figure figure) noexcept {
  try {
    if (drive_text == nullptr) return -1;
    const platform::DriveFolder drive = platform::DriveOf(drive_text[0], nullptr);
    const std::string& folder = drive.folder;
    if (drive.drive < 0 || folder.empty()) return -1;  // no such drive, or no disk in it
    struct statvfs fs;
    if (platform::Env().FileSystemStatus(folder.c_str(), &fs) != 0) return -1;
    // A cluster is the unit the block counts are in.
    const std::uint64_t block = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
    // A size of zero would turn every figure into 0, which reads as a full disk, so it counts as a
    // failure.
    if (block == 0) return -1;
    // f_bavail leaves out the blocks reserved for privileged processes, so these count as used
    // space.
    const DiskFigures f = ClampDiskFigures(fs.f_blocks, fs.f_bavail, block);
    switch (figure) {
      case Figure::kTotal:
        return f.total;
      case Figure::kUsed:
        return f.used;
      case Figure::kFree:
        return f.free;
      case Figure::kCluster:
        return f.cluster;
    }
    return -1;
  } catch (...) {
    return -1;
  }
}

}  // namespace

DiskFigures ClampDiskFigures(std::uint64_t blocks, std::uint64_t available,
                             std::uint64_t block_size) noexcept {
  DiskFigures f{};
  const auto total = ClampedProduct(blocks, block_size);
  // Both products are clamped before the subtraction: with 3 GB in all and 2.5 GB available, total
  // and free are both 2147483647 and used is 0.
  const auto free = std::min(ClampedProduct(available, block_size), total);
  f.total = static_cast<std::int32_t>(total);
  f.free = static_cast<std::int32_t>(free);
  f.used = static_cast<std::int32_t>(total - free);
  f.cluster = static_cast<std::int32_t>(std::min<std::uint64_t>(block_size, kLargestLong));
  return f;
}

}  // namespace orbeline::files

using orbeline::files::DiskFigure;
using orbeline::files::Figure;

extern "C" {

int32_t CGETDISKSPACE(const char* drive) noexcept {
  return DiskFigure(drive, Figure::kTotal);
}
int32_t CGETDISKUSED(const char* drive) noexcept {
  return DiskFigure(drive, Figure::kUsed);
}
int32_t CGETDISKFREE(const char* drive) noexcept {
  return DiskFigure(drive, Figure::kFree);
}
int32_t CGETDISKCLUSTERSIZE(const char* drive) noexcept {
  return DiskFigure(drive, Figure::kCluster);
}

}  // extern "C"
