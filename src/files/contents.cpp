// The file content routines: comparisons of stamps, sizes, attributes and contents; copy, merge
// and filters through the one file driver; line and word counts. Every content routine works in
// 16,384-byte blocks from the scratch heap, whose refusal gives the routine's buffer codes.
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string_view>

#include "files/content_scans.h"
#include "frame/host_interface.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"
#include "platform/dos_attributes.h"
#include "platform/file_status.h"
#include "platform/file_transfer.h"

namespace orbeline::files {
namespace {

using frame::ScratchBlock;
using platform::FileTransfer;
using platform::TransferCodes;

// The size of each scratch block, and the piece size asked of StreamBuffer. CompareContents reads
// in exactly this size.
constexpr std::size_t kBlock = 16384;
// Names were held in 128-byte buffers with their terminator.
constexpr std::size_t kMaxName = 127;

namespace code = platform::stream_code;
// Two of these codes have a second meaning in CompareContents: kWriteError there reports a failed
// read of either file, and kShortWrite two reads of unequal length.
constexpr std::int32_t kFirstBuffer = code::kNoBuffer;
constexpr std::int32_t kSecondBuffer = code::kNoSecondBuffer;
constexpr std::int32_t kFirstNotOpened = code::kSourceNotOpened;
constexpr std::int32_t kSecondNotOpened = code::kSecondNotOpened;
constexpr std::int32_t kMergeNotCreated = code::kMergeNotCreated;
constexpr std::int32_t kReadError = code::kReadError;
constexpr std::int32_t kSecondReadError = code::kSecondReadError;
constexpr std::int32_t kWriteError = code::kWriteError;
constexpr std::int32_t kShortWrite = code::kShortWrite;
constexpr std::int32_t kSecondShortWrite = code::kSecondShortWrite;

// Copy and filters: the source, then the destination (also when it is the source's own file).
constexpr TransferCodes kCopyCodes = {
    .source_not_opened = kFirstNotOpened,
    .destination_not_opened = kSecondNotOpened,
    .same_file = kSecondNotOpened,
    .read_error = kReadError,
    .write_error = kWriteError,
    .short_write = kShortWrite,
    .max_name_length = kMaxName,
};
// A destination that fails to open has its own code here, because kSecondNotOpened already stands
// for the second source.
constexpr TransferCodes kMergeCodes = {
    .source_not_opened = kFirstNotOpened,
    .destination_not_opened = kMergeNotCreated,
    .same_file = kMergeNotCreated,
    .read_error = kReadError,
    .write_error = kWriteError,
    .short_write = kShortWrite,
    .max_name_length = kMaxName,
};
// Reading alone: a read error of either file of a comparison is the write-error code.
constexpr TransferCodes kReadCodes = {
    .source_not_opened = kFirstNotOpened,
    .read_error = kReadError,
    .max_name_length = kMaxName,
};

// Runs work and turns any exception into failure. The exported routines are noexcept, so an
// exception that got past them would end the program; path conversion therefore has to happen
// inside work, not before the call.
template <typename Work>
std::int32_t Guarded(Work work, std::int32_t failure) noexcept {
  try {
    return work();
  } catch (...) {
    return failure;  // only memory for a path can run out here
  }
}

// Writes the copied total, or the driver's code after a failure.
std::int32_t Finish(FileTransfer& transfer, bool ok) noexcept {
  // A failed transfer leaves before Commit, so only a complete one is committed. Commit can fail
  // too, and its code then takes the place of the byte count.
  if (!ok) return transfer.failure();
  if (const auto r = transfer.Commit()) return r;
  return platform::ClampToLong(transfer.written());
}

// The order of the steps decides which code is reported when several would fail. The source is
// opened first, so a missing source never leads to opening the destination.
std::int32_t Copy(const char* source, const char* destination) {
  ScratchBlock buffer(kBlock);
  if (!buffer) return kFirstBuffer;
  FileTransfer transfer(kCopyCodes);
  if (const auto r = transfer.OpenSource(platform::DosName(source))) return r;
  if (const auto r = transfer.OpenDestination(platform::DosName(destination))) return r;
  // Bytes copied as they are: the driver's large pieces give the same file as 16,384-byte blocks.
  const bool ok = transfer.Pump(
      0, transfer.StreamBuffer(kBlock, buffer.bytes()),
      [](std::span<std::uint8_t> piece) { return std::span<const std::uint8_t>(piece); });
  return Finish(transfer, ok);
}

// Writes all of the first source and then all of the second to one destination. Both sources are
// opened before the destination, so a missing second source is reported with the destination still
// unopened.
std::int32_t Merge(const char* source1, const char* source2, const char* destination) {
  ScratchBlock buffer(kBlock);
  if (!buffer) return kFirstBuffer;
  FileTransfer transfer(kMergeCodes);
  if (const auto r = transfer.OpenSource(platform::DosName(source1))) return r;
  // The second source brings its own open and read codes, which lets the caller tell which of the
  // two failed.
  if (const auto r =
          transfer.OpenSource(platform::DosName(source2), kSecondNotOpened, kSecondReadError)) {
    return r;
  }
  if (const auto r = transfer.OpenDestination(platform::DosName(destination))) return r;
  const auto whole = [](std::span<std::uint8_t> piece) {
    return std::span<const std::uint8_t>(piece);
  };
  const auto pieces = transfer.StreamBuffer(kBlock, buffer.bytes());
  if (!transfer.Pump(0, pieces, whole)) return transfer.failure();
  // Must stay between the two Pump calls: a short write during the first source keeps kShortWrite,
  // and one during the second reports kSecondShortWrite.
  transfer.SetShortWriteCode(kSecondShortWrite);
  return Finish(transfer, transfer.Pump(1, pieces, whole));
}

// in_set says whether the set's bytes are kept or dropped. With the set "ab" and the text
// "cabbage", false leaves "cge" and true leaves "abba".
std::int32_t Filter(const char* source, const char* destination, HostString* set, bool in_set) {
  ScratchBlock input(kBlock);
  if (!input) return kFirstBuffer;
  ScratchBlock output(kBlock);
  if (!output) return kSecondBuffer;
  const auto members = frame::StringView(set);
  // An empty set ends the routine in both modes before either file is opened, so the destination
  // stays as it was.
  if (members.empty()) return -1;
  ByteSet keep{};
  // Every byte starts with the opposite answer, and the set's members then get theirs; a byte
  // repeated in the set changes nothing.
  keep.fill(!in_set);
  for (const std::uint8_t b : members) keep[b] = in_set;
  FileTransfer transfer(kCopyCodes);
  if (const auto r = transfer.OpenSource(platform::DosName(source))) return r;
  if (const auto r = transfer.OpenDestination(platform::DosName(destination))) return r;
  // Large pieces where ordinary memory allows: the kept bytes, and so the file, are the same
  // whatever the pieces' size. The filtered piece goes back into the input's own front.
  std::span<std::uint8_t> pieces = transfer.StreamBuffer(kBlock, input.bytes());
  const bool ok = transfer.Pump(0, pieces, [&](std::span<std::uint8_t> piece) {
    // Filtering in place works because the write position never passes the read position. The span
    // handed on may be shorter than the piece, or empty when no byte is kept.
    return std::span<const std::uint8_t>(piece.data(), FilterBytes(piece, keep, piece.data()));
  });
  return Finish(transfer, ok);
}

// Reads one file to its end in scratch blocks, giving each piece to scan: 0, or the code.
template <typename Scan>
std::int32_t ReadThrough(const char* file, Scan scan) {
  ScratchBlock buffer(kBlock);
  if (!buffer) return kFirstBuffer;
  FileTransfer transfer(kReadCodes);
  if (const auto r = transfer.OpenSource(platform::DosName(file))) return r;
  const auto pieces = transfer.StreamBuffer(kBlock, buffer.bytes());
  // Read answers a negative number on an error, 0 at the end and otherwise the bytes read. By the
  // time an error shows, scan may have seen earlier pieces, so a caller must not take its partial
  // counts for a full result. Anything that can straddle two pieces has to be carried in the
  // caller's own state.
  while (true) {
    const std::ptrdiff_t got = transfer.Read(0, pieces);
    if (got < 0) return kReadError;
    if (got == 0) return 0;
    scan(std::span<const std::uint8_t>(pieces.data(), static_cast<std::size_t>(got)));
  }
}

// Answers -1 for equal contents, 0 for different ones and otherwise a code. Only mode -1 compares
// exactly; every other value folds the letters A to Z.
std::int32_t CompareContents(const char* file1, const char* file2, std::int16_t mode) {
  ScratchBlock first(kBlock);
  if (!first) return kFirstBuffer;
  ScratchBlock second(kBlock);
  if (!second) return kSecondBuffer;
  platform::FileStatus a, b;
  // A file that cannot be looked up gives the same 0 as a real difference. Unequal sizes settle
  // the answer without reading, in the folding mode too, since folding never changes a length.
  if (platform::LookUpFileStatus(platform::DosName(file1), a) != 0 ||
      platform::LookUpFileStatus(platform::DosName(file2), b) != 0 || a.size != b.size) {
    return 0;
  }
  FileTransfer transfer(kReadCodes);
  if (const auto r = transfer.OpenSource(platform::DosName(file1))) return r;
  if (const auto r = transfer.OpenSource(platform::DosName(file2), kSecondNotOpened, kWriteError))
    return r;
  while (true) {
    const std::ptrdiff_t got1 = transfer.Read(0, first.bytes());
    // After a failed first read the second is not tried; the 0 is a filler, and the next test
    // returns the code.
    const std::ptrdiff_t got2 = got1 < 0 ? 0 : transfer.Read(1, second.bytes());
    if (got1 < 0 || got2 < 0) return kWriteError;
    // Both files ended together and no block differed, so the contents are equal.
    if (got1 == 0 && got2 == 0) return -1;
    // The sizes matched at the lookup, but a file may have changed since. Going on with unequal
    // counts would compare bytes from different offsets, and both comparisons below take x's
    // length for y as well.
    if (got1 != got2) return kShortWrite;
    const std::span<const std::uint8_t> x(first.data(), static_cast<std::size_t>(got1));
    const std::span<const std::uint8_t> y(second.data(), static_cast<std::size_t>(got2));
    // Every byte counts, those after a zero byte too.
    const bool same =
        mode == -1 ? std::memcmp(x.data(), y.data(), x.size()) == 0 : EqualFoldingLetters(x, y);
    if (!same) return 0;
  }
}

// The first file's view: 1 when it is later or larger, -1 when it is earlier or smaller, 0 when
// neither holds.
std::int16_t Order(bool greater, bool less) noexcept {
  return greater ? 1 : less ? -1 : 0;
}

}  // namespace
}  // namespace orbeline::files

