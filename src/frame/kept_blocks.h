// A thread's stack of kept memory blocks of one size, for the short blocks that calls take and
// give back at a high rate (scratch blocks, the host's short strings): taking a kept block is a
// pop, where the allocator costs a short call a good part of its time. Blocks are malloc'd; a
// block may be kept by another thread than the one that took it. While kept, a block is poisoned
// for AddressSanitizer, so a use after release is still caught.
#pragma once

#include <cstddef>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define ORB_KEPT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORB_KEPT_ASAN 1
#endif
#endif
#if defined(ORB_KEPT_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace orbeline::frame {

// Trivially destroyed and constant-initialised, so that a thread_local one is reached without
// a guard; its owner calls Close() when the thread ends (a thread_local with a destructor made
// once the first block is kept).
template <std::size_t kBlockSize, int kCount>
class KeptBlocks {
 public:
  static constexpr std::size_t kSize = kBlockSize;

  constexpr KeptBlocks() = default;
  KeptBlocks(const KeptBlocks&) = delete;
  KeptBlocks& operator=(const KeptBlocks&) = delete;

  // A kept block of kSize bytes (contents unspecified), or null when none is kept.
  void* Take() noexcept {
    if (count_ == 0) return nullptr;
    void* block = blocks_[--count_];
#if defined(ORB_KEPT_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(block, kSize);
#endif
    return block;
  }
  // A kept block, or a new one; null when memory is exhausted.
  void* TakeOrAllocate() noexcept {
    void* block = Take();
    return block != nullptr ? block : std::malloc(kSize);
  }

  // Keeps block (kSize bytes, from malloc) for a later take; false, keeping nothing, when the
  // stack is full or closed: the caller frees it.
  bool Keep(void* block) noexcept {
    if (closed_ || count_ == kCount) return false;
#if defined(ORB_KEPT_ASAN)
    ASAN_POISON_MEMORY_REGION(block, kSize);
#endif
    blocks_[count_++] = block;
    return true;
  }
  void GiveBack(void* block) noexcept {
    if (!Keep(block)) std::free(block);
  }

  // Frees every kept block and keeps none from now on: the thread is ending, and blocks given
  // back while its storage is torn down are freed.
  void Close() noexcept {
    closed_ = true;
    while (count_ > 0) std::free(Take());
  }

 private:
  void* blocks_[kCount] = {};
  int count_ = 0;
  bool closed_ = false;
};

}  // namespace orbeline::frame
