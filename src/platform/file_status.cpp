/*
 * Resolves a DOS path to a host entry and copies its size, kind and stamps into the caller's
 * FileStatus, with a drive's root answered apart. StampLocalTime works on its own, turning one
 * such stamp into broken-down time.
 */
#include "platform/file_status.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/dos_files.h"
#include "platform/dos_search.h"
#include "platform/environment.h"

namespace orbeline::platform {

int LookUpFileStatus(std::string_view dos_path, FileStatus& status, Creation creation) noexcept {
  try {
    if (HasWildcards(dos_path)) return ENOENT;
    auto where = LocateDosPath(dos_path);
    if (!where) return ENOENT;
    Environment& env = Env();
    if (where->depth == 0) {
      // A root has no entry to hold a stamp: the disk system reports the earliest it can keep.
      struct tm epoch {};
      // tm_year counts from 1900, so 80 gives 1980; the zeroed tm_mon is already January, but
      // tm_mday counts from 1.
      epoch.tm_year = 80;
      epoch.tm_mday = 1;
      std::time_t t = 0;
      if (!env.MakeLocalTime(&epoch, &t)) return EINVAL;
      status = FileStatus{0, true, t, t, t};
      return 0;
    }
    struct stat st;
    // A status already obtained while locating the path is reused, which spares a second query.
    if (where->status) {
      st = *where->status;
    } else if (env.PathStatus(where->host.c_str(), &st) != 0) {
      return errno;
    }
    // The error returns above come before this first write, so they leave the caller's status
    // unchanged.
    status.directory = S_ISDIR(st.st_mode);
    status.size = S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
    status.modified = st.st_mtim.tv_sec;
    status.accessed = st.st_atim.tv_sec;
    status.created = status.modified;
    if (creation == Creation::kRead) {
      struct timespec birth;
      // A failed query is no error: created keeps the modification stamp set above.
      if (env.BirthTime(where->host.c_str(), &birth) == 0) status.created = birth.tv_sec;
    }
    return 0;
  } catch (...) {
    return ENOMEM;
  }
}

bool StampLocalTime(std::time_t stamp, struct tm& out) noexcept {
  if (!Env().LocalTime(stamp, &out)) return false;
  // Clearing the lowest bit turns 59 into 58 and never carries into the minutes.
  out.tm_sec &= ~1;
  return true;
}

}  // namespace orbeline::platform
