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

template <std::size_t kBlockSize, int kCount>
class KeptBlocks {
 public:
  static constexpr std::size_t kSize = kBlockSize;

  KeptBlocks() = default;
  KeptBlocks(const KeptBlocks&) = delete;
  KeptBlocks& operator=(const KeptBlocks&) = delete;
  ~KeptBlocks() {
    open_ = false;  // blocks given back while the thread's storage is torn down are freed
    while (count_ > 0) std::free(Take());
  }

  // A kept block of kSize bytes (contents unspecified), or a new one; null when memory is
  // exhausted.
  void* TakeOrAllocate() noexcept {
    if (count_ > 0) return Take();
    return std::malloc(kSize);
  }

  // Keeps block (one of kSize bytes from TakeOrAllocate) for a later take, or frees it when the
  // stack is full or the thread is ending.
  void GiveBack(void* block) noexcept {
    if (!open_ || count_ == kCount) {
      std::free(block);
      return;
    }
#if defined(ORB_KEPT_ASAN)
    ASAN_POISON_MEMORY_REGION(block, kSize);
#endif
    blocks_[count_++] = block;
  }

 private:
  void* Take() noexcept {
    void* block = blocks_[--count_];
#if defined(ORB_KEPT_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(block, kSize);
#endif
    return block;
  }

  void* blocks_[kCount] = {};
  int count_ = 0;
  bool open_ = true;
};

}  // namespace orbeline::frame
