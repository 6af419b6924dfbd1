/*
 * ORBELINE: the library's routines, grouped by family.
 *
 * Kinds (each has its own C type, so a caller and the routine table agree on them):
 *   Integer, window handle  int16_t        Long            int32_t
 *   Single, Double          float, double  Currency        int64_t (amount x 10,000)
 *   Boolean                 int16_t: True is -1, False is 0
 *   String by reference     HostString*: the address of the caller's string variable
 *   String by value         const char*: zero-terminated text
 *   String result           HostString: a new handle the caller releases (HostStringDestroy)
 *   Number by reference     int16_t*, int32_t*, float*, double*
 *   Variant                 HostVariant*     Array  HostArray     Record by reference  void*
 *
 * Positions count bytes from 1; Integer positions, counts and lengths are read as unsigned 16-bit
 * numbers unless a routine says it tests their sign. No routine reports an error other than
 * through its result.
 */
#ifndef ORBELINE_ORBELINE_H
#define ORBELINE_ORBELINE_H

#include <stdint.h>

#include "orbeline/export.h"
#include "orbeline/host.h"

ORB_EXTERN_C_BEGIN

/* ==== Library ==== */

/* The library's version, 3.52 as a Single. */
ORB_API float CGETVERSION(void) ORB_NOEXCEPT;

/* ==== Character positions and simple transforms ==== */

/* The bytes of text in reverse order. */
ORB_API HostString CREVERSE(HostString* text) ORB_NOEXCEPT;
/* -1 when text reads the same backwards, else 0 (also for the empty text). */
ORB_API int16_t CISPALINDROME(HostString* text) ORB_NOEXCEPT;
/* The one byte of text at position (from 1) counted from the left; empty for 0 or beyond the
 * end. */
ORB_API HostString CONECHARFROMLEFT(HostString* text, int16_t position) ORB_NOEXCEPT;
/* The one byte of text at position (from 1) counted from the right; empty for 0 or beyond the
 * end. */
ORB_API HostString CONECHARFROMRIGHT(HostString* text, int16_t position) ORB_NOEXCEPT;
/* The text without its last count bytes; empty for a count of 0 or not below the length. */
ORB_API HostString CBLOCKCHARFROMLEFT(HostString* text, int16_t count) ORB_NOEXCEPT;
/* The text without its first count bytes; empty for a count of 0 or not below the length. */
ORB_API HostString CBLOCKCHARFROMRIGHT(HostString* text, int16_t count) ORB_NOEXCEPT;
/* The text rotated left by one byte. */
ORB_API HostString CSCROLLL(HostString* text) ORB_NOEXCEPT;
/* The text rotated right by one byte. */
ORB_API HostString CSCROLLR(HostString* text) ORB_NOEXCEPT;
/* Block number (from 1) of the text cut into blocks of size bytes; the last may be short. */
ORB_API HostString CGETBLOCK(HostString* text, int16_t number, int16_t size) ORB_NOEXCEPT;
/* length bytes filled with the pattern repeated. */
ORB_API HostString CCREATEANDFILL(int16_t length, HostString* pattern) ORB_NOEXCEPT;
/* Overwrites the target's bytes in place with the pattern repeated: -1, or 0 when either is
 * empty (nothing changed). */
ORB_API int16_t CFILL(HostString* target, HostString* pattern) ORB_NOEXCEPT;
/* The text cut or padded with zero bytes to length bytes. */
ORB_API HostString CRESIZESTRING(HostString* text, int16_t length) ORB_NOEXCEPT;
/* The text cut or padded to length bytes with the first byte of fill (zero when fill is
 * empty). */
ORB_API HostString CRESIZESTRINGANDFILL(HostString* text, int16_t length,
                                        HostString* fill) ORB_NOEXCEPT;
/* The text without the byte at position (from 1); a copy for 0 or beyond the end. */
ORB_API HostString CREMOVEONECHAR(HostString* text, int16_t position) ORB_NOEXCEPT;
/* The text without count bytes from position (from 1) on; a copy for a position beyond the end
 * or a count of 0, empty for a count not below the length. */
ORB_API HostString CREMOVEBLOCKCHAR(HostString* text, int16_t position, int16_t count) ORB_NOEXCEPT;
/* The text with insert placed after its first position bytes; empty when the result would pass
 * 65,535 bytes. */
ORB_API HostString CINSERTCHARS(HostString* text, int16_t position,
                                HostString* insert) ORB_NOEXCEPT;
/* The bytes of the text in a random order (the shared generator, seeded from the clock). */
ORB_API HostString CMIXCHARS(HostString* text) ORB_NOEXCEPT;

/* ==== Fields, separators and tokens ==== */

/* Field number field (from 1) of text, fields separated by the library-wide default separator. */
ORB_API HostString CGET(HostString* text, int16_t field) ORB_NOEXCEPT;
/* Field number field of text counted from the left, separated by the first byte of separator. */
ORB_API HostString CGETIN(HostString* text, HostString* separator, int16_t field) ORB_NOEXCEPT;
/* Field number field of text counted from the right, separated by the first byte of separator. */
ORB_API HostString CGETINR(HostString* text, HostString* separator, int16_t field) ORB_NOEXCEPT;
/* Field number field of text where every byte of separators separates. */
ORB_API HostString CTOKENIN(HostString* text, HostString* separators, int16_t field) ORB_NOEXCEPT;
/* The part of text before (which = -1) or after (other values) its first separator. */
ORB_API HostString CGETINPART(HostString* text, HostString* separator, int16_t which) ORB_NOEXCEPT;
/* The part of text after (which = -1) or before (other values) its last separator. */
ORB_API HostString CGETINPARTR(HostString* text, HostString* separator, int16_t which) ORB_NOEXCEPT;
/* How many bytes of text equal the first byte of separator. */
ORB_API int16_t CCOUNT(HostString* text, HostString* separator) ORB_NOEXCEPT;
/* Makes the first byte of separator the default separator of CGET for every caller. */
ORB_API void CSETDEFAULTSEPARATOR(HostString* separator) ORB_NOEXCEPT;
/* -1 if text contains at least one of the "|"-separated tokens, else 0. */
ORB_API int16_t CORTOKEN(const char* text, const char* tokens) ORB_NOEXCEPT;
/* As CORTOKEN: -1 if text contains at least one of the tokens, separated by the first byte of
 * separator ("|" when it is empty), else 0. */
ORB_API int16_t CORTOKENIN(const char* text, const char* tokens,
                           const char* separator) ORB_NOEXCEPT;
/* -1 if text contains every one of the "|"-separated tokens, else 0. */
ORB_API int16_t CANDTOKEN(const char* text, const char* tokens) ORB_NOEXCEPT;
/* As CANDTOKEN: -1 if text contains every one of the tokens, separated by the first byte of
 * separator ("|" when it is empty), else 0. */
ORB_API int16_t CANDTOKENIN(const char* text, const char* tokens,
                            const char* separator) ORB_NOEXCEPT;
/* text padded with blanks to width: right-aligned (mode < 0), centred (0) or left-aligned (> 0);
 * its first width bytes when width is below its length, empty for a width of 0 or less. */
ORB_API HostString CALIGN(HostString* text, int16_t mode, int16_t width) ORB_NOEXCEPT;

/* ==== Character sets: change, check, filter, insert ==== */

/* Translates text in place, each byte through the pairs (from[k], to[k]) in order: -1, or 0 when
 * an argument is empty (nothing changed). */
ORB_API int16_t CCHANGECHARS(HostString* text, HostString* from, HostString* to) ORB_NOEXCEPT;
/* As CCHANGECHARS (text translated in place through the pairs from[k], to[k]), stopping at the
 * first byte equal to the first byte of stop: -1, or 0 when an argument is empty. */
ORB_API int16_t CCHANGECHARSUNTIL(HostString* text, HostString* from, HostString* to,
                                  HostString* stop) ORB_NOEXCEPT;
/* -1 when every character of the list (at most 128 bytes) occurs in the text, else 0. */
ORB_API int16_t CCHECKCHARS(HostString* text, HostString* list) ORB_NOEXCEPT;
/* The text without the characters of the list. */
ORB_API HostString CFILTERCHARS(HostString* text, HostString* list) ORB_NOEXCEPT;
/* Only those characters of the text that are in the list (a copy for an empty list). */
ORB_API HostString CFILTERNOTCHARS(HostString* text, HostString* list) ORB_NOEXCEPT;
/* The text without the prefix, when it starts with it. */
ORB_API HostString CFILTERFIRSTCHARS(HostString* text, HostString* prefix) ORB_NOEXCEPT;
/* The text without its blocks delimited by the one character of delimiters, or by its first
 * (opener) and second (closer) character. */
ORB_API HostString CFILTERBLOCKS(HostString* text, HostString* delimiters) ORB_NOEXCEPT;
/* The mask with each mask character (the first byte of mask_char, "#" when it is empty)
 * replaced by the next data byte, then by blanks. */
ORB_API HostString CINSERTBYMASK(HostString* mask, HostString* mask_char,
                                 HostString* data) ORB_NOEXCEPT;
/* The template_text with each "~" replaced by the next of the "~"-separated blocks; empty when
 * the result would pass 65,535 bytes. */
ORB_API HostString CINSERTBLOCKS(HostString* template_text, HostString* blocks) ORB_NOEXCEPT;
/* As CINSERTBLOCKS (template_text with each marker replaced by the next of the blocks), the
 * marker and the separator of blocks being the first byte of separator ("~" when empty). */
ORB_API HostString CINSERTBLOCKSBY(HostString* template_text, HostString* blocks,
                                   HostString* separator) ORB_NOEXCEPT;

/* ==== Character classes, digits and check digits ==== */

