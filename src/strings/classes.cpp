#include "strings/classes.h"

#include "frame/call_conventions.h"
#include "frame/host_interface.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"

namespace orbeline::strings {
namespace {

constexpr std::uint8_t kUnderscore = '_';
constexpr std::uint8_t kLetterFlags = kUpperFlag | kLowerFlag;

// Membership of one class, inlined into the scan so that each class gets a tight loop.
struct FlagMember {
  std::uint8_t mask;
  bool operator()(std::uint8_t b) const noexcept { return (kClassTable[b] & mask) != 0; }
};
struct FlagOrUnderscoreMember {
  std::uint8_t mask;
  bool operator()(std::uint8_t b) const noexcept {
    return ((kClassTable[b] & mask) != 0) | (b == kUnderscore);  // no branch in the scan
  }
};
struct AsciiMember {
  bool operator()(std::uint8_t b) const noexcept { return b < 0x80; }
};

// Every byte of a non-empty text in the class. Bytes are judged in blocks without a branch per
// byte; the answer is the same as stopping at the first stranger.
template <typename Member>
bool AllIn(Bytes text, Member member) noexcept {
  if (text.empty()) return false;
  constexpr std::size_t kBlock = 64;
  const std::uint8_t* p = text.data();
  std::size_t n = text.size();
  while (n >= kBlock) {
    // Eight independent lanes, so no byte waits for the verdict on the one before.
    bool lane[8] = {true, true, true, true, true, true, true, true};
    for (std::size_t i = 0; i < kBlock; i += 8) {
      for (std::size_t k = 0; k < 8; ++k) lane[k] &= member(p[i + k]);
    }
    bool all = true;
    for (bool l : lane) all &= l;
    if (!all) return false;
    p += kBlock;
    n -= kBlock;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!member(p[i])) return false;
  }
  return true;
}

// The 7-bit test needs no table: the high bits of a block are gathered at once.
bool AllAscii(Bytes text) noexcept {
  if (text.empty()) return false;
  std::uint8_t high = 0;
  for (std::uint8_t b : text) high |= b;
  return (high & 0x80) == 0;
}

// The flag mask of a class that is a plain union of table flags; 0 for the others.
constexpr std::uint8_t FlagMask(CharClass c) noexcept {
  switch (c) {
    case CharClass::kDigit:
      return kDigitFlag;
    case CharClass::kAlpha:
      return kLetterFlags;
    case CharClass::kLower:
      return kLowerFlag;
    case CharClass::kUpper:
      return kUpperFlag;
    case CharClass::kHexDigit:
      return kHexFlag;
    case CharClass::kAlnum:
      return kLetterFlags | kDigitFlag;
    case CharClass::kCSymbol:
      return kLetterFlags | kDigitFlag;
    case CharClass::kCSymbolFirst:
      return kLetterFlags;
    case CharClass::kPunct:
      return kPunctFlag;
    case CharClass::kSpace:
      return kSpaceFlag;
    default:
      return 0;
  }
}

}  // namespace

bool InClass(std::uint8_t b, CharClass c) noexcept {
  switch (c) {
    case CharClass::kCSymbol:
    case CharClass::kCSymbolFirst:
      return FlagOrUnderscoreMember{FlagMask(c)}(b);
    case CharClass::kAscii:
      return AsciiMember{}(b);
    case CharClass::kIsbn:
      return false;
    default:
      return FlagMember{FlagMask(c)}(b);  // mask 0 for unknown numbers: nothing belongs
  }
}

bool ClassTest(Bytes text, CharClass c) noexcept {
  switch (c) {
    case CharClass::kDigit:
    case CharClass::kAlpha:
    case CharClass::kLower:
    case CharClass::kUpper:
    case CharClass::kHexDigit:
    case CharClass::kAlnum:
    case CharClass::kPunct:
    case CharClass::kSpace:
      return AllIn(text, FlagMember{FlagMask(c)});
    case CharClass::kCSymbol:
    case CharClass::kCSymbolFirst:
      return AllIn(text, FlagOrUnderscoreMember{FlagMask(c)});
    case CharClass::kAscii:
      return AllAscii(text);
    case CharClass::kIsbn:
      return IsIsbn10(text);
  }
  return false;
}

