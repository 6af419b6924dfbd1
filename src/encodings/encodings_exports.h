/*
 * Encodings and number formats: bit strings, radix texts and Roman numerals, binary images of
 * host numbers, compact digit strings and EBCDIC.
 */
#ifndef ORBELINE_ENCODINGS_EXPORTS_H
#define ORBELINE_ENCODINGS_EXPORTS_H

#include <stdint.h>

#include "orbeline/orbeline.h"

ORB_EXTERN_C_BEGIN

/* ==== Bit strings (bit 0 is the 0x80 bit of the first byte; bit numbers read unsigned) ==== */

/* A string of ceil(bits / 8) zero bytes; empty for 0 bits. */
ORB_API HostString CCREATEBITS(int16_t bits) ORB_NOEXCEPT;
/* -1 if the bit is 1, 0 if it is 0 or not in the string. */
ORB_API int16_t CGETBIT(HostString* bits, int16_t bit) ORB_NOEXCEPT;
/* Sets (value non-zero) or clears the bit in place; -1 when done, 0 when not in the string. */
ORB_API int16_t CSETBIT(HostString* bits, int16_t bit, int16_t value) ORB_NOEXCEPT;
/* Sets the bit in place; -1 when done, 0 when not in the string. */
ORB_API int16_t CSETBITTOTRUE(HostString* bits, int16_t bit) ORB_NOEXCEPT;
/* Clears the bit in place; -1 when done, 0 when not in the string. */
ORB_API int16_t CSETBITTOFALSE(HostString* bits, int16_t bit) ORB_NOEXCEPT;
/* Flips the bit in place; 1 if it was 1 before, 0 if it was 0 or is not in the string. */
ORB_API int16_t CTOGGLEBIT(HostString* bits, int16_t bit) ORB_NOEXCEPT;
/* Fills every byte with 0xFF (value non-zero) or 0x00; -1 when done, 0 for an empty string. */
ORB_API int16_t CSETALLBITS(HostString* bits, int16_t value) ORB_NOEXCEPT;
/* Complements every byte in place; -1 when done, 0 for an empty string. */
ORB_API int16_t CTOGGLEALLBITS(HostString* bits) ORB_NOEXCEPT;
/* Reverses the bit order in place (a span of length mod 8,192); -1 when done, 0 when empty. */
ORB_API int16_t CREVERSEALLBITS(HostString* bits) ORB_NOEXCEPT;
/* Swaps bits 0x80/0x01 and 0x10/0x08 of the first length mod 8,192 bytes; -1, or 0 when empty. */
ORB_API int16_t CREVERSEALLBITSBYCHAR(HostString* bits) ORB_NOEXCEPT;
/* The number of the first 1 bit after start (start -1 searches from bit 0), or -1. */
ORB_API int16_t CFINDBITSET(HostString* bits, int16_t start) ORB_NOEXCEPT;
/* The number of the first 0 bit after start (start -1 searches from bit 0), or -1. */
ORB_API int16_t CFINDBITRESET(HostString* bits, int16_t start) ORB_NOEXCEPT;
/* -1 if the bits read the same in both directions, 0 otherwise or for an empty string. */
ORB_API int16_t CISBITPALINDROME(HostString* bits) ORB_NOEXCEPT;
/* The 16 byte values whose bits read the same in both directions, ascending. */
ORB_API HostString CGIVEBITPALINDROME(void) ORB_NOEXCEPT;

/* ==== Radix conversions and Roman numerals ==== */