/* True when the text is not empty and all its bytes are decimal digits. */
ORB_API int16_t CISDIGIT(HostString* text) ORB_NOEXCEPT;
/* True when the text is not empty and all its bytes are ASCII letters. */
ORB_API int16_t CISALPHA(HostString* text) ORB_NOEXCEPT;
/* True when the text is not empty and all its bytes are lower-case ASCII letters. */
ORB_API int16_t CISLOWER(HostString* text) ORB_NOEXCEPT;
/* True when the text is not empty and all its bytes are upper-case ASCII letters. */
ORB_API int16_t CISUPPER(HostString* text) ORB_NOEXCEPT;
/* True when the text is not empty and all its bytes are hexadecimal digits. */
ORB_API int16_t CISXDIGIT(HostString* text) ORB_NOEXCEPT;
/* True when the text is not empty and all its bytes are ASCII letters or decimal digits. */
ORB_API int16_t CISALNUM(HostString* text) ORB_NOEXCEPT;
/* True when the text is not empty and all its bytes are letters, digits or "_". */
ORB_API int16_t CISCSYM(HostString* text) ORB_NOEXCEPT;
/* True when the text is not empty and all its bytes are letters or "_". */
ORB_API int16_t CISCSYMF(HostString* text) ORB_NOEXCEPT;
/* True when the text is not empty and all its bytes are printable ASCII punctuation ("_" too). */
ORB_API int16_t CISPUNCT(HostString* text) ORB_NOEXCEPT;
/* True when the text is not empty and all its bytes are white space (0x09 to 0x0D, blank). */
ORB_API int16_t CISSPACE(HostString* text) ORB_NOEXCEPT;
/* True when the text is not empty and all its bytes are below 0x80. */
ORB_API int16_t CISASCII(HostString* text) ORB_NOEXCEPT;
/* True when the text holds exactly ten decimal digits (other bytes skipped) whose sum of k x the
 * k-th digit is a multiple of 11; an "X" check character is not accepted. */
ORB_API int16_t CISISBN(HostString* text) ORB_NOEXCEPT;
/* True when the text is not empty and all its bytes are decimal digits (as CISDIGIT). */
ORB_API int16_t CCHECKNUMERICITY(HostString* text) ORB_NOEXCEPT;
/* The sum of the decimal digits of the text, as a 16-bit Integer. */
ORB_API int16_t CADDDIGIT(HostString* text) ORB_NOEXCEPT;
/* The digital root (0 to 9) of the decimal digits of the text. */
ORB_API int16_t CNUMDIGIT(HostString* text) ORB_NOEXCEPT;
/* The text with every decimal digit replaced by its nines' complement. */
ORB_API HostString CCPLDIGIT(HostString* text) ORB_NOEXCEPT;
/* The text with every byte replaced by its complement to 255. */
ORB_API HostString CCPLALPHA(HostString* text) ORB_NOEXCEPT;

/* ==== Proper names ==== */

/* The text with the first letter of each blank-separated word in upper case. */
ORB_API HostString CPROPERNAME(HostString* text) ORB_NOEXCEPT;
/* The text in initial capitals, honouring the "/"-separated exception list (flags 1 fold case
 * before matching, 2 punctuation starts a word, 4 listed words keep their case, 8 entries are
 * also prefixes). */
ORB_API HostString CPROPERNAME2(HostString* text, const char* list, int16_t flags) ORB_NOEXCEPT;

/* ==== Tabs and blanks ==== */

/* The text without any blank, tab or zero byte. */
ORB_API HostString CCOMPRESS(HostString* text) ORB_NOEXCEPT;
/* The text with every tab replaced by width blanks (a copy for width 0; the empty string when the
 * result would pass 65,535 bytes). */
ORB_API HostString CEXPANDTAB(HostString* text, int16_t width) ORB_NOEXCEPT;
/* The text with every run of n blanks replaced by n / width tabs and n % width blanks (a copy for
 * width 0 or 1). */
ORB_API HostString CCOMPRESSTAB(HostString* text, int16_t width) ORB_NOEXCEPT;

/* ==== Bit strings (bit 0 is the 0x80 bit of the first byte; bit numbers read unsigned) ==== */

/* A string of ceil(bits / 8) zero bytes; empty for 0 bits. */
ORB_API HostString CCREATEBITS(int16_t bits) ORB_NOEXCEPT;
/* -1 if bit number bit of bits is 1, 0 if it is 0 or not in the string. */
ORB_API int16_t CGETBIT(HostString* bits, int16_t bit) ORB_NOEXCEPT;
/* Sets (value non-zero) or clears bit number bit of bits in place; -1 when done, 0 when not in
 * the string. */
ORB_API int16_t CSETBIT(HostString* bits, int16_t bit, int16_t value) ORB_NOEXCEPT;
/* Sets bit number bit of bits in place; -1 when done, 0 when not in the string. */
ORB_API int16_t CSETBITTOTRUE(HostString* bits, int16_t bit) ORB_NOEXCEPT;
/* Clears bit number bit of bits in place; -1 when done, 0 when not in the string. */
ORB_API int16_t CSETBITTOFALSE(HostString* bits, int16_t bit) ORB_NOEXCEPT;
/* Flips bit number bit of bits in place; 1 if it was 1 before, 0 if it was 0 or is not in the
 * string. */
ORB_API int16_t CTOGGLEBIT(HostString* bits, int16_t bit) ORB_NOEXCEPT;
/* Fills every byte of bits with 0xFF (value non-zero) or 0x00; -1 when done, 0 for an empty
 * string. */
ORB_API int16_t CSETALLBITS(HostString* bits, int16_t value) ORB_NOEXCEPT;
/* Complements every byte of bits in place; -1 when done, 0 for an empty string. */
ORB_API int16_t CTOGGLEALLBITS(HostString* bits) ORB_NOEXCEPT;
/* Mirrors the bit order in place; from 8,192 bytes on only the first 4 x (length mod 8,192) bits
 * trade places with their mirrors; -1 when done, 0 when empty. */
ORB_API int16_t CREVERSEALLBITS(HostString* bits) ORB_NOEXCEPT;
/* Swaps bits 0x80/0x01 and 0x10/0x08 of the first length mod 8,192 bytes; -1, or 0 when empty. */
ORB_API int16_t CREVERSEALLBITSBYCHAR(HostString* bits) ORB_NOEXCEPT;
/* The number of the first 1 bit of bits after start (start -1 searches from bit 0), or -1. */
ORB_API int16_t CFINDBITSET(HostString* bits, int16_t start) ORB_NOEXCEPT;
/* The number of the first 0 bit of bits after start (start -1 searches from bit 0), or -1. */
ORB_API int16_t CFINDBITRESET(HostString* bits, int16_t start) ORB_NOEXCEPT;
/* -1 if the bits read the same in both directions, 0 otherwise or for an empty string. */
ORB_API int16_t CISBITPALINDROME(HostString* bits) ORB_NOEXCEPT;
/* The 16 byte values whose bits read the same in both directions, ascending. */
ORB_API HostString CGIVEBITPALINDROME(void) ORB_NOEXCEPT;

/* ==== Radix conversions and Roman numerals ==== */

/* Two capital hexadecimal digits per byte of data; empty for more than 32,767 bytes. */
ORB_API HostString CTOHEXA(HostString* data) ORB_NOEXCEPT;
/* The bytes a hexadecimal text denotes, one per pair of characters (never rejected). */
ORB_API HostString CFROMHEXA(HostString* text) ORB_NOEXCEPT;
/* Eight "1"/"0" characters per byte of data, high bit first; empty for more than 8,191 bytes. */
ORB_API HostString CTOBINARY(HostString* data) ORB_NOEXCEPT;
/* As CTOBINARY (eight characters per byte of data) with the set and clear characters taken
 * from the first two bytes of digits ("1", "0" where missing). */
ORB_API HostString CTOBINARY2(HostString* data, HostString* digits) ORB_NOEXCEPT;
/* The bytes a binary text denotes, one per eight characters; "1" marks a set bit. */
ORB_API HostString CFROMBINARY(HostString* text) ORB_NOEXCEPT;
/* As CFROMBINARY (the bytes text denotes, one per eight characters) with the first character
 * of digits marking a set bit. */
ORB_API HostString CFROMBINARY2(HostString* text, HostString* digits) ORB_NOEXCEPT;
/* The number read in base from, written in base to (2 to 36); empty for 0 or another base. */
ORB_API HostString CBASECONVERSION(const char* number, int16_t from, int16_t to) ORB_NOEXCEPT;
/* The lower-case Roman numeral of the value; empty for 0 or less, or when it would not fit a
 * string. */
ORB_API HostString CARABICTOROMAN(HostVariant* value) ORB_NOEXCEPT;
/* Stores the value of a lower-case Roman numeral into result as a Long; the host's status. */
ORB_API int16_t CROMANTOARABIC(HostString* numeral, HostVariant* result) ORB_NOEXCEPT;

/* ==== Binary images of host numbers (little-endian memory forms) ==== */

/* The low byte of the Integer value. */
ORB_API HostString CMKB(int16_t value) ORB_NOEXCEPT;
/* The 2 bytes of the Integer value. */
ORB_API HostString CMKI(int16_t value) ORB_NOEXCEPT;
/* The 4 bytes of the Long value. */
ORB_API HostString CMKL(int32_t value) ORB_NOEXCEPT;
/* The 4 bytes of the Single value. */
ORB_API HostString CMKS(float value) ORB_NOEXCEPT;
/* The 8 bytes of the Double value. */
ORB_API HostString CMKD(double value) ORB_NOEXCEPT;
/* The 8 bytes of the Currency value. */
ORB_API HostString CMKC(int64_t value) ORB_NOEXCEPT;
/* The 10 bytes of the 80-bit extended value of number, a decimal text ("D" or "E" exponent). */
ORB_API HostString CMKN(const char* number) ORB_NOEXCEPT;
/* The first byte of image as a signed value; missing bytes read as zero. */
ORB_API int16_t CCVB(HostString* image) ORB_NOEXCEPT;
/* The Integer of the first 2 bytes of image; missing bytes read as zero. */
ORB_API int16_t CCVI(HostString* image) ORB_NOEXCEPT;
/* The Long of the first 4 bytes of image; missing bytes read as zero. */
ORB_API int32_t CCVL(HostString* image) ORB_NOEXCEPT;
/* The Single of the first 4 bytes of image; missing bytes read as zero. */
ORB_API float CCVS(HostString* image) ORB_NOEXCEPT;
/* The Double of the first 8 bytes of image; missing bytes read as zero. */
ORB_API double CCVD(HostString* image) ORB_NOEXCEPT;
/* The Currency of the first 8 bytes of image; missing bytes read as zero. */
ORB_API int64_t CCVC(HostString* image) ORB_NOEXCEPT;

