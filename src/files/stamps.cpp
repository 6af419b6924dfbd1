// Sizes and stamps from the file status lookup: CFILESIZE, CISFILEEMPTY and the stamp texts.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "frame/call_conventions.h"
#include "frame/host_interface.h"
#include "frame/process_state.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"
#include "platform/file_status.h"

namespace orbeline::files {
namespace {

enum class Stamp { kCreated, kAccessed, kModified };

constexpr std::size_t kTimeLength = 8;
constexpr std::size_t kDateLength = 10;
// The result area: the longest text, and room for the host to write each piece with its
// terminator.
constexpr std::size_t kResultArea = 16;

std::string_view PathOf(const char* path) noexcept {
  return path == nullptr ? std::string_view() : std::string_view(path);
}

// The local time of the chosen stamp of path: true and local; false when the lookup fails.
bool LocalStamp(const char* path, Stamp which, struct tm& local) noexcept {
  platform::FileStatus status;
  const auto creation =
      which == Stamp::kCreated ? platform::Creation::kRead : platform::Creation::kSkip;
  if (platform::LookUpFileStatus(PathOf(path), status, creation) != 0) return false;
  const std::time_t t = which == Stamp::kCreated    ? status.created
                        : which == Stamp::kAccessed ? status.accessed
                                                    : status.modified;
  return platform::StampLocalTime(t, local);
}

void TwoDigits(char* out, int value) noexcept {
  out[0] = static_cast<char>('0' + value / 10 % 10);
  out[1] = static_cast<char>('0' + value % 10);
}

HostString TimeText(const char* path, Stamp which) noexcept {
  struct tm local {};
  if (!LocalStamp(path, which, local)) return frame::EmptyString();
  frame::ScratchBlock block(kResultArea);
  if (!block) return frame::EmptyString();
  // A zero separator stays in the text: the text is always eight characters.
  const char separator = frame::State().timeSeparator.load(std::memory_order_relaxed);
  char* out = block.chars();
  TwoDigits(out, local.tm_hour);
  out[2] = separator;
  TwoDigits(out + 3, local.tm_min);
  out[5] = separator;
  TwoDigits(out + 6, local.tm_sec);
  return frame::NewString(out, kTimeLength);
}

// The value under picture through the host's number formatting, exactly width characters long
// at out (which has room for them and the terminator).
bool HostDigits(std::int16_t value, const char* picture, char* out, std::size_t width) noexcept {
  if (frame::Host().FormatValue(HOST_TYPE_INTEGER, &value, picture, out,
                                static_cast<std::uint16_t>(width + 1)) != 0) {
    return false;
  }
  return std::char_traits<char>::length(out) == width;
}

HostString DateText(const char* path, Stamp which) noexcept {
  struct tm local {};
  if (!LocalStamp(path, which, local)) return frame::EmptyString();
  const int year = local.tm_year + 1900;
  if (year < 0 || year > 9999) return frame::EmptyString();  // ten characters cannot show it
  frame::ScratchBlock block(kResultArea);
  if (!block) return frame::EmptyString();
  const frame::ProcessState& state = frame::State();
  const char separator = state.dateSeparator.load(std::memory_order_relaxed);
  const char order = state.dateOrder.load(std::memory_order_relaxed);
  char* out = block.chars();
  struct Piece {
    std::int16_t value;
    const char* picture;
    std::size_t width;
  };
  const Piece day{static_cast<std::int16_t>(local.tm_mday), "00", 2};
  const Piece month{static_cast<std::int16_t>(local.tm_mon + 1), "00", 2};
  const Piece full_year{static_cast<std::int16_t>(year), "0000", 4};
  const Piece* layout[3] = {&day, &month, &full_year};
  if (order == '0') {
    layout[0] = &month, layout[1] = &day;
  } else if (order == '2') {
    layout[0] = &full_year, layout[2] = &day;
  }
  // Left to right, so that each piece's terminator lands where its separator goes.
  std::size_t at = 0;
  for (const Piece* p : layout) {
    if (!HostDigits(p->value, p->picture, out + at, p->width)) return frame::EmptyString();
    at += p->width;
    if (at < kDateLength) out[at++] = separator;
  }
  return frame::NewString(out, kDateLength);
}

}  // namespace
}  // namespace orbeline::files

namespace files = orbeline::files;
using files::Stamp;

extern "C" {

int32_t CFILESIZE(const char* path) noexcept {
  orbeline::platform::FileStatus status;
  if (orbeline::platform::LookUpFileStatus(files::PathOf(path), status) != 0) return -1;
  return orbeline::platform::SizeAsLong(status.size);
}

int16_t CISFILEEMPTY(const char* path) noexcept {
  orbeline::platform::FileStatus status;
  if (orbeline::platform::LookUpFileStatus(files::PathOf(path), status) != 0) {
    return orbeline::frame::kTrue;
  }
  return orbeline::frame::Truth(status.size == 0);
}

HostString CFILETIMECREATED(const char* path) noexcept {
  return files::TimeText(path, Stamp::kCreated);
}
HostString CFILELASTTIMEACCESS(const char* path) noexcept {
  return files::TimeText(path, Stamp::kAccessed);
}
HostString CFILELASTTIMEMODIFIED(const char* path) noexcept {
  return files::TimeText(path, Stamp::kModified);
}
HostString CFILEDATECREATED(const char* path) noexcept {
  return files::DateText(path, Stamp::kCreated);
}
HostString CFILELASTDATEACCESS(const char* path) noexcept {
  return files::DateText(path, Stamp::kAccessed);
}
HostString CFILELASTDATEMODIFIED(const char* path) noexcept {
  return files::DateText(path, Stamp::kModified);
}

}  // extern "C"
