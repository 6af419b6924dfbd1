// The compression routines: file and string drivers around the block compressor and expander.
#include "integrity/bpe_codec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "frame/host_interface.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"
#include "platform/file_transfer.h"

namespace {

namespace bpe = orbeline::integrity::bpe;
namespace platform = orbeline::platform;
using orbeline::frame::ScratchBlock;

constexpr std::int32_t kEmptySource = -1;
constexpr std::int32_t kEmptyDestination = -2;
constexpr std::int32_t kSameFile = -3;
constexpr std::int32_t kSourceNotOpened = -4;
constexpr std::int32_t kDestinationNotOpened = -5;
constexpr std::int32_t kFailed = -6;
constexpr std::int32_t kNoSize = -7;

constexpr std::size_t kIoBuffer = 0x4000;
using orbeline::frame::kMaxHostString;

bool SameNameIgnoringCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

constexpr platform::TransferCodes kFileCodes = {
    .source_not_opened = kSourceNotOpened,
    .destination_not_opened = kDestinationNotOpened,
    .same_file = kSameFile,
    .read_error = kFailed,
    .write_error = kFailed,
    .short_write = kFailed,
};

// Buffered writes to the new destination; the first failure sticks in the transfer.
class Output {
 public:
  Output(platform::FileTransfer& transfer, std::span<std::uint8_t> buffer)
      : transfer_(transfer), buffer_(buffer) {}
  void Put(const std::uint8_t* data, std::size_t n) noexcept {
    while (n > 0 && ok()) {
      const std::size_t take = std::min(buffer_.size() - used_, n);
      std::memcpy(buffer_.data() + used_, data, take);
      used_ += take;
      data += take;
      n -= take;
      if (used_ == buffer_.size()) Flush();
    }
  }
  // The free end of the buffer, for a producer that writes in place; Advance counts what it
  // wrote there.
  std::span<std::uint8_t> Room() const noexcept { return buffer_.subspan(used_); }
  void Advance(std::size_t n) noexcept { used_ += n; }
  bool Flush() noexcept {
    if (ok() && used_ > 0) transfer_.Write(buffer_.first(used_));
    used_ = 0;
    return ok();
  }
  bool ok() const noexcept { return transfer_.failure() == 0; }