/* ==== Compact digit strings and EBCDIC ==== */

/* The hexadecimal digits of text packed two to a byte (an odd first digit alone in the first
 * byte). */
ORB_API HostString CCOMPACT(HostString* text) ORB_NOEXCEPT;
/* Two capital hexadecimal digits per byte of text; empty for more than 32,767 bytes. */
ORB_API HostString CUNCOMPACT(HostString* text) ORB_NOEXCEPT;
/* Translates text to EBCDIC in place; -1 when done, 0 for an empty string. */
ORB_API int16_t CCNVASCIITOEBCDIC(HostString* text) ORB_NOEXCEPT;
/* Translates text from EBCDIC in place; -1 when done, 0 for an empty string. */
ORB_API int16_t CCNVEBCDICTOASCII(HostString* text) ORB_NOEXCEPT;

/* ==== CRC-32 and LRC ==== */

/* The CRC-32 of the bytes of data as a Long; -1 for the empty string. */
ORB_API int32_t CSTRINGCRC32(HostString* data) ORB_NOEXCEPT;
/* The CRC-32 of the contents of the file file_name (mode 1: as a text-mode read delivers them,
 * CR LF as LF and ending at the first Ctrl-Z; any other mode: every byte); -1 when it cannot be
 * read. */
ORB_API int32_t CFILECRC32(const char* file_name, int16_t mode) ORB_NOEXCEPT;
/* The XOR of all the bytes of data as two hexadecimal digits; empty below 2 bytes. */
ORB_API HostString CLRC(HostString* data) ORB_NOEXCEPT;

/* ==== Encryption of strings and files ==== */

/* The data enciphered with the key at the level (below 0 the key alone, 0 to 4 more transforms,
 * above 4 as 4); the data unchanged for an empty key. */
ORB_API HostString CENCRYPT(HostString* data, HostString* key, int16_t level) ORB_NOEXCEPT;
/* The data deciphered with the key at the level; restores what CENCRYPT made. */
ORB_API HostString CDECRYPT(HostString* data, HostString* key, int16_t level) ORB_NOEXCEPT;
/* Enciphers the file source into the file destination with the key at the level (as CENCRYPT);
 * the bytes written, or a result code: -1 empty key (no file opened), -32760 no work buffer,
 * -32750 source not opened, -32751 destination not created (also when it is the source itself),
 * -32730 read error, -32740 write error, -32720 short write (full disk). */
ORB_API int32_t CFILEENCRYPT(const char* source, const char* destination, HostString* key,
                             int16_t level) ORB_NOEXCEPT;
/* Deciphers the file source into the file destination with the key at the level (as CDECRYPT);
 * the bytes written, or a result code as for CFILEENCRYPT. */
ORB_API int32_t CFILEDECRYPT(const char* source, const char* destination, HostString* key,
                             int16_t level) ORB_NOEXCEPT;

/* ==== Compression ==== */

/* Compresses the file source into the file destination; the size of the destination, or a
 * result code: -1 empty source name, -2 empty destination name, -3 both names the same (letter
 * case ignored), -4 source not opened, -5 destination not created, -6 a write failed, -7 the
 * destination's size cannot be read. */
ORB_API int32_t CFILECOMPRESS(const char* source, const char* destination) ORB_NOEXCEPT;
/* Expands the compressed file source into the file destination; the size of the destination,
 * or a result code as for CFILECOMPRESS, -6 also when source is not a compressed stream. */
ORB_API int32_t CFILEEXPAND(const char* source, const char* destination) ORB_NOEXCEPT;
/* The bytes of data compressed (string form with its length header); empty on any failure. */
ORB_API HostString CSTRINGCOMPRESS(HostString* data) ORB_NOEXCEPT;
/* The bytes of data expanded from their compressed form; empty on any failure. */
ORB_API HostString CSTRINGEXPAND(HostString* data) ORB_NOEXCEPT;

/* ==== Numeric arrays ==== */

/* Sum of the covered elements of array, accumulated in extended precision and rounded once. */
ORB_API double CSUMI(HostArray array) ORB_NOEXCEPT;
ORB_API double CSUML(HostArray array) ORB_NOEXCEPT;
ORB_API double CSUMS(HostArray array) ORB_NOEXCEPT;
ORB_API double CSUMD(HostArray array) ORB_NOEXCEPT;
/* Sum of the covered elements of array divided by their count; 0 for an array without
 * elements. */
ORB_API double CMEANI(HostArray array) ORB_NOEXCEPT;
ORB_API double CMEANL(HostArray array) ORB_NOEXCEPT;
ORB_API double CMEANS(HostArray array) ORB_NOEXCEPT;
ORB_API double CMEAND(HostArray array) ORB_NOEXCEPT;
/* Square root of the sum of squared differences from the mean, divided by the count (not the
 * population deviation: 1, 2, 3 give sqrt(2) / 3); 0 for an array without elements. */
ORB_API double CDEVIATIONI(HostArray array) ORB_NOEXCEPT;
ORB_API double CDEVIATIONL(HostArray array) ORB_NOEXCEPT;
ORB_API double CDEVIATIONS(HostArray array) ORB_NOEXCEPT;
ORB_API double CDEVIATIOND(HostArray array) ORB_NOEXCEPT;
/* Sets every covered element of array to value; True. */
ORB_API int16_t CSETI(HostArray array, int16_t value) ORB_NOEXCEPT;
ORB_API int16_t CSETL(HostArray array, int32_t value) ORB_NOEXCEPT;
ORB_API int16_t CSETS(HostArray array, float value) ORB_NOEXCEPT;
ORB_API int16_t CSETD(HostArray array, double value) ORB_NOEXCEPT;
/* Adds value to every covered element of array (Integers and Longs wrap around); True. */
ORB_API int16_t CADDI(HostArray array, int16_t value) ORB_NOEXCEPT;
ORB_API int16_t CADDL(HostArray array, int32_t value) ORB_NOEXCEPT;
ORB_API int16_t CADDS(HostArray array, float value) ORB_NOEXCEPT;
ORB_API int16_t CADDD(HostArray array, double value) ORB_NOEXCEPT;
/* Element i (from 0) of array becomes start + i (Integers and Longs wrap around); True. */
ORB_API int16_t CFILLI(HostArray array, int16_t start) ORB_NOEXCEPT;
ORB_API int16_t CFILLL(HostArray array, int32_t start) ORB_NOEXCEPT;
ORB_API int16_t CFILLS(HostArray array, float start) ORB_NOEXCEPT;
ORB_API int16_t CFILLD(HostArray array, double start) ORB_NOEXCEPT;
/* Element i (from 0) of array becomes start plus i repeated additions of step; True. */
ORB_API int16_t CFILLINCRI(HostArray array, int16_t start, int16_t step) ORB_NOEXCEPT;
ORB_API int16_t CFILLINCRL(HostArray array, int32_t start, int32_t step) ORB_NOEXCEPT;
ORB_API int16_t CFILLINCRS(HostArray array, float start, float step) ORB_NOEXCEPT;
ORB_API int16_t CFILLINCRD(HostArray array, double start, double step) ORB_NOEXCEPT;
/* The largest covered element (the first of equals); 0 for an array without elements. */
ORB_API int16_t CMAXI(HostArray array) ORB_NOEXCEPT;
ORB_API int32_t CMAXL(HostArray array) ORB_NOEXCEPT;
ORB_API float CMAXS(HostArray array) ORB_NOEXCEPT;
ORB_API double CMAXD(HostArray array) ORB_NOEXCEPT;
/* The smallest covered element; 0 for an array without elements. */
ORB_API int16_t CMINI(HostArray array) ORB_NOEXCEPT;
ORB_API int32_t CMINL(HostArray array) ORB_NOEXCEPT;
ORB_API float CMINS(HostArray array) ORB_NOEXCEPT;
ORB_API double CMIND(HostArray array) ORB_NOEXCEPT;
/* Fills the 14-byte shape record with the shape of array (seven Integers: bounds of dimension 1 as
 * the host gives them, the same bounds again, element size, dimension count, element count in its
 * low 16 bits); True, or False for a null record address. */
ORB_API int16_t CARRAYPRM(HostArray array, void* shape) ORB_NOEXCEPT;

/* ==== Sorting ==== */

/* Sorts the covered elements of array in place, ascending; True. Equal values (-0.0 and 0.0 among
 * them) may end in any order; Single and Double not-a-number values go to the ends (by their sign
 * bit), every other value in numeric order. */
ORB_API int16_t CSORTI(HostArray array) ORB_NOEXCEPT;
ORB_API int16_t CSORTL(HostArray array) ORB_NOEXCEPT;
ORB_API int16_t CSORTS(HostArray array) ORB_NOEXCEPT;
ORB_API int16_t CSORTD(HostArray array) ORB_NOEXCEPT;
/* Sorts the covered elements of array in place, descending; True. */
ORB_API int16_t CREVERSESORTI(HostArray array) ORB_NOEXCEPT;
ORB_API int16_t CREVERSESORTL(HostArray array) ORB_NOEXCEPT;
ORB_API int16_t CREVERSESORTS(HostArray array) ORB_NOEXCEPT;
ORB_API int16_t CREVERSESORTD(HostArray array) ORB_NOEXCEPT;
/* Sorts count records of width bytes at the start of data, letter case ignored, compared as
 * zero-terminated texts (on past the width when no zero byte ends them); True, or False with the
 * string untouched when it is empty, count < 2, width 0 or count x width exceeds its length. */
