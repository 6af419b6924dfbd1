// DOS paths rooted with a forward slash, under a current directory other than the root: the
// slash roots them at the drive's root as a backslash does, whatever the current directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orbeline/environment.h"
#include "platform/dos_files.h"
#include "support/fixture.h"

namespace orbeline {
namespace {

namespace fs = std::filesystem;

class RootedPaths : public test::LibraryTest {
 protected:
  std::string Host(const char* dos) {
    auto p = platform::ResolveDosPath(dos);
    return p ? *p : "<none>";
  }
  std::string Under(const std::string& rel) { return (drive_root() / rel).string(); }
};

TEST_F(RootedPaths, ASlashRootsAPathAtItsDrivesRoot) {
  fs::create_directories(drive_root() / "Work" / "Deep");
  fs::create_directories(drive_root() / "Other" / "Sub");
  ASSERT_EQ(OrbSetDriveFolder('D', (drive_root() / "Other").c_str()), 0);
  ASSERT_EQ(OrbSetCurrentDirectory('D', "\\Sub"), 0);
  for (const char* current : {"\\Work\\Deep", "/work/deep", "\\Work"}) {
    ASSERT_EQ(OrbSetCurrentDirectory('C', current), 0) << current;
    struct Case {
      const char* dos;
      std::string expected;
    } cases[] = {
        {"/a.txt", Under("a.txt")},
        {"C:/a.txt", Under("a.txt")},
        {"c:/WORK/b.txt", Under("Work/b.txt")},
        {"/work/deep/c.txt", Under("Work/Deep/c.txt")},
        {"/../../x.txt", Under("x.txt")},  // never above the root
        {"//x.txt", Under("x.txt")},
        {"/./Work/../y.txt", Under("y.txt")},
        {"/\\z.txt", Under("z.txt")},
        {"\\/z.txt", Under("z.txt")},
        {"D:/e.txt", Under("Other/e.txt")},     // the other drive's root, not its \Sub
        {"D:f.txt", Under("Other/Sub/f.txt")},  // while an unrooted name stays in \Sub
        {"D:/SUB/g.txt", Under("Other/Sub/g.txt")},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(Host(c.dos), c.expected) << c.dos << " under " << current;
    }
    // Unrooted names still start at the current directory.
    const std::string here = std::string(current) == "\\Work" ? "Work/" : "Work/Deep/";
    EXPECT_EQ(Host("r.txt"), Under(here + "r.txt")) << current;
    EXPECT_EQ(Host("C:r/s.txt"), Under(here + "r/s.txt")) << current;
  }
}

}  // namespace
}  // namespace orbeline
