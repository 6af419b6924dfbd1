/*
 * Combines three sources into one DOS attribute byte: the owner's write permission gives
 * read-only, the file type gives the directory bit, and an extended attribute holds the rest as
 * text. The calls by DOS path first locate the entry, treat a drive's root apart, then hand the
 * host path and its status to DosAttributes or SetDosAttributes. A change writes the extended
 * attribute before the permission, so that a failed permission change can be followed by putting
 * the old text back. No state is kept between calls.
 */
#include "platform/dos_attributes.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_files.h"
#include "platform/dos_search.h"
#include "platform/environment.h"

namespace orbeline::platform {
namespace {

constexpr char kAttributeName[] = "user.DOSATTRIB";

// The raw value of the extended attribute: its bytes, nullopt when absent, or the errno of a
// failed read (ENOTSUP where the file system keeps none).
struct Stored {
  std::optional<std::string> value;
  int error = 0;
};

// Starts with 32 bytes, ample for this library's own text, and grows the buffer only on ERANGE. An
// absent attribute is no error: value stays empty and error stays 0, which lets the caller tell it
// from a failed read.
Stored ReadStored(const char* host_path) {
  Environment& env = Env();
  Stored s;
  std::string buffer(32, '\0');
  for (int tries = 0; tries < 4; ++tries) {
    const ssize_t n = env.GetAttribute(host_path, kAttributeName, buffer.data(), buffer.size());
    if (n >= 0) {
      buffer.resize(static_cast<std::size_t>(n));
      s.value = std::move(buffer);
      return s;
    }
    if (errno == ENODATA) return s;
    if (errno != ERANGE) {
      s.error = errno;
      return s;
    }
    // Another program's longer value: ask its size, which may change again in between.
    const ssize_t size = env.GetAttribute(host_path, kAttributeName, nullptr, 0);
    if (size < 0) {
      s.error = errno;
      return s;
    }
    // The spare byte keeps the buffer from being empty: a read with size 0 only asks for the
    // length, and its answer would be taken for a value.
    buffer.assign(static_cast<std::size_t>(size) + 1, '\0');
  }
  // Four tries in a row met a value larger than the size just asked for.
  s.error = EIO;
  return s;
}

int HexDigit(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "0x" and one to eight hexadecimal digits, perhaps with a terminating zero byte as some
// servers write it; anything else holds no bits we can trust.
std::uint8_t ParseStored(std::string_view text) noexcept {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == '\0') --end;
  // The length counts the "0x" too, so 3 to 10 characters means one to eight digits, which fit 32
  // bits without overflow.
  if (end < 3 || end > 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return 0;
  std::uint32_t value = 0;
  for (std::size_t i = 2; i < end; ++i) {
    const int d = HexDigit(text[i]);
    if (d < 0) return 0;
    value = value * 16 + static_cast<std::uint32_t>(d);
  }
  // Read-only and directory bits in the text are dropped, since the permission and the file type
  // decide those: "0x27" gives 0x26.
  return static_cast<std::uint8_t>(value & kDosStoredBits);
}

std::string StoredText(std::uint8_t attributes) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(attributes));
  return text;
}

// Puts the old bytes back unparsed, so another program's format survives; where nothing was
// stored, the attribute is removed again.
int Restore(const char* host_path, const Stored& old) noexcept {
  Environment& env = Env();
  if (old.value) {
    return env.SetAttribute(host_path, kAttributeName, old.value->data(), old.value->size());
  }
  return env.RemoveAttribute(host_path, kAttributeName);
}

}  // namespace

std::uint8_t DosAttributes(const char* host_path, const struct stat& st) noexcept {
  std::uint8_t a = 0;
  if (IsDosReadOnly(st)) a |= kDosReadOnly;
  if (S_ISDIR(st.st_mode)) a |= kDosDirectory;
  // Our text is short: a longer value is another program's, which holds no bits we can trust.
  char text[32];
  const ssize_t n = Env().GetAttribute(host_path, kAttributeName, text, sizeof text);
  if (n > 0) a |= ParseStored(std::string_view(text, static_cast<std::size_t>(n)));
  return a;
}

