// Profile entries and sections, and the international settings of WIN.INI.
#include <cstring>

#include "frame/call_conventions.h"
#include "frame/process_state.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"
#include "platform/profile.h"

namespace orbeline::settings {
namespace {

using frame::ScratchBlock;

// Buffer sizes in bytes. A single entry is looked up with kEntryArea, while JoinSection gives each
// value only kValueArea, so the same entry can have less room in a section listing than when it is
// asked for alone.
constexpr int kEntryArea = 1024;
constexpr int kSectionArea = 4096;
constexpr int kValueArea = 132;

enum class Separator { kTime, kDate, kList };

// The length passed on is 1 whatever the byte is, so the answer does not depend on the separator
// being nonzero.
HostString SeparatorResult(Separator which) noexcept {
  ScratchBlock block(kEntryArea);
  if (!block) return frame::EmptyString();
  // This must come before the state is read, since the switch takes its byte from what the process
  // state holds at that moment.
  frame::RefreshInternationalSettings();
  const frame::ProcessState& state = frame::State();
  switch (which) {
    case Separator::kTime:
      block.data()[0] = static_cast<std::uint8_t>(state.timeSeparator.load());
      break;
    case Separator::kDate:
      block.data()[0] = static_cast<std::uint8_t>(state.dateSeparator.load());
      break;
    case Separator::kList:
      block.data()[0] = static_cast<std::uint8_t>(state.listSeparator.load());
      break;
  }
  return frame::MakeResultString(block.data(), 1);
}

// A format text after a refresh; with an empty separator the text ends early, and only the
// bytes before its end are given.
HostString FormatResult(bool date) noexcept {
  ScratchBlock block(kEntryArea);
  if (!block) return frame::EmptyString();
  frame::RefreshInternationalSettings();
  const frame::FormatText format = date ? frame::DateFormat() : frame::TimeFormat();
  const std::size_t fixed = static_cast<std::size_t>(date ? frame::State().dateFormatLength
                                                          : frame::State().timeFormatLength);
  // The shorter of the two lengths wins: a text of 6 bytes with a state length of 8 gives 6 bytes,
  // and a text of 10 with the same state length gives 8.
  const std::size_t n = std::min<std::size_t>(format.length, fixed);
  std::memcpy(block.data(), format.text, n);
  return frame::MakeResultString(block.data(), static_cast<std::uint16_t>(n));
}

// An entry of WIN.INI: "?" when missing, the empty string when present but empty.
HostString WinIniEntry(const char* section, const char* entry) noexcept {
  ScratchBlock block(kEntryArea);
  if (!block) return frame::EmptyString();
  // The default doubles as the mark for a missing entry, so an entry whose stored value is "?"
  // gives the same answer as one that is absent.
  const int n = platform::GetProfileString(section, entry, "?", block.chars(), kEntryArea);
  return frame::MakeResultString(block.data(), static_cast<std::uint16_t>(n));
}

// The entries of a section as name=value, each followed by a carriage return. file null means
// WIN.INI. The answer holds whole entries only, as many as fit its block.
HostString JoinSection(const char* section, const char* file, std::int16_t* count) noexcept {
  // names holds the list that drives the loop, answer collects the joined text, and value is
  // reused for one entry after another. All three are needed before the profile is read.
  ScratchBlock names(kSectionArea);
  ScratchBlock answer(kSectionArea);
  ScratchBlock value(kValueArea);
  if (!names || !answer || !value) return frame::EmptyString();
  // The file is read once for the names and every value, so a long section costs one pass.
  platform::ProfileSnapshot profile = file == nullptr ? platform::ProfileSnapshot::OfWinIni()
                                                      : platform::ProfileSnapshot::OfFile(file);
  auto read_entry = [&](const char* entry, const char* default_value, char* out, int size) {
    return profile.Get(section, entry, default_value, out, size);
  };
  // A null entry asks for the names of the section, laid out as zero-terminated texts one after
  // another with an empty one at the end. With the empty default a missing section yields no
  // names, so the loop does not run and the answer is empty with a count of 0.
  read_entry(nullptr, "", names.chars(), kSectionArea);
  std::size_t length = 0;
  std::int16_t entries = 0;
  // One byte of the block stays free, as for any zero-terminated text.
  const std::size_t room = kSectionArea - 1;
  for (const char* name = names.chars(); *name != 0; name += std::strlen(name) + 1) {
    const std::size_t name_length = std::strlen(name);
    const int value_length = read_entry(name, "?", value.chars(), kValueArea);
    // The two extra bytes are the "=" and the carriage return. A name of 6 bytes with a value of 3
    // needs 11: the name at 0 to 5, "=" at 6, the value at 7 to 9 and the return at 10.
    const std::size_t needed = name_length + 1 + static_cast<std::size_t>(value_length) + 1;
    // Tested before anything is copied. With 4090 bytes used, an entry of 5 still fits and one of
    // 6 ends the loop. Stopping here instead of skipping keeps the answer an unbroken run from the
    // start of the list, even if a later entry would be short enough.
    if (length + needed > room) break;
    std::uint8_t* out = answer.data() + length;
    std::memcpy(out, name, name_length);
    out[name_length] = '=';
    std::memcpy(out + name_length + 1, value.data(), static_cast<std::size_t>(value_length));
    out[needed - 1] = '\r';
    length += needed;
    ++entries;
  }
  // Counts the entries copied into the answer, which can be fewer than the section has. Callers
  // that do not want the number pass null.
  if (count != nullptr) *count = entries;
  return frame::MakeResultString(answer.data(), static_cast<std::uint16_t>(length));
}

// Keeps a caller's null from taking on a special meaning further down: a null file would select
// WIN.INI in JoinSection, and a null entry would ask for the list of names instead of one value.
const char* Text(const char* text) noexcept {
  return text == nullptr ? "" : text;
}

}  // namespace
}  // namespace orbeline::settings

