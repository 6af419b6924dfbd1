/*
 * Keeps one table for the whole process of drive folders, current directories, device types,
 * network names and variables, and answers or changes it for C++ and C callers. The table starts
 * from built-in defaults, to which a settings file is applied; later changes go straight to
 * memory. An access first gets the table from Table(), then takes g_lock, shared to read and
 * exclusive to change, and copies results out before the lock goes. Host lookups and file reading
 * are done before the exclusive lock is taken, so a change under it only touches memory.
 */
#include "platform/drives.h"

#include <fcntl.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <shared_mutex>

#include "orbeline/environment.h"
#include "platform/dos_files.h"
#include "platform/environment.h"
#include "platform/profile_text.h"
#include "platform/regular_file.h"

namespace orbeline::platform {
namespace {

// The settings file is read whole; anything larger is not a settings file.
constexpr std::size_t kMostSettingsBytes = 1 << 20;

// What the settings say of the machine beyond its drive folders.
struct DeviceTable {
  // Drives are indexed from 0 for A: here and in the drive table, so index 2 is C:.
  int type[26] = {};     // a drive type code; 0: the default for the drive
  int diskette[2] = {};  // BIOS drive type of A: and B:; 0: no diskette drive
  std::vector<std::pair<std::string, std::string>> network;      // local name, network name
  std::vector<std::pair<std::string, std::string>> environment;  // name, value
};

// Everything a settings file can set is held in one object, so OrbEnvironmentLoad can build a
// fresh one aside and put it in place with a single move under the lock.
struct Settings {
  DriveTable drives;
  DeviceTable devices;
  // What the last settings file said that could not be taken, one line each.
  std::vector<std::string> warnings;
};

// The sizes are compared first because a string_view need not end in a zero byte; the equal size
// then bounds strncasecmp.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// A local name as the network list keeps it: upper case, without its colon.
std::string LocalNameKey(std::string_view name) {
  // One colon at most is dropped: "lpt1:" and "LPT1" both give "LPT1", and ":" alone gives an
  // empty key, which callers refuse. Lookups compare keys exactly, so every name must pass through
  // here before it is stored or searched.
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  std::string key(name);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

// Sets or removes the entry named name (found without regard to case) of a list.
void Put(std::vector<std::pair<std::string, std::string>>& list, std::string_view name,
         const std::optional<std::string>& value) {
  // The first match is changed in place and the search stops, since erase makes the iterator
  // unusable. An entry that is replaced keeps the spelling of its stored name; removing a name
  // that is not there does nothing.
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (SameName(it->first, name)) {
      if (value)
        it->second = *value;
      else
        list.erase(it);
      return;
    }
  }
  if (value) list.emplace_back(std::string(name), *value);
}

// A drive type as the settings file names it: a word or its code.
int DriveTypeCode(std::string_view word) {
  struct Name {
    const char* word;
    const char* code;
    int value;
  };
  static constexpr Name kNames[] = {{"removable", "2", kDriveRemovable},
                                    {"fixed", "3", kDriveFixed},
                                    {"remote", "4", kDriveRemote},
                                    {"cdrom", "20", kDriveCdRom},
                                    {"cd-rom", "20", kDriveCdRom}};
  // Words match in any case, codes only exactly: "Remote" and "4" both give kDriveRemote. The
  // answer for anything else is -1, not 0, because 0 in DeviceTable means that no type was set.
  for (const Name& n : kNames) {
    if (SameName(word, n.word) || word == n.code) return n.value;
  }
  return -1;
}

// A path whose status cannot be read, for whatever reason, counts as no folder.
bool IsFolder(const std::string& path) {
  struct stat st;
  return Env().PathStatus(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Starts from an empty list, so the path is taken from the root: "\a\.\b\..\c" gives a, c.
std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  AppendDosComponents(path, parts);
  return parts;
}

// The defaults: C: is the host's root, and its current directory is the process's own.
DriveTable Defaults() {
  DriveTable t;
  t.folder[2].assign(1, '/');
  if (std::string cwd; Env().CurrentDirectory(cwd)) t.current_dir[2] = SplitComponents(cwd);
  return t;
}

// The sections and keys a settings file may hold: "*" any key, "letter" a drive letter.
struct KnownSection {
  const char* name;
  std::vector<std::string_view> keys;
};

bool KnownKey(const KnownSection& section, std::string_view key) {
  for (const std::string_view k : section.keys) {
    // "letter" admits a single character from A to Z in either case, so "d" passes and "d:" does
    // not.
    if (k == "*" || (k == "letter" && key.size() == 1 && DriveIndex(key[0]) >= 0) ||
        SameName(k, key)) {
      return true;
    }
  }
  return false;
}

// Names what the file holds that nothing reads: a misspelt section or key is a setting lost.
void WarnUnknown(const std::string& text, std::vector<std::string>& warnings) {
  static const KnownSection kKnown[] = {
      {"drives", {"letter"}},
      {"current", {"letter", "drive"}},
      {"windows", {"directory", "system"}},
      {"drive types", {"letter"}},
      {"diskettes", {"letter"}},
      {"network", {"*"}},
      {"environment", {"*"}},
  };
  // Unknown entries only add warnings; they do not make ApplySettings fail. An unknown section
  // gets one line and its keys are not listed one by one.
  for (const std::string& section : ProfileSections(text)) {
    const KnownSection* known = nullptr;
    for (const auto& k : kKnown) {
      if (SameName(k.name, section)) known = &k;
    }
    if (known == nullptr) {
      warnings.push_back("unknown section [" + section + "]");
      continue;
    }
    for (const std::string& key : ProfileKeys(text, section)) {
      if (!KnownKey(*known, key))
        warnings.push_back("unknown key " + key + " in [" + section + "]");
    }
  }
}

// Applies the text on top of what settings already holds. False means that at least one value was
// refused; the values that could be taken are applied all the same, and the caller decides whether
// to keep them. Works on a Settings that no other thread sees yet, so it takes no lock.
bool ApplySettings(const std::string& text, Settings& settings) {
  DriveTable& t = settings.drives;
  DeviceTable& devices = settings.devices;
  std::vector<std::string>& warnings = settings.warnings;
  WarnUnknown(text, warnings);
  bool ok = true;
  for (int d = 0; d < 26; ++d) {
    const std::string letter(1, static_cast<char>('A' + d));
    if (auto folder = ProfileFind(text, "drives", letter)) {
      // A key with an empty value unmaps the drive, so an empty C in [drives] takes away the
      // default mapping of C:. A missing key leaves the drive as it was.
      if (folder->empty()) {
        t.folder[d].clear();
      } else if (IsFolder(*folder)) {
        t.folder[d] = *folder;
        // A new folder makes the old current directory meaningless, so it is reset to the root.
        // This must come before the [current] key is read below, or the directory that key sets
        // would be wiped.
        t.current_dir[d].clear();
      } else {
        warnings.push_back("[drives] " + letter + " = " + *folder + ": no such folder");
        ok = false;
      }
    }
    // The directory is stored as written, without looking for it on the host, unlike
    // OrbSetCurrentDirectory, which refuses one that does not exist.
    if (auto dir = ProfileFind(text, "current", letter)) t.current_dir[d] = SplitComponents(*dir);
    if (auto type = ProfileFind(text, "drive types", letter)) {
      const int code = DriveTypeCode(*type);
      if (code > 0) {
        devices.type[d] = code;
      } else {
        warnings.push_back("[drive types] " + letter + " = " + *type +
                           ": not removable, fixed, remote or cdrom");
        ok = false;
      }
    }
    if (auto diskette = ProfileFind(text, "diskettes", letter)) {
      // A BIOS drive type of the table: 1 to 6, and only A: and B: have one.
      const char type = diskette->size() == 1 ? (*diskette)[0] : '0';
      // A value that is not exactly one character long was turned into '0' above, so "12" fails
      // this range check like any other bad value.
      if (d < 2 && type >= '1' && type <= '6') {
        devices.diskette[d] = type - '0';
      } else {
        warnings.push_back("[diskettes] " + letter + " = " + *diskette +
                           ": only A and B have a diskette type, 1 to 6");
        ok = false;
      }
    }
  }
  for (const std::string& key : ProfileKeys(text, "network")) {
    // Different spellings can fold to one key, such as "lpt1:" and "LPT1", so duplicates are
    // looked for by the folded name, while ProfileFind is asked with the key as the file spells
    // it.
    const std::string local = LocalNameKey(key);
    auto name = ProfileFind(text, "network", key);
    if (local.empty() || !name) {
      warnings.push_back("[network] " + key + ": not a local device name");
      ok = false;
    } else if (!name->empty()) {
      bool seen = false;  // the first entry of a name wins, as for every key
      for (const auto& entry : devices.network) seen = seen || entry.first == local;
      if (!seen) devices.network.emplace_back(local, *name);
    }
  }
  for (const std::string& key : ProfileKeys(text, "environment")) {
    bool seen = false;
    // The first spelling of a variable wins, without regard to case. An empty value is kept here,
    // unlike in [network], where it adds no entry.
    for (const auto& entry : devices.environment) seen = seen || SameName(entry.first, key);
    auto value = ProfileFind(text, "environment", key);
    if (!seen && value && !key.empty()) devices.environment.emplace_back(key, *value);
  }
  // Read after the loop over the letters, because the drive must be mapped and the same file may
  // be what maps it.
  if (auto drive = ProfileFind(text, "current", "drive")) {
    // Only the first character counts, so "D" and "d:" both give 3; an empty value gives -1 and is
    // refused below.
    const int d = drive->empty() ? -1 : DriveIndex((*drive)[0]);
    if (d >= 0 && !t.folder[d].empty()) {
      t.current_drive = d;
    } else {
      warnings.push_back("[current] drive = " + *drive + ": not a mapped drive");
      ok = false;
    }
  }
  if (auto windows = ProfileFind(text, "windows", "directory")) t.windows_directory = *windows;
  if (auto system = ProfileFind(text, "windows", "system")) t.system_directory = *system;
  return ok;
}

// Guards the contents of the object Table() returns. It is not recursive: code that runs under it,
// such as the functions handed to ReadSettings and ChangeSettings, must not call CurrentDrive,
// Drives, DriveOf or anything else that locks it again.
std::shared_mutex g_lock;

Settings& Table() {
  // Made at first use from the settings file named by ORBELINE_SETTINGS.
  static Settings* const table = [] {
    // The object is never deleted, so references to it stay valid while the process shuts down.
    // The language runs this initialiser once even if several threads arrive together, and it
    // needs no g_lock.
    auto* t = new Settings{Defaults(), {}, {}};
    if (auto path = Env().Variable("ORBELINE_SETTINGS"); path && !path->empty()) {
      std::string text;
      if (ReadWholeHostFile(path->c_str(), kMostSettingsBytes, text)) {
        // The result is ignored on purpose of the flow here: values that were accepted stay in
        // force beside the warnings, whereas OrbEnvironmentLoad falls back to the defaults when
        // any value is refused.
        ApplySettings(text, *t);
      } else {
        t->warnings.push_back("cannot read the settings file " + *path);
      }
    }
    return t;
  }();
  return *table;
}

}  // namespace

// Adds to whatever parts already holds, so a relative path can be applied to a current directory:
// with a, b in parts, "..\c" leaves a, c. Slash and backslash both separate, and empty pieces from
// doubled or leading separators vanish.
void AppendDosComponents(std::string_view path, std::vector<std::string>& parts) {
  std::string piece;
  auto flush = [&] {
    if (piece.empty() || piece == ".") {
    } else if (piece == "..") {
      if (!parts.empty()) parts.pop_back();  // never above the root
    } else {
      parts.push_back(piece);
    }
    piece.clear();
  };
  for (char c : path) {
    if (c == '\\' || c == '/') {
      flush();
    } else {
      piece.push_back(c);
    }
  }
  // The last component has no separator after it, so it is still waiting in piece.
  flush();
}

int DriveIndex(char letter) noexcept {
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  return -1;
}

// A letter of 0 asks for the current drive. The drive is -1 when the letter is none, and the
// folder is empty when the drive is not mapped. Folder and current directory are copied under one
// lock, so they belong to the same mapping.
DriveFolder DriveOf(char letter, std::vector<std::string>* current) {
  DriveTable& t = Table().drives;
  std::shared_lock lock(g_lock);
  DriveFolder d;
  d.drive = letter == 0 ? t.current_drive : DriveIndex(letter);
  if (d.drive < 0) return d;
  d.folder = t.folder[d.drive];
  if (current != nullptr) *current = t.current_dir[d.drive];
  return d;
}

DriveTable Drives() {
  Settings& t = Table();
  std::shared_lock lock(g_lock);
  return t.drives;
}

namespace {

// The plain auto return type makes the result a copy, so no reference into the table outlives the
// lock. A read function should return by value too.
template <typename Read>
auto ReadSettings(Read read) {
  Settings& t = Table();
  std::shared_lock lock(g_lock);
  return read(t);
}

// The change function's own answer is passed on, so a condition can be tested and acted on under
// the same exclusive lock. Nothing is rolled back: a function that returns false should do so
// before it alters anything.
template <typename Change>
bool ChangeSettings(Change change) {
  Settings& t = Table();
  std::unique_lock lock(g_lock);
  return change(t);
}

// No parts give "C:\" for drive 2; a, b give "C:\a\b", without a separator at the end.
std::string DosPathOf(int drive, const std::vector<std::string>& parts) {
  std::string path{static_cast<char>('A' + drive), ':', '\\'};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i != 0) path += '\\';
    path += parts[i];
  }
  return path;
}

}  // namespace

