/*
 * Builds the substitute environment around one test and takes it down again. SetUp makes the
 * folder, points drive C: at it and records how many host strings are live; TearDown compares
 * against that record, removes the folder and reloads the environment. The file helpers work on
 * host paths, outside the drive mapping.
 */
#include "support/fixture.h"

#include <fstream>
#include <sstream>

#include "frame/process_state.h"
#include "support/temporary.h"

namespace orbeline::test {

void LibraryTest::SetUp() {
  const std::string folder = MakeTemporaryFolder("orbeline-test-");
  ASSERT_FALSE(folder.empty()) << "no temporary folder under " << TemporaryFolderBase();
  // Set only after the check: if that fails, root_ stays empty and TearDown, which GoogleTest
  // still runs, finds nothing to walk or remove.
  root_ = folder;
  std::filesystem::create_directories(windows_dir());
  ASSERT_EQ(OrbEnvironmentLoad(nullptr), 0);
  ASSERT_EQ(OrbSetDriveFolder('C', root_.c_str()), 0);
  ASSERT_EQ(OrbSetCurrentDrive('C'), 0);
  ASSERT_EQ(OrbSetWindowsDirectory("C:\\WINDOWS"), 0);
  frame::RefreshInternationalSettings();
  // Counted last, so strings the set-up itself leaves live are not taken for leaks.
  strings_at_start_ = HostStringLiveCount();
}

void LibraryTest::TearDown() {
  EXPECT_EQ(OrbScratchBlocksInUse(), 0) << "a scratch block was not freed";
  EXPECT_EQ(HostStringLiveCount(), strings_at_start_) << "a host string leaked";
  OrbSetScratchBudget(-1);
  std::error_code ec;
  // Read-only files and folders must not stop the clean-up.
  for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // Widened before the iterator moves on, because the increment is what opens a folder and
    // descends into it.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(root_, ec);
  OrbEnvironmentLoad(nullptr);
  frame::RefreshInternationalSettings();
}

void LibraryTest::WriteWinIni(std::string_view text) {
  WriteFile("WINDOWS/WIN.INI", text);
  frame::RefreshInternationalSettings();
}

std::filesystem::path LibraryTest::WriteFile(const std::string& relative, std::string_view bytes) {
  std::filesystem::path p = root_ / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return p;
}

std::string LibraryTest::ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace orbeline::test
