// Exported routines of the integrity subsystem: check values, the cipher and the compressor.
#pragma once

#include <stdint.h>

#include "orbeline/export.h"
#include "orbeline/host.h"
#include "orbeline/orbeline.h"

ORB_EXTERN_C_BEGIN

/* ==== CRC-32 and LRC ==== */

/* The CRC-32 of the string's bytes as a Long; -1 for the empty string. */
ORB_API int32_t CSTRINGCRC32(HostString* data) ORB_NOEXCEPT;
/* The CRC-32 of a file's contents (mode 1: as a text-mode read delivers them, CR LF as LF and
 * ending at the first Ctrl-Z; any other mode: every byte); -1 when it cannot be read. */
ORB_API int32_t CFILECRC32(const char* file_name, int16_t mode) ORB_NOEXCEPT;
/* The XOR of all the string's bytes as two hexadecimal digits; empty below 2 bytes. */
ORB_API HostString CLRC(HostString* data) ORB_NOEXCEPT;

/* ==== Encryption of strings and files ==== */

/* The data enciphered with the key at the level (-1 key alone, 0 to 4 more transforms). */
ORB_API HostString CENCRYPT(HostString* data, HostString* key, int16_t level) ORB_NOEXCEPT;
/* The data deciphered with the key at the level; restores what CENCRYPT made. */
ORB_API HostString CDECRYPT(HostString* data, HostString* key, int16_t level) ORB_NOEXCEPT;
/* Enciphers a file into another; the bytes written, or a negative result code. */
ORB_API int32_t CFILEENCRYPT(const char* source, const char* destination, HostString* key,
                             int16_t level) ORB_NOEXCEPT;
/* Deciphers a file into another; the bytes written, or a negative result code. */
ORB_API int32_t CFILEDECRYPT(const char* source, const char* destination, HostString* key,
                             int16_t level) ORB_NOEXCEPT;

/* ==== Compression ==== */

/* Compresses a file into another; the size of the destination, or a negative result code. */
ORB_API int32_t CFILECOMPRESS(const char* source, const char* destination) ORB_NOEXCEPT;
/* Expands a compressed file into another; the size of the destination, or a negative code. */
ORB_API int32_t CFILEEXPAND(const char* source, const char* destination) ORB_NOEXCEPT;
/* The string compressed (string form with its length header); empty on any failure. */
ORB_API HostString CSTRINGCOMPRESS(HostString* data) ORB_NOEXCEPT;
/* The string expanded from its compressed form; empty on any failure. */
ORB_API HostString CSTRINGEXPAND(HostString* data) ORB_NOEXCEPT;

ORB_EXTERN_C_END
