// Reads outside text the way the radix, number-image, Roman, compact and in-place routines do:
// any bytes, any bases. Besides memory faults it checks that results have the lengths their rules
// give, that base 10 writing and Roman writing read back, that the two extended conversions agree,
// and that the in-place transforms undo themselves without changing a length.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "encodings/number_images.h"
#include "encodings/radix.h"
#include "orbeline/host.h"
#include "orbeline/orbeline.h"

namespace {

std::string Bytes(HostString s) {
  std::uint16_t n = 0;
  const char* p = HostStringDeref(s, &n);
  std::string out(p, n);
  HostStringDestroy(s);
  return out;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > 4096) return 0;
  const auto from = static_cast<std::int16_t>(static_cast<std::int8_t>(data[0]) % 40);
  const auto to = static_cast<std::int16_t>(static_cast<std::int8_t>(data[1]) % 40);
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::string terminated = text.c_str();  // what a by-value text sees

  const std::string converted = Bytes(CBASECONVERSION(terminated.c_str(), from, to));
  Check(converted.size() <= 33);
  if (to == 10 && !converted.empty()) {
    const std::int32_t value = orbeline::encodings::ReadInBase(
        {reinterpret_cast<const std::uint8_t*>(terminated.data()), terminated.size()}, from);
    Check(Bytes(CBASECONVERSION(converted.c_str(), 10, 10)) == converted);
    Check(std::to_string(value) == converted);
  }

  const std::string image = Bytes(CMKN(terminated.c_str()));
  Check(image.size() == 10);
  orbeline::encodings::DecimalNumber number;
  orbeline::encodings::ReadDecimal(
      {reinterpret_cast<const std::uint8_t*>(terminated.data()), terminated.size()}, number);
  const auto portable = orbeline::encodings::ExtendedFromDecimalPortable(number);
  Check(std::memcmp(portable.data(), image.data(), 10) == 0);

  HostString s = HostStringCreate(text.data(), static_cast<std::uint16_t>(text.size()));
  Check(Bytes(CFROMHEXA(&s)).size() == text.size() / 2);
  Check(Bytes(CFROMBINARY(&s)).size() == text.size() / 8);
  HostString digits = HostStringCreate(data, 1);
  Check(Bytes(CFROMBINARY2(&s, &digits)).size() == text.size() / 8);
  const std::string hex = Bytes(CTOHEXA(&s));
  Check(hex.size() == 2 * text.size());
  HostString hex_string = HostStringCreate(hex.data(), static_cast<std::uint16_t>(hex.size()));
  Check(Bytes(CFROMHEXA(&hex_string)) == text);
  HostStringDestroy(hex_string);

  Check(Bytes(CCOMPACT(&s)).size() == (text.size() + 1) / 2);
  Check(Bytes(CUNCOMPACT(&s)) == hex);

  HostVariant total{};
  Check(CROMANTOARABIC(&s, &total) == 0);
  Check(total.type == HOST_TYPE_LONG && total.value.long_ >= 0 &&
        total.value.long_ <= 1000 * static_cast<std::int32_t>(text.size()));
  const std::string numeral = Bytes(CARABICTOROMAN(&total));
  Check(numeral.empty() == (total.value.long_ == 0));
  HostString numeral_string =
      HostStringCreate(numeral.data(), static_cast<std::uint16_t>(numeral.size()));
  HostVariant back{};
  Check(CROMANTOARABIC(&numeral_string, &back) == 0 && back.value.long_ == total.value.long_);
  HostStringDestroy(numeral_string);

  // Each transform twice, the two code tables one after the other: the bytes come back.
  using InPlace = std::int16_t (*)(HostString*) noexcept;
  const InPlace pairs[][2] = {{CTOGGLEALLBITS, CTOGGLEALLBITS},
                              {CREVERSEALLBITS, CREVERSEALLBITS},
                              {CREVERSEALLBITSBYCHAR, CREVERSEALLBITSBYCHAR},
                              {CCNVASCIITOEBCDIC, CCNVEBCDICTOASCII}};
  const std::int16_t done = text.empty() ? 0 : -1;
  for (const auto& pair : pairs) {
    Check(pair[0](&s) == done);
    std::uint16_t length = 0;
    HostStringDeref(s, &length);
    Check(length == text.size());
    Check(pair[1](&s) == done);
    Check(Bytes(HostStringCreate(HostStringDeref(s, &length), length)) == text);
  }
  Check(CISBITPALINDROME(&s) == 0 || CISBITPALINDROME(&s) == -1);

  HostStringDestroy(digits);
  HostStringDestroy(s);
  return 0;
}
