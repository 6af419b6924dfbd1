// Arrays on disk: CARRAYONDISK moves the raw storage of an array of numbers or records to and
// from a file; CARRAYSTRINGONDISK saves a String array as lines of text and loads it back. Saves
// go through the one file driver, so an existing file is replaced only by a complete new one.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "files/path_lookup.h"
#include "frame/host_interface.h"
#include "frame/limits.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"
#include "platform/dos_attributes.h"
#include "platform/file_transfer.h"

namespace orbeline::arrays {
namespace {

using platform::FileTransfer;
using platform::TransferCodes;

constexpr std::size_t kPiece = 0x8000;

// Results of CARRAYONDISK.
constexpr std::int32_t kNoName = -1;
constexpr std::int32_t kBadName = -2;
constexpr std::int32_t kNotReplaced = -3;
constexpr std::int32_t kNotOpened = -4;
constexpr std::int32_t kWriteFull = -11;
constexpr std::int32_t kWriteLast = -12;
constexpr std::int32_t kWrongSize = -16;
constexpr std::int32_t kReadFull = -19;
constexpr std::int32_t kReadLast = -20;

// Results of CARRAYSTRINGONDISK beyond the name's.
constexpr std::int32_t kNoBuffer = platform::stream_code::kNoBuffer;
constexpr std::int32_t kFileNotOpened = platform::stream_code::kSourceNotOpened;
constexpr std::int32_t kReadError = platform::stream_code::kReadError;
constexpr std::int32_t kWriteError = platform::stream_code::kWriteError;
constexpr std::int32_t kShortWrite = platform::stream_code::kShortWrite;

constexpr TransferCodes kRawSave = {
    .destination_not_opened = kNotOpened,
    .write_error = kWriteFull,
    .short_write = kWrongSize,
};
constexpr TransferCodes kRawLoad = {
    .source_not_opened = kNotOpened,
    .read_error = kReadFull,
};
constexpr TransferCodes kTextCodes = {
    .source_not_opened = kFileNotOpened,
    .destination_not_opened = kFileNotOpened,
    .read_error = kReadError,
    .write_error = kWriteError,
    .short_write = kShortWrite,
};

// The checks both routines make of the name: 0, or the result.
std::int32_t CheckName(const char* file) noexcept {
  if (file == nullptr || *file == '\0') return kNoName;
  return CISFILENAMEVALID(file) == -1 ? 0 : kBadName;
}

// Whether a save may put a new file in place of what the name names: nothing, or a regular
// file that is not read-only (the library's own rule, whoever runs the program).
bool Replaceable(std::string_view name) {
  switch (files::LookUpEntry(name)) {
    case files::EntryKind::kMissing:
      return true;
    case files::EntryKind::kFile: {
      std::uint8_t attributes = 0;
      return platform::ReadDosAttributes(name, attributes) == 0 &&
             (attributes & platform::kDosReadOnly) == 0;
    }
    default:
      return false;
  }
}

std::int32_t BoundPart(std::int32_t bounds, int shift) noexcept {
  return static_cast<std::int16_t>(
      static_cast<std::uint16_t>((static_cast<std::uint32_t>(bounds) >> shift) & 0xFFFFu));
}

// The array's storage in bytes over every dimension, or -1 when it passes what a Long shows.
std::int64_t StorageBytes(HostArray array) noexcept {
  const HostOperations& host = frame::Host();
  const std::int16_t dimensions = host.ArrayDimensions(array);
  if (dimensions < 1) return 0;
  std::int64_t bytes = host.ArrayElementSize(array);
  for (std::int16_t d = 1; d <= dimensions; ++d) {
    const std::int32_t bounds = host.ArrayBounds(array, d);
    const std::int64_t count =
        std::max<std::int64_t>(0, BoundPart(bounds, 16) - BoundPart(bounds, 0) + 1);
    bytes *= count;
    if (bytes > INT32_MAX) return -1;
  }
  return bytes;
}

std::int32_t RawArray(const char* file, HostArray array, std::int16_t direction) {
  if (const auto r = CheckName(file)) return r;
  const std::string_view name(file);
  const HostOperations& host = frame::Host();
  // The storage of a String array is the host's handles: never written out or read over.
  if (host.ArrayElementType != nullptr && host.ArrayElementType(array) == HOST_TYPE_STRING) {
    return kNotOpened;
  }
  const std::int64_t total = StorageBytes(array);
  if (total < 0) return kWrongSize;
  auto* storage = static_cast<std::uint8_t*>(host.ArrayFirstElement(array));
  if (storage == nullptr && total > 0) return kNotOpened;
  const auto size = static_cast<std::size_t>(total);
  const std::size_t full = size / kPiece * kPiece;

  if (direction == 0) {
    if (!Replaceable(name)) return kNotReplaced;
    FileTransfer transfer(kRawSave);
    if (const auto r = transfer.OpenDestination(name)) return r;
    for (std::size_t at = 0; at < size; at += kPiece) {
      const std::size_t n = std::min(kPiece, size - at);
      if (!transfer.Write({storage + at, n})) {
        return transfer.failure() == kWriteFull && at >= full ? kWriteLast : transfer.failure();
      }
    }
    if (const auto r = transfer.Commit()) return r;
    return static_cast<std::int32_t>(total);
  }

  if (CFILESIZE(file) != total) return kWrongSize;
  // The original opened the file for reading and writing, so a read-only file is not loaded.
  std::uint8_t attributes = 0;
  if (platform::ReadDosAttributes(name, attributes) != 0 ||
      (attributes & platform::kDosReadOnly) != 0) {
    return kNotOpened;
  }
  FileTransfer transfer(kRawLoad);
  if (const auto r = transfer.OpenSource(name)) return r;
  std::size_t got = 0;
  for (std::size_t at = 0; at < size; at += kPiece) {
    const std::size_t n = std::min(kPiece, size - at);
    const std::ptrdiff_t r = transfer.Read(0, {storage + at, n});
    if (r < 0) return at >= full ? kReadLast : kReadFull;
    got += static_cast<std::size_t>(r);
    if (static_cast<std::size_t>(r) < n) break;
  }
  return got == size ? static_cast<std::int32_t>(total) : kWrongSize;
}

// The String element at index, or null when the host gives none (or the array holds no Strings).
HostString* Element(HostArray array, std::int32_t index) noexcept {
  const HostOperations& host = frame::Host();
  if (host.ArrayElementType != nullptr && host.ArrayElementType(array) != HOST_TYPE_STRING) {
    return nullptr;
  }
  const auto i = static_cast<std::int16_t>(index);
  return static_cast<HostString*>(host.ArrayElement(array, 1, &i));
}

std::int32_t SaveLines(std::string_view name, HostArray array, std::int32_t lower,
                       std::int32_t upper, frame::ScratchBlock& buffer, std::int32_t& lines) {
  if (!Replaceable(name)) return kNotReplaced;
  FileTransfer transfer(kTextCodes);
  if (const auto r = transfer.OpenDestination(name)) return r;
  std::uint8_t* out = buffer.data();
  std::size_t held = 0;
  const auto flush = [&] {
    const bool ok = held == 0 || transfer.Write({out, held});
    held = 0;
    return ok;
  };
  for (std::int32_t index = lower; index <= upper; ++index) {
    HostString* element = Element(array, index);
    if (element == nullptr) continue;
    // Whole elements: the host's strings reach 65,535 bytes, beyond what the buffer holds.
    const frame::Bytes bytes = frame::StringView(*element);
    if (held + bytes.size() + 2 > buffer.size()) {
      if (!flush()) return transfer.failure();
    }
    if (bytes.size() + 2 > buffer.size()) {
      if (!transfer.Write(bytes)) return transfer.failure();
    } else {
      std::copy(bytes.begin(), bytes.end(), out + held);
      held += bytes.size();
    }
    out[held++] = '\r';
    out[held++] = '\n';
    ++lines;
  }
  if (!flush()) return transfer.failure();
  if (const auto r = transfer.Commit()) return r;
  return platform::ClampToLong(transfer.written());
}

// Lines of a file read as a text stream: CR LF arrives as LF, a Ctrl-Z ends the data, and a
// line longer than the host's strings (its LF aside) arrives in pieces.
class TextLines {
 public:
  TextLines(FileTransfer& transfer, std::span<std::uint8_t> buffer)
      : transfer_(transfer), buffer_(buffer) {}

