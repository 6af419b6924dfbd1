/*
 * Paths, names and search; drives and disks; and the environment calls that configure them.
 * (Declarations in the style of orbeline.h and environment.h, kept here until they move there.)
 */
#ifndef ORBELINE_FILES_PATHS_API_H
#define ORBELINE_FILES_PATHS_API_H

#include <stdint.h>

#include "orbeline/export.h"
#include "orbeline/host.h"

ORB_EXTERN_C_BEGIN

/* ==== Paths, names and search ==== */
/* Paths are DOS paths (a drive letter and colon, backslashes); relative ones start at the
 * current directory of their drive. Error numbers are the file error numbers (2 no such file,
 * 13 access denied, 18 another drive, 22 invalid argument, -1 other). */

/* Checks path as an 8.3 DOS name: -1 valid; 0 empty, longer than 260 bytes, a byte below 33 or
 * one of " / [ ] | ; * + , < = > ?, a second dot in one name, a dot first, or a colon or a
 * backslash last; 1 a name of more than 8 bytes before a dot; 2 an extension of more than 3;
 * 3 three backslashes in a row; 4 a colon after a byte that is not a letter; 5 a colon anywhere
 * but second; 6 a dot right after a backslash or a colon. One leading "..\" is allowed. */
ORB_API int16_t CISFILENAMEVALID(const char* path) ORB_NOEXCEPT;
/* The path parts record of CSPLITPATH: four String fields (string variables the routine assigns,
 * releasing what they held). */
typedef struct OrbPathParts {
  HostString drive;     /* "C:", or empty */
  HostString directory; /* up to and including the last backslash or slash, or empty */
  HostString name;      /* the rest up to its last dot */
  HostString extension; /* from that dot on, or empty */
} OrbPathParts;

/* The name check of path. When it is -1, the record at parts (an OrbPathParts) receives the four
 * parts, an absent part as the empty string; otherwise all four fields are emptied. A null parts
 * only checks. */
ORB_API int16_t CSPLITPATH(const char* path, void* parts) ORB_NOEXCEPT;
/* drive's first byte and a colon (when drive is not empty), directory with a backslash added
 * unless it ends with one or a slash, name, and extension with a dot put in front unless it
 * starts with one. Empty when all four are empty, when the path would pass 260 bytes, or without
 * working memory. */
ORB_API HostString CMAKEPATH(const char* drive, const char* directory, const char* name,
                             const char* extension) ORB_NOEXCEPT;
/* The absolute path: the drive letter in upper case, a colon, the path from the root with "."
 * dropped and ".." taking off the name before it (a relative path starts at its drive's current
 * directory). Empty for an empty path, a drive part that is not a letter, a relative path on a
 * drive that is not mapped, a network name (\\SERVER\...), a path that climbs above its root, one
 * that would pass 260 bytes, or without working memory. */
ORB_API HostString CFULLPATH(const char* path) ORB_NOEXCEPT;
/* The current directory of the current drive with its drive ("C:\WORK"); empty when it would pass
 * 256 bytes or without working memory. */
ORB_API HostString CGETDEFAULTCURRENTDIR(void) ORB_NOEXCEPT;
/* The current directory, with its drive, of the drive named by the first byte of drive (either
 * case); empty when that byte is not a letter, the drive is not mapped, the path would pass 256
 * bytes, or without working memory. */
ORB_API HostString CGETDRIVECURRENTDIR(const char* drive) ORB_NOEXCEPT;
/* The upper-case letter of the drive holding the file or directory at path (its own drive, or
 * the current drive); a single blank when it is not found (also for a name holding * or ?). */
ORB_API HostString CFILEDRIVE(const char* path) ORB_NOEXCEPT;
/* Renames the file or directory old_path to new_path (which may name another directory of the
 * same drive), never over an existing name; a read-only file may be renamed. -1 when renamed;
 * else 2 when old_path is not found (or holds * or ?), 13 when it is a drive's root, 18 when
 * new_path is on another drive, 13 when new_path exists (both files are kept; a name that differs
 * in case only is the same name) or holds * or ?, 2 when its directory is missing, or the error
 * number of the failed rename. */
ORB_API int16_t CRENAMEFILE(const char* old_path, const char* new_path) ORB_NOEXCEPT;
/* Makes a new empty file in the current directory and gives its 8-byte name: "~~" and the process
 * id modulo 1,000,000 in six digits, a prefix of one or two bytes standing in place of the first
 * one or two "~" (other lengths, and prefixes holding a byte that cannot stand in a file name, are
 * ignored). When that name is taken, its first digit becomes "a", then "b" and so on to "z". The
 * file is made exclusively, never over an existing file. Empty when all 27 names are taken or the
 * file cannot be made. */
ORB_API HostString CUNIQUEFILENAME(HostString* prefix) ORB_NOEXCEPT;
/* -1 when the environment search for name over the directories of PATH finds a regular file,
 * else 0 (also without working memory). */
ORB_API int16_t CFINDFILEINPATH(const char* name) ORB_NOEXCEPT;
/* The same over the DOS list held by the environment variable variable. */
ORB_API int16_t CFINDFILEINENV(const char* name, const char* variable) ORB_NOEXCEPT;
/* The full name the search finds: when name itself is an existing regular file, the current
 * directory, a backslash and name (the absolute path of name when it has a drive or starts at a
 * root); else the first directory of the list (with a backslash unless it ends with a backslash,
 * a slash or a colon) joined with name that is an existing regular file. Empty entries of the
 * list are passed over. Empty when none is, or without working memory. */
