// The directory walker and the routines on whole trees: CKILLDIRFILESALL and CKILLDIRS. The
// folders below a start folder are listed breadth-first, at most 699 of them, sorted by path
// (letters folded) and handled from the last to the first, so that each folder comes after all
// of its descendants. Links are never followed: a link is removed itself, never descended.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/trees_api.h"
#include "files/trees_core.h"
#include "frame/scratch_heap.h"
#include "platform/dos_attributes.h"
#include "platform/dos_search.h"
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

// Adds the folders of one folder to the table while it has room: no link, and at the first level
// no name starting with a dot; below it, the "." and ".." every folder holds.
void ListFolder(const std::string& dos, bool first_level, std::vector<Folder>& table) {
  platform::DirectorySearch search;
  const std::string pattern = dos + "*.*";
  for (bool found = search.First(pattern, platform::kSearchDirectories);
       found && table.size() < kMaxFolders; found = search.Next()) {
    const platform::SearchEntry& e = search.entry();
    if (e.link || (e.attributes & platform::kDosDirectory) == 0) continue;
    if (first_level ? e.name.front() == '.' : (e.name == "." || e.name == "..")) continue;
    table.push_back({dos + e.name + "\\", HostChild(search.host_folder(), e.name)});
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

// Empties a folder before its removal: every file (attributes cleared first) and every link,
// folder links included, which are removed themselves.
void EmptyFolder(const Folder& folder) {
  platform::DirectorySearch search;
  constexpr std::uint8_t kEverything = platform::kSearchFiles | platform::kDosDirectory;
  for (bool found = search.First(folder.dos + "*.*", kEverything); found; found = search.Next()) {
    const platform::SearchEntry& e = search.entry();
    if (!e.link && (e.attributes & platform::kDosDirectory) != 0) continue;
    RemoveEntry(HostChild(folder.host, e.name), Clearing::kClear);
  }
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
  ListFolder(prefix, true, table);
  // Breadth-first: the table grows at its end while it is read in order, one level after another.
  for (std::size_t i = 0; i < table.size() && table.size() < kMaxFolders; ++i) {
    const std::string dos = table[i].dos;
    ListFolder(dos, false, table);
  }
  std::sort(table.begin(), table.end(), FoldedLess);

  std::uint64_t files = 0;
  std::uint64_t folders = 0;
  for (auto it = table.rbegin(); it != table.rend(); ++it) {
    if (mode == Mode::kFilesBelow) {
      files += DeleteMatching(it->dos + std::string(pattern), Clearing::kClear);
      continue;
    }
    EmptyFolder(*it);
    if (RemoveFolder(it->host) == 0) ++folders;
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
