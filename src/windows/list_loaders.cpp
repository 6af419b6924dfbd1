// Loading a text file into a list box or a combo box, one item per line, as a text-mode read
// delivers the lines: CR LF is one line end, Ctrl-Z ends the text, and a line longer than 4,095
// characters arrives in pieces of 4,095.
#include <cstring>

#include "frame/host_interface.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"
#include "platform/dos_files.h"
#include "windows/window_system.h"

namespace {

namespace windows = orbeline::windows;
using orbeline::frame::ScratchBlock;

constexpr std::size_t kBufferSize = 32768;
constexpr std::size_t kMaxLine = 4095;
constexpr std::size_t kMaxNameLength = 127;
constexpr char kCtrlZ = 0x1A;

// Splits what the file delivers into lines and hands each to the box.
class LineFeeder {
 public:
  LineFeeder(windows::Hwnd window, std::uint16_t message, char* line)
      : ws_(windows::Windows()), window_(window), message_(message), line_(line) {}

  // Takes one piece of the file; false when the box refused an item or the text has ended.
  bool Take(const char* p, std::size_t n) {
    const char* end = p + n;
    while (p < end) {
      if (pending_cr_) {
        pending_cr_ = false;
        if (*p == '\n') {
          ++p;
          if (!Send()) return false;
          continue;
        }
        if (!Append("\r", 1)) return false;
      }
      // The run of ordinary characters up to the next line end, CR or Ctrl-Z.
      const char* q = p;
      while (q < end && *q != '\n' && *q != '\r' && *q != kCtrlZ) ++q;
      if (!Append(p, static_cast<std::size_t>(q - p))) return false;
      if (q == end) return true;
      p = q + 1;
      if (*q == kCtrlZ) return false;
      if (*q == '\r') {
        pending_cr_ = true;
      } else if (!Send()) {
        return false;
      }
    }
    return true;
  }

  // The end of the file: a lone CR kept, and a last line without a line end sent.
  bool Finish() {
    if (pending_cr_ && !Append("\r", 1)) return false;
    pending_cr_ = false;
    return length_ == 0 || Send();
  }

  bool refused() const { return refused_; }

 private:
  bool Append(const char* p, std::size_t n) {
    while (n > 0) {
      if (length_ == kMaxLine && !Send()) return false;  // a full piece goes as an item
      const std::size_t take = std::min(n, kMaxLine - length_);
      std::memcpy(line_ + length_, p, take);
      length_ += take;
      p += take;
      n -= take;
    }
    return true;
  }

  bool Send() {
    line_[length_] = 0;
    length_ = 0;
    const std::int32_t answer =
        ws_.SendMessage(window_, message_, 0, reinterpret_cast<std::intptr_t>(line_));
    if (answer == windows::kListError || answer == windows::kListFull) {
      refused_ = true;
      return false;
    }
    return true;
  }

  windows::WindowSystem& ws_;
  windows::Hwnd window_;
  std::uint16_t message_;
  char* line_;
  std::size_t length_ = 0;
  bool pending_cr_ = false;
  bool refused_ = false;
};

std::int16_t LoadList(std::int16_t window, const char* file_name, std::uint16_t message) {
  ScratchBlock buffer(kBufferSize);
  if (!buffer) return 0;
  const auto name = orbeline::frame::TextBytes(file_name);
  if (name.empty() || name.size() > kMaxNameLength) return 0;
  const auto handle = static_cast<windows::Hwnd>(window);
  // A missing window would answer every item with 0, which reads as success.
  if (!windows::Windows().IsWindow(handle)) return 0;
  // Only a regular file is opened, so a FIFO or a device never holds the call.
  orbeline::platform::File file = orbeline::platform::File::Open(
      std::string_view(reinterpret_cast<const char*>(name.data()), name.size()),
      orbeline::platform::OpenMode::kRead);
  if (!file) return 0;
  // The block holds the line being gathered (with its terminator) and the read area.
  char* line = buffer.chars();
  char* area = buffer.chars() + kMaxLine + 1;
  const std::size_t area_size = kBufferSize - kMaxLine - 1;
  LineFeeder feeder(handle, message, line);
  while (true) {
    const std::ptrdiff_t got = file.Read(area, area_size);
    if (got < 0) return 0;
    if (got == 0) break;
    if (!feeder.Take(area, static_cast<std::size_t>(got))) {
      if (feeder.refused()) return 0;
      break;  // Ctrl-Z
    }
  }
  return feeder.Finish() ? -1 : 0;
}

}  // namespace

extern "C" {

int16_t CFILETOLISTBOX(int16_t window, const char* file_name) noexcept {
  try {
    return LoadList(window, file_name, windows::kLbAddString);
  } catch (...) {
    return 0;
  }
}

int16_t CFILETOCOMBOBOX(int16_t window, const char* file_name) noexcept {
  try {
    return LoadList(window, file_name, windows::kCbAddString);
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