 private:
  platform::FileTransfer& transfer_;
  std::span<std::uint8_t> buffer_;
  std::size_t used_ = 0;
};

// The checks and opens both file routines share, in their order: 0 or the code. Two names for
// one file are refused by the driver too: the text check only catches the same spelling.
std::int32_t OpenBoth(platform::FileTransfer& transfer, std::string_view source_name,
                      std::string_view destination_name) noexcept {
  if (SameNameIgnoringCase(source_name, destination_name)) return kSameFile;
  if (const auto r = transfer.OpenSource(source_name)) return r;
  return transfer.OpenDestination(destination_name);
}

// Puts the destination in place and answers its size, or the failure. A destination whose size
// cannot be had is complete and stays.
std::int32_t Finish(platform::FileTransfer& transfer, bool ok) noexcept {
  if (!ok) return kFailed;
  const std::int64_t size = transfer.DestinationSize();
  if (const auto r = transfer.Commit()) return r;
  if (size < 0) return kNoSize;
  return platform::ClampToLong(size);
}

// The codec's own tables and stream buffers, for one call. They are not scratch blocks: like
// the fixed tables and stream buffers they stand for, they do not count against the scratch
// heap, so only the string routines' result areas can fail for want of it.
class CodecArea {
 public:
  explicit CodecArea(std::size_t size) noexcept : bytes_(new (std::nothrow) std::uint8_t[size]()) {}
  explicit operator bool() const noexcept { return bytes_ != nullptr; }
  // The next n bytes of the area.
  std::span<std::uint8_t> Take(std::size_t n) noexcept {
    const std::span<std::uint8_t> part(bytes_.get() + used_, n);
    used_ += n;
    return part;
  }

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t used_ = 0;
};

// The compressor's tables and a block's encoded form, with extra bytes for stream buffers.
struct CompressorArea {
  CodecArea area;
  std::span<std::uint8_t> work;
  std::array<std::span<std::uint8_t>, bpe::BlockCompressor::kIndexParts> parts;
  std::span<std::uint8_t> staging;
  std::span<std::uint8_t> input;
  std::span<std::uint8_t> output;
  explicit CompressorArea(std::size_t io_bytes) noexcept
      : area(bpe::BlockCompressor::WorkBytes() +
             bpe::BlockCompressor::kIndexParts * bpe::BlockCompressor::IndexPartBytes() +
             bpe::kMaxEncodedBlock + 2 * io_bytes) {
    if (!area) return;
    work = area.Take(bpe::BlockCompressor::WorkBytes());
    for (auto& part : parts) part = area.Take(bpe::BlockCompressor::IndexPartBytes());
    staging = area.Take(bpe::kMaxEncodedBlock);
    input = area.Take(io_bytes);
    output = area.Take(io_bytes);
  }
  explicit operator bool() const noexcept { return static_cast<bool>(area); }
};

// The expander's tables, with extra bytes for stream buffers.
struct ExpanderArea {
  CodecArea area;
  std::span<std::uint8_t> work;
  std::span<std::uint8_t> input;
  std::span<std::uint8_t> output;
  explicit ExpanderArea(std::size_t io_bytes) noexcept
      : area(bpe::BlockExpander::WorkBytes() + 2 * io_bytes) {
    if (!area) return;
    work = area.Take(bpe::BlockExpander::WorkBytes());
    input = area.Take(io_bytes);
    output = area.Take(io_bytes);
  }
  explicit operator bool() const noexcept { return static_cast<bool>(area); }
};

std::int32_t CompressFile(const char* source_name, const char* destination_name) {
  const std::string_view source_text = platform::DosName(source_name);
  const std::string_view destination_text = platform::DosName(destination_name);
  if (source_text.empty()) return kEmptySource;
  if (destination_text.empty()) return kEmptyDestination;
  // Work areas before any file is touched, so that a lack of memory harms nothing.
  CompressorArea work(kIoBuffer);
  if (!work) return kFailed;
  const std::span<std::uint8_t> input = work.input;
  const std::span<std::uint8_t> staging = work.staging;
  platform::FileTransfer transfer(kFileCodes);
  if (const auto r = OpenBoth(transfer, source_text, destination_text)) return r;

  bpe::BlockCompressor compressor(work.work, work.parts);
  Output out(transfer, work.output);
  out.Put(bpe::kMagic, sizeof bpe::kMagic);
  std::size_t have = 0;
  std::size_t at = 0;
  bool read_failed = false;
  bool exhausted = false;
  // The end is only seen by reading: a block cut by its limits right at the end of the input
  // is followed by one more, empty block.
  while (!exhausted && out.ok()) {
    compressor.Begin();
    while (!compressor.complete()) {
      if (at == have) {
        const std::ptrdiff_t got = transfer.Read(0, input);
        if (got < 0) read_failed = true;
        if (got <= 0) {
          exhausted = true;
          break;
        }
        have = static_cast<std::size_t>(got);
        at = 0;
      }
      at += compressor.Take({input.data() + at, have - at});
    }
    if (read_failed) break;
    const std::size_t n = compressor.Finish(staging.data());
    out.Put(staging.data(), n);
  }
  const bool ok = !read_failed && out.Flush();
  return Finish(transfer, ok);
}

std::int32_t ExpandFile(const char* source_name, const char* destination_name) {
  const std::string_view source_text = platform::DosName(source_name);
  const std::string_view destination_text = platform::DosName(destination_name);
  if (source_text.empty()) return kEmptySource;
  if (destination_text.empty()) return kEmptyDestination;
  ExpanderArea work(kIoBuffer);
  if (!work) return kFailed;
  const std::span<std::uint8_t> input = work.input;
  platform::FileTransfer transfer(kFileCodes);
  if (const auto r = OpenBoth(transfer, source_text, destination_text)) return r;

  bpe::BlockExpander expander(work.work);
  Output out(transfer, work.output);
  std::size_t have = 0;
  std::size_t at = 0;
  bool at_end = false;
  bool ok = true;
  // Keeps at least a whole block's worth of input buffered, unless the file ends first.
  auto fill = [&]() {
    if (at_end || have - at >= bpe::kMaxEncodedBlock) return;
    std::memmove(input.data(), input.data() + at, have - at);
    have -= at;
    at = 0;
    while (!at_end && have < input.size()) {
      const std::ptrdiff_t got = transfer.Read(0, input.subspan(have));
      if (got < 0) ok = false;
      if (got <= 0) {
        at_end = true;
      } else {
        have += static_cast<std::size_t>(got);
      }
    }
  };
  fill();
  if (!ok || have < sizeof bpe::kMagic || std::memcmp(input.data(), bpe::kMagic, 3) != 0) {
    return Finish(transfer, false);
  }
  at = sizeof bpe::kMagic;
  while (ok && out.ok()) {
    fill();
    if (!ok || at == have) break;  // a read error, or the end at a block boundary
    // Blocks go straight into the output buffer, as many as are buffered and fit; the buffer
    // always has room for one more block after a flush, and the input holds a whole one.
    if (out.Room().size() < bpe::kMaxBlockInput) out.Flush();
    const bpe::RunResult run = expander.ExpandRun({input.data() + at, have - at}, out.Room());
    at += run.consumed;
    out.Advance(run.produced);
    if (run.status == bpe::BlockStatus::kMalformed ||
        (run.status == bpe::BlockStatus::kTruncated && at_end)) {
      ok = false;  // malformed, or the stream ends inside the block
      break;
    }
  }
  ok = ok && out.Flush();
  return Finish(transfer, ok);
}

template <typename Routine>
std::int32_t Guarded(Routine routine, const char* source, const char* destination) noexcept {
  try {
    return routine(source, destination);
  } catch (...) {
    return kFailed;
  }
}

// A result area that grows, in scratch blocks, up to the largest host string.
class GrowingArea {
 public:
  bool Reserve(std::size_t size) noexcept {
    if (size <= block_.size()) return true;
    if (size > kMaxHostString) return false;
    std::size_t want = std::max(size, std::min(kMaxHostString, block_.size() * 2));
    ScratchBlock bigger(want);
    if (!bigger) return false;
    if (used_ > 0) std::memcpy(bigger.data(), block_.data(), used_);
    block_ = std::move(bigger);
    return true;
  }
  bool Append(const std::uint8_t* data, std::size_t n) noexcept {
    if (!Reserve(used_ + n)) return false;
    std::memcpy(block_.data() + used_, data, n);
    used_ += n;
    return true;
  }
  std::uint8_t* data() const noexcept { return block_.data(); }
  std::size_t used() const noexcept { return used_; }

