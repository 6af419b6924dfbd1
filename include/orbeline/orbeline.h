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
/* The one byte at position (from 1) counted from the left; empty for 0 or beyond the end. */
ORB_API HostString CONECHARFROMLEFT(HostString* text, int16_t position) ORB_NOEXCEPT;
/* The one byte at position (from 1) counted from the right; empty for 0 or beyond the end. */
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
/* The text cut or padded with the first byte of fill (zero when fill is empty). */
ORB_API HostString CRESIZESTRINGANDFILL(HostString* text, int16_t length,
                                        HostString* fill) ORB_NOEXCEPT;
/* The text without the byte at position (from 1); a copy for 0 or beyond the end. */
ORB_API HostString CREMOVEONECHAR(HostString* text, int16_t position) ORB_NOEXCEPT;
/* The text without count bytes from position (from 1) on. */
ORB_API HostString CREMOVEBLOCKCHAR(HostString* text, int16_t position, int16_t count) ORB_NOEXCEPT;
/* The text with insert placed after its first position bytes; empty when the result would pass
 * 65,535 bytes. */
ORB_API HostString CINSERTCHARS(HostString* text, int16_t position,
                                HostString* insert) ORB_NOEXCEPT;
/* The bytes of the text in a random order (the shared generator, seeded from the clock). */
ORB_API HostString CMIXCHARS(HostString* text) ORB_NOEXCEPT;

/* ==== Character sets: change, check, filter, insert ==== */

/* Translates text in place, each byte through the pairs (from[k], to[k]) in order: -1, or 0 when
 * an argument is empty (nothing changed). */
ORB_API int16_t CCHANGECHARS(HostString* text, HostString* from, HostString* to) ORB_NOEXCEPT;
/* As CCHANGECHARS, stopping at the first byte equal to the first byte of stop. */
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
/* The text without its blocks delimited by one character or by an opener and a closer. */
ORB_API HostString CFILTERBLOCKS(HostString* text, HostString* delimiters) ORB_NOEXCEPT;
/* The mask with each mask character ("#" by default) replaced by the next data byte, then by
 * blanks. */
ORB_API HostString CINSERTBYMASK(HostString* mask, HostString* mask_char,
                                 HostString* data) ORB_NOEXCEPT;
/* The template with each "~" replaced by the next "~"-separated block. */
ORB_API HostString CINSERTBLOCKS(HostString* template_text, HostString* blocks) ORB_NOEXCEPT;
/* As CINSERTBLOCKS with the first byte of separator ("~" when empty). */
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
/* True when the text holds exactly ten decimal digits (others skipped) forming a valid ISBN-10. */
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
/* The text with every tab replaced by width blanks (the empty string when that passes 65,535
 * bytes). */
ORB_API HostString CEXPANDTAB(HostString* text, int16_t width) ORB_NOEXCEPT;
/* The text with every run of n blanks replaced by n / width tabs and n % width blanks. */
ORB_API HostString CCOMPRESSTAB(HostString* text, int16_t width) ORB_NOEXCEPT;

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
/* An entry of a private profile file (default when missing). */
ORB_API HostString CGETINI(const char* section, const char* entry, const char* default_value,
                           const char* file) ORB_NOEXCEPT;
/* Writes an entry; non-zero when written, 0 otherwise (also for a CR or LF in any text). */
ORB_API int16_t CPUTINI(const char* section, const char* entry, const char* value,
                        const char* file) ORB_NOEXCEPT;
/* A section's entries as name=value, each followed by a carriage return; the count of entries is
 * stored into count. */
ORB_API HostString CGETSECTIONITEMS(const char* section, const char* file,
                                    int16_t* count) ORB_NOEXCEPT;
ORB_API HostString CGETWINSECTION(const char* section) ORB_NOEXCEPT;
ORB_API HostString CGETDEVICES(void) ORB_NOEXCEPT;
ORB_API HostString CGETPRINTERPORTS(void) ORB_NOEXCEPT;

ORB_EXTERN_C_END

#endif
