/*
 * Configuring the substitute platform: the DOS drives and the Windows directory that the
 * library's routines see, and the scratch budget of the calling thread.
 *
 * Nothing needs configuring for the defaults: drive C: is the host's root folder, the current
 * drive is C: with the process's own current directory, and the Windows directory is C:\WINDOWS.
 * At start-up the library reads the settings file named by the environment variable
 * ORBELINE_SETTINGS, when it is set (see the README for its keys).
 */
#ifndef ORBELINE_ENVIRONMENT_H
#define ORBELINE_ENVIRONMENT_H

#include <stdint.h>

#include "orbeline/export.h"

ORB_EXTERN_C_BEGIN

/* Returns every setting to its default, then applies the settings file at path (null: none).
 * Answers 0, or -1 when the file cannot be read, names a drive folder that does not exist, or
 * holds a drive type, diskette type or network name that cannot be taken (the defaults then stay
 * in force). */
ORB_API int OrbEnvironmentLoad(const char* path) ORB_NOEXCEPT;
/* What the settings file read last (at start-up or by OrbEnvironmentLoad) held that could not be
 * taken: a file that cannot be read, an unknown section or key, a drive folder that does not
 * exist, a value out of range. One line each, each ended by a line feed; the empty text when
 * there was nothing to say. Writes at most size - 1 bytes and a terminator into out (which may
 * be null) and answers the length of the whole text, or -1. */
ORB_API int OrbEnvironmentWarnings(char* out, int size) ORB_NOEXCEPT;
/* Maps drive letter (A to Z, either case) to an existing host folder; null or "" unmaps it. The
 * drive's current directory becomes its root. Answers 0, or -1. */
ORB_API int OrbSetDriveFolder(char drive, const char* host_folder) ORB_NOEXCEPT;
/* Makes drive the current drive. Answers 0, or -1 when it is not mapped. */
ORB_API int OrbSetCurrentDrive(char drive) ORB_NOEXCEPT;
/* Sets the current directory of a mapped drive to the DOS path dir (absolute on that drive, such
 * as "\WORK"); the folder must exist. It is found as any DOS name is, without regard to case, and
 * ".." never climbs above the drive's root. Answers 0, or -1. */
ORB_API int OrbSetCurrentDirectory(char drive, const char* dir) ORB_NOEXCEPT;
/* Names the Windows directory as a DOS path ("C:\WINDOWS" by default); WIN.INI is read there and
 * profile file names without a folder are found there. Answers 0, or -1. */
ORB_API int OrbSetWindowsDirectory(const char* dos_path) ORB_NOEXCEPT;
/* Writes the host path that a DOS path resolves to into out (size bytes with the terminator).
 * Answers its length, or -1 when it cannot be resolved or does not fit. */
ORB_API int OrbResolvePath(const char* dos_path, char* out, int size) ORB_NOEXCEPT;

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

/* The most bytes of scratch blocks the calling thread may hold at once; negative means no limit
 * (the default). Tests set 0 to walk every routine's failure path. */
ORB_API void OrbSetScratchBudget(int64_t bytes) ORB_NOEXCEPT;
/* Scratch blocks the calling thread holds now (0 after every call of a routine). */
ORB_API int32_t OrbScratchBlocksInUse(void) ORB_NOEXCEPT;

ORB_EXTERN_C_END

#endif