int CurrentDrive() {
  return ReadSettings([](const Settings& t) { return t.drives.current_drive; });
}

int DriveOfDosPath(std::string_view dos_path) {
  // A colon in second place always decides: "D:x" gives 3, while "1:x" gives -1 rather than the
  // current drive.
  if (dos_path.size() >= 2 && dos_path[1] == ':') return DriveIndex(dos_path[0]);
  return CurrentDrive();
}

bool SelectDrive(int drive) {
  if (drive < 0 || drive >= 26) return false;
  return ChangeSettings([&](Settings& t) {
    // Tested under the same lock as the assignment, so the drive cannot be unmapped between the
    // two.
    if (t.drives.folder[drive].empty()) return false;
    t.drives.current_drive = drive;
    return true;
  });
}

// Answers 0 or an errno value. The path is resolved and checked on the host first, and only then
// is the drive's directory changed; the current drive stays the same even when the path names
// another one.
int ChangeDirectory(std::string_view dos_path) {
  if (dos_path.empty() || dos_path.find_first_of("*?") != std::string_view::npos) return ENOENT;
  const auto where = LocateDosPath(dos_path);
  if (!where) return ENOENT;
  struct stat st;
  if (where->status) {
    st = *where->status;
  } else if (Env().PathStatus(where->host.c_str(), &st) != 0) {
    return errno;
  }
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  // The host path is the root folder followed by the names matched on disk.
  std::vector<std::string> parts;
  // With root "/srv/d" and host "/srv/d/Work/a", the rest is "/Work/a" and the parts are Work, a.
  // With root "/" the rest has no leading slash, which gives the same kind of list. The root
  // itself leaves parts empty.
  if (where->host.size() > where->root_length) {
    AppendDosComponents(std::string_view(where->host).substr(where->root_length), parts);
  }
  const std::string root = where->root();
  const bool kept = ChangeSettings([&](Settings& t) {
    // The parts were found below the old folder and would mean nothing below another, so a drive
    // remapped since the lookup gives ENOENT and keeps its directory.
    if (t.drives.folder[where->drive] != root) return false;  // remapped meanwhile
    t.drives.current_dir[where->drive] = std::move(parts);
    return true;
  });
  return kept ? 0 : ENOENT;
}

