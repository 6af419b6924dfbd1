// The binding through which every routine reaches its host: the installed operation table, and
// span-shaped views of host strings and texts for the cores.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "frame/limits.h"
#include "orbeline/host.h"

namespace orbeline::frame {

using Bytes = std::span<const std::uint8_t>;
using MutableBytes = std::span<std::uint8_t>;

// The table installed now (the built-in substitute unless a test or embedder replaced it).
const HostOperations& Host() noexcept;

// The bytes of a string passed by reference (the address of the caller's variable), read-only.
// A null address reads as the empty string.
Bytes StringView(HostString* variable) noexcept;
// The bytes of a string handle, read-only.
Bytes StringView(HostString s) noexcept;
// The bytes of the caller's string variable for a routine that changes them in place: the bytes
// may change, never the length. A null address is the empty string.
MutableBytes InPlaceBytes(HostString* variable) noexcept;
MutableBytes InPlaceBytes(HostString s) noexcept;
// The bytes of a zero-terminated text passed by value, without the terminator; null is empty.
inline Bytes TextBytes(const char* text) noexcept {
  if (text == nullptr) return {};
  return {reinterpret_cast<const std::uint8_t*>(text), std::strlen(text)};
}

// A new host string holding bytes (at most kMaxHostString; longer gives the empty string).
HostString NewString(Bytes bytes) noexcept;
inline HostString NewString(const void* data, std::size_t length) noexcept {
  return NewString(Bytes(static_cast<const std::uint8_t*>(data), length));
}
// The empty string result.
HostString EmptyString() noexcept;

}  // namespace orbeline::frame
