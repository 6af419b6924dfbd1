// Test fixtures, the GoogleTest part of the support library: every test runs in a substitute
// environment of its own (temporary drive folders under TMPDIR, its own Windows directory and
// WIN.INI), and after each test no scratch block and no host string may be left behind.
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
#include "support/strings.h"

namespace orbeline::test {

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
