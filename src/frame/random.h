// The library's one pseudo-random generator: a 32-bit state shared by every caller. A draw sets
// state = state * 214013 + 2531011 (mod 2^32) and yields bits 16 to 30 of the new state. A
// routine that seeds and draws holds a session for the whole call, so its draws follow its own
// seed even when other threads draw at the same time.
#pragma once

#include <cstdint>
#include <mutex>

namespace orbeline::frame {

class RandomSession {
 public:
  RandomSession();
  ~RandomSession();
  RandomSession(const RandomSession&) = delete;
  RandomSession& operator=(const RandomSession&) = delete;

  // Sets the state to the 16-bit seed (high half 0).
  void Seed(std::uint16_t seed) noexcept;
  // The next draw, 0 to 32767 (inline: short texts take dozens of draws per call).
  std::uint16_t Draw() noexcept {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<std::uint16_t>((state_ >> 16) & 0x7FFF);
  }

 private:
  std::unique_lock<std::mutex> lock_;
  std::uint32_t& state_;  // the shared state, guarded by lock_
};

// Seconds since 1 January 1970 from the platform's clock (what seeding routines use).
std::int64_t ClockSeconds() noexcept;

}  // namespace orbeline::frame