std::optional<std::string> CurrentDirectoryOf(int drive) {
  if (drive < 0 || drive >= 26) return std::nullopt;
  return ReadSettings([&](const Settings& t) -> std::optional<std::string> {
    if (t.drives.folder[drive].empty()) return std::nullopt;
    return DosPathOf(drive, t.drives.current_dir[drive]);
  });
}

std::string WindowsDirectoryPath() {
  return ReadSettings([](const Settings& t) { return t.drives.windows_directory; });
}

std::string SystemDirectoryPath() {
  return ReadSettings([](const Settings& t) {
    // A system directory that was set wins; otherwise it follows the Windows directory: "C:\WIN"
    // gives "C:\WIN\SYSTEM" and "C:\" gives "C:\SYSTEM", without a doubled separator.
    if (!t.drives.system_directory.empty()) return t.drives.system_directory;
    std::string path = t.drives.windows_directory;
    if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
    return path + "SYSTEM";
  });
}

int DriveType(int drive) {
  if (drive < 0 || drive >= 26) return kDriveUnknown;
  return ReadSettings([&](const Settings& t) {
    // An explicit type comes first, then a diskette type for A: or B:, then the mapping. So a
    // drive can have a type without having a folder.
    if (t.devices.type[drive] != 0) return t.devices.type[drive];
    if (drive < 2 && t.devices.diskette[drive] != 0) return kDriveRemovable;
    return t.drives.folder[drive].empty() ? kDriveUnknown : kDriveFixed;
  });
}

