// The drive table of the substitute platform: which host folder each DOS drive letter stands for,
// the current drive, each drive's current directory, the Windows and system directories, and what
// the machine says of its drives (types, network connections, diskette drives) and its DOS
// environment. One table for the process, read and changed under one lock; loaded from the
// settings file at first use, changed through environment.h and by the routines that change
// drive or directory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orbeline::platform {

struct DriveTable {
  std::string folder[26];                    // host folder per drive; empty: not mapped
  std::vector<std::string> current_dir[26];  // components below the drive's root
  int current_drive = 2;                     // C:
  std::string windows_directory = "C:\\WINDOWS";
  std::string system_directory;  // empty: SYSTEM below the Windows directory
};

// A copy of the table in force (cheap enough: paths are resolved far less often than read).
DriveTable Drives();

// What a path resolution needs of one drive: its host folder (empty: not mapped) and, when
// current is given, its current directory. Cheaper than a copy of the whole table.
struct DriveFolder {
  std::string folder;
  int drive = -1;
};
// The drive of a DOS path's letter (or the current drive for letter 0), or drive -1 when the
// letter is not one.
DriveFolder DriveOf(char letter, std::vector<std::string>* current);

// The drive index (0 for A:) of a letter, or -1.
int DriveIndex(char letter) noexcept;

// Adds the components of a DOS path (separated by backslashes or slashes) to parts: empty
// components and "." are skipped, ".." drops the last part but never climbs above the root.
void AppendDosComponents(std::string_view path, std::vector<std::string>& parts);

// ---- The DOS state: current drive and directories

// The current drive (0 for A:).
int CurrentDrive();
// The drive a DOS path names (its own drive letter, else the current drive), or -1 when its
// drive part is not a letter.
int DriveOfDosPath(std::string_view dos_path);
// Makes a mapped drive current: true, or false when it is not mapped.
bool SelectDrive(int drive);
// Makes the existing folder a DOS path names the current directory of its drive (the current
// drive is not changed). The directory is kept as the names found on disk. 0, or an errno
// (ENOENT when it is missing, on an unmapped drive or holds wildcards; ENOTDIR for a file).
int ChangeDirectory(std::string_view dos_path);
// The current directory of a mapped drive as a DOS path with its drive ("C:\WORK", "D:\"), or
// nothing when the drive is not mapped.
std::optional<std::string> CurrentDirectoryOf(int drive);

// ---- Directories of the desktop system

std::string WindowsDirectoryPath();
// As configured, else SYSTEM below the Windows directory.
std::string SystemDirectoryPath();

// ---- What the machine says of its drives

// Drive type codes as the desktop system's drive-type call gives them, and the CD-ROM code.
inline constexpr int kDriveUnknown = 0;
inline constexpr int kDriveRemovable = 2;
inline constexpr int kDriveFixed = 3;
inline constexpr int kDriveRemote = 4;
inline constexpr int kDriveCdRom = 20;

// The type of drive (0 for A:): as configured; else removable for a configured diskette drive,
// fixed for a mapped drive, unknown (0) for any other letter.
int DriveType(int drive);
// The BIOS drive type (1 to 6) of diskette drive 0 (A:) or 1 (B:), or 0 when none is configured.
int DisketteType(int drive);
// The network name connected to a local name ("F", "LPT1": without a colon, either case), or
// nothing when none is.
std::optional<std::string> NetworkConnection(std::string_view local_name);

// ---- The DOS environment

// A variable of the DOS environment: the settings file's (or an embedder's) value first, its name
// found without regard to case; else the process environment's variable of that exact name.
std::optional<std::string> DosVariable(std::string_view name);

// ---- Changes by an embedder (the same things the settings file says). Each answers false, and
// changes nothing, for an argument it cannot take.

// A DOS path; empty returns to SYSTEM below the Windows directory.
bool SetSystemDirectory(std::string_view dos_path);
// A type code (2, 3, 4 or 20), or 0 for the default.
bool SetDriveType(int drive, int code);
// A BIOS drive type 1 to 6 for drive 0 (A:) or 1 (B:), or 0 for none.
bool SetDisketteType(int drive, int bios_type);
// A local name (a trailing colon ignored) and its network name; an empty network name removes
// the connection.
bool SetNetworkConnection(std::string_view local_name, std::string_view network_name);
// A variable's value; nullopt removes it, so the process environment's shows again.
bool SetDosVariable(std::string_view name, const std::optional<std::string>& value);

}  // namespace orbeline::platform