using namespace orbeline;

extern "C" {

// The failure value -2 lies outside the -1 to 1 of Order, so a failed lookup cannot be mistaken
// for an ordering.
int16_t CCMPFILETIME(const char* file1, const char* file2) noexcept {
  return static_cast<int16_t>(files::Guarded(
      [&]() -> std::int32_t {
        platform::FileStatus a, b;
        if (platform::LookUpFileStatus(platform::DosName(file1), a) != 0 ||
            platform::LookUpFileStatus(platform::DosName(file2), b) != 0) {
          return -2;
        }
        // Only the sign of the difference is used: stamps 60 seconds apart with the first file
        // older give -60, and so -1.
        const double difference = std::difftime(a.modified, b.modified);
        return files::Order(difference > 0, difference < 0);
      },
      -2));
}

int16_t CCMPFILESIZE(const char* file1, const char* file2) noexcept {
  return static_cast<int16_t>(files::Guarded(
      [&]() -> std::int32_t {
        platform::FileStatus a, b;
        if (platform::LookUpFileStatus(platform::DosName(file1), a) != 0 ||
            platform::LookUpFileStatus(platform::DosName(file2), b) != 0) {
          return -2;
        }
        // The sizes themselves are compared: a 32-bit difference would wrap for far apart sizes.
        return files::Order(a.size > b.size, a.size < b.size);
      },
      -2));
}

// Equality is -1 here and 0 means different, the reverse of the time and size comparisons, where 0
// means equal.
int16_t CCMPFILEATTRIBUTE(const char* file1, const char* file2) noexcept {
  return static_cast<int16_t>(files::Guarded(
      [&]() -> std::int32_t {
        std::uint8_t a = 0, b = 0;
        if (platform::ReadDosAttributes(platform::DosName(file1), a) != 0 ||
            platform::ReadDosAttributes(platform::DosName(file2), b) != 0) {
          return -2;
        }
        // The whole attribute byte has to match: 0x20 against 0x21 differs by read-only alone and
        // gives 0.
        return a == b ? -1 : 0;
      },
      -2));
}

// Running out of memory for a path reads as 0, the same as different contents. The result is
// narrowed to 16 bits, so any code returned through here has to fit them.
int16_t CCMPFILECONTENTS(const char* file1, const char* file2, int16_t mode) noexcept {
  return static_cast<int16_t>(
      files::Guarded([&] { return files::CompareContents(file1, file2, mode); }, 0));
}

// Running out of memory for either path is reported as the source not opened, even when it was the
// destination's.
int32_t CFILECOPY(const char* source, const char* destination) noexcept {
  return files::Guarded([&] { return files::Copy(source, destination); }, files::kFirstNotOpened);
}

int32_t CFILEMERGE(const char* source1, const char* source2, const char* destination) noexcept {
  return files::Guarded([&] { return files::Merge(source1, source2, destination); },
                        files::kFirstNotOpened);
}

int32_t CFILEFILTER(const char* source, const char* destination, HostString* set) noexcept {
  return files::Guarded([&] { return files::Filter(source, destination, set, false); },
                        files::kFirstNotOpened);
}

// Keeps only the bytes found in set, where CFILEFILTER removes them.
int32_t CFILEFILTERNOT(const char* source, const char* destination, HostString* set) noexcept {
  return files::Guarded([&] { return files::Filter(source, destination, set, true); },
                        files::kFirstNotOpened);
}

int32_t CFILELINECOUNT(const char* file) noexcept {
  return files::Guarded(
      [&]() -> std::int32_t {
        // Lives outside the scan so that after_cr passes from piece to piece: a CR ending one
        // piece and an LF opening the next count as one end. Ends are counted, not lines, so "a",
        // LF, "b" gives 1.
        files::LineEndCount count;
        const std::int32_t r = files::ReadThrough(
            file, [&](std::span<const std::uint8_t> piece) { files::CountLineEnds(piece, count); });
        return r != 0 ? r : platform::ClampToLong(static_cast<std::int64_t>(count.ends));
      },
      files::kFirstNotOpened);
}

int32_t CFILESTATISTICS(const char* file, int32_t* lines, int32_t* words,
                        int32_t* characters) noexcept {
  return files::Guarded(
      [&]() -> std::int32_t {
        // Kept across pieces for in_word, so that a word cut by a piece boundary counts once.
        files::TextCount count;
        std::uint64_t total = 0;
        const std::int32_t r = files::ReadThrough(file, [&](std::span<const std::uint8_t> piece) {
          files::CountText(piece, count);
          total += piece.size();
        });
        // The counts gathered before a read error are partial, so they are zeroed; the three
        // results then receive 0 and the code is still returned.
        if (r == files::kReadError) count = {}, total = 0;
        // With any other code nothing was read, and the caller's variables keep their old values.
        if (r != 0 && r != files::kReadError) return r;
        // Each of the three pointers may be null on its own, and that count is then left out.
        const auto store = [](int32_t* to, std::uint64_t value) {
          if (to != nullptr) *to = platform::ClampToLong(static_cast<std::int64_t>(value));
        };
        store(lines, count.lines);
        store(words, count.words);
        store(characters, total);
        return r != 0 ? r : platform::ClampToLong(static_cast<std::int64_t>(total));
      },
      files::kFirstNotOpened);
}

}  // extern "C"
