// The current drive and directory, the Windows directories, and what the machine says of its
// drives: types, network connections and diskette drives.
#include "platform/drives.h"

#include <cstdint>
#include <string>

#include "files/path_results.h"
#include "frame/call_conventions.h"
#include "frame/scratch_heap.h"
#include "orbeline/environment.h"
#include "orbeline/orbeline.h"
#include "platform/dos_files.h"

namespace orbeline::files {
namespace {

// The desktop system's answers for a directory are at most 255 bytes.
constexpr std::size_t kDirectoryAnswer = 256;
constexpr std::size_t kNetworkArea = 256;

// Answers of the network interface.
constexpr std::int16_t kNetConnected = -1;
constexpr std::int16_t kNetMoreData = 3;
constexpr std::int16_t kNetNotConnected = 0x30;
constexpr std::int16_t kNetBadLocalName = 0x33;

constexpr std::int16_t kNoSuchDrive = 2;

// The diskette drives the BIOS knows, by drive type: capacity and largest geometry.
struct Diskette {
  std::int16_t kilobytes;
  std::int16_t heads;
  std::int16_t cylinders;
  std::int16_t sectors;
};
// Indexed by drive type less one, so the order of the rows matters; types 5 and 6 give the same
// figures.
constexpr Diskette kDiskettes[] = {
    {360, 2, 40, 9},   {1200, 2, 80, 15}, {720, 2, 80, 9},
    {1440, 2, 80, 18}, {2880, 2, 80, 36}, {2880, 2, 80, 36},
};

// Takes the function and not its result, so that an exception from making the path is caught here
// and does not leave a noexcept function.
HostString DirectoryAnswer(std::string (*path)()) noexcept {
  try {
    return AreaResult(path(), kDirectoryAnswer);
  } catch (...) {
    return frame::EmptyString();
  }
}

// The status is written only through answer, which allows a null pointer. When no area can be had,
// or something throws before a code is chosen, the caller's status keeps its old value.
HostString NetConnection(const char* local_name, std::int16_t* status) noexcept {
  frame::ScratchBlock area(kNetworkArea);
  if (!area) return frame::EmptyString();
  auto answer = [&](std::int16_t code) {
    if (status != nullptr) *status = code;
  };
  try {
    const std::string_view local = local_name == nullptr ? "" : local_name;
    // The size test comes first, since back() needs a non-empty view. "C:" and "LPT1:" pass; "C"
    // and ":" are refused.
    if (local.size() < 2 || local.back() != ':') {
      answer(kNetBadLocalName);
      return frame::EmptyString();
    }
    const auto network = platform::NetworkConnection(local);
    if (!network) {
      answer(kNetNotConnected);
      return frame::EmptyString();
    }
    // The terminator takes one byte of the area, so a name of 255 bytes fits and one of 256 is
    // reported as too long, with no part of it returned.
    if (network->size() >= kNetworkArea) {
      answer(kNetMoreData);
      return frame::EmptyString();
    }
    // A connection whose name is empty answers 0 and not kNetConnected. The status is set before
    // the string is made, so it stands even if AreaResult, which takes a second block while this
    // one is held, gives the empty string.
    answer(network->empty() ? std::int16_t{0} : kNetConnected);
    return AreaResult(*network, kNetworkArea);
  } catch (...) {
    return frame::EmptyString();
  }
}

}  // namespace
}  // namespace orbeline::files

using namespace orbeline::files;

extern "C" {

// Success is kTrue and a failure is the error number made from the platform's error, so callers
// must compare with kTrue and not test for non-zero. A null path is handed on as an empty one.
int16_t CCHDIR(const char* path) noexcept {
  try {
    const int error = orbeline::platform::ChangeDirectory(path == nullptr ? "" : path);
    return error == 0 ? orbeline::frame::kTrue
                      : static_cast<int16_t>(orbeline::platform::FileErrorNumber(error));
  } catch (...) {
    return 12;  // not enough memory
  }
}

int16_t CCHDRIVE(const char* drive) noexcept {
  try {
    const int d = drive == nullptr ? -1 : orbeline::platform::DriveIndex(drive[0]);
    // The sign is tested first, so SelectDrive is not called for a null text or a negative index.
    return d >= 0 && orbeline::platform::SelectDrive(d) ? orbeline::frame::kTrue : kNoSuchDrive;
  } catch (...) {
    return kNoSuchDrive;
  }
}

HostString CGETCURRENTDRIVE(void) noexcept {
  try {
    // The current drive counts from 0, so 2 gives "C".
    const char letter = static_cast<char>('A' + orbeline::platform::CurrentDrive());
    return orbeline::frame::MakeResultString(&letter, 1);
  } catch (...) {
    return orbeline::frame::EmptyString();
  }
}

HostString CGETWINDOWSDIRECTORY(void) noexcept {
  return DirectoryAnswer(orbeline::platform::WindowsDirectoryPath);
}

HostString CGETSYSTEMDIRECTORY(void) noexcept {
  return DirectoryAnswer(orbeline::platform::SystemDirectoryPath);
}

// Only the first byte counts: "C:" gives 2, while "c:" gives 34 and an empty text -65, which go to
// DriveType unchanged.
int16_t CGETDRIVETYPE(const char* drive) noexcept {
  if (drive == nullptr) return orbeline::platform::kDriveUnknown;
  try {
    // The letter counts from "A" as it stands: a lower-case letter names no drive.
    const int number = static_cast<unsigned char>(drive[0]) - 'A';
    return static_cast<int16_t>(orbeline::platform::DriveType(number));
  } catch (...) {
    return orbeline::platform::kDriveUnknown;
  }
}

HostString CGETNETCONNECTION(const char* local_name, int16_t* status) noexcept {
  return NetConnection(local_name, status);
}

int16_t CFLOPPYINFO(const char* drive, int16_t* heads, int16_t* cylinders,
                    int16_t* sectors) noexcept {
  auto store = [&](std::int16_t h, std::int16_t c, std::int16_t s) {
    if (heads != nullptr) *heads = h;
    if (cylinders != nullptr) *cylinders = c;
    if (sectors != nullptr) *sectors = s;
  };
  // Set before any test, so that every failing return leaves -1 in the three results; any of the
  // pointers may be null.
  store(-1, -1, -1);
  // Clearing bit 0x20 makes a lower-case letter upper-case: 'a' (0x61) becomes 'A' (0x41). A null
  // text becomes 0 and fails the letter test.
  const char letter = drive == nullptr ? 0 : static_cast<char>(drive[0] & ~0x20);
  if (letter != 'A' && letter != 'B') return -1;
  int type = 0;
  try {
    type = orbeline::platform::DisketteType(letter - 'A');
  } catch (...) {
    type = 0;
  }
  if (type == 0) return -2;  // no diskette drive: the BIOS refuses
  // Keeps the index below within the six rows of kDiskettes.
  if (type < 1 || type > 6) return -3;
  const Diskette& d = kDiskettes[type - 1];
  store(d.heads, d.cylinders, d.sectors);
  return d.kilobytes;
}

}  // extern "C"
