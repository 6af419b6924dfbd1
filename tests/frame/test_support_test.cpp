// The test-support library's own promises: guards restore what was in force, failing
// environments fail exactly where they are told, temporary folders follow TMPDIR.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "frame/host_interface.h"
#include "platform/environment.h"
#include "support/environments.h"
#include "support/fixture.h"
#include "support/host_guards.h"
#include "support/temporary.h"

namespace orbeline {
namespace {

// Both replacements ignore their arguments, so the test may pass null pointers; the differing
// answers, 7 here and 8 below, tell which table is in force.
std::int16_t RefusingSetVariant(HostVariant*, std::int16_t, const void*) {
  return 7;
}
std::int16_t OtherSetVariant(HostVariant*, std::int16_t, const void*) {
  return 8;
}

TEST(HostGuards, NestedTablesAreRestoredInTurn) {
  // Compared by address, since a copy of the default table would behave the same. It must hold
  // here for the same check at the end to show a restored table.
  ASSERT_EQ(&frame::Host(), HostDefaultOperations());
  HostOperations outer = test::DefaultHostTable();
  outer.SetVariant = RefusingSetVariant;
  HostOperations inner = test::DefaultHostTable();
  inner.SetVariant = OtherSetVariant;
  {
    const test::ScopedHostOperations a(outer);
    EXPECT_EQ(frame::Host().SetVariant(nullptr, 0, nullptr), 7);
    {
      const test::ScopedHostOperations b(inner);
      EXPECT_EQ(frame::Host().SetVariant(nullptr, 0, nullptr), 8);
    }
    // The end of b puts back outer, the table it found, and not the default one.
    EXPECT_EQ(frame::Host().SetVariant(nullptr, 0, nullptr), 7);
  }
  EXPECT_EQ(&frame::Host(), HostDefaultOperations());
}

class FailingEnvironments : public test::LibraryTest {};

TEST_F(FailingEnvironments, AChosenOperationFailsAfterItsCalls) {
  const std::string path = (drive_root() / "f.bin").string();
  WriteFile("f.bin", "x");
  struct Case {
    int after;
    bool once;
    int successes;  // of five opens
  } cases[] = {{0, false, 0}, {2, false, 2}, {2, true, 4}, {9, false, 5}};
  // Each round has a fresh environment, so its count starts at zero. For {2, true, 4} opens 1 and
  // 2 succeed, the third fails and the last two succeed; with {2, false, 2} the last three all
  // fail.
  for (const auto& c : cases) {
    test::FailingEnvironment env(test::FailingEnvironment::Operation::kOpen, c.after, EACCES,
                                 c.once);
    const platform::ScopedEnvironment installed(env);
    int successes = 0;
    for (int i = 0; i < 5; ++i) {
      // Cleared each time, or the EACCES of an earlier open could hide a later failure that set
      // nothing.
      errno = 0;
      const int fd = platform::Env().Open(path.c_str(), O_RDONLY, 0);
      if (fd >= 0) {
        ++successes;
        platform::Env().Close(fd);
      } else {
        EXPECT_EQ(errno, EACCES);
      }
    }
    EXPECT_EQ(successes, c.successes) << c.after << " " << c.once;
    EXPECT_EQ(env.calls(), 5);
    // Other operations pass through.
    struct stat st;
    EXPECT_EQ(platform::Env().PathStatus(path.c_str(), &st), 0);
  }
  EXPECT_EQ(platform::InstalledEnvironment(), nullptr);
}

TEST(TemporaryFolders, FollowTmpdir) {
  const char* saved = std::getenv("TMPDIR");
  // Copied at once, because setenv may invalidate the pointer that getenv gave.
  const std::string before = saved ? saved : "";
  const std::string base = test::MakeTemporaryFolder("orbeline-tmpdir-");
  ASSERT_FALSE(base.empty());
  // The two slashes must be dropped from the answer, which has to equal base exactly.
  setenv("TMPDIR", (base + "//").c_str(), 1);
  EXPECT_EQ(test::TemporaryFolderBase(), base);
  const std::string made = test::MakeTemporaryFolder("inner-");
  EXPECT_EQ(made.rfind(base + "/inner-", 0), 0u) << made;
  EXPECT_TRUE(std::filesystem::is_directory(made));
  setenv("TMPDIR", "", 1);
  EXPECT_EQ(test::TemporaryFolderBase(), "/tmp");
  if (saved) {
    setenv("TMPDIR", before.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
}

}  // namespace
}  // namespace orbeline