ORB_API int16_t CSORTSTR(HostString* data, int16_t count, int16_t width) ORB_NOEXCEPT;
/* As CSORTSTR (count records of width bytes at the start of data), descending. */
ORB_API int16_t CREVERSESORTSTR(HostString* data, int16_t count, int16_t width) ORB_NOEXCEPT;

/* ==== Arrays on disk ====
 * file names as for the name check of CISFILENAMEVALID. A save writes a new file beside the
 * destination and puts it in place only when complete: a failed save leaves an existing file
 * as it was, and no new file. Only regular files are read or replaced; a read-only file (by its
 * DOS attribute) is never replaced. */

/* direction 0 saves the whole storage of array (every dimension, no header) to file; any other
 * direction loads file into array. The result is the byte count moved, or -1 empty file name,
 * -2 name not valid, -3 (saving) the existing file cannot be replaced (read-only, not a regular
 * file), -4 the file cannot be created (saving) or opened (loading), -11 a write failed in a
 * full 32,768-byte piece, -12 in the last piece, -16 (loading) the file's size is not the
 * array's size, the file is missing, or fewer bytes were read; (saving) fewer bytes were
 * written (a full disk), -19 a read failed in a full piece, -20 in the last piece. */
ORB_API int32_t CARRAYONDISK(const char* file, HostArray array, int16_t direction) ORB_NOEXCEPT;
/* direction 0 saves the elements of the String array (dimension 1, lower to upper bound) to
 * file, each followed by CR LF; any other direction loads file's lines (CR LF or LF ended, up to
 * a Ctrl-Z) into the elements, one per line from the lower bound, lines beyond the upper bound
 * unread and the elements after the last line read emptied. lines receives the number of lines
 * written or read. The result is, saving, the bytes written; loading, the sum of each line's
 * length plus one; or -1 empty file name, -2 name not valid, -3 the existing file cannot be
 * replaced, -32760 no working memory, -32750 the file cannot be opened or created, -32730 a
 * read error, -32740 a write error, -32720 a short write, on a full disk. Elements of up to 65,535
 * bytes are saved whole and lines of up to 65,535 bytes loaded whole; a longer line fills
 * several elements. */
ORB_API int32_t CARRAYSTRINGONDISK(const char* file, HostArray array, int16_t direction,
                                   int32_t* lines) ORB_NOEXCEPT;

/* ==== Records ==== */
/* A record routine cannot know the size of the record it is given: it touches exactly the bytes
 * that the caller's count, start and length name, and the caller keeps them within the record.
 * String fields of a record are 4-byte handles copied or cleared as bytes (a copy shares them, a
 * clear drops them without releasing). A null record address does nothing (False, empty). */

/* True when the first count bytes of record1 and record2 are equal; False when any differs or count
 * is 0. */
ORB_API int16_t CTYPESCOMPARE(void* record1, void* record2, int16_t count) ORB_NOEXCEPT;
/* Copies count bytes from source to destination, one byte at a time from the first. */
ORB_API void CTYPESCOPY(void* source, void* destination, int16_t count) ORB_NOEXCEPT;
/* Sets the first count bytes of the record to 0. */
ORB_API void CTYPECLEAR(void* record, int16_t count) ORB_NOEXCEPT;
/* A new string holding the first count bytes of the record. */
ORB_API HostString CTYPETRANSFERT(void* record, int16_t count) ORB_NOEXCEPT;
/* A new string holding length bytes of the record from byte start (1 = first) on; empty when
 * start or length is 0. */
ORB_API HostString CTYPEMID(void* record, int16_t start, int16_t length) ORB_NOEXCEPT;

/* ==== Swaps ==== */

/* The variables a and b exchange their values (bit patterns unchanged). */
ORB_API void CSWAPI(int16_t* a, int16_t* b) ORB_NOEXCEPT;
ORB_API void CSWAPL(int32_t* a, int32_t* b) ORB_NOEXCEPT;
ORB_API void CSWAPS(float* a, float* b) ORB_NOEXCEPT;
ORB_API void CSWAPD(double* a, double* b) ORB_NOEXCEPT;
/* The string variables a and b exchange their contents; when the host cannot make a copy, both keep
 * what they held. */
ORB_API void CSWAPSTR(HostString* a, HostString* b) ORB_NOEXCEPT;

/* ==== Values and ranges ==== */

/* Stores the larger of value1 and value2 (as Longs) into result as a Long; the host's status of
 * that store (0 when stored). */
ORB_API int16_t CMAX(HostVariant* value1, HostVariant* value2, HostVariant* result) ORB_NOEXCEPT;
/* Stores the smaller of value1 and value2 (as Longs) into result as a Long; the host's status of
 * that store (0 when stored).
 * <termios.h> defines CMIN as a macro: the routine is declared whatever came before this header,
 * and the caller's macro is left as it was. Where that macro is in force, #undef CMIN before the
 * call (or call the routine from a file that does not include <termios.h>). */
#pragma push_macro("CMIN")
#undef CMIN
ORB_API int16_t CMIN(HostVariant* value1, HostVariant* value2, HostVariant* result) ORB_NOEXCEPT;
#pragma pop_macro("CMIN")
/* True when low <= value <= high (as Longs). */
ORB_API int16_t CBETWEEN(HostVariant* value, HostVariant* low, HostVariant* high) ORB_NOEXCEPT;
/* True when low < value < high (as Longs). */
ORB_API int16_t CTRUEBETWEEN(HostVariant* value, HostVariant* low, HostVariant* high) ORB_NOEXCEPT;

/* ==== Integers ==== */

/* -1, 0 or 1 by the sign of value. */
ORB_API int16_t CSGN(int16_t value) ORB_NOEXCEPT;
/* Adds 1 to the variable, wrapping around. */
ORB_API void CINCRI(int16_t* variable) ORB_NOEXCEPT;
ORB_API void CINCRL(int32_t* variable) ORB_NOEXCEPT;
/* Subtracts 1 from the variable, wrapping around. */
ORB_API void CDECRI(int16_t* variable) ORB_NOEXCEPT;
ORB_API void CDECRL(int32_t* variable) ORB_NOEXCEPT;

/* ==== Calendar arithmetic ====
 * Dates are year, month, day Integers in the proleptic Gregorian calendar. A day number is a Long
 * counting days with 1 January of year 1 as day 1. The day-number routines (CDAYOFWEEK,
 * CDAYOFYEAR, CWEEKOFYEAR, CDATETOSCALAR, CSCALARTODATE) read the year as an unsigned 16-bit
 * number: a negative year y stands for the year y + 65536 and year 0 for 65536, the year after
 * 65535; they take no two-digit years. */

/* -1 when the year (as given, signed: 0 and -4 are leap years, -100 is not) is a leap year. */
ORB_API int16_t CISLEAPYEAR(int16_t year) ORB_NOEXCEPT;
/* -1 when the date year, month, day exists, else 0; years 0 to 99 are first read as 2000 to 2050
 * and 1951 to 1999. */
ORB_API int16_t CISDATE(int16_t year, int16_t month, int16_t day) ORB_NOEXCEPT;
/* The length of month in year (28 to 31), two-digit years read as by CISDATE; -1 for a month
 * outside 1 to 12. */
ORB_API int16_t CDAYSINMONTH(int16_t year, int16_t month) ORB_NOEXCEPT;
/* The weekday of year, month, day: mode 0 gives 0 (Sunday) to 6, mode 1 gives 1 (Monday) to 7, any
 * other mode 0 (Monday) to 6; -1 for an invalid date. */
ORB_API int16_t CDAYOFWEEK(int16_t year, int16_t month, int16_t day, int16_t mode) ORB_NOEXCEPT;
/* The day of the year of year, month, day, 1 to 366; -1 for an invalid date. */
ORB_API int16_t CDAYOFYEAR(int16_t year, int16_t month, int16_t day) ORB_NOEXCEPT;
/* The week of the year of year, month, day: mode 0 Sunday weeks from the week of 1 January (1 to
 * 54); other modes Monday weeks, week 1 the first with four days of the year, earlier days 0 (mode
 * 1: the week of 31 December before); late December may be week 53. -1 for an invalid date. */
ORB_API int16_t CWEEKOFYEAR(int16_t year, int16_t month, int16_t day, int16_t mode) ORB_NOEXCEPT;
/* The day number of the date year, month, day; -1 for an invalid date. */
ORB_API int32_t CDATETOSCALAR(int16_t year, int16_t month, int16_t day) ORB_NOEXCEPT;
/* Writes the date of day number n into year, month and day (null references are skipped) and
 * answers the day. Day numbers 1 to 23,936,532 (31 December 65536) have a date, the year written
 * as the Integer CDATETOSCALAR reads back (above 32767 negative, 65536 as 0); any other day number
 * writes 0, 0, 0 and answers 0. */
ORB_API int16_t CSCALARTODATE(int32_t n, int16_t* year, int16_t* month, int16_t* day) ORB_NOEXCEPT;

/* ==== Time and balance values ====
 * Times are whole minutes in Variants (Integer, Long, Single or Double; other kinds read as 0).
 * Texts use the time separator of the international settings at the moment of the call. */

/* Exactly width (1 to 11) characters: widths 1 and 2 the minutes' last digits, 3 and 4 hour digits
 * then minutes, 5 to 11 hours, separator and minutes; blanks for leading hour zeros when fill is 0;
 * minutes as hundredths of an hour when mode is -1; a row of "?" when the value does not fit. A
 * negative value shows "-" first, then the value laid out as for width - 1. The empty string for
 * width 0 or above 11, a negative value in width 1, or no memory. */
