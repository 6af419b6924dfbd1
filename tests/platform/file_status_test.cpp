/*
 * Looks up real files in the fixture's drive folder by DOS names and compares the returned error
 * number and the filled status with what was put there. Most tests make their files first, and one
 * fixes the host times through SetTimes. The birth-time test installs an environment of its own,
 * so that it decides whether a birth time exists. StampLocalTime and SizeAsLong, which turn a
 * status into DOS-style values, are checked with plain numbers as well as with looked-up ones.
 */
#include "platform/file_status.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/environment.h"
#include "support/fixture.h"

namespace orbeline {
namespace {

namespace fs = std::filesystem;

class FileStatusLookUp : public test::LibraryTest {
 protected:
  static void SetTimes(const fs::path& p, std::time_t access, std::time_t modification) {
    const struct timespec times[2] = {{access, 0}, {modification, 0}};
    ASSERT_EQ(platform::Env().SetTimes(p.c_str(), times), 0);
  }
};

TEST_F(FileStatusLookUp, SizesAndKindsOfEveryEntry) {
  WriteFile("Data/Report.TXT", "12345");
  WriteFile("Data/empty", "");
  struct Case {
    const char* dos;
    int error;
    std::int64_t size;
    bool directory;
  } cases[] = {
      {"C:\\DATA\\REPORT.TXT", 0, 5, false},
      {"c:/data/report.txt", 0, 5, false},
      {"C:\\Data\\empty", 0, 0, false},
      {"C:\\Data", 0, 0, true},
      {"C:\\", 0, 0, true},
      {"C:\\Data\\..", 0, 0, true},
      {"C:\\Data\\*.TXT", ENOENT, 0, false},
      {"C:\\Data\\REPORT.TX?", ENOENT, 0, false},
      {"C:\\Data\\none", ENOENT, 0, false},
      {"C:\\none\\x", ENOENT, 0, false},
      {"C:\\Data\\empty\\x", ENOTDIR, 0, false},
      {"", ENOENT, 0, false},
      {"Q:\\x", ENOENT, 0, false},
  };
  for (const auto& c : cases) {
    platform::FileStatus status;
    // No entry has this size, so a lookup that reports success without setting the size is caught
    // even where 0 is expected.
    status.size = -7;
    EXPECT_EQ(platform::LookUpFileStatus(c.dos, status), c.error) << c.dos;
    if (c.error != 0) continue;
    EXPECT_EQ(status.size, c.size) << c.dos;
    EXPECT_EQ(status.directory, c.directory) << c.dos;
  }
}

TEST_F(FileStatusLookUp, StampsComeFromTheirOwnTimes) {
  const fs::path p = WriteFile("stamped.txt", "x");
  // Two different times, so that exchanged fields would show. The odd modification second must
  // come back as it is: rounding belongs to StampLocalTime, not to the lookup.
  SetTimes(p, 800000001, 794414857);
  platform::FileStatus status;
  ASSERT_EQ(platform::LookUpFileStatus("C:\\STAMPED.TXT", status), 0);
  EXPECT_EQ(status.modified, 794414857);
  EXPECT_EQ(status.accessed, 800000001);
  EXPECT_EQ(status.created, 794414857);  // not asked for: the modification

  struct Birth : platform::ForwardingEnvironment {
    using ForwardingEnvironment::ForwardingEnvironment;
    int BirthTime(const char*, struct timespec* birth) override {
      // Only the whole seconds are expected in the status; the 5 nanoseconds are dropped.
      if (kept) {
        *birth = {700000000, 5};
        return 0;
      }
      errno = ENODATA;
      return -1;
    }
    bool kept = true;
  } env(platform::RealEnvironment());
  platform::ScopedEnvironment scope(env);
  ASSERT_EQ(platform::LookUpFileStatus("C:\\stamped.txt", status, platform::Creation::kRead), 0);
  EXPECT_EQ(status.created, 700000000);
  env.kept = false;  // a file system that keeps no birth time
  // The status still holds 700000000 from the call above, so the check below also proves that the
  // field is written again.
  ASSERT_EQ(platform::LookUpFileStatus("C:\\stamped.txt", status, platform::Creation::kRead), 0);
  EXPECT_EQ(status.created, 794414857);
}

TEST_F(FileStatusLookUp, ADrivesRootIsStampedAtTheStartOf1980) {
  platform::FileStatus status;
  ASSERT_EQ(platform::LookUpFileStatus("C:\\", status, platform::Creation::kRead), 0);
  struct tm local {};
  ASSERT_TRUE(platform::StampLocalTime(status.modified, local));
  EXPECT_EQ(local.tm_year, 80);
  EXPECT_EQ(local.tm_mon, 0);
  EXPECT_EQ(local.tm_mday, 1);
  EXPECT_EQ(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec, 0);
  EXPECT_EQ(status.created, status.modified);
  EXPECT_EQ(status.accessed, status.modified);
}

TEST_F(FileStatusLookUp, SecondsAreRoundedDownToEven) {
  // In a zone offset by whole minutes the two times fall at seconds 37 and 36, and both must give
  // 36.
  struct tm odd {
  }, even{};
  ASSERT_TRUE(platform::StampLocalTime(794414857, odd));
  ASSERT_TRUE(platform::StampLocalTime(794414856, even));
  EXPECT_EQ(odd.tm_sec, even.tm_sec);
  EXPECT_EQ(odd.tm_sec % 2, 0);
}

TEST_F(FileStatusLookUp, LargeSizesAreClampedAndLinksOutAreNotFound) {
  const fs::path big = WriteFile("big.bin", "");
  fs::resize_file(big, 3'000'000'000ull);  // sparse
  platform::FileStatus status;
  ASSERT_EQ(platform::LookUpFileStatus("C:\\BIG.BIN", status), 0);
  EXPECT_EQ(status.size, 3'000'000'000ll);
  // The status keeps the full 64-bit size; only the conversion stops at 2147483647, the largest
  // signed 32-bit value.
  EXPECT_EQ(platform::SizeAsLong(status.size), 2147483647);
  EXPECT_EQ(platform::SizeAsLong(2147483647), 2147483647);
  EXPECT_EQ(platform::SizeAsLong(0), 0);

  fs::create_symlink("big.bin", drive_root() / "inside");
  fs::create_symlink("/etc/hostname", drive_root() / "outside");
  ASSERT_EQ(platform::LookUpFileStatus("C:\\INSIDE", status), 0);
  EXPECT_EQ(status.size, 3'000'000'000ll);
  EXPECT_EQ(platform::LookUpFileStatus("C:\\OUTSIDE", status), ENOENT);
}

}  // namespace
}  // namespace orbeline