  // The next line (its LF kept when it has one): true; false at the end or after a read error
  // (error() then true).
  bool Next(std::string& line) {
    line.clear();
    while (true) {
      const int b = Take();
      if (b < 0) return !line.empty() && !error_;
      if (line.size() == frame::kMaxHostString) {
        if (b == '\n') {
          line.push_back('\n');
        } else {
          back_ = b;  // the next piece starts with it
        }
        return true;
      }
      line.push_back(static_cast<char>(b));
      if (b == '\n') return true;
    }
  }
  bool error() const noexcept { return error_; }

 private:
  // The next byte as the text stream gives it, or -1 at the end.
  int Take() {
    if (back_ >= 0) return std::exchange(back_, -1);
    const int b = Raw();
    if (b == 0x1A) {
      ended_ = true;  // nothing after a Ctrl-Z is text
      at_ = size_;
      return -1;
    }
    if (b != '\r') return b;
    const int after = Raw();
    if (after == '\n') return '\n';
    if (after >= 0) raw_back_ = after;
    return '\r';  // a CR alone stays as it is
  }

  int Raw() {
    if (raw_back_ >= 0) return std::exchange(raw_back_, -1);
    if (at_ == size_ && !Fill()) return -1;
    return buffer_[at_++];
  }

  bool Fill() {
    if (ended_) return false;
    at_ = 0;
    size_ = 0;
    const std::ptrdiff_t got = transfer_.Read(0, buffer_);
    if (got < 0) {
      // What arrived before the error counts when a Ctrl-Z among it ended the text.
      const auto before = buffer_.first(transfer_.read_before_error());
      if (std::find(before.begin(), before.end(), std::uint8_t{0x1A}) != before.end()) {
        size_ = before.size();
        return true;
      }
      error_ = true;
      ended_ = true;
      return false;
    }
    size_ = static_cast<std::size_t>(got);
    if (size_ == 0) ended_ = true;
    return size_ != 0;
  }