 private:
  ScratchBlock block_;
  std::size_t used_ = 0;
};

HostString CompressString(HostString* data) noexcept {
  const auto bytes = orbeline::frame::StringView(data);
  if (bytes.empty()) return orbeline::frame::EmptyString();
  CompressorArea work(0);
  GrowingArea result;
  // Most inputs shrink; the area grows when one does not.
  if (!work || !result.Reserve(std::min(kMaxHostString, bytes.size() + 64))) {
    return orbeline::frame::EmptyString();
  }
  const std::span<std::uint8_t> staging = work.staging;
  const std::uint8_t header[bpe::kStringHeader] = {bpe::kMagic[0], bpe::kMagic[1], bpe::kMagic[2],
                                                   0, 0};
  result.Append(header, sizeof header);
  bpe::BlockCompressor compressor(work.work, work.parts);
  std::size_t at = 0;
  while (at < bytes.size()) {
    compressor.Begin();
    at += compressor.Take(bytes.subspan(at));
    const std::size_t n = compressor.Finish(staging.data());
    if (!result.Append(staging.data(), n)) return orbeline::frame::EmptyString();
  }
  const std::size_t body = result.used() - bpe::kStringHeader;
  result.data()[3] = static_cast<std::uint8_t>(body >> 8);
  result.data()[4] = static_cast<std::uint8_t>(body & 0xFFu);
  return orbeline::frame::NewString(result.data(), result.used());
}

HostString ExpandString(HostString* data) noexcept {
  const auto bytes = orbeline::frame::StringView(data);
  if (bytes.size() < bpe::kStringHeader) return orbeline::frame::EmptyString();
  if (std::memcmp(bytes.data(), bpe::kMagic, 3) != 0) return orbeline::frame::EmptyString();
  const std::size_t body = (static_cast<std::size_t>(bytes[3]) << 8) | bytes[4];
  if (body != bytes.size() - bpe::kStringHeader) return orbeline::frame::EmptyString();
  ExpanderArea work(0);
  if (!work) return orbeline::frame::EmptyString();
  bpe::BlockExpander expander(work.work);
  const auto blocks = bytes.subspan(bpe::kStringHeader);

  // First the size of the result, so that its area is exactly as large and every block is known
  // to be sound before any is expanded.
  std::size_t total = 0;
  for (std::size_t at = 0; at < blocks.size();) {
    const bpe::BlockResult block = expander.Measure(blocks.subspan(at));
    if (block.status != bpe::BlockStatus::kComplete) return orbeline::frame::EmptyString();
    at += block.consumed;
    total += block.produced;
    if (total > kMaxHostString) return orbeline::frame::EmptyString();
  }
  if (total == 0) return orbeline::frame::EmptyString();
  ScratchBlock result(total);
  if (!result) return orbeline::frame::EmptyString();
  const bpe::RunResult run = expander.ExpandRun(blocks, {result.data(), total});
  if (run.status != bpe::BlockStatus::kComplete || run.consumed != blocks.size() ||
      run.produced != total) {
    return orbeline::frame::EmptyString();  // cannot happen after the measuring pass
  }
  return orbeline::frame::NewString(result.data(), total);
}

}  // namespace

extern "C" {

int32_t CFILECOMPRESS(const char* source, const char* destination) noexcept {
  return Guarded(CompressFile, source, destination);
}

int32_t CFILEEXPAND(const char* source, const char* destination) noexcept {
  return Guarded(ExpandFile, source, destination);
}

HostString CSTRINGCOMPRESS(HostString* data) noexcept {
  return CompressString(data);
}

HostString CSTRINGEXPAND(HostString* data) noexcept {
  return ExpandString(data);
}

}  // extern "C"
