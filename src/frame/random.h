// The library's one pseudo-random generator: a 32-bit state shared by every caller. A draw sets
// state = state * 214013 + 2531011 (mod 2^32) and yields bits 16 to 30 of the new state. A
// routine draws through a session for the whole call: the session starts from the shared state,
// draws on its own copy, and leaves its last state as the shared one when it ends. A session that
// seeds therefore follows its own seed even when other threads draw at the same time, and no
// call waits for another.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orbeline::frame {

namespace random_detail {

// The state after k draws is state * a + c; inverse undoes the multiplication (a is odd).
struct Step {
  std::uint32_t a, c, inverse;
};
inline constexpr std::size_t kMostSteps = 64;
constexpr std::array<Step, kMostSteps + 1> MakeSteps() noexcept {
  constexpr std::uint32_t kA = 214013u, kC = 2531011u;
  std::uint32_t inverse_a = kA;  // Newton's steps double the bits correct each time
  for (int i = 0; i < 5; ++i) inverse_a *= 2u - kA * inverse_a;
  std::array<Step, kMostSteps + 1> steps{};
  steps[0] = {1u, 0u, 1u};
  for (std::size_t k = 1; k < steps.size(); ++k) {
    steps[k] = {steps[k - 1].a * kA, steps[k - 1].c * kA + kC, steps[k - 1].inverse * inverse_a};
  }
  return steps;
}
inline constexpr std::array<Step, kMostSteps + 1> kSteps = MakeSteps();

}  // namespace random_detail

class RandomSession {
 public:
  RandomSession() noexcept;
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
  // The next eight draws, in order, into out. Each state is computed from the current one at
  // once (through the generator's k-step constants), so no draw waits for the one before; the
  // state moves past all eight.
  void DrawEight(std::uint16_t out[8]) noexcept {
    const std::uint32_t s = state_;
    for (std::size_t k = 0; k < 8; ++k) {
      const std::uint32_t next =
          s * random_detail::kSteps[k + 1].a + random_detail::kSteps[k + 1].c;
      out[k] = static_cast<std::uint16_t>((next >> 16) & 0x7FFF);
    }
    state_ = s * random_detail::kSteps[8].a + random_detail::kSteps[8].c;
  }
  // The state now, and a move past count (0 to 64) draws at once: for paths that work out many
  // draws from the state through the k-step constants themselves.
  std::uint32_t State() const noexcept { return state_; }
  void Skip(std::size_t count) noexcept {
    state_ = state_ * random_detail::kSteps[count].a + random_detail::kSteps[count].c;
  }
  // Moves the state back by count (0 to 64) draws, as if they had never been taken.
  void Rewind(std::size_t count) noexcept {
    state_ = (state_ - random_detail::kSteps[count].c) * random_detail::kSteps[count].inverse;
  }

  // The next two draws, in order. Both states are computed from the current one at once (the
  // second through the generator's two-step constants), so a caller that needs draws in pairs
  // does not wait for one multiplication after another.
  struct Pair {
    std::uint16_t first;
    std::uint16_t second;
  };
  Pair DrawPair() noexcept {
    constexpr std::uint32_t kA = 214013u, kC = 2531011u;
    const std::uint32_t one = state_ * kA + kC;
    const std::uint32_t two = state_ * (kA * kA) + (kA * kC + kC);
    state_ = two;
    return {static_cast<std::uint16_t>((one >> 16) & 0x7FFF),
            static_cast<std::uint16_t>((two >> 16) & 0x7FFF)};
  }

 private:
  std::uint32_t state_;  // this session's copy of the state
};

// Seconds since 1 January 1970 from the platform's clock (what seeding routines use).
std::int64_t ClockSeconds() noexcept;

}  // namespace orbeline::frame
