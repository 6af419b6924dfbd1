// Helpers shared by the integrity tests: byte strings, generated inputs and environments whose
// reads or writes fail.
#pragma once

#include <cerrno>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"
#include "support/fixture.h"

namespace orbeline::test {

inline std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// length bytes drawn from the first alphabet values of 0..255, reproducible from seed.
inline std::string RandomBytes(std::size_t length, unsigned alphabet, std::uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<unsigned> pick(0, alphabet - 1);
  std::string s(length, '\0');
  for (auto& c : s) c = static_cast<char>(pick(gen));
  return s;
}

// Text-like bytes: words from a small vocabulary, spaces and line ends.
inline std::string TextLike(std::size_t length, std::uint32_t seed) {
  static const char* const kWords[] = {"the ",   "pair ", "block ",    "of ",   "and ", "code ",
                                       "table ", "a ",    "compress ", "file ", "\r\n", "data "};
  std::mt19937 gen(seed);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kWords) - 1);
  std::string s;
  while (s.size() < length) s += kWords[pick(gen)];
  s.resize(length);
  return s;
}

// Every write fails, or stores only its first half and then reports a full device.
class FailingWrites : public platform::ForwardingEnvironment {
 public:
  enum class Mode { kFail, kShort };
  explicit FailingWrites(Mode mode)
      : ForwardingEnvironment(platform::RealEnvironment()), mode_(mode) {}
  ssize_t Write(int fd, const void* d, std::size_t n) override {
    if (mode_ == Mode::kShort && !refused_ && n > 1) {
      refused_ = true;
      return inner_.Write(fd, d, n / 2);
    }
    errno = mode_ == Mode::kFail ? EIO : ENOSPC;
    return -1;
  }

 private:
  Mode mode_;
  bool refused_ = false;
};

// Reads succeed until after_bytes have been delivered, then fail: for good, or (once) just the
// one read, after which the file reads on as if nothing had happened.
class FailingReads : public platform::ForwardingEnvironment {
 public:
  explicit FailingReads(std::size_t after_bytes, bool once = false)
      : ForwardingEnvironment(platform::RealEnvironment()), left_(after_bytes), once_(once) {}
  ssize_t Read(int fd, void* d, std::size_t n) override {
    if (left_ == 0 && !spent_) {
      spent_ = once_;
      errno = EIO;
      return -1;
    }
    const ssize_t got = inner_.Read(fd, d, spent_ ? n : std::min(n, left_));
    if (got > 0 && !spent_) left_ -= static_cast<std::size_t>(got);
    return got;
  }

 private:
  std::size_t left_;
  bool once_;
  bool spent_ = false;
};

// Installs an environment for the life of the guard.
class InstalledEnvironment {
 public:
  explicit InstalledEnvironment(platform::Environment& env) { platform::InstallEnvironment(&env); }
  ~InstalledEnvironment() { platform::InstallEnvironment(nullptr); }
  InstalledEnvironment(const InstalledEnvironment&) = delete;
  InstalledEnvironment& operator=(const InstalledEnvironment&) = delete;
};

}  // namespace orbeline::test
