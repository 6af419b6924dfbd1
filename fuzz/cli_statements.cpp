// Statements of the immediate window, as a user might type them: nothing may crash, leak or
// reach past a record or array. The language's sources are compiled in here; the routines are
// the harmless ones of the library plus stand-ins that touch exactly the bytes the interpreter
// vouched for, so a wrong bounds check shows up as a sanitizer report.
#include <cstdint>
#include <cstring>
#include <ostream>
#include <span>
#include <streambuf>
#include <string>

#include "../tools/orbeline/language_sources.inc"
#include "orbeline/orbeline.h"

namespace {

// Start counts from 1 and both numbers are read as unsigned, so -1 means 65535. Start 3 with
// length 2 copies the bytes at offsets 2 and 3. The record's size is not known here, so the caller
// must have checked the range.
HostString TypeMid(void* record, std::int16_t start, std::int16_t length) noexcept {
  auto s = static_cast<std::uint16_t>(start), n = static_cast<std::uint16_t>(length);
  if (s == 0 || n == 0) return HostStringCreate(nullptr, 0);
  return HostStringCreate(static_cast<char*>(record) + s - 1, n);
}
void TypeClear(void* record, std::int16_t count) noexcept {
  std::memset(record, 0, static_cast<std::uint16_t>(count));
}
// Equal gives -1 and different gives 0; a count of zero also gives 0, without reading either
// record.
std::int16_t TypesCompare(void* a, void* b, std::int16_t count) noexcept {
  auto n = static_cast<std::uint16_t>(count);
  return n != 0 && std::memcmp(a, b, n) == 0 ? -1 : 0;
}
// Nothing is split: each of the four string fields receives the whole path, so the record must
// hold four HostString values in a row.
void SplitPath(const char* path, void* record) noexcept {
  auto* fields = static_cast<HostString*>(record);
  for (int i = 0; i < 4; ++i)
    HostStringAssign(&fields[i], path, static_cast<std::uint16_t>(std::strlen(path)));
}
// Writes exactly 14 bytes, the packed bounds and then ten zeros.
std::int16_t ArrayShape(HostArray a, void* record) noexcept {
  std::int32_t bounds = HostArrayBounds(a, 1);
  std::memcpy(record, &bounds, 4);
  std::memset(static_cast<char*>(record) + 4, 0, 10);
  return -1;
}
double SumIntegers(HostArray a) noexcept {
  std::int32_t bounds = HostArrayBounds(a, 1);
  // The upper bound sits in the high half and the lower in the low half, both signed and
  // inclusive: 0x0003FFFE is -2 to 3, six elements.
  int n = static_cast<std::int16_t>(bounds >> 16) - static_cast<std::int16_t>(bounds & 0xFFFF) + 1;
  auto* p = static_cast<std::int16_t*>(HostArrayFirstElement(a));
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += p[i];
  return sum;
}
void FillDoubles(HostArray a, double start) noexcept {
  std::int32_t bounds = HostArrayBounds(a, 1);
  int n = static_cast<std::int16_t>(bounds >> 16) - static_cast<std::int16_t>(bounds & 0xFFFF) + 1;
  auto* p = static_cast<double*>(HostArrayFirstElement(a));
  for (int i = 0; i < n; ++i) p[i] = start + i;
}
// Overwrites the string in place without changing its length: "ab" over five bytes gives "ababa".
// An empty pattern leaves it alone, which also avoids a remainder by zero.
void Fill(HostString* s, const char* pattern) noexcept {
  std::uint16_t n = 0;
  char* p = HostStringDeref(*s, &n);
  std::size_t k = std::strlen(pattern);
  for (std::uint16_t i = 0; k != 0 && i < n; ++i) p[i] = pattern[i % k];
}
void Increment(std::int16_t* v) noexcept {
  *v = static_cast<std::int16_t>(*v + 1);
}
void Grow(double* v) noexcept {
  *v *= 2;
}
// Only the first argument's type matters. The four bytes read as 1 at either width on a
// little-endian machine.
std::int16_t Store(HostVariant* a, HostVariant*, HostVariant* result) noexcept {
  return HostSetVariant(result,
                        HostVariantType(a) == HOST_TYPE_STRING ? HOST_TYPE_LONG : HOST_TYPE_INTEGER,
                        "\x01\x00\x00\x00");
}
// Division truncates toward zero, so 7 gives 6 and -7 gives -6.
std::int64_t Twice(std::int64_t c) noexcept {
  return c / 2 * 2;
}

const orbeline::cli::Routine kRoutines[] = {
    {"CGETVERSION", &CGETVERSION},
    {"CGETDATEFORMAT", &CGETDATEFORMAT},
    {"CGETHOURFORMAT", &CGETHOURFORMAT},
    {"CGETLISTSEPARATOR", &CGETLISTSEPARATOR},
    {"CGETWININI", &CGETWININI},
    {"CTYPEMID", &TypeMid},
    {"CTYPECLEAR", &TypeClear},
    {"CTYPESCOMPARE", &TypesCompare},
    {"CSPLITPATH", &SplitPath},
    {"CARRAYPRM", &ArrayShape},
    {"CSUMI", &SumIntegers},
    {"CFILLD", &FillDoubles},
    {"CFILL", &Fill},
    {"CINCRI", &Increment},
    {"CGROWD", &Grow},
    {"CMAX", &Store},
    {"CTWICE", &Twice},
};

// With no put area, each character reaches overflow, and returning it reports success, so the
// stream stays good.
struct NullBuffer : std::streambuf {
  int overflow(int c) override { return c; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  NullBuffer sink;
  std::ostream out(&sink);
  orbeline::cli::Options options;
  // The first byte also remains part of the first statement.
  options.json = size > 0 && (data[0] & 1);
  // One interpreter serves every line, so earlier statements can affect later ones.
  orbeline::cli::Interpreter interpreter(kRoutines, out, options);
  std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  int line = 0;
  // The test includes equality so that empty input, or the end after a final newline, still runs
  // one empty line; start then becomes size + 1 and the loop stops.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (interpreter.RunLine(text.substr(start, end - start), ++line) ==
        orbeline::cli::Interpreter::Outcome::Ended) {
      break;
    }
    start = end + 1;
  }
  return 0;
}
