// The library-wide state that start-up fills and every caller shares: the international
// separators and formats of WIN.INI, the default field separator, and the CRC table.
//
// Separators are single atomic bytes, read without a lock on hot paths; the two format texts are
// read and rebuilt under a lock, so a reader never sees half a refresh.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "frame/crc_table.h"

namespace orbeline::frame {

struct ProcessState {
  std::atomic<char> timeSeparator{':'};
  std::atomic<char> dateSeparator{'/'};
  std::atomic<char> listSeparator{';'};
  std::atomic<char> defaultSeparator{'|'};
  std::atomic<char> dateOrder{'0'};
  char dateFormat[12] = "dd/mm/yyyy";  // guarded by formatLock
  char timeFormat[6] = "hh:nn";        // guarded by formatLock
  const std::int16_t dateFormatLength = 10;
  const std::int16_t timeFormatLength = 5;
  // The one CRC table of the library, which the CRC routines use too.
  const std::array<std::uint32_t, 256>& crcTable = kCrcTable;
  mutable std::mutex formatLock;
};

// The one state, started on first use (start-up runs exactly once, whichever thread comes
// first; the others wait for it).
ProcessState& State() noexcept;

// Fills table with the reflected CRC-32 remainders of the bytes 0 to 255 (a copy of
// kCrcTable); answers -1.
std::int16_t BuildCrcTable(std::array<std::uint32_t, 256>& table) noexcept;

// Reads the [intl] entries of WIN.INI again and rebuilds the separators and formats; answers -1.
std::int16_t RefreshInternationalSettings() noexcept;

// A copy of a format text, zero-terminated, with its length up to the terminator.
struct FormatText {
  char text[12] = {};
  std::uint8_t length = 0;
};
// Copies of the two format texts (at most 10 and 5 bytes before their terminators).
FormatText DateFormat() noexcept;
FormatText TimeFormat() noexcept;

}  // namespace orbeline::frame
