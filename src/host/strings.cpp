// Counted strings of the substitute host. A handle points at a heap block holding the count and
// the bytes (with a zero byte after them, for callers that want a C text); null is the empty
// string. The live count lets tests prove that a call released every string it made.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "frame/hot_thread_local.h"
#include "frame/kept_blocks.h"
#include "frame/unaligned.h"
#include "orbeline/host.h"

struct OrbHostString {
  std::uint16_t length;
  char bytes[1];
};

namespace {

// ---- The live count ----
//
// Every thread counts the strings it makes and releases in a counter of its own: one shared
// counter cost a short call two locked additions, a third of its time. A string made on one
// thread and released on another adds 1 to the first counter and -1 to the second, so only the
// sum over all threads means anything; a thread that ends leaves its counter's value in the sum
// of the ended ones.

struct LiveCounter {
  std::atomic<std::int64_t> count{0};  // written by its own thread only, read by any
  // kUnlisted until the thread first counts; kEnded once its storage is being torn down (or it
  // found no place on the list), when it counts in the shared sum. One byte, so that the common
  // case is one compare.
  std::uint8_t phase = 0;
};
constexpr std::uint8_t kUnlisted = 0;
constexpr std::uint8_t kListed = 1;
constexpr std::uint8_t kEnded = 2;

std::mutex g_counters_lock;
std::vector<LiveCounter*>* g_counters = nullptr;  // threads alive that have counted
std::atomic<std::int64_t> g_ended_sum{0};         // what ended threads left

ORB_HOT_THREAD_LOCAL constinit LiveCounter t_counter;  // trivially destroyed: safe at any time
static_assert(sizeof(LiveCounter) <= 16, "hot per-thread state: see hot_thread_local.h");

// Lists the thread's counter, and takes it off the list when the thread ends.
struct CounterListing {
  bool made = false;
  ~CounterListing() {
    std::lock_guard<std::mutex> lock(g_counters_lock);
    g_ended_sum.fetch_add(t_counter.count.load(std::memory_order_relaxed),
                          std::memory_order_relaxed);
    t_counter.count.store(0, std::memory_order_relaxed);
    t_counter.phase = kEnded;
    if (g_counters != nullptr) std::erase(*g_counters, &t_counter);
  }
};
thread_local CounterListing t_listing;

void ListCounter() noexcept {
  try {
    std::lock_guard<std::mutex> lock(g_counters_lock);
    if (g_counters == nullptr) g_counters = new std::vector<LiveCounter*>();
    g_counters->push_back(&t_counter);
    t_listing.made = true;  // the listing's end takes the counter off again
    t_counter.phase = kListed;
  } catch (...) {
    // Without a place on the list the thread counts in the shared sum.
    t_counter.phase = kEnded;
  }
}

// The thread's first count, and every count after its end.
[[gnu::noinline]] void CountLiveRarely(std::int64_t delta) noexcept {
  LiveCounter& c = t_counter;
  if (c.phase == kUnlisted) ListCounter();
  if (c.phase == kEnded) {
    g_ended_sum.fetch_add(delta, std::memory_order_relaxed);
    return;
  }
  c.count.store(c.count.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
}

inline void CountLive(std::int64_t delta) noexcept {
  LiveCounter& c = t_counter;
  if (c.phase != kListed) [[unlikely]] {
    CountLiveRarely(delta);
    return;
  }
  // Only this thread writes the counter: a plain add, no lock.
  c.count.store(c.count.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
}

// ---- Blocks ----
//
// Strings up to kKeptLength bytes take blocks of one size, and released ones are kept for the
// thread's next strings. The block's size follows from the length (which never changes), so a
// string released on another thread than its maker's is kept there or freed alike.
constexpr std::size_t kKeptBlockSize = 64;
constexpr std::size_t kKeptLength = kKeptBlockSize - offsetof(OrbHostString, bytes) - 1;
struct KeptStrings {
  orbeline::frame::KeptBlocks<kKeptBlockSize, 16> blocks;
  bool sweeper_made = false;
};
// Trivially destroyed, so reached without a guard; the sweeper frees the kept blocks when the
// thread ends, and is made when the first one is kept.
ORB_HOT_THREAD_LOCAL constinit KeptStrings t_kept;
static_assert(sizeof(KeptStrings) <= 144, "hot per-thread state: see hot_thread_local.h");
struct KeptStringsSweeper {
  bool made = false;
  ~KeptStringsSweeper() { t_kept.blocks.Close(); }
};
thread_local KeptStringsSweeper t_kept_sweeper;

// The bytes of the empty string: one zero byte per thread, set again at every look, so that a
// caller who writes the terminator harms no one and threads never share it.
ORB_HOT_THREAD_LOCAL constinit char t_empty[1] = {0};

// Any string but a short one with bytes from a kept block: a new block, a long or empty one, or
// one without bytes to copy (zero-filled).
[[gnu::noinline]] HostString AllocateOther(const void* data, std::uint16_t length) noexcept {
  void* block =
      length <= kKeptLength
          ? t_kept.blocks.TakeOrAllocate()
          : std::malloc(offsetof(OrbHostString, bytes) + static_cast<std::size_t>(length) + 1);
  if (block == nullptr) return nullptr;
  auto* s = static_cast<OrbHostString*>(block);
  s->length = length;
  if (length != 0 && data != nullptr) {
    if (length <= kKeptLength) {
      orbeline::frame::CopyShort(s->bytes, data, length);
    } else {
      std::memcpy(s->bytes, data, length);
    }
  } else if (length != 0) {
    std::memset(s->bytes, 0, length);
  }
  s->bytes[length] = 0;
  CountLive(1);
  return s;
}

inline HostString Allocate(const void* data, std::uint16_t length) noexcept {
  // The common string, short with bytes to copy into a kept block, in a frame of its own size.
  if (length - 1u < kKeptLength && data != nullptr) {
    if (void* block = t_kept.blocks.Take(); block != nullptr) {
      auto* s = static_cast<OrbHostString*>(block);
      s->length = length;
      orbeline::frame::CopyShort(s->bytes, data, length);
      s->bytes[length] = 0;
      CountLive(1);
      return s;
    }
  }
  return AllocateOther(data, length);
}

[[gnu::noinline]] void ReleaseOther(HostString s) noexcept {
  if (s->length <= kKeptLength) {
    if (!t_kept.sweeper_made) {
      t_kept_sweeper.made = true;  // reaching the sweeper makes it
      t_kept.sweeper_made = true;
    }
    t_kept.blocks.GiveBack(s);
  } else {
    std::free(s);
  }
}

inline void Release(HostString s) noexcept {
  CountLive(-1);
  if (s->length <= kKeptLength && t_kept.sweeper_made && t_kept.blocks.Keep(s)) return;
  ReleaseOther(s);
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
  Release(s);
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
  std::lock_guard<std::mutex> lock(g_counters_lock);
  std::int64_t total = g_ended_sum.load(std::memory_order_relaxed);
  if (g_counters != nullptr) {
    for (const LiveCounter* c : *g_counters) total += c->count.load(std::memory_order_relaxed);
  }
  return total;
}

}  // extern "C"
