/*
 * Removes single files, links and folders, and the files a pattern finds. The removers answer 0 or
 * an errno, which ErrorResult turns into an error number for the routines. DeleteMatching runs a
 * directory search and hands each path it finds to RemoveEntry, while RemoveDosFolder turns a DOS
 * path into a host path for RemoveFolder. Each removal reads the entry's own status first, so the
 * checks come before anything is changed.
 */
#include "files/trees_core.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/dos_attributes.h"
#include "platform/dos_files.h"
#include "platform/dos_search.h"
#include "platform/environment.h"

namespace orbeline::files {

std::int16_t ErrorResult(int error) noexcept {
  const int number = platform::FileErrorNumber(error);
  return static_cast<std::int16_t>(number == -1 ? 0 : number);
}

int RemoveEntry(const std::string& host, Clearing clearing) noexcept {
  platform::Environment& env = platform::Env();
  struct stat st;
  if (env.LinkStatus(host.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  // Of the attributes only read-only stands in the way of a deletion: the others are cleared
  // with it, and otherwise left as they are (another name of the same file keeps them).
  if (!S_ISLNK(st.st_mode) && platform::IsDosReadOnly(st)) {
    if (clearing == Clearing::kKeep) return EACCES;
    const std::uint8_t attributes = platform::DosAttributes(host.c_str(), st);
    if (platform::SetDosAttributes(
            host.c_str(), st,
            attributes & ~platform::kDosChangeableBits & ~platform::kDosDirectory) != 0) {
      // This code is kept apart from EACCES so that KillFile can tell a failed clearing from a
      // refused deletion.
      return ECANCELED;
    }
  }
  return env.Unlink(host.c_str()) == 0 ? 0 : errno;
}

std::uint64_t DeleteMatching(std::string_view pattern, Clearing clearing) noexcept {
  try {
    platform::DirectorySearch search;
    // RemoveEntry reads the attributes itself when a file is read-only, so the search need not.
    search.WantStoredAttributes(false);
    std::uint64_t deleted = 0;
    std::string host;
    for (bool found = search.First(pattern, platform::kSearchFiles); found; found = search.Next()) {
      const std::string& folder = search.host_folder();
      host.assign(folder);
      // The root already ends in a slash: "/" and "a" give "/a", while "/d" and "a" give "/d/a".
      if (host.empty() || host.back() != '/') host.push_back('/');
      host.append(search.entry().name);
      // A file that cannot be removed is left uncounted and the search goes on.
      if (RemoveEntry(host, clearing) == 0) ++deleted;
    }
    return deleted;
  } catch (...) {
    return 0;
  }
}

int RemoveFolder(const std::string& host) noexcept {
  platform::Environment& env = platform::Env();
  struct stat st;
  if (env.LinkStatus(host.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if (platform::IsDosReadOnly(st)) return EACCES;
  return env.RemoveDirectory(host.c_str()) == 0 ? 0 : errno;
}

int RemoveDosFolder(std::string_view dos_path) noexcept {
  try {
    if (dos_path.empty() || platform::HasWildcards(dos_path)) return ENOENT;
    // RemoveFolder takes the status itself.
    const auto where = platform::LocateDosPath(dos_path, platform::LocationStatus::kNotWanted);
    if (!where) return ENOENT;
    // The drive's own folder is the drive: it is never removed.
    if (where->depth == 0) return EACCES;
    return RemoveFolder(where->host);
  } catch (...) {
    return ENOMEM;
  }
}

}  // namespace orbeline::files
