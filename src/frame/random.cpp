#include "frame/random.h"

#include "platform/environment.h"

namespace orbeline::frame {
namespace {

std::mutex g_lock;
std::uint32_t g_state = 0;  // guarded by g_lock

}  // namespace

RandomSession::RandomSession() : lock_(g_lock), state_(g_state) {}
RandomSession::~RandomSession() = default;

void RandomSession::Seed(std::uint16_t seed) noexcept { state_ = seed; }

std::int64_t ClockSeconds() noexcept {
  return static_cast<std::int64_t>(platform::Env().Now());
}

}  // namespace orbeline::frame
