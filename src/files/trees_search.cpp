// Listing, counting and totalling what a pattern finds: CFILESINDIRECTORY, CSUBDIRECTORY,
// CCOUNTFILES, CCOUNTDIRECTORIES, CFILESSIZE, CFILESSIZEONDISK and CFILESSLACK.
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "files/trees_core.h"
#include "frame/call_conventions.h"
#include "frame/host_interface.h"
#include "orbeline/orbeline.h"
#include "platform/dos_attributes.h"
#include "platform/dos_search.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/file_status.h"
#include "platform/file_transfer.h"

namespace orbeline::files {
namespace {

// The enumerations keep their search between calls, one per thread, so that two threads never
// take each other's names. A thread's pair is made on the heap at its first search, which keeps
// the library's thread-local block small (see frame/hot_thread_local.h).
struct ThreadSearches {
  platform::DirectorySearch files;
  platform::DirectorySearch folders;
};
thread_local std::unique_ptr<ThreadSearches> t_searches;

ThreadSearches* Searches() noexcept {
  if (t_searches == nullptr) t_searches.reset(new (std::nothrow) ThreadSearches());
  return t_searches.get();
}

bool IsFolder(const platform::SearchEntry& e) noexcept {
  return (e.attributes & platform::kDosDirectory) != 0;
}

HostString NextName(platform::DirectorySearch& search, const char* pattern, std::int16_t first,
                    std::uint8_t mask) noexcept {
  bool found = first == -1 ? search.First(platform::DosName(pattern), mask) : search.Next();
  // The directory search admits plain files beside folders; only folders are named.
  while (found && mask == platform::kSearchDirectories && !IsFolder(search.entry())) {
    found = search.Next();
  }
  if (!found) return frame::EmptyString();
  const std::string& name = search.entry().name;
  if (name.size() > 65535) return frame::EmptyString();
  return frame::MakeResultString(name.data(), static_cast<std::uint16_t>(name.size()));
}

// Runs the search of pattern under mask, giving each entry to visit.
enum class Status { kWanted, kNamesOnly };

template <typename Visit>
void EachEntry(const char* pattern, std::uint8_t mask, Visit visit,
               Status status = Status::kWanted) noexcept {
  try {
    platform::DirectorySearch search;
    // Files are found whatever their hidden and system bits: those need not be read.
    search.WantStoredAttributes(mask != platform::kSearchFiles);
    search.WantStatus(status == Status::kWanted);
    for (bool f = search.First(platform::DosName(pattern), mask); f; f = search.Next()) {
      visit(search.entry());
    }
  } catch (...) {
    // No memory for a search: what was found so far stands.
  }
}

struct Totals {
  std::uint64_t size = 0;
  std::uint64_t on_disk = 0;
};

// The totals of a pattern's files on its drive; false when the drive part is not a letter.
bool DiskTotals(const char* pattern, Totals& totals) noexcept {
  try {
    const std::string_view text = platform::DosName(pattern);
    char letter = 0;
    if (text.size() >= 2 && text[1] == ':') {
      letter = text[0];
      if (platform::DriveIndex(letter) < 0) return false;
    }
    std::uint64_t cluster = 1;
    const platform::DriveFolder drive = platform::DriveOf(letter, nullptr);
    struct statvfs fs;
    if (drive.drive >= 0 && !drive.folder.empty() &&
        platform::Env().FileSystemStatus(drive.folder.c_str(), &fs) == 0) {
      const std::uint64_t unit = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
      if (unit != 0) cluster = unit;
    }
    EachEntry(pattern, platform::kSearchFiles, [&](const platform::SearchEntry& e) {
      const auto size = static_cast<std::uint64_t>(e.size);
      totals.size += size;
      totals.on_disk += (size + cluster - 1) / cluster * cluster;
    });
    return true;
  } catch (...) {
    return true;  // no memory for the drive's folder: nothing was counted
  }
}

std::int32_t AsLong(std::uint64_t value) noexcept {
  return platform::SizeAsLong(value > INT64_MAX ? INT64_MAX : static_cast<std::int64_t>(value));
}

}  // namespace
}  // namespace orbeline::files

namespace files = orbeline::files;
namespace platform = orbeline::platform;
namespace frame = orbeline::frame;

extern "C" {

HostString CFILESINDIRECTORY(const char* pattern, int16_t first) noexcept {
  files::ThreadSearches* searches = files::Searches();
  if (searches == nullptr) return frame::EmptyString();
  return files::NextName(searches->files, pattern, first, platform::kSearchFiles);
}

HostString CSUBDIRECTORY(const char* pattern, int16_t first) noexcept {
  files::ThreadSearches* searches = files::Searches();
  if (searches == nullptr) return frame::EmptyString();
  return files::NextName(searches->folders, pattern, first, platform::kSearchDirectories);
}

int16_t CCOUNTFILES(const char* pattern) noexcept {
  std::uint64_t n = 0;
  files::EachEntry(
      pattern, platform::kSearchFiles, [&](const platform::SearchEntry&) { ++n; },
      files::Status::kNamesOnly);
  return files::CountAsInteger(n);
}

int16_t CCOUNTDIRECTORIES(const char* pattern) noexcept {
  std::uint64_t n = 0;
  files::EachEntry(pattern, platform::kSearchDirectories,
                   [&](const platform::SearchEntry& e) { n += files::IsFolder(e); });
  return files::CountAsInteger(n);
}

int32_t CFILESSIZE(const char* pattern) noexcept {
  std::uint64_t total = 0;
  files::EachEntry(pattern, platform::kSearchFiles, [&](const platform::SearchEntry& e) {
    total += static_cast<std::uint64_t>(e.size);
  });
  return files::AsLong(total);
}

int32_t CFILESSIZEONDISK(const char* pattern) noexcept {
  files::Totals totals;
  if (!files::DiskTotals(pattern, totals)) return 0;
  return files::AsLong(totals.on_disk);
}

int16_t CFILESSLACK(const char* pattern, int32_t* size, int32_t* size_on_disk) noexcept {
  files::Totals totals;
  if (!files::DiskTotals(pattern, totals)) return 0;
  if (size != nullptr) *size = files::AsLong(totals.size);
  if (size_on_disk != nullptr) *size_on_disk = files::AsLong(totals.on_disk);
  if (totals.on_disk == 0) return -1;
  // The totals themselves, unclamped: the share of slack is below 100 whatever their size.
  const std::uint64_t slack = totals.on_disk - totals.size;
  const std::uint64_t percent =
      slack >= UINT64_MAX / 100 ? slack / (totals.on_disk / 100) : slack * 100 / totals.on_disk;
  return static_cast<int16_t>(percent);
}

}  // extern "C"
