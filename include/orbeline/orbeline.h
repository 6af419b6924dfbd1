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