bool IsIsbn10(Bytes text) noexcept {
  unsigned digits = 0;
  unsigned sum = 0;
  for (std::uint8_t b : text) {
    if (!IsDigitByte(b)) continue;
    if (++digits > 10) return false;  // more than ten digits can never pass
    sum += digits * static_cast<unsigned>(b - '0');
  }
  return digits == 10 && sum % 11 == 0;
}

std::uint16_t DigitSum(Bytes text) noexcept {
  std::uint16_t sum = 0;
  for (std::uint8_t b : text) {
    if (IsDigitByte(b)) sum = static_cast<std::uint16_t>(sum + (b - '0'));
  }
  return sum;
}

std::uint8_t DigitalRoot(Bytes text) noexcept {
  unsigned total = 0;
  for (std::uint8_t b : text) {
    if (!IsDigitByte(b)) continue;
    total += static_cast<unsigned>(b - '0');
    if (total > 9) total -= 9;
  }
  return static_cast<std::uint8_t>(total);
}

void ComplementDigits(Bytes text, MutableBytes out) noexcept {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t b = text[i];
    out[i] = IsDigitByte(b) ? static_cast<std::uint8_t>(0x69 - b) : b;
  }
}

void ComplementBytes(Bytes text, MutableBytes out) noexcept {
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<std::uint8_t>(0xFF - text[i]);
}

}  // namespace orbeline::strings

// ---- Exported routines ----

namespace {

using orbeline::strings::CharClass;
namespace frame = orbeline::frame;
namespace strings = orbeline::strings;

std::int16_t ClassAnswer(HostString* text, CharClass c) noexcept {
  return frame::Truth(strings::ClassTest(frame::StringView(text), c));
}

// A same-length rewrite of the text built in a scratch block of the result's length.
template <typename Transform>
HostString SameLengthResult(HostString* text, Transform transform) noexcept {
  const frame::Bytes in = frame::StringView(text);
  return frame::ResultInBlock(in.size(), [&](frame::MutableBytes out) noexcept {
    transform(in, out);
    return in.size();
  });
}

}  // namespace

extern "C" {

int16_t CISDIGIT(HostString* text) noexcept {
  return ClassAnswer(text, CharClass::kDigit);
}
int16_t CISALPHA(HostString* text) noexcept {
  return ClassAnswer(text, CharClass::kAlpha);
}
int16_t CISLOWER(HostString* text) noexcept {
  return ClassAnswer(text, CharClass::kLower);
}
int16_t CISUPPER(HostString* text) noexcept {
  return ClassAnswer(text, CharClass::kUpper);
}
int16_t CISXDIGIT(HostString* text) noexcept {
  return ClassAnswer(text, CharClass::kHexDigit);
}
int16_t CISALNUM(HostString* text) noexcept {
  return ClassAnswer(text, CharClass::kAlnum);
}
int16_t CISCSYM(HostString* text) noexcept {
  return ClassAnswer(text, CharClass::kCSymbol);
}
int16_t CISCSYMF(HostString* text) noexcept {
  return ClassAnswer(text, CharClass::kCSymbolFirst);
}
int16_t CISPUNCT(HostString* text) noexcept {
  return ClassAnswer(text, CharClass::kPunct);
}
int16_t CISSPACE(HostString* text) noexcept {
  return ClassAnswer(text, CharClass::kSpace);
}
int16_t CISASCII(HostString* text) noexcept {
  return ClassAnswer(text, CharClass::kAscii);
}
int16_t CISISBN(HostString* text) noexcept {
  return ClassAnswer(text, CharClass::kIsbn);
}

int16_t CCHECKNUMERICITY(HostString* text) noexcept {
  return ClassAnswer(text, CharClass::kDigit);
}

int16_t CADDDIGIT(HostString* text) noexcept {
  return static_cast<std::int16_t>(strings::DigitSum(frame::StringView(text)));
}

int16_t CNUMDIGIT(HostString* text) noexcept {
  return strings::DigitalRoot(frame::StringView(text));
}

HostString CCPLDIGIT(HostString* text) noexcept {
  return SameLengthResult(text, strings::ComplementDigits);
}

HostString CCPLALPHA(HostString* text) noexcept {
  return SameLengthResult(text, strings::ComplementBytes);
}

}  // extern "C"