int SetDosAttributes(const char* host_path, const struct stat& st, std::uint8_t value) noexcept {
  const bool folder = S_ISDIR(st.st_mode);
  if ((value & (kDosVolumeLabel | 0xC0)) != 0) return EACCES;
  if ((value & kDosDirectory) != 0 && !folder) return EACCES;
  try {
    Environment& env = Env();
    const Stored old = ReadStored(host_path);
    if (old.error != 0 && old.error != ENOTSUP) return old.error;
    const std::uint8_t wanted = value & kDosStoredBits;
    // The text also carries read-only and directory, though reading back masks them out. For
    // example, value 0x21 on a folder gives 0x21 | 0x10 = 0x31, stored as "0x31".
    const std::uint8_t full =
        static_cast<std::uint8_t>((value & kDosChangeableBits) | (folder ? kDosDirectory : 0));
    const std::string text = StoredText(full);
    bool wrote = false;
    if (old.error == ENOTSUP) {
      // Nothing can be stored here, and nothing is: only "none of the three" holds already.
      if (wanted != 0) return ENOTSUP;
    } else if (old.value ? *old.value != text : wanted != 0) {
      // Reached when the stored text differs, or when nothing is stored and one of the three bits
      // is wanted. A plain file given 0x01 thus gets no extended attribute; its permission alone
      // says read-only.
      if (env.SetAttribute(host_path, kAttributeName, text.data(), text.size()) != 0) return errno;
      wrote = true;
    }
    const bool read_only = (value & kDosReadOnly) != 0;
    if (read_only != IsDosReadOnly(st)) {
      // Setting read-only takes the write bit from owner, group and others; clearing it gives back
      // the owner's alone. Mode 0664 becomes 0444, and later 0644, not 0664.
      const mode_t mode =
          read_only ? (st.st_mode & 07777 & ~mode_t{0222}) : ((st.st_mode & 07777) | S_IWUSR);
      if (env.ChangeMode(host_path, mode) != 0) {
        // Saved first, because the calls in Restore may overwrite errno.
        const int error = errno;
        if (wrote) Restore(host_path, old);
        return error;
      }
    }
    return 0;
  } catch (...) {
    return ENOMEM;
  }
}

int MarkNewFile(const char* host_path) noexcept {
  struct stat st;
  if (Env().PathStatus(host_path, &st) != 0) return errno;
  const std::uint8_t a = DosAttributes(host_path, st);
  if ((a & kDosArchive) != 0) return 0;
  return SetDosAttributes(host_path, st, static_cast<std::uint8_t>(a | kDosArchive));
}

namespace {

// The entry a DOS path names, with its status: 0, or an errno; root tells a drive's root.
int Locate(std::string_view dos_path, std::string& host, struct stat& st, bool& root) {
  if (HasWildcards(dos_path)) return ENOENT;
  auto where = LocateDosPath(dos_path);
  if (!where) return ENOENT;
  root = where->depth == 0;
  host = std::move(where->host);
  // The fast look in LocateDosPath may already have fetched the status; only a path that took the
  // slower walk needs this further call.
  if (where->status) {
    st = *where->status;
    return 0;
  }
  return Env().PathStatus(host.c_str(), &st) == 0 ? 0 : errno;
}

}  // namespace

int ReadDosAttributes(std::string_view dos_path, std::uint8_t& attributes,
                      StoredBits stored) noexcept {
  try {
    std::string host;
    struct stat st;
    bool root = false;
    if (const int error = Locate(dos_path, host, st, root); error != 0) return error;
    // Answered before the status is used, so a root's own permissions never show as read-only.
    if (root) {
      attributes = kDosDirectory;
    } else if (stored == StoredBits::kSkip) {
      attributes = static_cast<std::uint8_t>((IsDosReadOnly(st) ? kDosReadOnly : 0) |
                                             (S_ISDIR(st.st_mode) ? kDosDirectory : 0));
    } else {
      attributes = DosAttributes(host.c_str(), st);
    }
    return 0;
  } catch (...) {
    return ENOMEM;
  }
}

int WriteDosAttributes(std::string_view dos_path, std::uint8_t value) noexcept {
  try {
    std::string host;
    struct stat st;
    bool root = false;
    if (const int error = Locate(dos_path, host, st, root); error != 0) return error;
    if (root) return EACCES;
    return SetDosAttributes(host.c_str(), st, value);
  } catch (...) {
    return ENOMEM;
  }
}

int ChangeDosAttributes(std::string_view dos_path, std::uint8_t set, std::uint8_t clear) noexcept {
  try {
    std::string host;
    struct stat st;
    bool root = false;
    if (const int error = Locate(dos_path, host, st, root); error != 0) return error;
    if (root) return EACCES;
    const std::uint8_t old = DosAttributes(host.c_str(), st);
    // A bit in both masks ends up clear. With old 0x20, set 0x01 and clear 0x20 the result is
    // 0x01. Clearing the directory bit of a folder has no effect, as SetDosAttributes keeps it.
    return SetDosAttributes(host.c_str(), st, static_cast<std::uint8_t>((old | set) & ~clear));
  } catch (...) {
    return ENOMEM;
  }
}

}  // namespace orbeline::platform
