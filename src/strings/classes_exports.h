/* Character classes, digits and check digits; proper names; tabs and blanks. */
#ifndef ORBELINE_STRINGS_CLASSES_EXPORTS_H
#define ORBELINE_STRINGS_CLASSES_EXPORTS_H

#include <stdint.h>

#include "orbeline/orbeline.h"

ORB_EXTERN_C_BEGIN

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

ORB_EXTERN_C_END

#endif