ORB_API HostString CGETFULLNAMEINPATH(const char* name) ORB_NOEXCEPT;
ORB_API HostString CGETFULLNAMEINENV(const char* name, const char* variable) ORB_NOEXCEPT;

/* ==== Drives and disks ==== */
/* A drive is named by the first byte of a text. The disk figures take a letter of either case, or
 * the empty text for the current drive. */

/* Makes the directory at path the current directory of its drive (the current drive stays).
 * -1, or the error number: 2 when it is missing, not a directory, holds * or ?, or its drive is
 * not mapped. */
ORB_API int16_t CCHDIR(const char* path) ORB_NOEXCEPT;
/* Makes the drive named by drive (either case) the current drive: -1, or 2 when it is not a
 * letter or not mapped. */
ORB_API int16_t CCHDRIVE(const char* drive) ORB_NOEXCEPT;
/* The upper-case letter of the current drive. */
ORB_API HostString CGETCURRENTDRIVE(void) ORB_NOEXCEPT;
/* The Windows directory as configured; empty when it would pass 255 bytes or without working
 * memory. */
ORB_API HostString CGETWINDOWSDIRECTORY(void) ORB_NOEXCEPT;
/* The system directory as configured, else SYSTEM below the Windows directory; empty likewise. */
ORB_API HostString CGETSYSTEMDIRECTORY(void) ORB_NOEXCEPT;
/* The type of the drive whose upper-case letter drive starts with (a lower-case letter is not
 * converted and names no drive): 20 CD-ROM, 4 remote, 2 removable, 3 fixed, 0 no drive. */
ORB_API int16_t CGETDRIVETYPE(const char* drive) ORB_NOEXCEPT;
/* The network name connected to a local name such as "F:" (or "LPT1:"). status receives -1 when
 * it is connected, 48 when it is not, 51 when local_name does not end with a colon after a name,
 * 3 when the network name passes 255 bytes; the result is the empty string but for -1. Without
 * working memory the result is empty and status is not written. */
ORB_API HostString CGETNETCONNECTION(const char* local_name, int16_t* status) ORB_NOEXCEPT;
/* Disk figures of the drive's folder, in bytes: its total space, the space used (total less
 * free), the space free for use, and the cluster (block) size. A figure beyond 2,147,483,647 is
 * given as 2,147,483,647, never wrapped (the total first, then the free space within it, so that
 * space = used + free always holds). -1
 * when the first byte is not a letter, the drive is not mapped or its figures cannot be read. */
ORB_API int32_t CGETDISKSPACE(const char* drive) ORB_NOEXCEPT;
ORB_API int32_t CGETDISKUSED(const char* drive) ORB_NOEXCEPT;
ORB_API int32_t CGETDISKFREE(const char* drive) ORB_NOEXCEPT;
ORB_API int32_t CGETDISKCLUSTERSIZE(const char* drive) ORB_NOEXCEPT;
/* The capacity in kilobytes of the diskette drive A or B (either case) as its BIOS drive type
 * gives it (1: 360, 2: 1200, 3: 720, 4: 1440, 5 and 6: 2880), writing its heads, cylinders and
 * sectors per track. The three references first receive -1 (null ones are passed over); -1 for
 * another drive, -2 when no diskette drive is configured there. */
ORB_API int16_t CFLOPPYINFO(const char* drive, int16_t* heads, int16_t* cylinders,
                            int16_t* sectors) ORB_NOEXCEPT;

/* ==== environment additions ==== */

/* The system directory as a DOS path; null or "" returns to SYSTEM below the Windows directory.
 * Answers 0. */
ORB_API int OrbSetSystemDirectory(const char* dos_path) ORB_NOEXCEPT;
/* The type CGETDRIVETYPE gives for drive (A to Z, either case): 2 removable, 3 fixed, 4 remote,
 * 20 CD-ROM, or 0 for the default (fixed when mapped, removable for a diskette drive, else 0).
 * Answers 0, or -1 for another letter or type. */
ORB_API int OrbSetDriveType(char drive, int type) ORB_NOEXCEPT;
/* The BIOS drive type (1 to 6) of diskette drive A or B, or 0 for none. Answers 0, or -1. */
ORB_API int OrbSetDisketteType(char drive, int bios_type) ORB_NOEXCEPT;
/* Connects local_name ("F:" or "F", "LPT1:"; either case) to network_name; null or "" removes the
 * connection. Answers 0, or -1 for an empty local name. */
ORB_API int OrbSetNetworkConnection(const char* local_name, const char* network_name) ORB_NOEXCEPT;
/* Sets a variable of the DOS environment (a DOS list such as "C:\DOS;C:\WINDOWS"); it hides the
 * process environment's variable of that name. A null value removes the setting. Answers 0, or
 * -1 for an empty name or one holding "=". */
ORB_API int OrbSetEnvironmentVariable(const char* name, const char* value) ORB_NOEXCEPT;

ORB_EXTERN_C_END

#endif
