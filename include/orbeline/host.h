/*
 * The substitute host: counted strings, arrays and variants as the library's routines see them,
 * and the table of host operations through which every routine reaches them.
 *
 * A caller of the library makes its strings, arrays and variants here, passes them to routines,
 * and releases what it owns. Every String result of a routine is a new handle owned by the caller
 * (release it with HostStringDestroy).
 */
#ifndef ORBELINE_HOST_H
#define ORBELINE_HOST_H

#include <stddef.h>
#include <stdint.h>

#include "orbeline/export.h"

ORB_EXTERN_C_BEGIN

/* A counted string of 0 to 65,535 bytes of any value. The null handle is the empty string. */
typedef struct OrbHostString* HostString;

/* An array of 1 to 60 dimensions, each with Integer bounds, stored with the first index varying
 * fastest. Elements are numbers, records (fixed-size byte blocks) or strings (HostString handles). */
typedef struct OrbHostArray* HostArray;

/* Type codes, shared by variants and array elements. */
enum {
  HOST_TYPE_EMPTY = 0,
  HOST_TYPE_NULL = 1,
  HOST_TYPE_INTEGER = 2,  /* int16_t */
  HOST_TYPE_LONG = 3,     /* int32_t */
  HOST_TYPE_SINGLE = 4,   /* float */
  HOST_TYPE_DOUBLE = 5,   /* double */
  HOST_TYPE_CURRENCY = 6, /* int64_t, amount x 10,000 */
  HOST_TYPE_DATE = 7,     /* double, days since 30 December 1899 */
  HOST_TYPE_STRING = 8,   /* HostString */
  HOST_TYPE_RECORD = 36   /* array elements only: a block of element-size bytes */
};

/* A variant: a type code and an 8-byte value, or a string the variant owns. Zero-filled is Empty.
 * Release one that may hold a string with HostVariantClear. */
typedef struct HostVariant {
  int16_t type;
  int16_t reserved[3];
  union {
    int16_t integer;
    int32_t long_;
    float single;
    double double_;
    int64_t currency;
    double date;
    HostString string;
  } value;
} HostVariant;

/* ---- Strings ---- */

/* The bytes of s and, through length (which may be null), their count. Never null: the empty
 * string gives the address of a zero byte. The bytes may be changed in place, never their count. */
ORB_API char* HostStringDeref(HostString s, uint16_t* length) ORB_NOEXCEPT;
/* A new string holding a copy of length bytes at data; (null, 0) gives the empty string. Null if
 * memory is exhausted. */
ORB_API HostString HostStringCreate(const void* data, uint16_t length) ORB_NOEXCEPT;
/* The same as HostStringCreate; kept apart because the library uses it for strings it releases
 * itself with HostStringDestroy. */
ORB_API HostString HostStringCopyCreate(const void* data, uint16_t length) ORB_NOEXCEPT;
/* Releases s; the null handle is ignored. */
ORB_API void HostStringDestroy(HostString s) ORB_NOEXCEPT;
/* Gives the variable at *variable a copy of length bytes at data, releasing its old value. With
 * length 0xFFFF, data is itself a HostString (its bytes are copied), so a text of exactly 65,535
 * bytes is given as a handle made by HostStringCreate, never by address. (null, 0) empties it.
 * Answers 0, or 1 for a null variable or when memory is exhausted (the variable keeps its old
 * value). */
ORB_API int16_t HostStringAssign(HostString* variable, const void* data, uint16_t length) ORB_NOEXCEPT;
/* The number of strings made and not yet released, across the process. */
ORB_API int64_t HostStringLiveCount(void) ORB_NOEXCEPT;

/* ---- Arrays ---- */

/* A new zero-filled array. element_type is one of the HOST_TYPE_ codes INTEGER to STRING or
 * RECORD; element_size is used only for RECORD (1 to 65,535). lower and upper hold one bound per
 * dimension. Null when a bound pair is reversed, the shape is not valid, or memory is exhausted. */
ORB_API HostArray HostArrayCreate(int16_t element_type, uint16_t element_size, int16_t dimensions,
                                  const int16_t* lower, const int16_t* upper) ORB_NOEXCEPT;
/* Releases a and the strings it holds; the null handle is ignored. */
ORB_API void HostArrayDestroy(HostArray a) ORB_NOEXCEPT;
/* The number of dimensions; 0 for the null handle. */
ORB_API int16_t HostArrayDimensions(HostArray a) ORB_NOEXCEPT;
/* Dimension (from 1): lower bound in the low word, upper bound in the high word. 0 when the
 * dimension does not exist. */
ORB_API int32_t HostArrayBounds(HostArray a, int16_t dimension) ORB_NOEXCEPT;
/* Bytes per element (sizeof(HostString) for strings); 0 for the null handle. */
ORB_API uint16_t HostArrayElementSize(HostArray a) ORB_NOEXCEPT;
/* The element type code given at creation; 0 for the null handle. */
ORB_API int16_t HostArrayElementType(HostArray a) ORB_NOEXCEPT;
/* The address of the first element of the storage; null for the null handle. */
ORB_API void* HostArrayFirstElement(HostArray a) ORB_NOEXCEPT;
/* The address of the element at count indexes (one per dimension, in order); null when the count
 * differs from the dimensions or an index lies outside its bounds. */
