// Test fixtures: every test runs in a substitute environment of its own (temporary drive folders,
// its own Windows directory and WIN.INI), and after each test no scratch block and no host string
// may be left behind.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "orbeline/environment.h"
#include "orbeline/host.h"
#include "orbeline/orbeline.h"

namespace orbeline::test {

// Owns a host string; converts to the bytes it holds.
class OwnedString {
 public:
  explicit OwnedString(HostString s = nullptr) : s_(s) {}
  ~OwnedString() { HostStringDestroy(s_); }
  OwnedString(OwnedString&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
  OwnedString& operator=(OwnedString&& o) noexcept {
    std::swap(s_, o.s_);
    return *this;
  }
  OwnedString(const OwnedString&) = delete;
  OwnedString& operator=(const OwnedString&) = delete;
  HostString get() const { return s_; }
  HostString* address() { return &s_; }
  std::string bytes() const {
    std::uint16_t n = 0;
    const char* p = HostStringDeref(s_, &n);
    return std::string(p, n);
  }

 private:
  HostString s_;
};

// The bytes of a text as cores take them, and back.
inline std::span<const std::uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}
inline std::string FromBytes(std::span<const std::uint8_t> b) {
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// A new host string holding bytes (zero bytes allowed).
inline OwnedString MakeString(std::string_view bytes) {
  return OwnedString(HostStringCreate(bytes.data(), static_cast<std::uint16_t>(bytes.size())));
}

// The bytes of a routine's String result; the result is released.
inline std::string Take(HostString result) { return OwnedString(result).bytes(); }

// Base fixture: a private C: drive in a temporary folder, with C:\WINDOWS holding WIN.INI, and
// leak checks at the end of every test.
class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Host folder of drive C:, and of C:\WINDOWS.
  const std::filesystem::path& drive_root() const { return root_; }
  std::filesystem::path windows_dir() const { return root_ / "WINDOWS"; }
  // Writes WIN.INI (the text as given, line ends included) and re-reads the settings.
  void WriteWinIni(std::string_view text);
  // Writes a file below the drive root (a relative host path) with the given bytes.
  std::filesystem::path WriteFile(const std::string& relative, std::string_view bytes);
  static std::string ReadFile(const std::filesystem::path& path);

 private:
  std::filesystem::path root_;
  std::int64_t strings_at_start_ = 0;
};

// Sets the calling thread's scratch budget for the life of the guard.
class ScratchBudget {
 public:
  explicit ScratchBudget(std::int64_t bytes) { OrbSetScratchBudget(bytes); }
  ~ScratchBudget() { OrbSetScratchBudget(-1); }
};

}  // namespace orbeline::test
