// Counted strings of the substitute host. A handle points at a heap block holding the count and
// the bytes (with a zero byte after them, for callers that want a C text); null is the empty
// string. The live count lets tests prove that a call released every string it made.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "orbeline/host.h"

struct OrbHostString {
  std::uint16_t length;
  char bytes[1];
};

namespace {

std::atomic<std::int64_t> g_live{0};
// The bytes of the empty string: one zero byte per thread, set again at every look, so that a
// caller who writes the terminator harms no one and threads never share it.
thread_local char t_empty[1] = {0};

HostString Allocate(const void* data, std::uint16_t length) noexcept {
  auto* s = static_cast<OrbHostString*>(
      std::malloc(offsetof(OrbHostString, bytes) + static_cast<std::size_t>(length) + 1));
  if (s == nullptr) return nullptr;
  s->length = length;
  if (length != 0 && data != nullptr) {
    std::memcpy(s->bytes, data, length);
  } else if (length != 0) {
    std::memset(s->bytes, 0, length);
  }
  s->bytes[length] = 0;
  g_live.fetch_add(1, std::memory_order_relaxed);
  return s;
}

}  // namespace

extern "C" {

char* HostStringDeref(HostString s, std::uint16_t* length) noexcept {
  if (s == nullptr) {
    if (length != nullptr) *length = 0;
    t_empty[0] = 0;
    return t_empty;
  }
  if (length != nullptr) *length = s->length;
  return s->bytes;
}

HostString HostStringCreate(const void* data, std::uint16_t length) noexcept {
  return Allocate(data, length);
}

HostString HostStringCopyCreate(const void* data, std::uint16_t length) noexcept {
  return Allocate(data, length);
}

void HostStringDestroy(HostString s) noexcept {
  if (s == nullptr) return;
  g_live.fetch_sub(1, std::memory_order_relaxed);
  std::free(s);
}

std::int16_t HostStringAssign(HostString* variable, const void* data,
                              std::uint16_t length) noexcept {
  if (variable == nullptr) return 1;
  const void* source = data;
  std::uint16_t count = length;
  if (length == 0xFFFF) {
    // The data is itself a string handle (possibly the variable's own).
    auto handle = static_cast<HostString>(const_cast<void*>(data));
    source = handle == nullptr ? nullptr : handle->bytes;
    count = handle == nullptr ? 0 : handle->length;
  }
  HostString fresh = nullptr;
  if (count != 0) {
    // Copy before releasing: the data may lie inside the variable's old value.
    fresh = Allocate(source, count);
    if (fresh == nullptr) return 1;
  }
  HostStringDestroy(*variable);
  *variable = fresh;
  return 0;
}

std::int64_t HostStringLiveCount(void) noexcept {
  return g_live.load(std::memory_order_relaxed);
}

}  // extern "C"
