#include "frame/random.h"

#include "platform/environment.h"

namespace orbeline::frame {
namespace {

std::mutex g_lock;
std::uint32_t g_state = 0;  // guarded by g_lock

}  // namespace

RandomSession::RandomSession() : lock_(g_lock) {}
RandomSession::~RandomSession() = default;

void RandomSession::Seed(std::uint16_t seed) noexcept { g_state = seed; }

std::uint16_t RandomSession::Draw() noexcept {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<std::uint16_t>((g_state >> 16) & 0x7FFF);
}

std::int64_t ClockSeconds() noexcept {
  return static_cast<std::int64_t>(platform::Env().Now());
}

}  // namespace orbeline::frame