ORB_API void* HostArrayElement(HostArray a, int16_t count, const int16_t* indexes) ORB_NOEXCEPT;

/* ---- Variants ---- */

/* The type code; -1 for a null address. */
ORB_API int16_t HostVariantType(const HostVariant* v) ORB_NOEXCEPT;
/* Copies the value, in its type's form, into the 8-byte area (a String variant gives its handle,
 * still owned by the variant). Answers 0, or -1 for a null address or area, or a variant without
 * a value (Empty, Null or an unknown type). */
ORB_API int16_t HostVariantValue(const HostVariant* v, void* area) ORB_NOEXCEPT;
/* Stores the value at value (of the given type; for STRING the address of a HostString whose
 * bytes are copied) into v, releasing its old string. Answers 0, or 1 for a null variant, an
 * unknown type or exhausted memory (v is then unchanged). */
ORB_API int16_t HostSetVariant(HostVariant* v, int16_t type, const void* value) ORB_NOEXCEPT;
/* Releases the string a variant may hold and makes it Empty. */
ORB_API void HostVariantClear(HostVariant* v) ORB_NOEXCEPT;

/* ---- Formatting ---- */

/* Writes the Integer (type 2) or Long (type 3) at value under picture into out, zero-terminated,
 * using at most size bytes with the terminator. A digit picture: "0" a digit or a leading zero,
 * "#" a digit or nothing, other characters copied; the number's digits fill the digit places from
 * the right and any the places cannot hold stand before the first; a negative value is preceded
 * by "-". A date picture (one holding d, m or y) takes the value as a day count (day 0 is
 * 30 December 1899) and writes "dd"/"d" day, "mm"/"m" month, "yyyy"/"yy" year, other characters
 * copied; years 100 to 9999 only. Answers 0, or 1 on failure (bad type, picture or size, or a
 * text that does not fit). */
ORB_API int16_t HostFormatValue(int16_t type, const void* value, const char* picture, char* out,
                                uint16_t size) ORB_NOEXCEPT;

/* ---- The operation table ---- */

/* Every routine of the library reaches the host through the installed table. A test or an
 * embedding program installs a table of its own (often wrapping the default one) to observe the
 * host or to make an operation fail. */
typedef struct HostOperations {
  char* (*StringDeref)(HostString s, uint16_t* length);
  HostString (*StringCreate)(const void* data, uint16_t length);
  HostString (*StringCopyCreate)(const void* data, uint16_t length);
  void (*StringDestroy)(HostString s);
  int16_t (*StringAssign)(HostString* variable, const void* data, uint16_t length);
  int16_t (*ArrayDimensions)(HostArray a);
  int32_t (*ArrayBounds)(HostArray a, int16_t dimension);
  uint16_t (*ArrayElementSize)(HostArray a);
  void* (*ArrayFirstElement)(HostArray a);
  void* (*ArrayElement)(HostArray a, int16_t count, const int16_t* indexes);
  int16_t (*VariantType)(const HostVariant* v);
  int16_t (*VariantValue)(const HostVariant* v, void* area);
  int16_t (*SetVariant)(HostVariant* v, int16_t type, const void* value);
  int16_t (*FormatValue)(int16_t type, const void* value, const char* picture, char* out,
                         uint16_t size);
  /* The element type code of an array (the host's own declarations checked this at the call;
   * routines over numbers use it to refuse an array of strings). */
  int16_t (*ArrayElementType)(HostArray a);
} HostOperations;

/* The built-in substitute host's table. */
ORB_API const HostOperations* HostDefaultOperations(void) ORB_NOEXCEPT;
/* Installs ops (copied) for every later call from any thread; null restores the default. */
ORB_API void HostInstallOperations(const HostOperations* ops) ORB_NOEXCEPT;

ORB_EXTERN_C_END

#ifdef __cplusplus
#include <string_view>
#include <utility>

namespace orbeline {

/* Owns a host string (a routine's String result, or a variable) and releases it. */
class HostStringOwner {
 public:
  explicit HostStringOwner(HostString s = nullptr) noexcept : s_(s) {}
  /* Bytes beyond 65,535 cannot be held: such a text gives the empty string, never a cut one. */
  explicit HostStringOwner(std::string_view bytes) noexcept
      : s_(bytes.size() > 0xFFFF
               ? nullptr
               : HostStringCreate(bytes.data(), static_cast<uint16_t>(bytes.size()))) {}
  ~HostStringOwner() { HostStringDestroy(s_); }
  HostStringOwner(HostStringOwner&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
  HostStringOwner& operator=(HostStringOwner&& o) noexcept {
    std::swap(s_, o.s_);
    return *this;
  }
  HostStringOwner(const HostStringOwner&) = delete;
  HostStringOwner& operator=(const HostStringOwner&) = delete;

  HostString get() const noexcept { return s_; }
  /* The address of the variable, for routines that take a string by reference. */
  HostString* variable() noexcept { return &s_; }
  std::string_view view() const noexcept {
    uint16_t n = 0;
    const char* p = HostStringDeref(s_, &n);
    return {p, n};
  }

 private:
  HostString s_;
};

}  // namespace orbeline
#endif

#endif