int DisketteType(int drive) {
  if (drive < 0 || drive >= 2) return 0;
  return ReadSettings([&](const Settings& t) { return t.devices.diskette[drive]; });
}

std::optional<std::string> NetworkConnection(std::string_view local_name) {
  const std::string key = LocalNameKey(local_name);
  return ReadSettings([&](const Settings& t) -> std::optional<std::string> {
    for (const auto& entry : t.devices.network) {
      if (entry.first == key) return entry.second;
    }
    return std::nullopt;
  });
}

std::optional<std::string> DosVariable(std::string_view name) {
  if (name.empty()) return std::nullopt;
  auto configured = ReadSettings([&](const Settings& t) -> std::optional<std::string> {
    for (const auto& entry : t.devices.environment) {
      if (SameName(entry.first, name)) return entry.second;
    }
    return std::nullopt;
  });
  // A configured variable hides the process's own even when its value is empty. Only a name
  // missing from the list is looked up in the process environment, with the caller's spelling.
  if (configured) return configured;
  return Env().Variable(std::string(name).c_str());
}

bool SetSystemDirectory(std::string_view dos_path) {
  return ChangeSettings([&](Settings& t) {
    t.drives.system_directory.assign(dos_path);
    return true;
  });
}

bool SetDriveType(int drive, int code) {
  if (drive < 0 || drive >= 26) return false;
  // Code 0 takes the explicit type away, and DriveType works it out again from the diskette type
  // and the mapping.
  if (code != 0 && code != kDriveRemovable && code != kDriveFixed && code != kDriveRemote &&
      code != kDriveCdRom) {
    return false;
  }
  return ChangeSettings([&](Settings& t) {
    t.devices.type[drive] = code;
    return true;
  });
}