  FileTransfer& transfer_;
  std::span<std::uint8_t> buffer_;
  std::size_t at_ = 0;
  std::size_t size_ = 0;
  int back_ = -1;
  int raw_back_ = -1;
  bool ended_ = false;
  bool error_ = false;
};

// Gives an element the bytes (at most 65,535): true, or false when the host has no memory. The
// host reads a length of 65,535 as "the data is a handle", so a text of that length goes as one.
bool Store(HostString* element, frame::Bytes bytes) noexcept {
  const HostOperations& host = frame::Host();
  const auto length = static_cast<std::uint16_t>(bytes.size());
  if (bytes.size() < frame::kMaxHostString) {
    return host.StringAssign(element, bytes.data(), length) == 0;
  }
  HostString whole = host.StringCopyCreate(bytes.data(), length);
  if (whole == nullptr) return false;
  const bool stored = host.StringAssign(element, whole, 0xFFFF) == 0;
  host.StringDestroy(whole);
  return stored;
}

std::int32_t LoadLines(std::string_view name, HostArray array, std::int32_t lower,
                       std::int32_t upper, frame::ScratchBlock& buffer, std::int32_t& lines) {
  FileTransfer transfer(kTextCodes);
  if (const auto r = transfer.OpenSource(name)) return r;
  const HostOperations& host = frame::Host();
  TextLines reader(transfer, buffer.bytes());
  std::string line;
  std::int64_t total = 0;
  std::int32_t index = lower;
  for (; index <= upper; ++index) {
    if (!reader.Next(line)) break;
    HostString* element = Element(array, index);
    if (element != nullptr) {
      const std::size_t keep = !line.empty() && line.back() == '\n' ? line.size() - 1 : line.size();
      if (!Store(element, {reinterpret_cast<const std::uint8_t*>(line.data()), keep})) {
        return kNoBuffer;  // no memory for the element: it keeps its old value
      }
    }
    total += static_cast<std::int64_t>(line.size()) + 1;
    ++lines;
  }
  if (reader.error()) return kReadError;
  for (; index <= upper; ++index) {
    if (HostString* element = Element(array, index)) host.StringAssign(element, nullptr, 0);
  }
  return platform::ClampToLong(total);
}

std::int32_t StringArray(const char* file, HostArray array, std::int16_t direction,
                         std::int32_t* lines) {
  if (const auto r = CheckName(file)) return r;
  const std::int32_t bounds = frame::Host().ArrayBounds(array, 1);
  const std::int32_t lower = BoundPart(bounds, 0);
  const std::int32_t upper =
      frame::Host().ArrayDimensions(array) < 1 ? lower - 1 : BoundPart(bounds, 16);
  frame::ScratchBlock buffer(kPiece);
  if (!buffer) return kNoBuffer;
  std::int32_t count = 0;
  const std::int32_t r = direction == 0 ? SaveLines(file, array, lower, upper, buffer, count)
                                        : LoadLines(file, array, lower, upper, buffer, count);
  if (lines != nullptr) *lines = count;
  return r;
}

}  // namespace
}  // namespace orbeline::arrays

namespace arrays = orbeline::arrays;

extern "C" {

int32_t CARRAYONDISK(const char* file, HostArray array, int16_t direction) noexcept {
  try {
    return arrays::RawArray(file, array, direction);
  } catch (...) {
    return arrays::kNotOpened;  // only memory for a path can run out
  }
}

int32_t CARRAYSTRINGONDISK(const char* file, HostArray array, int16_t direction,
                           int32_t* lines) noexcept {
  try {
    return arrays::StringArray(file, array, direction, lines);
  } catch (...) {
    return arrays::kNoBuffer;
  }
}

}  // extern "C"
