/* Exported routines of the position and character-set families (text is the address of the
 * caller's string variable; Integer positions and counts are read as unsigned 16-bit numbers). */
#ifndef ORBELINE_STRINGS_POSITIONS_EXPORTS_H
#define ORBELINE_STRINGS_POSITIONS_EXPORTS_H

#include <stdint.h>

#include "orbeline/orbeline.h"

ORB_EXTERN_C_BEGIN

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

ORB_EXTERN_C_END

#endif
