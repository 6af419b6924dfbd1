/* The public declarations of the directory tree and array file routines, until they join
 * orbeline.h. */
#ifndef ORBELINE_FILES_TREES_API_H
#define ORBELINE_FILES_TREES_API_H

#include <stdint.h>

#include "orbeline/export.h"
#include "orbeline/host.h"

ORB_EXTERN_C_BEGIN

/* ==== Directory trees and bulk deletion ====
 * Paths and patterns are DOS paths (zero-terminated; null is the empty one); the last component
 * of a pattern may hold "*" and "?". The file search finds files of any read-only, hidden,
 * system and archive bits, never folders; the directory search finds folders that are neither
 * hidden nor system. A symbolic link is removed itself, never what it names, and no routine
 * descends through one. A drive's root is never removed. Error numbers are the file error
 * numbers (2 not found, 13 access denied, 0 for an error without a number of its own). */

/* Deletes the file at path: -1 when it does not exist or was deleted, else the error number (13
 * for a read-only file or a folder, which are kept). */
ORB_API int16_t CKILLFILE(const char* path) ORB_NOEXCEPT;
/* As CKILLFILE, but a read-only file is deleted too, its read-only, hidden, system and archive
 * bits cleared first (a file that is not read-only is deleted as it is): -1 when path does not
 * exist or was deleted, 0 when its attributes could not be cleared, else the error number of
 * the deletion. */
ORB_API int16_t CKILLFILEALL(const char* path) ORB_NOEXCEPT;
/* The number of files the file search of pattern finds and deletes (read-only files are kept
 * and not counted); 0 when none matches. At most 32,767. */
ORB_API int16_t CKILLFILES(const char* pattern) ORB_NOEXCEPT;
/* As CKILLFILES, read-only files deleted too (their attributes cleared first, as CKILLFILEALL
 * does; a file whose attributes cannot be cleared is skipped): the number of files of pattern
 * deleted. */
ORB_API int16_t CKILLFILESALL(const char* pattern) ORB_NOEXCEPT;
/* Deletes the files matching pattern, as CKILLFILESALL, in every folder below path (the first
 * 699 folders, breadth-first), not in path itself: the number deleted (at most 32,767), or
 * -32760 when no working memory can be had. */
ORB_API int16_t CKILLDIRFILESALL(const char* path, const char* pattern) ORB_NOEXCEPT;
/* Empties and removes every folder below path (the first 699, breadth-first; each after all of
 * its descendants), then, when flag is not 0, path itself: the number of folders removed, or
 * -32760 when no working memory can be had. A folder that cannot be emptied stays. */
ORB_API int16_t CKILLDIRS(const char* path, int16_t flag) ORB_NOEXCEPT;
/* With first = -1, the first file name the file search of pattern finds, else the next of the
 * same search; the empty string when there is no more. Names are bare. Each thread has its own
 * search. */
ORB_API HostString CFILESINDIRECTORY(const char* pattern, int16_t first) ORB_NOEXCEPT;
/* As CFILESINDIRECTORY for the folders the directory search of pattern finds ("." and ".."
 * too), with first = -1 starting a new search. */
ORB_API HostString CSUBDIRECTORY(const char* pattern, int16_t first) ORB_NOEXCEPT;
/* The sum of the sizes of the files of pattern; 0 when none (at most 2,147,483,647). */
ORB_API int32_t CFILESSIZE(const char* pattern) ORB_NOEXCEPT;
/* The sum of the sizes of the files of pattern, each rounded up to whole clusters of the
 * pattern's drive (cluster 1 when the drive cannot be asked); 0 when none or when the drive
 * part is not a letter. */
ORB_API int32_t CFILESSIZEONDISK(const char* pattern) ORB_NOEXCEPT;
/* The percentage of the space on disk of the files of pattern not used by their contents,
 * truncated, and the two totals in size and size_on_disk (when not null); -1 when the total on
 * disk is 0; 0, with the totals untouched, when the drive part is not a letter. */
ORB_API int16_t CFILESSLACK(const char* pattern, int32_t* size, int32_t* size_on_disk) ORB_NOEXCEPT;
/* The number of files of pattern (at most 32,767). */
ORB_API int16_t CCOUNTFILES(const char* pattern) ORB_NOEXCEPT;
/* The number of folders the directory search of pattern finds, "." and ".." included (at most
 * 32,767). */
ORB_API int16_t CCOUNTDIRECTORIES(const char* pattern) ORB_NOEXCEPT;
/* Creates the folder path: -1 when created, else the error number (13 when anything stands
 * there already). */
ORB_API int16_t CMAKEDIR(const char* path) ORB_NOEXCEPT;
/* Creates path and every folder on the way to it: -1 when a folder stands at path afterwards;
 * 2 when path fails the name check of CISFILENAMEVALID; 13 when a file stands there; else the
 * error number of the check. */
ORB_API int16_t CMAKEMULTIPLEDIR(const char* path) ORB_NOEXCEPT;
/* Removes the empty folder path: -1 when removed, else the error number (13 when it is not
 * empty, read-only or a drive's root; 2 when it is missing or not a folder). */
ORB_API int16_t CKILLDIR(const char* path) ORB_NOEXCEPT;

/* ==== Arrays on disk ====
 * file names as for the name check of CISFILENAMEVALID. A save writes a new file beside the
 * destination and puts it in place only when complete: a failed save leaves an existing file
 * as it was, and no new file. Only regular files are read or replaced; a read-only file (by its
 * DOS attribute) is never replaced. */

/* direction 0 saves the whole storage of array (every dimension, no header) to file; any other
 * direction loads file into array. The result is the byte count moved, or -1 empty file name,
 * -2 name not valid, -3 (saving) the existing file cannot be replaced (read-only, not a regular
 * file), -4 the file cannot be created (saving) or opened (loading), -11 a write failed in a
 * full 32,768-byte piece, -12 in the last piece, -16 (loading) the file's size is not the
 * array's size, the file is missing, or fewer bytes were read; (saving) fewer bytes were
 * written (a full disk), -19 a read failed in a full piece, -20 in the last piece. */
ORB_API int32_t CARRAYONDISK(const char* file, HostArray array, int16_t direction) ORB_NOEXCEPT;
/* direction 0 saves the elements of the String array (dimension 1, lower to upper bound) to
 * file, each followed by CR LF; any other direction loads file's lines (CR LF or LF ended, up to
 * a Ctrl-Z) into the elements, one per line from the lower bound, lines beyond the upper bound
 * unread and the elements after the last line read emptied. lines receives the number of lines
 * written or read. The result is, saving, the bytes written; loading, the sum of each line's
 * length plus one; or -1 empty file name, -2 name not valid, -3 the existing file cannot be
 * replaced, -32760 no working memory, -32750 the file cannot be opened or created, -32730 a
 * read error, -32740 a write error, -32720 a short write, on a full disk. Elements of up to 65,535
 * bytes are saved whole and lines of up to 65,535 bytes loaded whole; a longer line fills
 * several elements. */
ORB_API int32_t CARRAYSTRINGONDISK(const char* file, HostArray array, int16_t direction,
                                   int32_t* lines) ORB_NOEXCEPT;

ORB_EXTERN_C_END

#endif /* ORBELINE_FILES_TREES_API_H */
