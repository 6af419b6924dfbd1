// The one driver of file-to-file work: the routines that read files by DOS name (CRC) and those
// that read one or more files into another (cipher, compressor and expander, copy, merge,
// filter). Users' files are touched only in these ways:
//
// - Sources are regular files, opened without waiting and looked at before a byte is read
//   (OpenRegularForReading): a folder, a FIFO, a device or a socket is "cannot be opened".
// - A destination that exists must be a regular file that the DOS rule does not make read-only,
//   and must not be any source under another name (another spelling, "..", a hard link, a link):
//   all of that is decided before anything is created.
// - A destination that is a link (which resolution keeps inside its drive) to a regular file
//   replaces the file the link names; the link stays. A link to nothing is refused.
// - The new content goes to a new file of an unpredictable name in the destination's folder,
//   created exclusively, and is renamed over the final name only when it is complete. So a
//   failure at any point leaves an existing destination exactly as it was and no half-written
//   file behind; the new file takes the permission bits of the file it replaces.
// - Every failure gives the routine's own code, from the table the routine hands the driver.
//
// A routine opens its sources, then its destination, pumps each source in turn (or reads them
// itself), and commits; any return before the commit discards the new file. A merge, say, gives
// its second source codes of its own (OpenSource(name, not_opened, read_error)) and switches the
// short-write code before pumping it; a comparison opens two sources and no destination.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbeline::platform {

// A routine's result for each way its file work can fail.
struct TransferCodes {
  // A source is missing, not a regular file, or its name is too long.
  std::int32_t source_not_opened = -1;
  // The destination cannot be created or put in place, exists and is not a regular file, is
  // read-only, or its name is too long.
  std::int32_t destination_not_opened = -1;
  // A source and the destination are one file.
  std::int32_t same_file = -1;
  std::int32_t read_error = -1;
  // A write failed, or the new file could not be closed (its data may be lost).
  std::int32_t write_error = -1;
  // A write stored fewer bytes than it was given (a full device).
  std::int32_t short_write = -1;
  // Names longer than this are refused (0: no limit). The routines' names were held in
  // 128-byte buffers with their terminator.
  std::size_t max_name_length = 0;
};

// A name as the routines receive it, a zero-terminated text (null for none), as the driver takes
// it.
inline std::string_view DosName(const char* text) noexcept {
  return text == nullptr ? std::string_view() : std::string_view(text);
}

// The result codes the stream-based file routines share (the file cipher, the content routines,
// the text form of arrays on disk): one table, so the families cannot drift apart.
namespace stream_code {
inline constexpr std::int32_t kNoBuffer = -32760;
inline constexpr std::int32_t kNoSecondBuffer = -32761;
inline constexpr std::int32_t kSourceNotOpened = -32750;
inline constexpr std::int32_t kSecondNotOpened = -32751;
inline constexpr std::int32_t kMergeNotCreated = -32752;
inline constexpr std::int32_t kReadError = -32730;
inline constexpr std::int32_t kSecondReadError = -32731;
inline constexpr std::int32_t kWriteError = -32740;
inline constexpr std::int32_t kShortWrite = -32720;
inline constexpr std::int32_t kSecondShortWrite = -32721;
}  // namespace stream_code

// The largest byte count a Long result can show; larger counts are clamped, never wrapped.
std::int32_t ClampToLong(std::int64_t count) noexcept;

// One call's file work. Not shared between threads; everything it opened is closed, and a
// destination not committed is removed (only the new file it made), when it is destroyed.
class FileTransfer {
 public:
  explicit FileTransfer(const TransferCodes& codes) noexcept : codes_(codes) {}
  ~FileTransfer();
  FileTransfer(const FileTransfer&) = delete;
  FileTransfer& operator=(const FileTransfer&) = delete;

  // Opens the next source (numbered from 0 in the order of the calls): 0, or the code. The
  // second form gives this source codes of its own (a merge's second file).
  std::int32_t OpenSource(std::string_view dos_name) noexcept;
  std::int32_t OpenSource(std::string_view dos_name, std::int32_t not_opened,
                          std::int32_t read_error) noexcept;
  // Checks the destination against the rules above and creates the new file beside it: 0, or
  // the code. Call after every source is open, so that identity can be compared.
  std::int32_t OpenDestination(std::string_view dos_name) noexcept;