using namespace orbeline::settings;

extern "C" {

HostString CGETTIMESEPARATOR(void) noexcept {
  return SeparatorResult(Separator::kTime);
}
HostString CGETDATESEPARATOR(void) noexcept {
  return SeparatorResult(Separator::kDate);
}
HostString CGETLISTSEPARATOR(void) noexcept {
  return SeparatorResult(Separator::kList);
}
HostString CGETHOURFORMAT(void) noexcept {
  return FormatResult(false);
}
HostString CGETDATEFORMAT(void) noexcept {
  return FormatResult(true);
}
HostString CGETCURRENCY(void) noexcept {
  return WinIniEntry("intl", "sCurrency");
}
HostString CGETLANGUAGE(void) noexcept {
  return WinIniEntry("intl", "sLanguage");
}
HostString CGETCOUNTRY(void) noexcept {
  return WinIniEntry("intl", "sCountry");
}
HostString CGETCOUNTRYCODE(void) noexcept {
  return WinIniEntry("intl", "iCountry");
}
HostString CGETDEFAULTPRINTER(void) noexcept {
  return WinIniEntry("windows", "device");
}

// Each number forwards to the exported routine for that setting, so both ways of asking give the
// same answer. The list separator is 9, apart from the other two separators at 1 and 2. Any number
// outside 1 to 10, zero and negatives included, gives the empty string.
HostString CGETWININI(std::int16_t selector) noexcept {
  switch (selector) {
    case 1:
      return CGETTIMESEPARATOR();
    case 2:
      return CGETDATESEPARATOR();
    case 3:
      return CGETHOURFORMAT();
    case 4:
      return CGETDATEFORMAT();
    case 5:
      return CGETCURRENCY();
    case 6:
      return CGETLANGUAGE();
    case 7:
      return CGETCOUNTRY();
    case 8:
      return CGETCOUNTRYCODE();
    case 9:
      return CGETLISTSEPARATOR();
    case 10:
      return CGETDEFAULTPRINTER();
    default:
      return orbeline::frame::EmptyString();
  }
}

HostString CGETINI(const char* section, const char* entry, const char* default_value,
                   const char* file) noexcept {
  char area[kEntryArea];
  const int n = orbeline::platform::GetPrivateProfileString(
      Text(section), Text(entry), Text(default_value), area, kEntryArea, Text(file));
  return orbeline::frame::MakeResultString(area, static_cast<std::uint16_t>(n));
}

// The pointers go through without Text because null has a meaning when writing: a null value
// removes the entry, and a null entry removes the whole section. Whatever nonzero result comes
// back is reduced to 1.
std::int16_t CPUTINI(const char* section, const char* entry, const char* value,
                     const char* file) noexcept {
  return static_cast<std::int16_t>(
      orbeline::platform::WritePrivateProfileString(section, entry, value, file) != 0 ? 1 : 0);
}

// A null file becomes an empty file name here, so this routine does not fall back to WIN.INI;
// CGETWINSECTION is the way to that file.
HostString CGETSECTIONITEMS(const char* section, const char* file, std::int16_t* count) noexcept {
  return JoinSection(Text(section), Text(file), count);
}

HostString CGETWINSECTION(const char* section) noexcept {
  return JoinSection(Text(section), nullptr, nullptr);
}

HostString CGETDEVICES(void) noexcept {
  return CGETWINSECTION("devices");
}
HostString CGETPRINTERPORTS(void) noexcept {
  return CGETWINSECTION("printerports");
}

}  // extern "C"