ORB_API HostString CINTOFIXHOUR(HostVariant* value, int16_t width, int16_t fill,
                                int16_t mode) ORB_NOEXCEPT;
/* The value as "hh:nn" (CINTOFIXHOUR width 5 with zeros). */
ORB_API HostString CINTOHOUR(HostVariant* value) ORB_NOEXCEPT;
/* The value as five hour positions with leading blanks, separator, minutes (width 8). */
ORB_API HostString CINTOBALANCE(HostVariant* value) ORB_NOEXCEPT;
/* The value as five hour digits with leading zeros, separator, minutes (width 8). */
ORB_API HostString CINTOBALANCEFILL(HostVariant* value) ORB_NOEXCEPT;
/* The value as an optional "-", the hours without leading zeros, separator, two minute digits. */
ORB_API HostString CINTOVARHOUR(HostVariant* value) ORB_NOEXCEPT;
/* Stores the minutes that an hours-and-minutes text denotes («1:30», «130» and the blank-filled
 * «    1:30» are 90; a leading "-" negates) into result as a Long, and answers the host's status
 * of that store. */
ORB_API int16_t CHOURTO(HostString* text, HostVariant* result) ORB_NOEXCEPT;
/* -1 when 0 <= hours <= 23 and minutes and seconds are 0 to 59. */
ORB_API int16_t CISHOUR(int16_t hours, int16_t minutes, int16_t seconds) ORB_NOEXCEPT;
/* -1 when -9999 <= hours <= 99999 and minutes and seconds are 0 to 59. */
ORB_API int16_t CISBALANCE(int32_t hours, int16_t minutes, int16_t seconds) ORB_NOEXCEPT;
/* The time wrapped once into a day: above 1439 less 1440, below 0 plus 1440. */
ORB_API int16_t CADDTIME(int16_t time) ORB_NOEXCEPT;
/* end - start, plus 1440 when negative (a span across midnight), in 16-bit arithmetic. */
ORB_API int16_t CTIMEBETWEEN(int16_t start, int16_t end) ORB_NOEXCEPT;
/* -1 when time lies from start to end (both wrapped once, both included; the span may cross
 * midnight). */
ORB_API int16_t CCHECKTIME(int16_t time, int16_t start, int16_t end) ORB_NOEXCEPT;
/* The sum modulo one day of the two "hh:nn:ss" texts a and b of exactly 8 characters, in that form
 * with the time separator; a field whose sum cannot show in two digits (digits are not checked)
 * shows
 * "??". The empty string when either text is not 8 characters long. */
ORB_API HostString CADDTWOTIMES(const char* a, const char* b) ORB_NOEXCEPT;
/* The local time of day in minutes (seconds dropped); -1 when the clock cannot be read. */
ORB_API int16_t CCURRENTTIME(void) ORB_NOEXCEPT;

/* ==== Date display ====
 * The value is a day count of the host's date numbering (day 0 is 30 December 1899), shown under
 * the date format of the international settings. */

/* The date of day count value, formatted; the empty string when there is no memory or the host
 * cannot format it. */
ORB_API HostString CINTODATE(int32_t value) ORB_NOEXCEPT;
/* The empty string for a value of 0, else as CINTODATE. */
ORB_API HostString CINTODATENULL(int32_t value) ORB_NOEXCEPT;
/* Ten blanks for a value of 0, else as CINTODATE. */
ORB_API HostString CINTODATEFILL(int32_t value) ORB_NOEXCEPT;

/* ==== File attributes, sizes and time stamps ====
 * Paths are DOS paths (zero-terminated, full or relative to the drive's current directory); a
 * null path is the empty one, which names nothing. A name holding "?" or "*" names no entry.
 * Attribute bits: 0x01 read-only, 0x02 hidden, 0x04 system, 0x08 volume label (never set on
 * the host), 0x10 subdirectory, 0x20 archive. File error numbers: 2 no such file or directory
 * (also for a path that leads through a link out of its drive), 13 access denied, 24 too many
 * open files, 9 bad handle, 12 not enough memory, 7, 8, 22 invalid argument, 18 cross-device. */

/* The attribute record of CFILEGETATTRIB and CFILESETATTRIB: eight Integers. status is -1 after
 * success, else the file error number (0 for an error that has none); the others are True (-1)
 * or False (0); normal is True after every successful read. */
typedef struct OrbFileAttributes {
  int16_t status;
  int16_t archive;
  int16_t hidden;
  int16_t normal;
  int16_t read_only;
  int16_t subdirectory;
  int16_t system;
  int16_t volume_label;
} OrbFileAttributes;

/* True (-1) when the path's attributes hold the bit (archive 0x20, hidden 0x02, read-only 0x01,
 * system 0x04, subdirectory 0x10, volume label 0x08: never); False (0) otherwise or when the
 * attributes cannot be read. A drive's root reads as a subdirectory. */
