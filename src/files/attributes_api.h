/* The public declarations of the file attribute, size and stamp routines, until they join
 * orbeline.h. */
#ifndef ORBELINE_FILES_ATTRIBUTES_API_H
#define ORBELINE_FILES_ATTRIBUTES_API_H

#include <stdint.h>

#include "orbeline/export.h"
#include "orbeline/host.h"

ORB_EXTERN_C_BEGIN

/* ==== File attributes, sizes and time stamps ====
 * Paths are DOS paths (zero-terminated, full or relative to the drive's current directory); a
 * null path is the empty one, which names nothing. A name holding "?" or "*" names no entry.
 * Attribute bits: 0x01 read-only, 0x02 hidden, 0x04 system, 0x08 volume label (never set on
 * the host), 0x10 subdirectory, 0x20 archive. File error numbers: 2 no such file or directory
 * (also for a path that leads through a link out of its drive), 13 access denied, 24 too many
 * open files, 9 bad handle, 12 not enough memory, 7, 8, 22 invalid argument, 18 cross-device. */

/* The attribute record of CFILEGETATTRIB and CFILESETATTRIB: eight Integers. status is -1 after
 * success, else the file error number (0 for an error that has none); the others are True (-1)
 * or False (0); normal is True after every successful read. */
typedef struct OrbFileAttributes {
  int16_t status;
  int16_t archive;
  int16_t hidden;
  int16_t normal;
  int16_t read_only;
  int16_t subdirectory;
  int16_t system;
  int16_t volume_label;
} OrbFileAttributes;

/* True (-1) when the path's attributes hold the bit (archive 0x20, hidden 0x02, read-only 0x01,
 * system 0x04, subdirectory 0x10, volume label 0x08: never); False (0) otherwise or when the
 * attributes cannot be read. A drive's root reads as a subdirectory. */
ORB_API int16_t CISFILEARCHIVE(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CISFILEHIDDEN(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CISFILEREADONLY(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CISFILESYSTEM(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CISFILESUBDIR(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CISFILEVOLID(const char* path) ORB_NOEXCEPT;
/* True for every path whose attributes can be read, read-only, hidden and folders too. */
ORB_API int16_t CISFILENORMAL(const char* path) ORB_NOEXCEPT;
/* True when the attributes hold every bit of flag (0: any readable path); bits above 0xFF are
 * never held. */
ORB_API int16_t CISFILEFLAG(const char* path, int16_t flag) ORB_NOEXCEPT;

/* Attribute changes: read the attributes, set (SET) or clear (RESET) the bit, write them back.
 * True (-1) when written; False (0) when the attributes cannot be read or written: a missing
 * path, a drive's root, a change of hidden, system or archive where the file system keeps no
 * extended attributes (nothing is changed then). Allowed on a read-only file. */
ORB_API int16_t CFILESETARCHIVE(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CFILESETHIDDEN(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CFILESETREADONLY(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CFILESETSYSTEM(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CFILERESETARCHIVE(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CFILERESETHIDDEN(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CFILERESETREADONLY(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CFILERESETSYSTEM(const char* path) ORB_NOEXCEPT;
/* Sets the bits of flag: True when written; False also for a bit that cannot be given (the
 * volume label, 0x40 and above, the subdirectory bit on a file). */
ORB_API int16_t CFILESETFLAG(const char* path, int16_t flag) ORB_NOEXCEPT;
/* Clears the bits of flag (a folder keeps its subdirectory bit): True when written. */
ORB_API int16_t CFILERESETFLAG(const char* path, int16_t flag) ORB_NOEXCEPT;
/* Replaces the attributes by 0x27 (read-only, hidden, system, archive): True when written. */
ORB_API int16_t CFILESETALLATTRIB(const char* path) ORB_NOEXCEPT;
/* Clears read-only, hidden, system and archive, keeping the other bits: True when written. */
ORB_API int16_t CFILERESETALLATTRIB(const char* path) ORB_NOEXCEPT;

/* Fills the OrbFileAttributes record at record from the path's attributes: True. When they
 * cannot be read only status is written (the file error number) and the result is False; a
 * null record gives False and is not touched. */
ORB_API int16_t CFILEGETATTRIB(const char* path, void* record) ORB_NOEXCEPT;
/* Gives the path exactly the attributes built from the record's archive, hidden, read_only and
 * system fields (each set when not 0; the old attributes are not read, the other fields
 * ignored). True and status -1 when written; False and status the file error number otherwise;
 * a null record gives False. */
ORB_API int16_t CFILESETATTRIB(const char* path, void* record) ORB_NOEXCEPT;

/* True (-1) when the file or directory exists; else the file error number (2 when it does not
 * exist), or 0 for an error that has no file error number. */
ORB_API int16_t CFILEPATHEXISTS(const char* path) ORB_NOEXCEPT;
/* The size in bytes (0 for a directory), clamped to 2,147,483,647; -1 when the lookup fails. */
ORB_API int32_t CFILESIZE(const char* path) ORB_NOEXCEPT;
/* False (0) when the path is found and its size is not 0; True (-1) otherwise (a path that
 * cannot be found counts as empty). */
ORB_API int16_t CISFILEEMPTY(const char* path) ORB_NOEXCEPT;

/* Stamps in local time, seconds rounded down to even. Times: 8 characters, hours (24-hour
 * clock), minutes and seconds of two digits each with the time separator between them. Dates:
 * 10 characters, day, month (two digits each) and year (four) in the date order of the
 * international settings (0 month-day-year, 2 year-month-day, else day-month-year) with the
 * date separator between them. Created: the birth time where the file system keeps it, else
 * the last modification. A drive's root gives 1 January 1980, 00:00:00. The empty string when
 * the lookup fails, the stamp's year lies outside 0 to 9999, the host cannot format the digits,
 * or there is no memory. */
ORB_API HostString CFILETIMECREATED(const char* path) ORB_NOEXCEPT;
ORB_API HostString CFILELASTTIMEACCESS(const char* path) ORB_NOEXCEPT;
ORB_API HostString CFILELASTTIMEMODIFIED(const char* path) ORB_NOEXCEPT;
ORB_API HostString CFILEDATECREATED(const char* path) ORB_NOEXCEPT;
ORB_API HostString CFILELASTDATEACCESS(const char* path) ORB_NOEXCEPT;
ORB_API HostString CFILELASTDATEMODIFIED(const char* path) ORB_NOEXCEPT;

ORB_EXTERN_C_END

#endif
