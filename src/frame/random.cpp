/*
 * Keeps the shared generator state, zero until a session stores one, and reads the clock in whole
 * seconds.
 */
#include "frame/random.h"

#include <atomic>

#include "platform/environment.h"

namespace orbeline::frame {
namespace {

std::atomic<std::uint32_t> g_state{0};

}  // namespace

RandomSession::RandomSession() noexcept : state_(g_state.load(std::memory_order_relaxed)) {}
RandomSession::~RandomSession() {
  // Overlapping sessions overwrite each other here: the last to end wins.
  g_state.store(state_, std::memory_order_relaxed);
}

void RandomSession::Seed(std::uint16_t seed) noexcept {
  state_ = seed;
}

std::int64_t ClockSeconds() noexcept {
  return static_cast<std::int64_t>(platform::Env().Now());
}

}  // namespace orbeline::frame