/* Two capital hexadecimal digits per byte; empty for more than 32,767 bytes. */
ORB_API HostString CTOHEXA(HostString* data) ORB_NOEXCEPT;
/* The bytes a hexadecimal text denotes, one per pair of characters (never rejected). */
ORB_API HostString CFROMHEXA(HostString* text) ORB_NOEXCEPT;
/* Eight "1"/"0" characters per byte, high bit first; empty for more than 8,191 bytes. */
ORB_API HostString CTOBINARY(HostString* data) ORB_NOEXCEPT;
/* As CTOBINARY with the set and clear characters taken from digits ("1", "0" if missing). */
ORB_API HostString CTOBINARY2(HostString* data, HostString* digits) ORB_NOEXCEPT;
/* The bytes a binary text denotes, one per eight characters; "1" marks a set bit. */
ORB_API HostString CFROMBINARY(HostString* text) ORB_NOEXCEPT;
/* As CFROMBINARY with the first character of digits marking a set bit. */
ORB_API HostString CFROMBINARY2(HostString* text, HostString* digits) ORB_NOEXCEPT;
/* The number read in base from, written in base to (2 to 36); empty for 0 or another base. */
ORB_API HostString CBASECONVERSION(const char* number, int16_t from, int16_t to) ORB_NOEXCEPT;
/* The lower-case Roman numeral of the value; empty for 0 or less, or when it would not fit a
 * string. */
ORB_API HostString CARABICTOROMAN(HostVariant* value) ORB_NOEXCEPT;
/* Stores the value of a lower-case Roman numeral into result as a Long; the host's status. */
ORB_API int16_t CROMANTOARABIC(HostString* numeral, HostVariant* result) ORB_NOEXCEPT;

/* ==== Binary images of host numbers (little-endian memory forms) ==== */

/* The low byte of the Integer. */
ORB_API HostString CMKB(int16_t value) ORB_NOEXCEPT;
/* The 2 bytes of the Integer. */
ORB_API HostString CMKI(int16_t value) ORB_NOEXCEPT;
/* The 4 bytes of the Long. */
ORB_API HostString CMKL(int32_t value) ORB_NOEXCEPT;
/* The 4 bytes of the Single. */
ORB_API HostString CMKS(float value) ORB_NOEXCEPT;
/* The 8 bytes of the Double. */
ORB_API HostString CMKD(double value) ORB_NOEXCEPT;
/* The 8 bytes of the Currency. */
ORB_API HostString CMKC(int64_t value) ORB_NOEXCEPT;
/* The 10 bytes of the 80-bit extended value of a decimal text ("D" or "E" exponent). */
ORB_API HostString CMKN(const char* number) ORB_NOEXCEPT;
/* The first byte as a signed value; missing bytes read as zero. */
ORB_API int16_t CCVB(HostString* image) ORB_NOEXCEPT;
/* The Integer of the first 2 bytes; missing bytes read as zero. */
ORB_API int16_t CCVI(HostString* image) ORB_NOEXCEPT;
/* The Long of the first 4 bytes; missing bytes read as zero. */
ORB_API int32_t CCVL(HostString* image) ORB_NOEXCEPT;
/* The Single of the first 4 bytes; missing bytes read as zero. */
ORB_API float CCVS(HostString* image) ORB_NOEXCEPT;
/* The Double of the first 8 bytes; missing bytes read as zero. */
ORB_API double CCVD(HostString* image) ORB_NOEXCEPT;
/* The Currency of the first 8 bytes; missing bytes read as zero. */
ORB_API int64_t CCVC(HostString* image) ORB_NOEXCEPT;

/* ==== Compact digit strings and EBCDIC ==== */

/* Hexadecimal digits packed two to a byte (an odd first digit alone in the first byte). */
ORB_API HostString CCOMPACT(HostString* text) ORB_NOEXCEPT;
/* Two capital hexadecimal digits per byte; empty for more than 32,767 bytes. */
ORB_API HostString CUNCOMPACT(HostString* text) ORB_NOEXCEPT;
/* Translates the string to EBCDIC in place; -1 when done, 0 for an empty string. */
ORB_API int16_t CCNVASCIITOEBCDIC(HostString* text) ORB_NOEXCEPT;
/* Translates the string from EBCDIC in place; -1 when done, 0 for an empty string. */
ORB_API int16_t CCNVEBCDICTOASCII(HostString* text) ORB_NOEXCEPT;

ORB_EXTERN_C_END

#endif
