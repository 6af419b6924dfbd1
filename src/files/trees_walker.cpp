// The directory walker and the routines on whole trees: CKILLDIRFILESALL and CKILLDIRS. The
// folders below a start folder are listed breadth-first, at most 699 of them, sorted by path
// (letters folded) and handled from the last to the first, so that each folder comes after all
// of its descendants. Links are never followed: a link is removed itself, never descended.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/trees_core.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"
#include "platform/dos_attributes.h"
#include "platform/dos_search.h"
#include "platform/environment.h"
#include "platform/file_transfer.h"

namespace orbeline::files {
namespace {

// The walker's table held 699 paths in one 49,000-byte block; the block is still taken, so that
// a call without working memory fails as before, but paths may be as long as the host allows.
constexpr std::size_t kTableBytes = 49000;
constexpr std::size_t kMaxFolders = 699;
constexpr std::int16_t kNoTable = -32760;

enum class Mode { kFilesBelow, kFoldersBelow, kFoldersAndStart };

struct Folder {
  std::string dos;   // the start path, a backslash, and the names below it
  std::string host;  // where it is
};

std::string HostChild(const std::string& folder, const std::string& name) {
  std::string host = folder;
  if (host.empty() || host.back() != '/') host.push_back('/');
  host.append(name);
  return host;
}

enum class Emptying { kKeepFiles, kEmpty };

// Adds the folders of one folder to the table while it has room: neither hidden nor system (as
// the directory search finds them), no link, and at the first level no name starting with a dot;
// below it, not the "." and ".." every folder holds. Emptying, it also removes the folder's files
// and links (attributes cleared first; a link to a folder is removed itself) in the same pass.
void ListFolder(const Folder& folder, bool first_level, Emptying emptying,
                std::vector<Folder>& table) {
  platform::DirectorySearch search;
  // Every entry, its hidden and system bits read only for the folders that may join the table.
  search.WantStoredAttributes(false);
  constexpr std::uint8_t kEverything = platform::kSearchFiles | platform::kDosDirectory;
  for (bool found = search.First(folder.dos + "*.*", kEverything); found; found = search.Next()) {
    const platform::SearchEntry& e = search.entry();
    const bool subfolder = !e.link && (e.attributes & platform::kDosDirectory) != 0;
    if (!subfolder) {
      if (emptying == Emptying::kEmpty) {
        RemoveEntry(HostChild(search.host_folder(), e.name), Clearing::kClear);
      }
      continue;
    }
    if (table.size() >= kMaxFolders) continue;
    if (first_level ? e.name.front() == '.' : (e.name == "." || e.name == "..")) continue;
    std::string host = HostChild(search.host_folder(), e.name);
    struct stat st;
    if (platform::Env().LinkStatus(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    constexpr std::uint8_t kUnlisted = platform::kDosHidden | platform::kDosSystem;
    if ((platform::DosAttributes(host.c_str(), st) & kUnlisted) != 0) continue;
    table.push_back({folder.dos + e.name + "\\", std::move(host)});
  }
}

bool FoldedLess(const Folder& a, const Folder& b) noexcept {
  const std::size_t n = std::min(a.dos.size(), b.dos.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a.dos[i]);
    auto y = static_cast<unsigned char>(b.dos[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return x < y;
  }
  return a.dos.size() < b.dos.size();
}

std::int16_t Walk(std::string_view start, std::string_view pattern, Mode mode) {
  frame::ScratchBlock reserved(kTableBytes);
  if (!reserved) return kNoTable;
  // An empty start would name the root of the current drive: nothing is walked.
  if (start.empty() || platform::HasWildcards(start)) return 0;
  std::string prefix(start);
  if (prefix.back() != '\\' && prefix.back() != '/') prefix.push_back('\\');

  std::vector<Folder> table;
  table.reserve(64);
  // Removing folders, each folder's files go in the pass that lists it: every folder of the table
  // is emptied once, as when emptied just before its removal. Deleting by pattern, the files go
  // in the end, deepest folder first.
  const Emptying emptying = mode == Mode::kFilesBelow ? Emptying::kKeepFiles : Emptying::kEmpty;
  ListFolder({prefix, std::string()}, true, Emptying::kKeepFiles, table);
  // Breadth-first: the table grows at its end while it is read in order, one level after another.
  std::size_t i = 0;
  for (; i < table.size() && table.size() < kMaxFolders; ++i) {
    const Folder folder = table[i];
    ListFolder(folder, false, emptying, table);
  }
  // Folders beyond the table's room are not listed; the folders in it are all emptied.
  for (; emptying == Emptying::kEmpty && i < table.size(); ++i) {
    const Folder folder = table[i];
    ListFolder(folder, false, emptying, table);  // the table is full: nothing joins it
  }
  std::sort(table.begin(), table.end(), FoldedLess);

  std::uint64_t files = 0;
  std::uint64_t folders = 0;
  for (auto it = table.rbegin(); it != table.rend(); ++it) {
    if (mode == Mode::kFilesBelow) {
      files += DeleteMatching(it->dos + std::string(pattern), Clearing::kClear);
    } else if (RemoveFolder(it->host) == 0) {
      ++folders;
    }
  }
  if (mode == Mode::kFoldersAndStart && RemoveDosFolder(start) == 0) ++folders;
  return CountAsInteger(mode == Mode::kFilesBelow ? files : folders);
}

std::int16_t Guarded(std::string_view start, std::string_view pattern, Mode mode) noexcept {
  try {
    return Walk(start, pattern, mode);
  } catch (...) {
    return kNoTable;  // only memory for the table's paths can run out
  }
}

}  // namespace
}  // namespace orbeline::files

namespace files = orbeline::files;
using orbeline::platform::DosName;

extern "C" {

int16_t CKILLDIRFILESALL(const char* path, const char* pattern) noexcept {
  return files::Guarded(DosName(path), DosName(pattern), files::Mode::kFilesBelow);
}

int16_t CKILLDIRS(const char* path, int16_t flag) noexcept {
  return files::Guarded(DosName(path), "*.*",
                        flag != 0 ? files::Mode::kFoldersAndStart : files::Mode::kFoldersBelow);
}

}  // extern "C"
