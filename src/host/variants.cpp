// Variants of the substitute host: a type code and an 8-byte value, or a string they own.
#include <cstdint>
#include <cstring>

#include "orbeline/host.h"

extern "C" {

std::int16_t HostVariantType(const HostVariant* v) noexcept {
  return v == nullptr ? -1 : v->type;
}

// The area needs room for 2, 4 or 8 bytes by type, or for a handle. Empty and null variants answer
// -1 and leave it untouched.
std::int16_t HostVariantValue(const HostVariant* v, void* area) noexcept {
  if (v == nullptr || area == nullptr) return -1;
  switch (v->type) {
    case HOST_TYPE_INTEGER:
      std::memcpy(area, &v->value.integer, 2);
      return 0;
    case HOST_TYPE_LONG:
    case HOST_TYPE_SINGLE:
      std::memcpy(area, &v->value, 4);
      return 0;
    case HOST_TYPE_DOUBLE:
    case HOST_TYPE_CURRENCY:
    case HOST_TYPE_DATE:
      std::memcpy(area, &v->value, 8);
      return 0;
    case HOST_TYPE_STRING:
      // Copies the handle, not the text: the variant still owns the string, so the handle dangles
      // once the variant is set again or cleared.
      std::memcpy(area, &v->value.string, sizeof(HostString));
      return 0;
    default:
      return -1;
  }
}

// Builds the new value aside, so a return of 1 leaves v unchanged. v must already be initialised,
// since its old type decides whether a string is released.
std::int16_t HostSetVariant(HostVariant* v, std::int16_t type, const void* value) noexcept {
  if (v == nullptr) return 1;
  HostVariant fresh{};
  fresh.type = type;
  switch (type) {
    case HOST_TYPE_EMPTY:
    case HOST_TYPE_NULL:
      break;
    case HOST_TYPE_INTEGER:
      if (value == nullptr) return 1;
      std::memcpy(&fresh.value.integer, value, 2);
      break;
    case HOST_TYPE_LONG:
    case HOST_TYPE_SINGLE:
      if (value == nullptr) return 1;
      std::memcpy(&fresh.value, value, 4);
      break;
    case HOST_TYPE_DOUBLE:
    case HOST_TYPE_CURRENCY:
    case HOST_TYPE_DATE:
      if (value == nullptr) return 1;
      std::memcpy(&fresh.value, value, 8);
      break;
    // Here value points at a handle, not at bytes. A null pointer, null handle or zero length
    // gives a string variant with a null handle.
    case HOST_TYPE_STRING: {
      HostString source = nullptr;
      if (value != nullptr) std::memcpy(&source, value, sizeof(HostString));
      std::uint16_t n = 0;
      const char* bytes = HostStringDeref(source, &n);
      fresh.value.string = nullptr;
      if (n != 0) {
        fresh.value.string = HostStringCreate(bytes, n);
        if (fresh.value.string == nullptr) return 1;
      }
      break;
    }
    default:
      return 1;
  }
  // Released only after the copy, because value may refer to v's own string.
  HostVariantClear(v);
  *v = fresh;
  return 0;
}

void HostVariantClear(HostVariant* v) noexcept {
  if (v == nullptr) return;
  if (v->type == HOST_TYPE_STRING) HostStringDestroy(v->value.string);
  // Zeroing also drops the handle, so clearing twice cannot release the string twice.
  std::memset(v, 0, sizeof *v);
}

}  // extern "C"
