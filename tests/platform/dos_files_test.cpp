/*
 * Checks how DOS path names become host paths, and how files are opened, read, written and removed
 * through them. Path tests build folders and links below the fixture's drive root, resolve a DOS
 * spelling and compare the host path. File tests look at the host error that comes back, and in
 * places at the DOS error number made from it. Where the system has to misbehave, a forwarding
 * environment is installed for the length of a scope and handles the library's host calls, so it
 * must outlive that scope.
 */
#include "platform/dos_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/environment.h"
#include "platform/regular_file.h"
#include "support/environments.h"
#include "support/fixture.h"

namespace orbeline {
namespace {

namespace fs = std::filesystem;

class DosPaths : public test::LibraryTest {
 protected:
  // Gives a printable word in place of an empty result, so a failed lookup can be compared and
  // shown like a path.
  std::string Host(const char* dos) {
    auto p = platform::ResolveDosPath(dos);
    return p ? *p : "<none>";
  }
  std::string Under(const std::string& rel) { return (drive_root() / rel).string(); }
};

TEST_F(DosPaths, ResolveWithoutRegardToCaseAndNeverAboveTheRoot) {
  fs::create_directories(drive_root() / "Data" / "Sub");
  WriteFile("Data/Sub/Report.TXT", "x");
  const std::string root = drive_root().string();
  EXPECT_EQ(Host("C:\\DATA\\SUB\\REPORT.TXT"), Under("Data/Sub/Report.TXT"));
  EXPECT_EQ(Host("c:/data/sub/report.txt"), Under("Data/Sub/Report.TXT"));
  // Each ".." at the root is dropped, so both vanish and etc\passwd is looked for below the
  // drive's folder.
  EXPECT_EQ(Host("C:\\..\\..\\etc\\passwd"), Under("etc/passwd"));
  // DATA\.. is back at the root, the next ".." stays there, and "." adds nothing, which leaves
  // DATA\SUB.
  EXPECT_EQ(Host("C:\\DATA\\..\\..\\DATA\\.\\SUB"), Under("Data/Sub"));
  // A missing name is kept as written, in the folder that was found.
  EXPECT_EQ(Host("C:\\data\\NEW.TXT"), Under("Data/NEW.TXT"));
  EXPECT_EQ(Host("C:\\nothere\\sub\\x"), Under("nothere/sub/x"));
  EXPECT_EQ(Host("C:\\"), root);
  EXPECT_EQ(Host(""), "<none>");
  EXPECT_EQ(Host("Q:\\x"), "<none>");  // not mapped
  EXPECT_EQ(Host("1:\\x"), "<none>");
}

// A link inside the drive's folder never leads out of it, however it is spelt; links that stay
// inside work as the names they stand for.
TEST_F(DosPaths, LinksThatLeadOutOfTheDriveAreNotFound) {
  const fs::path outside = fs::path(testing::TempDir()) / ("outside-" + std::to_string(::getpid()));
  fs::create_directories(outside / "Dir");
  {
    std::FILE* f = std::fopen((outside / "secret.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  fs::create_directories(drive_root() / "In" / "Deep");
  WriteFile("In/Deep/file.txt", "x");
  const fs::path r = drive_root();
  fs::create_symlink(outside / "secret.txt", r / "abs_file");
  fs::create_symlink(outside / "Dir", r / "abs_dir");
  fs::create_symlink(fs::relative(outside, r), r / "rel_out");
  // Resolved from In, the folder the link lies in, so it names the drive's root.
  fs::create_symlink("..", r / "In" / "up2");
  // Its target does not exist, yet the place it names is outside, and that decides.
  fs::create_symlink(outside / "missing.txt", r / "dangling_out");
  fs::create_symlink("In/Deep/file.txt", r / "in_file");
  fs::create_symlink("In/Deep", r / "in_dir");
  fs::create_symlink("In/Deep/new.txt", r / "dangling_in");
  fs::create_symlink(".", r / "In" / "self");

  // found means that the name resolves, not that a file is there: dangling_in leads to a missing
  // file inside the drive and still counts.
  struct Case {
    const char* dos;
    bool found;
  };
  const Case cases[] = {
      {"C:\\ABS_FILE", false},
      {"C:\\abs_dir\\x.txt", false},
      {"C:\\ABS_DIR", false},
      {"C:\\rel_out\\secret.txt", false},
      {"C:\\REL_OUT\\Dir\\NEW", false},
      {"C:\\dangling_out", false},
      {"C:\\IN\\UP2\\IN", true},
      {"C:\\in_file", true},
      {"C:\\IN_DIR\\FILE.TXT", true},
      {"C:\\dangling_in", true},
      {"C:\\In\\self\\self\\Deep", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dos);
    EXPECT_EQ(Host(c.dos) != "<none>", c.found);
  }
  // up2 climbs to the drive's root itself, which is inside; one more ".." would be outside.
  fs::create_symlink("../..", r / "In" / "up3");
  EXPECT_EQ(Host("C:\\IN\\UP3\\X"), "<none>");
  // The file routines see a link out as a missing file.
  EXPECT_EQ(CFILECRC32("C:\\ABS_FILE", 0), CFILECRC32("C:\\NO_SUCH_FILE", 0));
  fs::remove_all(outside);
}

// A path spelt as the host spells it is settled by one look that refuses links; where the
// system cannot tell (older kernels), or the look finds a link, the walk entry by entry must
// give the same answers.
TEST_F(DosPaths, TheOneLookAndTheWalkAgree) {
  const fs::path outside = fs::path(testing::TempDir()) / ("agree-" + std::to_string(::getpid()));
  fs::create_directories(outside);
  fs::create_directories(drive_root() / "Data" / "Sub");
  WriteFile("Data/Sub/Report.TXT", "x");
  fs::create_symlink("Data", drive_root() / "inlink");
  fs::create_symlink(outside, drive_root() / "outlink");
  // Between them the names cover the exact spelling, another case, dot parts, a missing folder,
  // links in and out, a climb past the root, and names that start at the current directory.
  const char* paths[] = {"C:\\Data\\Sub\\Report.TXT",
                         "C:\\DATA\\SUB\\REPORT.TXT",
                         "C:\\Data\\Sub\\..\\Sub\\.\\Report.TXT",
                         "C:\\Data\\Missing\\x",
                         "C:\\inlink\\Sub\\Report.TXT",
                         "C:\\outlink\\x",
                         "C:\\outlink",
                         "C:\\Data\\..\\..",
                         "Data\\Sub",
                         "C:Data"};
  // Reports that the system lacks the look that refuses links, which forces the walk, and counts
  // the attempts. Other calls go to the real system.
  struct Unknowing : platform::ForwardingEnvironment {
    using ForwardingEnvironment::ForwardingEnvironment;
    int StatusWithoutLinks(const char*, struct stat*) override {
      ++looks;
      errno = ENOSYS;
      return -1;
    }
    int looks = 0;
  } walk_only(platform::RealEnvironment());
  for (const char* dos : paths) {
    SCOPED_TRACE(dos);
    const std::string one_look = Host(dos);
    auto located = platform::LocateDosPath(dos);
    std::string walked;
    {
      platform::ScopedEnvironment scope(walk_only);
      walked = Host(dos);
    }
    EXPECT_EQ(one_look, walked);
    // A status comes with the path only in some cases; when it does, it must describe the file
    // that stat finds under that path, told by its inode number.
    if (located && located->status) {
      struct stat st;
      ASSERT_EQ(::stat(located->host.c_str(), &st), 0);
      EXPECT_EQ(located->status->st_ino, st.st_ino);
    }
  }
  // Without this the comparison could pass with both sides taking the same way, the replaced call
  // never having been reached.
  EXPECT_GT(walk_only.looks, 0);
  // The exact spelling is settled by the look, which brings the status along; the path through
  // inlink needs the walk and carries none.
  EXPECT_TRUE(platform::LocateDosPath("C:\\Data\\Sub\\Report.TXT")->status.has_value());
  EXPECT_FALSE(platform::LocateDosPath("C:\\inlink\\Sub\\Report.TXT")->status.has_value());
  fs::remove_all(outside);
}

TEST_F(DosPaths, ScopedEnvironmentRestoresWhatWasInstalled) {
  // Both are declared before the scopes that install them, so neither is destroyed while a scope
  // still has it installed.
  platform::ForwardingEnvironment outer(platform::RealEnvironment());
  platform::ForwardingEnvironment inner(platform::RealEnvironment());
  EXPECT_EQ(platform::InstalledEnvironment(), nullptr);
  {
    platform::ScopedEnvironment a(outer);
    EXPECT_EQ(&platform::Env(), &outer);
    {
      platform::ScopedEnvironment b(inner);
      EXPECT_EQ(&platform::Env(), &inner);
    }
    EXPECT_EQ(&platform::Env(), &outer);
  }
  EXPECT_EQ(&platform::Env(), &platform::RealEnvironment());
}

TEST_F(DosPaths, RelativeNamesStartAtTheDrivesCurrentDirectory) {
  fs::create_directories(drive_root() / "Work");
  ASSERT_EQ(OrbSetCurrentDirectory('C', "\\Work"), 0);
  EXPECT_EQ(Host("a.txt"), Under("Work/a.txt"));
  EXPECT_EQ(Host("C:b.txt"), Under("Work/b.txt"));
  EXPECT_EQ(Host("..\\c.txt"), Under("c.txt"));
  EXPECT_EQ(Host("\\d.txt"), Under("d.txt"));
  EXPECT_EQ(OrbSetCurrentDirectory('C', "\\Missing"), -1);
}

TEST_F(DosPaths, ACurrentDirectoryIsFoundWithoutRegardToCaseAndStaysBelowTheRoot) {
  fs::create_directories(drive_root() / "Work" / "Deep");
  // \Work\..\..\.. ends at the root, so b.txt lies right below it; \..\Work\.\Deep\.. ends in
  // Work.
  struct Case {
    const char* dir;
    const char* file;      // a relative name resolved afterwards
    const char* expected;  // below the drive root
  } cases[] = {
      {"\\WORK\\deep", "a.txt", "Work/Deep/a.txt"},
      {"\\Work\\..\\..\\..", "b.txt", "b.txt"},
      {"\\..\\Work\\.\\Deep\\..", "c.txt", "Work/c.txt"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(OrbSetCurrentDirectory('C', c.dir), 0) << c.dir;
    EXPECT_EQ(Host(c.file), Under(c.expected)) << c.dir;
    // The deepest current directory here is two folders down, so three ".." must stop at the root
    // in every row.
    EXPECT_EQ(Host("..\\..\\..\\x"), Under("x")) << c.dir;
  }
  // The same holds for a current directory named in the settings file.
  const auto settings = WriteFile(
      "cur.ini", "[drives]\nC=" + drive_root().string() + "\n[current]\nC=\\Work\\..\\..\\..\n");
  ASSERT_EQ(OrbEnvironmentLoad(settings.c_str()), 0);
  EXPECT_EQ(Host("d.txt"), Under("d.txt"));
}

TEST_F(DosPaths, SettingsFileMapsDrives) {
  fs::create_directories(drive_root() / "d-drive");
  // drive=D makes D the current drive, so a name without a letter goes to d-drive, while C: has to
  // be spelt out.
  const auto settings =
      WriteFile("settings.ini", "[drives]\nC=" + drive_root().string() + "\nD=" + Under("d-drive") +
                                    "\n[current]\ndrive=D\n");
  ASSERT_EQ(OrbEnvironmentLoad(settings.c_str()), 0);
  EXPECT_EQ(Host("x.dat"), Under("d-drive/x.dat"));
  EXPECT_EQ(Host("C:\\x.dat"), Under("x.dat"));
  // A drive mapped to a folder that does not exist makes the whole load fail.
  const auto bad = WriteFile("bad.ini", "[drives]\nE=/no/such/folder/anywhere\n");
  EXPECT_EQ(OrbEnvironmentLoad(bad.c_str()), -1);
  EXPECT_EQ(OrbEnvironmentLoad("/no/such/settings.ini"), -1);
}

// Several host errors share one number: ENOTDIR reads as 2 like ENOENT, and EPERM and EEXIST as 13
// like EACCES. Those without a number of their own, ENOSPC and EIO here, give -1.
TEST(FileErrors, HostErrorsMapToTheFileErrorNumbers) {
  struct Case {
    int host;
    int expected;
  } cases[] = {{ENOENT, 2},  {ENOTDIR, 2}, {EACCES, 13}, {EPERM, 13}, {EEXIST, 13},
               {EMFILE, 24}, {EBADF, 9},   {ENOMEM, 12}, {E2BIG, 7},  {ENOEXEC, 8},
               {EINVAL, 22}, {EXDEV, 18},  {ENOSPC, -1}, {EIO, -1}};
  for (const auto& c : cases) EXPECT_EQ(platform::FileErrorNumber(c.host), c.expected) << c.host;
}

class DosFileAccess : public test::LibraryTest {};

TEST_F(DosFileAccess, OpenReadWriteAndIdentity) {
  {
    auto out = platform::File::Open("C:\\new.bin", platform::OpenMode::kWrite);
    ASSERT_TRUE(out);
    EXPECT_EQ(out.Write("abc", 3), 3);
    EXPECT_EQ(out.Close(), 0);
  }
  auto a = platform::File::Open("C:\\NEW.BIN", platform::OpenMode::kRead);
  // The test makes no folder x, but x\.. still cancels out.
  auto b = platform::File::Open("c:\\x\\..\\new.bin", platform::OpenMode::kRead);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_TRUE(a.SameFileAs(b));
  char buf[8];
  EXPECT_EQ(a.Read(buf, sizeof buf), 3);
  EXPECT_EQ(a.Size(), 3);
  auto missing = platform::File::Open("C:\\nothing", platform::OpenMode::kRead);
  EXPECT_FALSE(missing);
  EXPECT_EQ(platform::FileErrorNumber(missing.error()), 2);
  // a and b are still open here; the host removes the name all the same, so the second removal
  // finds nothing.
  EXPECT_EQ(platform::RemoveFile("C:\\new.bin"), 0);
  EXPECT_EQ(platform::RemoveFile("C:\\new.bin"), ENOENT);
}

// What was opened is looked at before it is read: unseen, it is not opened for reading; opened
// for writing, its identity stays unknown and it is never the same as another file.
TEST_F(DosFileAccess, FilesWhoseStatusCouldNotBeReadAreNotReadAndNeverTheSame) {
  WriteFile("one.bin", "1");
  WriteFile("two.bin", "2");
  test::FailingEnvironment env(test::FailingEnvironment::Operation::kFileStatus);
  platform::ScopedEnvironment installed(env);
  EXPECT_FALSE(platform::File::Open("C:\\one.bin", platform::OpenMode::kRead));
  // Append opens go through without the status, which leaves nothing to compare: a and b are the
  // same file and still count as different.
  auto a = platform::File::Open("C:\\one.bin", platform::OpenMode::kAppend);
  auto b = platform::File::Open("C:\\one.bin", platform::OpenMode::kAppend);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_FALSE(a.SameFileAs(b));
}

// Only regular files are opened, in every mode: nothing waits for a FIFO's other end, reads a
// device without end, or writes into a folder's name.
TEST_F(DosFileAccess, OnlyRegularFilesAreOpened) {
  std::filesystem::create_directories(drive_root() / "FOLDER");
  ASSERT_EQ(::mkfifo((drive_root() / "PIPE").c_str(), 0644), 0);
  ASSERT_EQ(OrbSetDriveFolder('D', "/dev"), 0);
  struct Case {
    const char* name;
    int error;
  };
  // A folder answers EISDIR and the other special files EACCES, but both become 13 as a DOS error
  // number.
  for (const Case c : {Case{"C:\\FOLDER", EISDIR}, Case{"C:\\PIPE", EACCES},
                       Case{"D:\\ZERO", EACCES}, Case{"D:\\NULL", EACCES}}) {
    for (auto mode : {platform::OpenMode::kRead, platform::OpenMode::kWrite,
                      platform::OpenMode::kReadWrite, platform::OpenMode::kAppend}) {
      SCOPED_TRACE(testing::Message() << c.name << " mode " << static_cast<int>(mode));
      auto f = platform::File::Open(c.name, mode);
      EXPECT_FALSE(f);
      EXPECT_EQ(f.error(), c.error);
      EXPECT_EQ(platform::FileErrorNumber(f.error()), 13);
    }
  }
  // The write modes must not have replaced the pipe by a regular file.
  EXPECT_TRUE(std::filesystem::is_fifo(drive_root() / "PIPE"));
}

// The one whole-file reader (forms, list loaders, the settings file) reads regular files only,
// never waits on a FIFO, and stops at its limit instead of growing without end.
TEST_F(DosFileAccess, WholeFilesAreReadFromRegularFilesOnlyAndWithinTheirLimit) {
  WriteFile("four.txt", "four");
  std::filesystem::create_directories(drive_root() / "FOLDER");
  ASSERT_EQ(::mkfifo((drive_root() / "PIPE").c_str(), 0644), 0);
  struct Case {
    std::string host_path;
    std::size_t limit;
    bool read;
  };
  const std::string root = drive_root().string();
  // The limit is inclusive: four bytes fit a limit of 4. With 3 the read fails; the text is not
  // cut short to fit.
  for (const Case& c : {Case{root + "/four.txt", 4, true}, Case{root + "/four.txt", 3, false},
                        Case{root + "/FOLDER", 1024, false}, Case{root + "/PIPE", 1024, false},
                        Case{"/dev/zero", 1 << 20, false}, Case{root + "/none", 1024, false}}) {
    SCOPED_TRACE(c.host_path + " limit " + std::to_string(c.limit));
    std::string bytes = "old";
    EXPECT_EQ(platform::ReadWholeHostFile(c.host_path.c_str(), c.limit, bytes), c.read);
    if (c.read) {
      EXPECT_EQ(bytes, "four");
    }
  }
  std::string bytes;
  // The second argument says whether the path is a host path: FOUR.TXT is found as a DOS name, and
  // the host path is refused when passed as one.
  EXPECT_TRUE(platform::ReadWholeFile("C:\\FOUR.TXT", false, 16, bytes));
  EXPECT_EQ(bytes, "four");
  EXPECT_TRUE(platform::ReadWholeFile((root + "/four.txt").c_str(), true, 16, bytes));
  EXPECT_FALSE(platform::ReadWholeFile((root + "/four.txt").c_str(), false, 16, bytes));
}

// Read-only is the library's own rule, kept whoever runs the program (root too).
TEST_F(DosFileAccess, ReadOnlyFilesAreNeitherWrittenNorDeleted) {
  WriteFile("ro.bin", "kept");
  std::filesystem::permissions(drive_root() / "ro.bin", std::filesystem::perms::owner_read);
  for (auto mode :
       {platform::OpenMode::kWrite, platform::OpenMode::kReadWrite, platform::OpenMode::kAppend}) {
    auto f = platform::File::Open("C:\\ro.bin", mode);
    EXPECT_FALSE(f);
    EXPECT_EQ(f.error(), EACCES);
  }
  EXPECT_TRUE(platform::File::Open("C:\\ro.bin", platform::OpenMode::kRead));
  EXPECT_EQ(platform::RemoveFile("C:\\ro.bin"), EACCES);
  // An open for writing that truncated first and refused afterwards would have emptied the file.
  EXPECT_EQ(ReadFile(drive_root() / "ro.bin"), "kept");
  std::filesystem::create_directories(drive_root() / "DIR");
  EXPECT_EQ(platform::RemoveFile("C:\\DIR"), EISDIR);
}

TEST_F(DosFileAccess, AFailingWriteIsReportedShort) {
  // Acts as a disk with room for four bytes in all: a call takes what still fits, and once four
  // are used further calls fail with ENOSPC.
  struct ShortWrites : platform::ForwardingEnvironment {
    using ForwardingEnvironment::ForwardingEnvironment;
    ssize_t Write(int fd, const void* d, std::size_t n) override {
      if (written >= 4) {
        errno = ENOSPC;
        return -1;
      }
      const std::size_t take = std::min<std::size_t>(n, 4 - written);
      written += take;
      return inner_.Write(fd, d, take);
    }
    std::size_t written = 0;
  } env(platform::RealEnvironment());
  const platform::ScopedEnvironment installed(env);
  auto out = platform::File::Open("C:\\short.bin", platform::OpenMode::kWrite);
  // The library has to try again after the short first write to learn of the full disk, so it
  // returns the 4 bytes that got through and keeps ENOSPC in error().
  EXPECT_EQ(out.Write("abcdefgh", 8), 4);
  EXPECT_EQ(out.error(), ENOSPC);
  EXPECT_EQ(out.Write("x", 1), -1);
  out.Close();
}

}  // namespace
}  // namespace orbeline