ORB_API int16_t CISFILEARCHIVE(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CISFILEHIDDEN(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CISFILEREADONLY(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CISFILESYSTEM(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CISFILESUBDIR(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CISFILEVOLID(const char* path) ORB_NOEXCEPT;
/* True for every path whose attributes can be read, read-only, hidden and folders too. */
ORB_API int16_t CISFILENORMAL(const char* path) ORB_NOEXCEPT;
/* True when the attributes hold every bit of flag (0: any readable path); bits above 0xFF are
 * never held. */
ORB_API int16_t CISFILEFLAG(const char* path, int16_t flag) ORB_NOEXCEPT;

/* Attribute changes: read the attributes, set (SET) or clear (RESET) the bit, write them back.
 * True (-1) when written; False (0) when the attributes cannot be read or written: a missing
 * path, a drive's root, a change of hidden, system or archive where the file system keeps no
 * extended attributes (nothing is changed then). Allowed on a read-only file. */
ORB_API int16_t CFILESETARCHIVE(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CFILESETHIDDEN(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CFILESETREADONLY(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CFILESETSYSTEM(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CFILERESETARCHIVE(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CFILERESETHIDDEN(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CFILERESETREADONLY(const char* path) ORB_NOEXCEPT;
ORB_API int16_t CFILERESETSYSTEM(const char* path) ORB_NOEXCEPT;
/* Sets the bits of flag in the attributes of path: True when written; False also for a bit that
 * cannot be given (the volume label, 0x40 and above, the subdirectory bit on a file). */
ORB_API int16_t CFILESETFLAG(const char* path, int16_t flag) ORB_NOEXCEPT;
/* Clears the bits of flag in the attributes of path (a folder keeps its subdirectory bit): True
 * when written. */
ORB_API int16_t CFILERESETFLAG(const char* path, int16_t flag) ORB_NOEXCEPT;
/* Replaces the attributes of path by 0x27 (read-only, hidden, system, archive): True when
 * written. */
ORB_API int16_t CFILESETALLATTRIB(const char* path) ORB_NOEXCEPT;
/* Clears read-only, hidden, system and archive of path, keeping the other bits: True when
 * written. */
ORB_API int16_t CFILERESETALLATTRIB(const char* path) ORB_NOEXCEPT;

/* Fills the OrbFileAttributes record at record from the path's attributes: True. When they
 * cannot be read only status is written (the file error number) and the result is False; a
 * null record gives False and is not touched. */
ORB_API int16_t CFILEGETATTRIB(const char* path, void* record) ORB_NOEXCEPT;
/* Gives the path exactly the attributes built from the record's archive, hidden, read_only and
 * system fields (each set when not 0; the old attributes are not read, the other fields
 * ignored). True and status -1 when written; False and status the file error number otherwise;
 * a null record gives False. */
ORB_API int16_t CFILESETATTRIB(const char* path, void* record) ORB_NOEXCEPT;

/* True (-1) when the file or directory path exists; else the file error number (2 when it does not
 * exist), or 0 for an error that has no file error number. */
ORB_API int16_t CFILEPATHEXISTS(const char* path) ORB_NOEXCEPT;
/* The size in bytes of the file path (0 for a directory), clamped to 2,147,483,647; -1 when the
 * lookup fails. */
ORB_API int32_t CFILESIZE(const char* path) ORB_NOEXCEPT;
/* False (0) when the path is found and its size is not 0; True (-1) otherwise (a path that
 * cannot be found counts as empty). */
ORB_API int16_t CISFILEEMPTY(const char* path) ORB_NOEXCEPT;

/* The stamps of path in local time, seconds rounded down to even. Times: 8 characters, hours
 * (24-hour clock), minutes and seconds of two digits each with the time separator between them.
 * Dates: 10 characters, day, month (two digits each) and year (four) in the date order of the
 * international settings (0 month-day-year, 2 year-month-day, else day-month-year) with the
 * date separator between them. Created: the birth time where the file system keeps it, else
 * the last modification. A drive's root gives 1 January 1980, 00:00:00. The empty string when
 * the lookup fails, the stamp's year lies outside 0 to 9999, the host cannot format the digits,
 * or there is no memory. */
ORB_API HostString CFILETIMECREATED(const char* path) ORB_NOEXCEPT;
ORB_API HostString CFILELASTTIMEACCESS(const char* path) ORB_NOEXCEPT;
ORB_API HostString CFILELASTTIMEMODIFIED(const char* path) ORB_NOEXCEPT;
ORB_API HostString CFILEDATECREATED(const char* path) ORB_NOEXCEPT;
ORB_API HostString CFILELASTDATEACCESS(const char* path) ORB_NOEXCEPT;
ORB_API HostString CFILELASTDATEMODIFIED(const char* path) ORB_NOEXCEPT;

/* ==== Directory trees and bulk deletion ====
 * Paths and patterns are DOS paths (zero-terminated; null is the empty one); the last component
 * of a pattern may hold "*" and "?". The file search finds files of any read-only, hidden,
 * system and archive bits, never folders; the directory search finds folders that are neither
 * hidden nor system. A symbolic link is removed itself, never what it names, and no routine
 * descends through one. A drive's root is never removed. Error numbers are the file error
 * numbers (2 not found, 13 access denied, 0 for an error without a number of its own). */

/* Deletes the file at path: -1 when it does not exist or was deleted, else the error number (13
 * for a read-only file or a folder, which are kept). */
ORB_API int16_t CKILLFILE(const char* path) ORB_NOEXCEPT;
/* As CKILLFILE, but a read-only file is deleted too, its read-only, hidden, system and archive
 * bits cleared first (a file that is not read-only is deleted as it is): -1 when path does not
 * exist or was deleted, 0 when its attributes could not be cleared, else the error number of
 * the deletion. */
ORB_API int16_t CKILLFILEALL(const char* path) ORB_NOEXCEPT;
/* The number of files the file search of pattern finds and deletes (read-only files are kept
 * and not counted); 0 when none matches. At most 32,767. */
ORB_API int16_t CKILLFILES(const char* pattern) ORB_NOEXCEPT;
/* As CKILLFILES, read-only files deleted too (their attributes cleared first, as CKILLFILEALL
 * does; a file whose attributes cannot be cleared is skipped): the number of files of pattern
 * deleted. */
ORB_API int16_t CKILLFILESALL(const char* pattern) ORB_NOEXCEPT;
/* Deletes the files matching pattern, as CKILLFILESALL, in every folder below path (the first
 * 699 folders, breadth-first), not in path itself: the number deleted (at most 32,767), or
 * -32760 when no working memory can be had. */
ORB_API int16_t CKILLDIRFILESALL(const char* path, const char* pattern) ORB_NOEXCEPT;
/* Empties and removes every folder below path (the first 699, breadth-first; each after all of
 * its descendants), then, when flag is not 0, path itself: the number of folders removed, or
 * -32760 when no working memory can be had. A folder that cannot be emptied stays. */
ORB_API int16_t CKILLDIRS(const char* path, int16_t flag) ORB_NOEXCEPT;
/* With first = -1, the first file name the file search of pattern finds, else the next of the
 * same search; the empty string when there is no more. Names are bare. Each thread has its own
 * search. */
ORB_API HostString CFILESINDIRECTORY(const char* pattern, int16_t first) ORB_NOEXCEPT;
/* As CFILESINDIRECTORY for the folders the directory search of pattern finds ("." and ".."
 * too), with first = -1 starting a new search. */
ORB_API HostString CSUBDIRECTORY(const char* pattern, int16_t first) ORB_NOEXCEPT;
/* The sum of the sizes of the files of pattern; 0 when none (at most 2,147,483,647). */
ORB_API int32_t CFILESSIZE(const char* pattern) ORB_NOEXCEPT;
/* The sum of the sizes of the files of pattern, each rounded up to whole clusters of the
 * pattern's drive (cluster 1 when the drive cannot be asked); 0 when none or when the drive
 * part is not a letter. */
ORB_API int32_t CFILESSIZEONDISK(const char* pattern) ORB_NOEXCEPT;
/* The percentage of the space on disk of the files of pattern not used by their contents,
 * truncated, and the two totals in size and size_on_disk (when not null); -1 when the total on
 * disk is 0; 0, with the totals untouched, when the drive part is not a letter. */
ORB_API int16_t CFILESSLACK(const char* pattern, int32_t* size, int32_t* size_on_disk) ORB_NOEXCEPT;
/* The number of files of pattern (at most 32,767). */
ORB_API int16_t CCOUNTFILES(const char* pattern) ORB_NOEXCEPT;
/* The number of folders the directory search of pattern finds, "." and ".." included (at most
 * 32,767). */
ORB_API int16_t CCOUNTDIRECTORIES(const char* pattern) ORB_NOEXCEPT;
/* Creates the folder path: -1 when created, else the error number (13 when anything stands
 * there already). */
ORB_API int16_t CMAKEDIR(const char* path) ORB_NOEXCEPT;
/* Creates path and every folder on the way to it: -1 when a folder stands at path afterwards;
 * 2 when path fails the name check of CISFILENAMEVALID; 13 when a file stands there; else the
 * error number of the check. */
ORB_API int16_t CMAKEMULTIPLEDIR(const char* path) ORB_NOEXCEPT;
/* Removes the empty folder path: -1 when removed, else the error number (13 when it is not
 * empty, read-only or a drive's root; 2 when it is missing or not a folder). */
ORB_API int16_t CKILLDIR(const char* path) ORB_NOEXCEPT;

/* ==== File content operations ====
 * File names are DOS paths of at most 127 characters. Content routines read in 16,384-byte
 * blocks from the scratch heap. Their result codes (Long or Integer as the routine's result):
 *   -32760  the first 16,384-byte buffer cannot be had      -32761  the second one
 *   -32750  the first file (the source) cannot be opened
 *   -32751  the second file cannot be opened: a copy's or a filter's destination (also when
 *           it is the source under another name, exists and is not a regular file, or is
 *           read-only), a comparison's or a merge's second file
 *   -32752  a merge's destination cannot be created (also when it is one of the sources)
 *   -32730  a read error on the source (a merge's first source)   -32731  on its second source
 *   -32740  a write error on the destination; in a content comparison, a read error on either
 *   -32720  a write stored fewer bytes than given; in a comparison, blocks of different length
 *   -32721  a short write while copying a merge's second source
 * Only regular files are read or replaced. A destination is written beside its name and put in
 * place only when complete: after any failure an existing destination is as it was, and no
 * half-written file remains. */

/* 1 when file1's modification stamp is later than file2's, -1 when earlier, 0 when equal; -2
 * when either cannot be looked up. */
ORB_API int16_t CCMPFILETIME(const char* file1, const char* file2) ORB_NOEXCEPT;
/* 1 when file1 is larger than file2, -1 when smaller, 0 when equal; -2 when either cannot be
 * looked up. */
ORB_API int16_t CCMPFILESIZE(const char* file1, const char* file2) ORB_NOEXCEPT;
/* -1 when the attribute bytes of file1 and file2 are equal, 0 when not; -2 when either cannot be
 * read. */
ORB_API int16_t CCMPFILEATTRIBUTE(const char* file1, const char* file2) ORB_NOEXCEPT;
/* -1 when file1 and file2 hold the same bytes, 0 when not (also when their sizes differ or
 * either cannot be looked up); a result code on errors. mode -1 compares bytes as they are;
 * any other mode folds the letters A to Z to lower case first. Every byte is compared. */
ORB_API int16_t CCMPFILECONTENTS(const char* file1, const char* file2, int16_t mode) ORB_NOEXCEPT;
/* Copies source to destination: the number of bytes copied, or a result code. */
ORB_API int32_t CFILECOPY(const char* source, const char* destination) ORB_NOEXCEPT;
/* Writes source1 followed by source2 to destination: the number of bytes written, or a result
 * code. */
ORB_API int32_t CFILEMERGE(const char* source1, const char* source2,
                           const char* destination) ORB_NOEXCEPT;
/* Copies to destination the bytes of source whose value is not in set: the number of bytes
 * written, -1 when set is empty (no file is touched), or a result code. */
ORB_API int32_t CFILEFILTER(const char* source, const char* destination,
                            HostString* set) ORB_NOEXCEPT;
/* Copies to destination the bytes of source whose value is in set: the number of bytes
 * written, -1 when set is empty (no file is touched), or a result code. */
ORB_API int32_t CFILEFILTERNOT(const char* source, const char* destination,
                               HostString* set) ORB_NOEXCEPT;
/* The number of line ends in file (a CR LF pair is one, a lone CR or a lone LF one each; a last
 * line without one is not counted), or -32760, -32750 or -32730. */
ORB_API int32_t CFILELINECOUNT(const char* file) ORB_NOEXCEPT;
/* The number of bytes in file, or a result code (-32760, -32750, -32730); writes the counts of
 * lines (line feeds), words (runs of bytes other than 9 to 13 and 32) and characters (bytes)
 * into lines, words and characters (0 into all three after a read error). */
ORB_API int32_t CFILESTATISTICS(const char* file, int32_t* lines, int32_t* words,
                                int32_t* characters) ORB_NOEXCEPT;

/* Adds each line of the text file file_name (CR LF read as one line end, Ctrl-Z ending the text; a
 * line of more than 4,095 characters arrives as pieces of 4,095) as an item of the list box (combo
 * box) window: -1 when every line was added, 0 when the window is missing, the name is longer
 * than 127 characters, the file is not a readable regular file, the 32 KB buffer cannot be had,
 * a read fails, or the box answers -1 (error) or -2 (full). */
ORB_API int16_t CFILETOLISTBOX(int16_t window, const char* file_name) ORB_NOEXCEPT;
/* The same for a combo box window: each line of file_name becomes an item of window. */
ORB_API int16_t CFILETOCOMBOBOX(int16_t window, const char* file_name) ORB_NOEXCEPT;

/* ==== Paths, names and search ==== */
/* Paths are DOS paths (a drive letter and colon, backslashes); relative ones start at the
 * current directory of their drive. Error numbers are the file error numbers (2 no such file,
 * 13 access denied, 18 another drive, 22 invalid argument, -1 other). */

/* Checks path as an 8.3 DOS name: -1 valid; 0 empty, longer than 260 bytes, a byte below 33 or
 * one of " / [ ] | ; * + , < = > ?, a second dot in one name, a dot first, or a colon or a
 * backslash last; 1 a name of more than 8 bytes before a dot; 2 an extension of more than 3;
 * 3 three backslashes in a row; 4 a colon after a byte that is not a letter; 5 a colon anywhere
 * but second; 6 a dot right after a backslash or a colon. One leading "..\" is allowed. */
ORB_API int16_t CISFILENAMEVALID(const char* path) ORB_NOEXCEPT;
/* The path parts record of CSPLITPATH: four String fields (string variables the routine assigns,
 * releasing what they held). */
typedef struct OrbPathParts {
  HostString drive;     /* "C:", or empty */
  HostString directory; /* up to and including the last backslash or slash, or empty */
  HostString name;      /* the rest up to its last dot */
  HostString extension; /* from that dot on, or empty */
} OrbPathParts;

/* The name check of path. When it is -1, the record at parts (an OrbPathParts) receives the four
 * parts, an absent part as the empty string; otherwise all four fields are emptied. A null parts
 * only checks. */
ORB_API int16_t CSPLITPATH(const char* path, void* parts) ORB_NOEXCEPT;
/* drive's first byte and a colon (when drive is not empty), directory with a backslash added
 * unless it ends with one or a slash, name, and extension with a dot put in front unless it
 * starts with one. Empty when all four are empty, when the path would pass 260 bytes, or without
 * working memory. */
ORB_API HostString CMAKEPATH(const char* drive, const char* directory, const char* name,
                             const char* extension) ORB_NOEXCEPT;
/* The absolute path: the drive letter in upper case, a colon, the path from the root with "."
 * dropped and ".." taking off the name before it (a relative path starts at its drive's current
 * directory). Empty for an empty path, a drive part that is not a letter, a relative path on a
 * drive that is not mapped, a network name (\\SERVER\...), a path that climbs above its root, one
 * that would pass 260 bytes, or without working memory. */
ORB_API HostString CFULLPATH(const char* path) ORB_NOEXCEPT;
/* The current directory of the current drive with its drive ("C:\WORK"); empty when it would pass
 * 256 bytes or without working memory. */
ORB_API HostString CGETDEFAULTCURRENTDIR(void) ORB_NOEXCEPT;
/* The current directory, with its drive, of the drive named by the first byte of drive (either
 * case); empty when that byte is not a letter, the drive is not mapped, the path would pass 256
 * bytes, or without working memory. */
ORB_API HostString CGETDRIVECURRENTDIR(const char* drive) ORB_NOEXCEPT;
/* The upper-case letter of the drive holding the file or directory at path (its own drive, or
 * the current drive); a single blank when it is not found (also for a name holding * or ?). */
ORB_API HostString CFILEDRIVE(const char* path) ORB_NOEXCEPT;
/* Renames the file or directory old_path to new_path (which may name another directory of the
 * same drive), never over an existing name; a read-only file may be renamed. -1 when renamed;
 * else 2 when old_path is not found (or holds * or ?), 13 when it is a drive's root, 18 when
 * new_path is on another drive, 13 when new_path exists (both files are kept; a name that differs
 * in case only is the same name) or holds * or ?, 2 when its directory is missing, or the error
 * number of the failed rename. */
ORB_API int16_t CRENAMEFILE(const char* old_path, const char* new_path) ORB_NOEXCEPT;
/* Makes a new empty file in the current directory and gives its 8-byte name: "~~" and the process
 * id modulo 1,000,000 in six digits, a prefix of one or two bytes standing in place of the first
 * one or two "~" (other lengths, and prefixes holding a byte that cannot stand in a file name, are
 * ignored). When that name is taken, its first digit becomes "a", then "b" and so on to "z". The
 * file is made exclusively, never over an existing file. Empty when all 27 names are taken or the
 * file cannot be made. */
ORB_API HostString CUNIQUEFILENAME(HostString* prefix) ORB_NOEXCEPT;
/* -1 when the environment search for name over the directories of PATH finds a regular file,
 * else 0 (also without working memory). */
ORB_API int16_t CFINDFILEINPATH(const char* name) ORB_NOEXCEPT;
/* -1 when the environment search for name over the DOS list held by the environment variable
 * variable finds a regular file, else 0 (also without working memory). */
ORB_API int16_t CFINDFILEINENV(const char* name, const char* variable) ORB_NOEXCEPT;
/* The full name the search finds: when name itself is an existing regular file, the current
 * directory, a backslash and name (the absolute path of name when it has a drive or starts at a
 * root); else the first directory of the list (with a backslash unless it ends with a backslash,
 * a slash or a colon) joined with name that is an existing regular file. Empty entries of the
 * list are passed over. Empty when none is, or without working memory. */
ORB_API HostString CGETFULLNAMEINPATH(const char* name) ORB_NOEXCEPT;
/* The same search for name over the DOS list held by the environment variable variable. */
ORB_API HostString CGETFULLNAMEINENV(const char* name, const char* variable) ORB_NOEXCEPT;

/* ==== Drives and disks ==== */
/* A drive is named by the first byte of a text. The disk figures take a letter of either case, or
 * the empty text for the current drive. */

/* Makes the directory at path the current directory of its drive (the current drive stays).
 * -1, or the error number: 2 when it is missing, not a directory, holds * or ?, or its drive is
 * not mapped. */
ORB_API int16_t CCHDIR(const char* path) ORB_NOEXCEPT;
/* Makes the drive named by drive (either case) the current drive: -1, or 2 when it is not a
 * letter or not mapped. */
ORB_API int16_t CCHDRIVE(const char* drive) ORB_NOEXCEPT;
/* The upper-case letter of the current drive. */
ORB_API HostString CGETCURRENTDRIVE(void) ORB_NOEXCEPT;
/* The Windows directory as configured; empty when it would pass 255 bytes or without working
 * memory. */
ORB_API HostString CGETWINDOWSDIRECTORY(void) ORB_NOEXCEPT;
/* The system directory as configured, else SYSTEM below the Windows directory; empty likewise. */
ORB_API HostString CGETSYSTEMDIRECTORY(void) ORB_NOEXCEPT;
/* The type of the drive whose upper-case letter drive starts with (a lower-case letter is not
 * converted and names no drive): 20 CD-ROM, 4 remote, 2 removable, 3 fixed, 0 no drive. */
ORB_API int16_t CGETDRIVETYPE(const char* drive) ORB_NOEXCEPT;
/* The network name connected to a local name such as "F:" (or "LPT1:"). status receives -1 when
 * it is connected, 48 when it is not, 51 when local_name does not end with a colon after a name,
 * 3 when the network name passes 255 bytes; the result is the empty string but for -1. Without
 * working memory the result is empty and status is not written. */
ORB_API HostString CGETNETCONNECTION(const char* local_name, int16_t* status) ORB_NOEXCEPT;
/* Disk figures of the drive's folder, in bytes: its total space, the space used (total less
 * free), the space free for use, and the cluster (block) size. A figure beyond 2,147,483,647 is
 * given as 2,147,483,647, never wrapped (the total first, then the free space within it, so that
 * space = used + free always holds). -1
 * when the first byte is not a letter, the drive is not mapped or its figures cannot be read. */
ORB_API int32_t CGETDISKSPACE(const char* drive) ORB_NOEXCEPT;
ORB_API int32_t CGETDISKUSED(const char* drive) ORB_NOEXCEPT;
ORB_API int32_t CGETDISKFREE(const char* drive) ORB_NOEXCEPT;
ORB_API int32_t CGETDISKCLUSTERSIZE(const char* drive) ORB_NOEXCEPT;
/* The capacity in kilobytes of the diskette drive A or B (either case) as its BIOS drive type
 * gives it (1: 360, 2: 1200, 3: 720, 4: 1440, 5 and 6: 2880), writing its heads, cylinders and
 * sectors per track. The three references first receive -1 (null ones are passed over); -1 for
 * another drive, -2 when no diskette drive is configured there. */
ORB_API int16_t CFLOPPYINFO(const char* drive, int16_t* heads, int16_t* cylinders,
                            int16_t* sectors) ORB_NOEXCEPT;

/* ==== Control and form properties ====
 * The CTL form takes the control; the plain form takes the control's window handle (a window of
 * no control is the null control). A null control, or a control without the property, gives the
 * empty string, -1 (indexes and property positions) or 0 (setters). */

/* The control's window handle; 0 for the null control. */
ORB_API int16_t CGETHWND(HostControl control) ORB_NOEXCEPT;
/* The caption of control; empty when the class has none or the host cannot read it. */
ORB_API HostString CGETCTLCAPTION(HostControl control) ORB_NOEXCEPT;
/* As CGETCTLCAPTION, with window in place of control. */
ORB_API HostString CGETCAPTION(int16_t window) ORB_NOEXCEPT;
/* The text of control. */
ORB_API HostString CGETCTLTEXT(HostControl control) ORB_NOEXCEPT;
/* As CGETCTLTEXT, with window in place of control. */
ORB_API HostString CGETTEXT(int16_t window) ORB_NOEXCEPT;
/* The tag of control. */
ORB_API HostString CGETCTLTAG(HostControl control) ORB_NOEXCEPT;
/* As CGETCTLTAG, with window in place of control. */
ORB_API HostString CGETTAG(int16_t window) ORB_NOEXCEPT;
/* The tag of control when it is longer than size (signed), else the empty string; never cut. */
ORB_API HostString CGETCTLTAGSIZED(HostControl control, int16_t size) ORB_NOEXCEPT;
/* As CGETCTLTAGSIZED, with window in place of control; size as there. */
ORB_API HostString CGETTAGSIZED(int16_t window, int16_t size) ORB_NOEXCEPT;
/* The data field of control. */
ORB_API HostString CGETCTLDATAFIELD(HostControl control) ORB_NOEXCEPT;
/* As CGETCTLDATAFIELD, with window in place of control. */
ORB_API HostString CGETDATAFIELD(int16_t window) ORB_NOEXCEPT;
/* The control's name. */
ORB_API HostString CGETCTLNAME(HostControl control) ORB_NOEXCEPT;
/* As CGETCTLNAME, with window in place of control. */
ORB_API HostString CGETNAME(int16_t window) ORB_NOEXCEPT;
/* The class name of the control's model. */
ORB_API HostString CGETCTLCLASS(HostControl control) ORB_NOEXCEPT;
/* As CGETCTLCLASS, with window in place of control. */
ORB_API HostString CGETCLASS(int16_t window) ORB_NOEXCEPT;
/* The name of the control's container; empty when it has none (a form). */
ORB_API HostString CGETCTLCONTAINER(HostControl control) ORB_NOEXCEPT;
/* As CGETCTLCONTAINER, with window in place of control. */
ORB_API HostString CGETCONTAINER(int16_t window) ORB_NOEXCEPT;
/* The name of the control's form. */
ORB_API HostString CGETCTLFORM(HostControl control) ORB_NOEXCEPT;
/* As CGETCTLFORM, with window in place of control. */
ORB_API HostString CGETFORM(int16_t window) ORB_NOEXCEPT;
/* The index in the control array; -1 outside any array or when the host cannot read it. */
ORB_API int16_t CGETCTLINDEX(HostControl control) ORB_NOEXCEPT;
/* As CGETCTLINDEX, with window in place of control. */
ORB_API int16_t CGETINDEX(int16_t window) ORB_NOEXCEPT;
/* The name of control followed by its index in parentheses ("Command1(3)"), the name alone outside
 * an array; an index of 1000 or more is given whole. */
ORB_API HostString CGETCTLNAMEINDEX(HostControl control) ORB_NOEXCEPT;
/* As CGETCTLNAMEINDEX, with window in place of control. */
ORB_API HostString CGETNAMEINDEX(int16_t window) ORB_NOEXCEPT;
/* Sets the caption of control to text (the plain forms: of the control of window): the host's
 * status (0 done); 0 when the control or the property is missing (nothing is set). */
ORB_API int16_t CSETCTLCAPTION(HostControl control, const char* text) ORB_NOEXCEPT;
/* As CSETCTLCAPTION, with window in place of control; text as there. */
ORB_API int16_t CSETCAPTION(int16_t window, const char* text) ORB_NOEXCEPT;
/* Sets the text of control to text, as CSETCTLCAPTION sets the caption. */
ORB_API int16_t CSETCTLTEXT(HostControl control, const char* text) ORB_NOEXCEPT;
/* As CSETCTLTEXT, with window in place of control; text as there. */
ORB_API int16_t CSETTEXT(int16_t window, const char* text) ORB_NOEXCEPT;
/* Sets the tag of control to text, as CSETCTLCAPTION sets the caption. */
ORB_API int16_t CSETCTLTAG(HostControl control, const char* text) ORB_NOEXCEPT;
/* As CSETCTLTAG, with window in place of control; text as there. */
ORB_API int16_t CSETTAG(int16_t window, const char* text) ORB_NOEXCEPT;
/* Sets the data field of control to text, as CSETCTLCAPTION sets the caption. */
ORB_API int16_t CSETCTLDATAFIELD(HostControl control, const char* text) ORB_NOEXCEPT;
/* As CSETCTLDATAFIELD, with window in place of control; text as there. */
ORB_API int16_t CSETDATAFIELD(int16_t window, const char* text) ORB_NOEXCEPT;
/* The position of the caption, text or data field in the control's property list; -1 when it
 * has none or for the null control. */
ORB_API int16_t CGETCTLPROPCAPTION(HostControl control) ORB_NOEXCEPT;
ORB_API int16_t CGETCTLPROPTEXT(HostControl control) ORB_NOEXCEPT;
ORB_API int16_t CGETCTLPROPDATAFIELD(HostControl control) ORB_NOEXCEPT;
/* Sets the text property at index (from the three above): the host's status, passed on
 * (HOST_ERROR_NO_PROPERTY for an index outside the list); 0 for the null control. */
ORB_API int16_t CSETCTLPROPSTRING(HostControl control, int16_t index,
                                  const char* text) ORB_NOEXCEPT;

/* ==== Forms, windows and tasks ==== */

/* Enable or disable window: non-zero when it was disabled before (0 for no window). */
ORB_API int16_t CENABLEFORM(int16_t window) ORB_NOEXCEPT;
ORB_API int16_t CDISABLEFORM(int16_t window) ORB_NOEXCEPT;
/* True when window is enabled. */
ORB_API int16_t CISFORMENABLED(int16_t window) ORB_NOEXCEPT;
/* Makes the control visible and disables its form's window (CENABLEFI: invisible, enabled):
 * the answer of the enabling; 0 for the null control. */
ORB_API int16_t CDISABLEFI(HostControl control) ORB_NOEXCEPT;
ORB_API int16_t CENABLEFI(HostControl control) ORB_NOEXCEPT;
/* Switch the redrawing of window off or on: the window's answer to the message. */
ORB_API int32_t CDISABLEREDRAW(int16_t window) ORB_NOEXCEPT;
ORB_API int32_t CENABLEREDRAW(int16_t window) ORB_NOEXCEPT;
/* Switch the redrawing of the window of control off or on, as CDISABLEREDRAW and
 * CENABLEREDRAW do. */
ORB_API int32_t CDISABLECTLREDRAW(HostControl control) ORB_NOEXCEPT;
ORB_API int32_t CENABLECTLREDRAW(HostControl control) ORB_NOEXCEPT;
/* Waits more than milliseconds, dispatching the calling thread's messages meanwhile and using
 * no processor time between them: True, or False at once for a negative count. */
ORB_API int16_t CSLEEP(int32_t milliseconds) ORB_NOEXCEPT;
/* The window of the control after the control of window; 0 when there is none. */
ORB_API int16_t CNEXTHWND(int16_t window) ORB_NOEXCEPT;
/* The title (up to its 255th character) of the owner of window; empty when it has none. */
ORB_API HostString CGETTASKNAME(int16_t window) ORB_NOEXCEPT;
/* Sets the title of the owner of window to title; an empty title changes nothing. */
ORB_API void CCHANGETASKNAME(int16_t window, const char* title) ORB_NOEXCEPT;
/* The title of the owner of window before the change, then changes it to title as
 * CCHANGETASKNAME. */
ORB_API HostString CGETCHANGETASKNAME(int16_t window, const char* title) ORB_NOEXCEPT;
/* The file name of the module owning the class of the active window; empty when there is none. */
ORB_API HostString CEXENAMEACTIVEWINDOW(void) ORB_NOEXCEPT;
/* The file name of the module owning the class of window; empty when there is none. */
ORB_API HostString CEXENAMEWINDOW(int16_t window) ORB_NOEXCEPT;
/* The file name of the loaded module named module_name; empty when there is none. */
ORB_API HostString CEXENAMETASK(const char* module_name) ORB_NOEXCEPT;
/* The class name of window; empty for no window. */
ORB_API HostString CGETCLASSNAME(int16_t window) ORB_NOEXCEPT;
/* Arranges the minimised top-level windows: the icon row height, 0 when there are none. */
ORB_API int16_t CARRANGEDESKTOPICONS(void) ORB_NOEXCEPT;
/* Over every top-level window of class "OEBDebug": restore and destroy, hide, show without
 * activating; over every one of class "OFEDT": hide, show without activating. True. */
ORB_API int16_t CCLOSEALLEDITFORM(void) ORB_NOEXCEPT;
ORB_API int16_t CHIDEALLEDITFORM(void) ORB_NOEXCEPT;
ORB_API int16_t CUNHIDEALLEDITFORM(void) ORB_NOEXCEPT;
ORB_API int16_t CHIDEDEBUGFORM(void) ORB_NOEXCEPT;
ORB_API int16_t CUNHIDEDEBUGFORM(void) ORB_NOEXCEPT;

/* ==== Profile files and international settings ==== */

/* International settings of WIN.INI [intl], read again at each call (and kept for the routines
 * that use them). */
ORB_API HostString CGETTIMESEPARATOR(void) ORB_NOEXCEPT;
ORB_API HostString CGETDATESEPARATOR(void) ORB_NOEXCEPT;
ORB_API HostString CGETLISTSEPARATOR(void) ORB_NOEXCEPT;
ORB_API HostString CGETHOURFORMAT(void) ORB_NOEXCEPT;
ORB_API HostString CGETDATEFORMAT(void) ORB_NOEXCEPT;
/* Entries of WIN.INI: "?" when the entry is missing, the empty string when it is empty. */
ORB_API HostString CGETCURRENCY(void) ORB_NOEXCEPT;
ORB_API HostString CGETLANGUAGE(void) ORB_NOEXCEPT;
ORB_API HostString CGETCOUNTRY(void) ORB_NOEXCEPT;
ORB_API HostString CGETCOUNTRYCODE(void) ORB_NOEXCEPT;
ORB_API HostString CGETDEFAULTPRINTER(void) ORB_NOEXCEPT;
/* The answer of the getter with that selector (1 to 10), else the empty string. */
ORB_API HostString CGETWININI(int16_t selector) ORB_NOEXCEPT;
/* The value of entry in section of the profile file file (default_value when missing). */
ORB_API HostString CGETINI(const char* section, const char* entry, const char* default_value,
                           const char* file) ORB_NOEXCEPT;
/* Writes value as entry in section of the profile file file; non-zero when written, 0 otherwise
 * (also for a CR or LF in any text, and for a name that would not read back as written: "]" in the
 * section, "=" or a leading "[" or ";" in the entry). */
ORB_API int16_t CPUTINI(const char* section, const char* entry, const char* value,
                        const char* file) ORB_NOEXCEPT;
/* The entries of section of the profile file file as name=value, each followed by a carriage
 * return; the count of entries is stored into count. */
ORB_API HostString CGETSECTIONITEMS(const char* section, const char* file,
                                    int16_t* count) ORB_NOEXCEPT;
/* The entries of section of WIN.INI, as CGETSECTIONITEMS gives them. */
ORB_API HostString CGETWINSECTION(const char* section) ORB_NOEXCEPT;
/* The entries of the section "devices" of WIN.INI, as CGETSECTIONITEMS gives them. */
ORB_API HostString CGETDEVICES(void) ORB_NOEXCEPT;
/* The entries of the section "printerports" of WIN.INI, as CGETSECTIONITEMS gives them. */
ORB_API HostString CGETPRINTERPORTS(void) ORB_NOEXCEPT;

ORB_EXTERN_C_END

#endif