  // Fills buffer from a source unless the source ends first: the count (0 at the end), or -1
  // after a read error (failure() then holds the source's read code), also when the error came
  // after some bytes: a piece cut short must not pass for the last one.
  std::ptrdiff_t Read(std::size_t source, std::span<std::uint8_t> buffer) noexcept;
  // After a Read that answered -1: the bytes at the buffer's front that arrived before the error
  // (a text read that ends at a Ctrl-Z among them never met the error).
  std::size_t read_before_error() const noexcept { return read_before_error_; }
  // Fills buffer from a source at offset, without moving its position, unless the source ends
  // first: the count (0 at the end), or -1 after a read error (failure() is not changed). Any
  // threads may call it at once for a transfer that is otherwise left alone meanwhile.
  std::ptrdiff_t ReadAt(std::size_t source, std::int64_t offset,
                        std::span<std::uint8_t> buffer) const noexcept;
  // The source's size when it was opened.
  std::int64_t SourceSize(std::size_t source) const noexcept;
  // A buffer for moving data in large pieces: about kStreamBytes, a whole number of blocks, of
  // ordinary memory (it stands for the buffering of a standard stream, not for a routine's work
  // block, which the routine takes from the scratch heap), held by the transfer; fallback when
  // that memory cannot be had. Pieces never change what a routine makes of its blocks.
  static constexpr std::size_t kStreamBytes = std::size_t{128} << 10;
  std::span<std::uint8_t> StreamBuffer(std::size_t block,
                                       std::span<std::uint8_t> fallback) noexcept;

  // Writes all bytes to the new file: true, or false with failure() set (the write code, or
  // the short-write code when the device took only part).
  bool Write(std::span<const std::uint8_t> bytes) noexcept;
  // The short-write code from now on (a merge's second part).
  void SetShortWriteCode(std::int32_t code) noexcept { codes_.short_write = code; }

  // Reads a source through buffer to its end: each piece (a full buffer unless the source ends)
  // goes to step, which changes it in place or elsewhere and answers the bytes to write (empty
  // for none). True at the end of the source; false after a failure (failure() says which).
  template <typename Step>
  bool Pump(std::size_t source, std::span<std::uint8_t> buffer, Step step) noexcept {
    while (true) {
      const std::ptrdiff_t got = Read(source, buffer);
      if (got < 0) return false;
      if (got == 0) return true;
      const std::span<const std::uint8_t> out = step(buffer.first(static_cast<std::size_t>(got)));
      if (!out.empty() && !Write(out)) return false;
    }
  }

  // Bytes written to the new file so far.
  std::int64_t written() const noexcept { return written_; }
  // The new file's size as the file system tells it, or -1.
  std::int64_t DestinationSize() noexcept;
  // Closes the new file and renames it over the final name: 0, or the code (the write code when
  // the close fails, "not opened" when it cannot be put in place). Nothing is renamed after an
  // earlier failure: its code is answered.
  std::int32_t Commit() noexcept;
  // The first failure, or 0.
  std::int32_t failure() const noexcept { return failure_; }

 private:
  struct Source {
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t size = 0;
    std::int32_t read_error = -1;
  };
  std::int32_t Fail(std::int32_t code) noexcept {
    if (failure_ == 0) failure_ = code;
    return code;
  }
  bool NameFits(std::string_view dos_name) const noexcept;
  std::int32_t CreateBeside(const std::string& folder);
  void Discard() noexcept;

  TransferCodes codes_;
  std::vector<Source> sources_;
  std::unique_ptr<std::uint8_t[]> stream_;
  std::size_t stream_size_ = 0;
  std::string final_path_;  // the file the destination's name stands for
  std::string new_path_;    // the new file beside it, while it is ours
  int new_fd_ = -1;
  bool replaces_ = false;  // a file stands at final_path_ and will be replaced
  mode_t keep_mode_ = 0;   // its permission bits
  std::int64_t written_ = 0;
  std::size_t read_before_error_ = 0;
  std::int32_t failure_ = 0;
};

}  // namespace orbeline::platform