bool SetDisketteType(int drive, int bios_type) {
  if (drive < 0 || drive >= 2 || bios_type < 0 || bios_type > 6) return false;
  return ChangeSettings([&](Settings& t) {
    t.devices.diskette[drive] = bios_type;
    return true;
  });
}

bool SetNetworkConnection(std::string_view local_name, std::string_view network_name) {
  const std::string key = LocalNameKey(local_name);
  if (key.empty()) return false;
  return ChangeSettings([&](Settings& t) {
    // An empty network name removes the connection.
    Put(t.devices.network, key,
        network_name.empty() ? std::nullopt : std::optional<std::string>(network_name));
    return true;
  });
}

bool SetDosVariable(std::string_view name, const std::optional<std::string>& value) {
  // An equals sign is refused because it separates name from value in an environment string. No
  // value removes the configured entry, after which DosVariable sees the process's variable again.
  if (name.empty() || name.find('=') != std::string_view::npos) return false;
  return ChangeSettings([&](Settings& t) {
    Put(t.devices.environment, name, value);
    return true;
  });
}

}  // namespace orbeline::platform

using orbeline::platform::DriveIndex;
using orbeline::platform::DriveTable;

namespace {

// The C functions change drives through this: true becomes 0, and false or any exception, such as
// a lack of memory, becomes -1, so nothing is thrown into a C caller.
template <typename Change>
int ChangeTable(Change change) noexcept {
  try {
    DriveTable& t = orbeline::platform::Table().drives;
    std::unique_lock lock(orbeline::platform::g_lock);
    return change(t) ? 0 : -1;
  } catch (...) {
    return -1;
  }
}

}  // namespace

