/* Routines of the dates and times subsystem: calendar arithmetic, time and balance values, date
 * display. */
#ifndef ORBELINE_DATETIME_EXPORTS_H
#define ORBELINE_DATETIME_EXPORTS_H

#include <stdint.h>

#include "orbeline/orbeline.h"

ORB_EXTERN_C_BEGIN

/* ==== Calendar arithmetic ====
 * Dates are year, month, day Integers in the proleptic Gregorian calendar. A day number is a Long
 * counting days with 1 January of year 1 as day 1. The day-number routines (CDAYOFWEEK,
 * CDAYOFYEAR, CWEEKOFYEAR, CDATETOSCALAR, CSCALARTODATE) read the year as an unsigned 16-bit
 * number: a negative year y stands for the year y + 65536 and year 0 for 65536, the year after
 * 65535; they take no two-digit years. */

/* -1 when the year (as given, signed: 0 and -4 are leap years, -100 is not) is a leap year. */
ORB_API int16_t CISLEAPYEAR(int16_t year) ORB_NOEXCEPT;
/* -1 when the date exists; years 0 to 99 are first read as 2000 to 2050 and 1951 to 1999. */
ORB_API int16_t CISDATE(int16_t year, int16_t month, int16_t day) ORB_NOEXCEPT;
/* The month's length (28 to 31), two-digit years read as by CISDATE; -1 for a month outside 1 to
 * 12. */
ORB_API int16_t CDAYSINMONTH(int16_t year, int16_t month) ORB_NOEXCEPT;
/* The weekday: mode 0 gives 0 (Sunday) to 6, mode 1 gives 1 (Monday) to 7, any other mode 0
 * (Monday) to 6; -1 for an invalid date. */
ORB_API int16_t CDAYOFWEEK(int16_t year, int16_t month, int16_t day, int16_t mode) ORB_NOEXCEPT;
/* The day of the year, 1 to 366; -1 for an invalid date. */
ORB_API int16_t CDAYOFYEAR(int16_t year, int16_t month, int16_t day) ORB_NOEXCEPT;
/* The week of the year: mode 0 Sunday weeks from the week of 1 January (1 to 54); other modes
 * Monday weeks, week 1 the first with four days of the year, earlier days 0 (mode 1: the week of
 * 31 December before); late December may be week 53. -1 for an invalid date. */
ORB_API int16_t CWEEKOFYEAR(int16_t year, int16_t month, int16_t day, int16_t mode) ORB_NOEXCEPT;
/* The day number of the date; -1 for an invalid date. */
ORB_API int32_t CDATETOSCALAR(int16_t year, int16_t month, int16_t day) ORB_NOEXCEPT;
/* Writes the date of day number n into year, month and day (null references are skipped) and
 * answers the day. Day numbers 1 to 23,936,532 (31 December 65536) have a date, the year written
 * as the Integer CDATETOSCALAR reads back (above 32767 negative, 65536 as 0); any other day number
 * writes 0, 0, 0 and answers 0. */
ORB_API int16_t CSCALARTODATE(int32_t n, int16_t* year, int16_t* month, int16_t* day) ORB_NOEXCEPT;

/* ==== Time and balance values ====
 * Times are whole minutes in Variants (Integer, Long, Single or Double; other kinds read as 0).
 * Texts use the time separator of the international settings at the moment of the call. */

/* Exactly width (1 to 11) characters of hours, separator and minutes; blanks for leading hour
 * zeros when fill is 0; minutes as hundredths of an hour when mode is -1; a row of "?" when the
 * value does not fit. A negative value shows "-" first, then the value laid out as for width - 1.
 * The empty string for width 0 or above 11, a negative value in width 1, or no memory. */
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
/* The sum modulo one day of two "hh:nn:ss" texts of exactly 8 characters, in that form with the
 * time separator; a field whose sum cannot show in two digits (digits are not checked) shows
 * "??". The empty string when either text is not 8 characters long. */
ORB_API HostString CADDTWOTIMES(const char* a, const char* b) ORB_NOEXCEPT;
/* The local time of day in minutes (seconds dropped); -1 when the clock cannot be read. */
ORB_API int16_t CCURRENTTIME(void) ORB_NOEXCEPT;

/* ==== Date display ====
 * The value is a day count of the host's date numbering (day 0 is 30 December 1899), shown under
 * the date format of the international settings. */

/* The formatted date; the empty string when there is no memory or the host cannot format it. */
ORB_API HostString CINTODATE(int32_t value) ORB_NOEXCEPT;
/* The empty string for 0, else as CINTODATE. */
ORB_API HostString CINTODATENULL(int32_t value) ORB_NOEXCEPT;
/* Ten blanks for 0, else as CINTODATE. */
ORB_API HostString CINTODATEFILL(int32_t value) ORB_NOEXCEPT;

ORB_EXTERN_C_END

#endif
