// Start-up and the shared state. Start-up runs once per process, on first use of the state (a
// function-local static, so concurrent first callers wait for the one that runs it), and also
// when the library is loaded, so that it is done before any routine does its work.
#include "frame/process_state.h"

#include <cstring>

#include "orbeline/orbeline.h"
#include "platform/profile.h"

namespace orbeline::frame {
namespace {

// Reads one [intl] entry into a 50-byte area, as the settings reader always has.
int ReadIntl(platform::ProfileSnapshot& win_ini, const char* entry, const char* default_value,
             char (&area)[50]) noexcept {
  std::memset(area, 0, sizeof area);
  return win_ini.Get("intl", entry, default_value, area, sizeof area);
}

void RefreshInto(ProcessState& s) noexcept;

}  // namespace

ProcessState& State() noexcept {
  // Made once and never destroyed, so a thread still running at exit finds it intact.
  static ProcessState* const state = [] {
    auto* fresh = new ProcessState;
    RefreshInto(*fresh);
    return fresh;
  }();
  return *state;
}

std::int16_t BuildCrcTable(std::array<std::uint32_t, 256>& table) noexcept {
  table = kCrcTable;
  return -1;
}

std::int16_t RefreshInternationalSettings() noexcept {
  RefreshInto(State());
  return -1;
}

namespace {

void RefreshInto(ProcessState& s) noexcept {
  char area[50];
  // One refresh at a time, and readers of the formats never see half of one.
  std::lock_guard<std::mutex> lock(s.formatLock);
  // WIN.INI is read once for all the entries.
  platform::ProfileSnapshot win_ini = platform::ProfileSnapshot::OfWinIni();

  ReadIntl(win_ini, "sTime", ":", area);
  s.timeSeparator.store(area[0], std::memory_order_relaxed);
  ReadIntl(win_ini, "sDate", "/", area);
  const char date_separator = area[0];
  s.dateSeparator.store(date_separator, std::memory_order_relaxed);
  ReadIntl(win_ini, "sList", ";", area);
  s.listSeparator.store(area[0], std::memory_order_relaxed);

  // The terminator after the five bytes is never rewritten: an empty separator leaves a zero
  // byte in the middle, and the text then ends there.
  s.timeFormat[0] = 'h';
  s.timeFormat[1] = 'h';
  s.timeFormat[2] = s.timeSeparator.load(std::memory_order_relaxed);
  s.timeFormat[3] = 'n';
  s.timeFormat[4] = 'n';

  // Present but empty: the order and the format stay as they were.
  if (ReadIntl(win_ini, "iDate", "1", area) == 0) return;
  s.dateOrder.store(area[0], std::memory_order_relaxed);
  const char separator[2] = {date_separator, 0};
  char format[12] = {};
  auto append = [&format](const char* piece) {
    std::strncat(format, piece, sizeof format - 1 - std::strlen(format));
  };
  switch (area[0]) {
    case '0':
      append("mm"), append(separator), append("dd"), append(separator), append("yyyy");
      break;
    case '2':
      append("yyyy"), append(separator), append("mm"), append(separator), append("dd");
      break;
    default:
      append("dd"), append(separator), append("mm"), append(separator), append("yyyy");
      break;
  }
  std::memcpy(s.dateFormat, format, sizeof format);
}

FormatText Copy(const char* text, std::size_t capacity) noexcept {
  FormatText out;
  std::memcpy(out.text, text, capacity);
  out.text[capacity - 1] = 0;
  out.length = static_cast<std::uint8_t>(std::strlen(out.text));
  return out;
}

}  // namespace

FormatText DateFormat() noexcept {
  ProcessState& s = State();
  std::lock_guard<std::mutex> lock(s.formatLock);
  return Copy(s.dateFormat, sizeof s.dateFormat);
}

FormatText TimeFormat() noexcept {
  ProcessState& s = State();
  std::lock_guard<std::mutex> lock(s.formatLock);
  return Copy(s.timeFormat, sizeof s.timeFormat);
}

namespace {

// Load: the state is made and WIN.INI read before the first call.
struct LoadTimeStartUp {
  LoadTimeStartUp() { State(); }
} g_load_time_start_up;

}  // namespace

}  // namespace orbeline::frame

extern "C" float CGETVERSION(void) noexcept {
  return 3.52f;
}
