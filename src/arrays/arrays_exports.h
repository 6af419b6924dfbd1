/*
 * Arrays and records: statistics, bulk updates and sorting of whole numeric arrays, record tables
 * in strings, records (user-defined types), swaps and small numeric helpers.
 *
 * A numeric array routine covers the first n elements of the array's storage, n being the element
 * count of dimension 1 (upper bound - lower bound + 1, as a true count of up to 65,536), and never
 * more elements of its type than the storage holds. An array without dimensions (the null handle)
 * has no element.
 */
#ifndef ORBELINE_ARRAYS_EXPORTS_H
#define ORBELINE_ARRAYS_EXPORTS_H

#include <stdint.h>

#include "orbeline/orbeline.h"

ORB_EXTERN_C_BEGIN

/* ==== Numeric arrays ==== */

/* Sum of the covered elements, accumulated in extended precision and rounded once. */
ORB_API double CSUMI(HostArray array) ORB_NOEXCEPT;
ORB_API double CSUML(HostArray array) ORB_NOEXCEPT;
ORB_API double CSUMS(HostArray array) ORB_NOEXCEPT;
ORB_API double CSUMD(HostArray array) ORB_NOEXCEPT;
/* Sum divided by the count; 0 for an array without elements. */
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
/* Sets every covered element to value; True. */
ORB_API int16_t CSETI(HostArray array, int16_t value) ORB_NOEXCEPT;
ORB_API int16_t CSETL(HostArray array, int32_t value) ORB_NOEXCEPT;
ORB_API int16_t CSETS(HostArray array, float value) ORB_NOEXCEPT;
ORB_API int16_t CSETD(HostArray array, double value) ORB_NOEXCEPT;
/* Adds value to every covered element (Integers and Longs wrap around); True. */
ORB_API int16_t CADDI(HostArray array, int16_t value) ORB_NOEXCEPT;
ORB_API int16_t CADDL(HostArray array, int32_t value) ORB_NOEXCEPT;
ORB_API int16_t CADDS(HostArray array, float value) ORB_NOEXCEPT;
ORB_API int16_t CADDD(HostArray array, double value) ORB_NOEXCEPT;
/* Element i (from 0) becomes start + i (Integers and Longs wrap around); True. */
ORB_API int16_t CFILLI(HostArray array, int16_t start) ORB_NOEXCEPT;
ORB_API int16_t CFILLL(HostArray array, int32_t start) ORB_NOEXCEPT;
ORB_API int16_t CFILLS(HostArray array, float start) ORB_NOEXCEPT;
ORB_API int16_t CFILLD(HostArray array, double start) ORB_NOEXCEPT;
/* Element i becomes start plus i repeated additions of step; True. */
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
/* Fills the 14-byte shape record (seven Integers: bounds of dimension 1 as the host gives them,
 * the same bounds again, element size, dimension count, element count in its low 16 bits);
 * True, or False for a null record address. */
ORB_API int16_t CARRAYPRM(HostArray array, void* shape) ORB_NOEXCEPT;

/* ==== Sorting ==== */

/* Sorts the covered elements in place, ascending; True. Equal values (-0.0 and 0.0 among them)
 * may end in any order; Single and Double not-a-number values go to the ends (by their sign
 * bit), every other value in numeric order. */
ORB_API int16_t CSORTI(HostArray array) ORB_NOEXCEPT;
ORB_API int16_t CSORTL(HostArray array) ORB_NOEXCEPT;
ORB_API int16_t CSORTS(HostArray array) ORB_NOEXCEPT;
ORB_API int16_t CSORTD(HostArray array) ORB_NOEXCEPT;
/* The same, descending. */
ORB_API int16_t CREVERSESORTI(HostArray array) ORB_NOEXCEPT;
ORB_API int16_t CREVERSESORTL(HostArray array) ORB_NOEXCEPT;
ORB_API int16_t CREVERSESORTS(HostArray array) ORB_NOEXCEPT;
ORB_API int16_t CREVERSESORTD(HostArray array) ORB_NOEXCEPT;
/* Sorts count records of width bytes at the start of the string, letter case ignored, compared as
 * zero-terminated texts (on past the width when no zero byte ends them); True, or False with the
 * string untouched when it is empty, count < 2, width 0 or count x width exceeds its length. */
ORB_API int16_t CSORTSTR(HostString* data, int16_t count, int16_t width) ORB_NOEXCEPT;
/* The same, descending. */
ORB_API int16_t CREVERSESORTSTR(HostString* data, int16_t count, int16_t width) ORB_NOEXCEPT;

/* ==== Records ==== */
/* A record routine cannot know the size of the record it is given: it touches exactly the bytes
 * that the caller's count, start and length name, and the caller keeps them within the record.
 * String fields of a record are 4-byte handles copied or cleared as bytes (a copy shares them, a
 * clear drops them without releasing). A null record address does nothing (False, empty). */

/* True when the first count bytes of both records are equal; False when any differs or count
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

/* The two variables exchange their values (bit patterns unchanged). */
ORB_API void CSWAPI(int16_t* a, int16_t* b) ORB_NOEXCEPT;
ORB_API void CSWAPL(int32_t* a, int32_t* b) ORB_NOEXCEPT;
ORB_API void CSWAPS(float* a, float* b) ORB_NOEXCEPT;
ORB_API void CSWAPD(double* a, double* b) ORB_NOEXCEPT;
/* The two string variables exchange their contents; when the host cannot make a copy, both keep
 * what they held. */
ORB_API void CSWAPSTR(HostString* a, HostString* b) ORB_NOEXCEPT;

/* ==== Values and ranges ==== */

/* Stores the larger of the two values (as Longs) into result as a Long; the host's status. */
ORB_API int16_t CMAX(HostVariant* value1, HostVariant* value2,
                     HostVariant* result) ORB_NOEXCEPT;
/* Stores the smaller of the two values into result as a Long; the host's status. */
ORB_API int16_t CMIN(HostVariant* value1, HostVariant* value2,
                     HostVariant* result) ORB_NOEXCEPT;
/* True when low <= value <= high (as Longs). */
ORB_API int16_t CBETWEEN(HostVariant* value, HostVariant* low,
                         HostVariant* high) ORB_NOEXCEPT;
/* True when low < value < high (as Longs). */
ORB_API int16_t CTRUEBETWEEN(HostVariant* value, HostVariant* low,
                             HostVariant* high) ORB_NOEXCEPT;

/* ==== Integers ==== */

/* -1, 0 or 1 by the sign of value. */
ORB_API int16_t CSGN(int16_t value) ORB_NOEXCEPT;
/* Adds 1 to the variable, wrapping around. */
ORB_API void CINCRI(int16_t* variable) ORB_NOEXCEPT;
ORB_API void CINCRL(int32_t* variable) ORB_NOEXCEPT;
/* Subtracts 1 from the variable, wrapping around. */
ORB_API void CDECRI(int16_t* variable) ORB_NOEXCEPT;
ORB_API void CDECRL(int32_t* variable) ORB_NOEXCEPT;

ORB_EXTERN_C_END

#endif
