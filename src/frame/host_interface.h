// The binding through which every routine reaches its host: the installed operation table, and
// span-shaped views of host strings and texts for the cores.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <span>

#include "frame/limits.h"
#include "orbeline/host.h"

namespace orbeline::frame {

using Bytes = std::span<const std::uint8_t>;
using MutableBytes = std::span<std::uint8_t>;

namespace host_detail {
// Null until a table is installed (HostInstallOperations); installed tables live as long as the
// process.
extern std::atomic<const HostOperations*> g_installed;
// The built-in substitute's table (what HostDefaultOperations answers), defined by the host. Named
// here so that every look at the table is a load: in the shared library a call of the exported
// function goes through the linker's stub, several times in each short call.
extern const HostOperations kDefaultOperations;
}  // namespace host_detail

// The table installed now (the built-in substitute unless a test or embedder replaced it).
// Inline, as the views below: every call of a routine reads its arguments through them.
inline const HostOperations& Host() noexcept {
  const HostOperations* installed = host_detail::g_installed.load(std::memory_order_acquire);
  return installed != nullptr ? *installed : host_detail::kDefaultOperations;
}

// The bytes of the caller's string variable for a routine that changes them in place: the bytes
// may change, never the length. A null address is the empty string.
inline MutableBytes InPlaceBytes(HostString s) noexcept {
  std::uint16_t length = 0;
  char* bytes = Host().StringDeref(s, &length);
  if (bytes == nullptr) return {};
  return {reinterpret_cast<std::uint8_t*>(bytes), length};
}
inline MutableBytes InPlaceBytes(HostString* variable) noexcept {
  if (variable == nullptr) return {};
  return InPlaceBytes(*variable);
}
// The bytes of a string handle, read-only.
inline Bytes StringView(HostString s) noexcept {
  const MutableBytes bytes = InPlaceBytes(s);
  return {bytes.data(), bytes.size()};
}
// The bytes of a string passed by reference (the address of the caller's variable), read-only.
// A null address reads as the empty string.
inline Bytes StringView(HostString* variable) noexcept {
  if (variable == nullptr) return {};
  return StringView(*variable);
}
// The bytes of a zero-terminated text passed by value, without the terminator; null is empty.
inline Bytes TextBytes(const char* text) noexcept {
  if (text == nullptr) return {};
  return {reinterpret_cast<const std::uint8_t*>(text), std::strlen(text)};
}

// The empty string result.
HostString EmptyString() noexcept;
// A new host string holding bytes (at most kMaxHostString; longer gives the empty string).
// Inline: every String result ends here.
inline HostString NewString(Bytes bytes) noexcept {
  if (bytes.size() > kMaxHostString) return EmptyString();
  return Host().StringCreate(bytes.empty() ? nullptr : bytes.data(),
                             static_cast<std::uint16_t>(bytes.size()));
}
inline HostString NewString(const void* data, std::size_t length) noexcept {
  return NewString(Bytes(static_cast<const std::uint8_t*>(data), length));
}

}  // namespace orbeline::frame