extern "C" {

// Answers the full length of the text, without the closing zero, even when less was copied; a call
// with a null buffer therefore tells the size needed. With 10 characters of text and size 5, it
// copies 4, adds the zero and answers 10.
int OrbEnvironmentWarnings(char* out, int size) noexcept {
  try {
    std::string text;
    {
      auto& t = orbeline::platform::Table();
      std::shared_lock lock(orbeline::platform::g_lock);
      for (const auto& line : t.warnings) text += line + "\n";
    }
    if (out != nullptr && size > 0) {
      const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size) - 1);
      std::memcpy(out, text.data(), n);
      out[n] = 0;
    }
    return static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
  } catch (...) {
    return -1;
  }
}

// Replaces all settings, including those made by earlier calls, rather than adding to them. A null
// path restores the defaults with no warnings and answers 0.
int OrbEnvironmentLoad(const char* path) noexcept {
  try {
    using orbeline::platform::Settings;
    Settings fresh{orbeline::platform::Defaults(), {}, {}};
    bool ok = true;
    if (path != nullptr) {
      std::string text;
      if (!orbeline::platform::ReadWholeHostFile(path, orbeline::platform::kMostSettingsBytes,
                                                 text)) {
        ok = false;
        fresh.warnings.push_back(std::string("cannot read the settings file ") + path);
      } else {
        ok = orbeline::platform::ApplySettings(text, fresh);
      }
      if (!ok) {
        // One refused value discards everything the file set, but the warnings are carried over so
        // OrbEnvironmentWarnings can still tell why. The table is replaced in this case too,
        // although the answer is -1.
        auto warnings = std::move(fresh.warnings);
        fresh = Settings{orbeline::platform::Defaults(), {}, std::move(warnings)};
      }
    }
    orbeline::platform::ChangeSettings([&](Settings& t) {
      t = std::move(fresh);
      return true;
    });
    return ok ? 0 : -1;
  } catch (...) {
    return -1;
  }
}

int OrbSetDriveFolder(char drive, const char* host_folder) noexcept {
  const int d = DriveIndex(drive);
  if (d < 0) return -1;
  // A null or empty folder unmaps the drive; its current directory goes with it, so a later
  // mapping starts at the root.
  if (host_folder == nullptr || *host_folder == 0) {
    return ChangeTable([&](DriveTable& t) {
      t.folder[d].clear();
      t.current_dir[d].clear();
      return true;
    });
  }
  if (!orbeline::platform::IsFolder(host_folder)) return -1;
  return ChangeTable([&](DriveTable& t) {
    t.folder[d] = host_folder;
    t.current_dir[d].clear();
    return true;
  });
}

int OrbSetCurrentDrive(char drive) noexcept {
  const int d = DriveIndex(drive);
  if (d < 0) return -1;
  return ChangeTable([&](DriveTable& t) {
    if (t.folder[d].empty()) return false;
    t.current_drive = d;
    return true;
  });
}

int OrbSetCurrentDirectory(char drive, const char* dir) noexcept {
  const int d = DriveIndex(drive);
  if (d < 0 || dir == nullptr) return -1;
  try {
    // The folder is found as any DOS name is: without regard to case, never above the root.
    auto parts = orbeline::platform::SplitComponents(dir);
    std::string dos_path{static_cast<char>('A' + d), ':'};
    // Each part gets a leading backslash, so the path is taken from the drive's root and not from
    // its current directory: "work\.\a\..\b" on D: is looked up as "D:\work\b". No parts at all
    // need the backslash added below, since "D:" alone would mean the current directory.
    for (const auto& p : parts) dos_path += "\\" + p;
    if (parts.empty()) dos_path += "\\";
    const auto host = orbeline::platform::ResolveDosPath(dos_path);
    if (!host || !orbeline::platform::IsFolder(*host)) return -1;
    return ChangeTable([&](DriveTable& t) {
      // The names are kept as the caller spelt them, while ChangeDirectory keeps them as found on
      // disk.
      t.current_dir[d] = parts;
      return true;
    });
  } catch (...) {
    return -1;
  }
}

int OrbSetWindowsDirectory(const char* dos_path) noexcept {
  if (dos_path == nullptr || *dos_path == 0) return -1;
  return ChangeTable([&](DriveTable& t) {
    // Stored without checking that the folder exists; SystemDirectoryPath follows it unless a
    // system directory was set.
    t.windows_directory = dos_path;
    return true;
  });
}

}  // extern "C"
