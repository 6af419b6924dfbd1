/* Exported routines of the fields, separators and tokens family. */
#ifndef ORBELINE_STRINGS_FIELDS_EXPORTS_H
#define ORBELINE_STRINGS_FIELDS_EXPORTS_H

#include <stdint.h>

#include "orbeline/orbeline.h"

ORB_EXTERN_C_BEGIN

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
/* As CORTOKEN, tokens separated by the first byte of separator ("|" when it is empty). */
ORB_API int16_t CORTOKENIN(const char* text, const char* tokens,
                           const char* separator) ORB_NOEXCEPT;
/* -1 if text contains every one of the "|"-separated tokens, else 0. */
ORB_API int16_t CANDTOKEN(const char* text, const char* tokens) ORB_NOEXCEPT;
/* As CANDTOKEN, tokens separated by the first byte of separator ("|" when it is empty). */
ORB_API int16_t CANDTOKENIN(const char* text, const char* tokens,
                            const char* separator) ORB_NOEXCEPT;
/* text padded with blanks to width: right-aligned (mode < 0), centred (0) or left-aligned (> 0). */
ORB_API HostString CALIGN(HostString* text, int16_t mode, int16_t width) ORB_NOEXCEPT;

ORB_EXTERN_C_END

#endif
