/*
 * Checks the library's path calls, from judging, splitting, joining and completing a DOS path to
 * finding, renaming and creating files, against drives C: and D: that are really host folders. The
 * fixture maps both drives, then the tests make files with host calls, ask the library with DOS
 * paths and compare the answer and, where files change, what lies on disk. The name check, renames
 * and searches answer -1 for yes or done, while the Orb setup calls answer 0 for done. Tests that
 * need a failure or a fixed process state install an environment of their own for one scope, and a
 * ScratchBudget of zero shows which calls need working memory.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "files/path_names.h"
#include "orbeline/environment.h"
#include "orbeline/orbeline.h"
#include "platform/environment.h"
#include "support/fixture.h"

namespace orbeline::test {
namespace {

namespace fs = std::filesystem;

// A second drive D: in a folder of its own, and C:\WORK as the current directory.
class PathsTest : public LibraryTest {
 protected:
  // The folders are made before the library is told of them, and D: is mapped before a test body
  // can name it. A failed assertion here is fatal, so GoogleTest skips the body instead of running
  // it on half a setup.
  void SetUp() override {
    LibraryTest::SetUp();
    fs::create_directories(drive_root() / "WORK");
    fs::create_directories(d_root());
    ASSERT_EQ(OrbSetDriveFolder('D', d_root().c_str()), 0);
    ASSERT_EQ(OrbSetCurrentDirectory('C', "\\WORK"), 0);
  }
  // D: lies inside the folder of C:, so WriteFile("d-drive/THERE.TXT", ...) makes the file that
  // the library knows as D:\THERE.TXT.
  fs::path d_root() const { return drive_root() / "d-drive"; }
  // Loads a settings file that keeps the drives of the fixture and adds text.
  void LoadSettings(const std::string& text) {
    // The added text follows the [current] section, so it has to open with a section header of its
    // own, as the callers do with [environment]. Without one its lines would belong to [current].
    const auto file = WriteFile("settings.ini", "[drives]\nC=" + drive_root().string() +
                                                    "\nD=" + d_root().string() +
                                                    "\n[current]\nC=\\WORK\n" + text);
    ASSERT_EQ(OrbEnvironmentLoad(file.c_str()), 0);
  }
};

TEST_F(PathsTest, NameCheckFollowsItsStepsForEveryCase) {
  // A code of -1 accepts the path; the others refuse it. Nine letters before a dot give 1 and four
  // after it give 2, yet ABCDEFGHIJ passes without a dot, and so does the nine-letter directory of
  // ABCDEFGHI\X. One step up, as in ..\X.TXT, passes while ..\..\X gives 6.
  struct Case {
    const char* path;
    int16_t code;
  } cases[] = {
      {"C:\\DOS\\EDIT.COM", -1},
      {"EDIT.COM", -1},
      {"ABCDEFGHIJ", -1},
      {"ABCDEFGHI.TXT", 1},
      {"ABC.TEXT", 2},
      {"C:\\\\\\X", 3},
      {"1:X", 4},
      {"AB:X", 5},
      {"C:\\.X", 6},
      {"C:", 0},
      {"C:\\DOS\\", 0},
      {"..\\X.TXT", -1},
      {"..\\..\\X", 6},
      {".\\X", 0},
      {"A.B.C", 0},
      {"A B", 0},
      {"A+B", 0},
      {"DATA;1", 0},
      {"ABC.", -1},
      {"C:\\A.B\\C.D", -1},
      {"", 0},
      {"\\\\SERVER\\SHARE\\FILE.TXT", -1},
      {"..\\", 0},
      {"C:.X", 6},
      {"ABCDEFGH.TXT", -1},
      {"A.TXT\\B", -1},
      {"A\\\\B", -1},
      {"a:x", -1},
      {"C:X", -1},
      {"X.ABC\\Y.ABCD", 2},
      {"\xE9T\xC9.TXT", -1},
      {"A*B", 0},
      {"A?", 0},
      {"A\tB", 0},
      {"A/B", 0},
      {"A[1]", 0},
      {"A|B", 0},
      {"A=B", 0},
      {"A<B", 0},
      {"\"A\"", 0},
      {"A,B", 0},
      {".", 0},
      {"C:\\X:", 5},
      {"..\\..", 6},
      {"..\\\\\\X", 3},
      {"ABCDEFGHI\\X", -1},
      {"X.\\Y", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CISFILENAMEVALID(c.path), c.code) << c.path;
  }
  // Three bytes of drive and root and 257 letters make 260, the longest path accepted. One letter
  // more makes 261 and gives 0, the general refusal, not the code for a long name.
  const std::string longest = "C:\\" + std::string(257, 'A');
  EXPECT_EQ(CISFILENAMEVALID(longest.c_str()), -1);
  EXPECT_EQ(CISFILENAMEVALID((longest + "B").c_str()), 0);
  EXPECT_EQ(CISFILENAMEVALID(nullptr), 0);
}

// The record of four String fields that the split fills.
struct PartsRecord {
  // The braces zero the four handles, so neither the split nor the destructor reads an
  // indeterminate value when nothing was assigned.
  OrbPathParts parts{};
  // The record owns whatever strings the split leaves in its fields, so each one is released here,
  // also when an expectation failed before.
  ~PartsRecord() {
    for (HostString s : {parts.drive, parts.directory, parts.name, parts.extension}) {
      HostStringDestroy(s);
    }
  }
  // Reads each string by the length that comes with it, not up to a zero byte. The order of drive,
  // directory, name and extension is the one the expected lists are written in.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (HostString s : {parts.drive, parts.directory, parts.name, parts.extension}) {
      uint16_t n = 0;
      const char* p = HostStringDeref(s, &n);
      texts.emplace_back(p, n);
    }
    return texts;
  }
};

TEST_F(PathsTest, SplitGivesTheFourPartsOfAValidPathAndEmptiesThemOtherwise) {
  struct Case {
    const char* path;
    int16_t code;
    std::vector<std::string> parts;
  } cases[] = {
      {"C:\\DOS\\EDIT.COM", -1, {"C:", "\\DOS\\", "EDIT", ".COM"}},
      {"EDIT", -1, {"", "", "EDIT", ""}},
      {"ABC.", -1, {"", "", "ABC", "."}},
      {"..\\X.TXT", -1, {"", "..\\", "X", ".TXT"}},
      {"C:\\A.B\\C", -1, {"C:", "\\A.B\\", "C", ""}},
      {"\\\\SERVER\\SHARE\\F.TXT", -1, {"", "\\\\SERVER\\SHARE\\", "F", ".TXT"}},
      {"C:", 0, {"", "", "", ""}},
      {"ABC.TEXT", 2, {"", "", "", ""}},
  };
  for (const auto& c : cases) {
    // A new record for each case keeps the strings of one path from standing in for a missing
    // result of the next.
    PartsRecord record;
    // Fields that hold something before a refused path are emptied too.
    for (HostString* s : {&record.parts.drive, &record.parts.directory, &record.parts.name,
                          &record.parts.extension}) {
      HostStringAssign(s, "old", 3);
    }
    EXPECT_EQ(CSPLITPATH(c.path, &record.parts), c.code) << c.path;
    EXPECT_EQ(record.Texts(), c.parts) << c.path;
  }
  // Without a record to fill, the call still judges the path and answers its code.
  EXPECT_EQ(CSPLITPATH("A.TXT", nullptr), -1);
  // No working memory is needed.
  ScratchBudget none(0);
  PartsRecord record;
  EXPECT_EQ(CSPLITPATH("D:\\X.Y", &record.parts), -1);
  EXPECT_EQ(record.Texts(), (std::vector<std::string>{"D:", "\\", "X", ".Y"}));
}

TEST_F(PathsTest, JoinPutsSeparatorsOnlyWhereTheyAreMissing) {
  // A drive without a colon gains one, a directory gains a backslash only before a name, and an
  // extension gains a missing dot: C, \DOS, EDIT and COM become C:\DOS\EDIT.COM. A closing slash
  // counts as a separator, so WORK/ and A give WORK/A. The join does not judge its result: C:.TXT
  // is given although the name check refuses a path of that form.
  struct Case {
    const char* drive;
    const char* directory;
    const char* name;
    const char* extension;
    const char* joined;
  } cases[] = {
      {"C", "\\DOS", "EDIT", "COM", "C:\\DOS\\EDIT.COM"},
      {"", "", "EDIT", ".COM", "EDIT.COM"},
      {"", "", "", "", ""},
      {"C:", "\\DOS\\", "EDIT", ".COM", "C:\\DOS\\EDIT.COM"},
      {"d", "WORK/", "A", "", "d:WORK/A"},
      {"", "\\", "", "", "\\"},
      {"C", "", "", "TXT", "C:.TXT"},
      {"", "", "A", ".", "A."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Take(CMAKEPATH(c.drive, c.directory, c.name, c.extension)), c.joined) << c.joined;
  }
  // Null parts count as empty ones and add no separator.
  EXPECT_EQ(Take(CMAKEPATH(nullptr, nullptr, "X", nullptr)), "X");
  // A joined path passing 260 bytes, the longest valid name, is not cut: it is not given at all.
  const std::string dir(255, 'D');
  // The 255 letters, the added backslash and the four letters of ABCD make exactly 260 bytes.
  // ABCDE makes 261, and the answer is empty.
  EXPECT_EQ(Take(CMAKEPATH("", dir.c_str(), "ABCD", "")).size(), 260u);
  EXPECT_EQ(Take(CMAKEPATH("", dir.c_str(), "ABCDE", "")), "");
  // Unlike the split, the join needs working memory, and without it the answer is empty, not
  // partial.
  ScratchBudget none(0);
  EXPECT_EQ(Take(CMAKEPATH("C", "\\DOS", "EDIT", "COM")), "");
}

TEST_F(PathsTest, FullPathStartsAtTheDrivesCurrentDirectoryAndNeverClimbsAboveItsRoot) {
  fs::create_directories(drive_root() / "DOS");
  fs::create_directories(d_root() / "DATA");
  // Each drive keeps a current directory of its own. D: is given \DATA and C: is given \DOS, so
  // the results below show which of the two a path was completed from.
  ASSERT_EQ(OrbSetCurrentDirectory('D', "\\DATA"), 0);
  ASSERT_EQ(CCHDIR("C:\\DOS"), -1);
  // Parts are taken in turn: a dot is dropped and two dots remove the part before. From C:\DOS,
  // .\A\.\B\..\C.TXT adds A and B, removes B and ends as C:\DOS\A\C.TXT. From D:\DATA, d:..\..
  // reaches the root with the first step, and the second would pass it, so the answer is empty.
  // Slashes become backslashes, doubled and closing ones go, and only the drive letter is put in
  // upper case.
  struct Case {
    const char* path;
    const char* full;
  } cases[] = {
      {"..", "C:\\"},
      {"EDIT.COM", "C:\\DOS\\EDIT.COM"},
      {".\\A\\.\\B\\..\\C.TXT", "C:\\DOS\\A\\C.TXT"},
      {"c:\\dos\\..\\x", "C:\\x"},
      {"C:\\A/B\\\\C\\", "C:\\A\\B\\C"},
      {"D:REPORT.TXT", "D:\\DATA\\REPORT.TXT"},
      {"d:..\\..", ""},
      {"\\TOP", "C:\\TOP"},
      {"C:", "C:\\DOS"},
      {"..\\..", ""},
      {"C:\\..", ""},
      {"", ""},
      {"1:\\X", ""},
      {"Q:X", ""},         // no current directory to ask on an unmapped drive
      {"Q:\\X", "Q:\\X"},  // an absolute path needs none
      {"\\\\SERVER\\SHARE", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Take(CFULLPATH(c.path)), c.full) << c.path;
  }
  EXPECT_EQ(Take(CFULLPATH(nullptr)), "");
  // The backslash and 257 letters are 258 bytes, and the drive put before them makes 260. The
  // limit holds for the finished path, not for the argument, so one letter more gives the empty
  // string.
  const std::string deep = "\\" + std::string(257, 'X');
  EXPECT_EQ(Take(CFULLPATH(deep.c_str())).size(), 260u);
  EXPECT_EQ(Take(CFULLPATH((deep + "Y").c_str())), "");
  ScratchBudget none(0);
  EXPECT_EQ(Take(CFULLPATH("EDIT.COM")), "");
}

TEST_F(PathsTest, CurrentDirectoriesComeWithTheirDrive) {
  // The mixed case on disk differs from the upper case used in the change below, which makes the
  // source of the spelling visible.
  fs::create_directories(d_root() / "Data" / "Sub");
  EXPECT_EQ(Take(CGETDEFAULTCURRENTDIR()), "C:\\WORK");
  EXPECT_EQ(Take(CGETDRIVECURRENTDIR("D")), "D:\\");
  // Changing the directory of D: does not make D: the current drive; the default directory stays
  // C:\WORK until CCHDRIVE is called.
  ASSERT_EQ(CCHDIR("d:\\DATA\\SUB"), -1);
  // The directory is kept as the names on disk.
  EXPECT_EQ(Take(CGETDRIVECURRENTDIR("d:")), "D:\\Data\\Sub");
  EXPECT_EQ(Take(CGETDEFAULTCURRENTDIR()), "C:\\WORK");
  ASSERT_EQ(CCHDRIVE("D"), -1);
  EXPECT_EQ(Take(CGETDEFAULTCURRENTDIR()), "D:\\Data\\Sub");
  // Only the drive at the start counts. The rest is neither looked up nor needs to exist, so
  // C:\ANYTHING answers with the directory of C:.
  EXPECT_EQ(Take(CGETDRIVECURRENTDIR("C:\\ANYTHING")), "C:\\WORK");
  EXPECT_EQ(Take(CGETDRIVECURRENTDIR("Q")), "");  // not mapped
  EXPECT_EQ(Take(CGETDRIVECURRENTDIR("1")), "");
  EXPECT_EQ(Take(CGETDRIVECURRENTDIR("")), "");
  EXPECT_EQ(Take(CGETDRIVECURRENTDIR(nullptr)), "");
  ScratchBudget none(0);
  EXPECT_EQ(Take(CGETDEFAULTCURRENTDIR()), "");
  EXPECT_EQ(Take(CGETDRIVECURRENTDIR("C")), "");
}

TEST_F(PathsTest, ACurrentDirectoryTooLongForItsAnswerIsNotCut) {
  fs::path deep = drive_root();
  std::string dos;
  // Each level adds a backslash and nine letters, ten bytes, so 26 levels make 260 bytes before
  // the drive is added.
  for (int i = 0; i < 26; ++i) {
    deep /= "ABCDEFGHI";
    dos += "\\ABCDEFGHI";
  }
  fs::create_directories(deep);
  // The change itself succeeds at this depth; the limit shows only when the directory is asked
  // for.
  ASSERT_EQ(CCHDIR(("C:" + dos).c_str()), -1);
  EXPECT_EQ(Take(CGETDEFAULTCURRENTDIR()), "");  // 262 bytes with its drive
  // The long directory is still held whole, as a relative step from it works. One level less
  // leaves 250 bytes, or 252 with the drive, which fits again.
  ASSERT_EQ(CCHDIR(".."), -1);
  EXPECT_EQ(Take(CGETDEFAULTCURRENTDIR()), "C:" + dos.substr(0, dos.size() - 10));
}

TEST_F(PathsTest, FileDriveIsTheLetterOfTheDriveHoldingAnExistingEntry) {
  WriteFile("WORK/HERE.TXT", "x");
  WriteFile("d-drive/THERE.TXT", "x");
  // A single space is the answer for no drive. THERE.TXT gets it because a bare name is looked for
  // on the current drive C: only, and HER?.TXT gets it although HERE.TXT would match, since
  // wildcards are not expanded.
  struct Case {
    const char* path;
    const char* letter;
  } cases[] = {
      {"HERE.TXT", "C"},    {"here.txt", "C"}, {"d:\\there.txt", "D"},
      {"D:THERE.TXT", "D"}, {"D:\\", "D"},     {"C:\\WORK", "C"},
      {"MISSING.TXT", " "}, {"HER?.TXT", " "}, {"*.TXT", " "},
      {"Q:\\X", " "},       {"", " "},         {"THERE.TXT", " "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Take(CFILEDRIVE(c.path)), c.letter) << c.path;
  }
  ScratchBudget none(0);  // a one-letter answer needs no work area
  EXPECT_EQ(Take(CFILEDRIVE("HERE.TXT")), "C");
}

// Fails the renames with an error of the test's choosing.
class FailingRename : public platform::ForwardingEnvironment {
 public:
  // Calls other than the two renames go on to the real environment, so the library still finds its
  // files on disk.
  explicit FailingRename(int error)
      : ForwardingEnvironment(platform::RealEnvironment()), error_(error) {}
  // Sets errno and returns -1, as a failing system call does. Both kinds of rename are overridden,
  // so the chosen error arrives whichever of them the library uses, and the disk is not touched.
  int RenameNoReplace(const char*, const char*) override {
    errno = error_;
    return -1;
  }
  int Rename(const char*, const char*) override {
    errno = error_;
    return -1;
  }

 private:
  int error_;
};

TEST_F(PathsTest, RenameStaysOnItsDriveAndNeverReplacesAFile) {
  const auto work = drive_root() / "WORK";
  WriteFile("WORK/OLD.TXT", "old");
  WriteFile("WORK/KEEP.TXT", "keep");
  fs::create_directories(drive_root() / "ARCHIVE");

  // The new name is stored in the case it was given in, so the host file is new.txt.
  EXPECT_EQ(CRENAMEFILE("OLD.TXT", "new.txt"), -1);
  EXPECT_EQ(ReadFile(work / "new.txt"), "old");
  EXPECT_FALSE(fs::exists(work / "OLD.TXT"));
  // To another directory of the same drive, found without regard to case.
  EXPECT_EQ(CRENAMEFILE("C:\\work\\NEW.TXT", "\\archive\\MOVED.TXT"), -1);
  EXPECT_EQ(ReadFile(drive_root() / "ARCHIVE" / "MOVED.TXT"), "old");

  // The order of the checks shows in the numbers. A missing source gives 2 even when the target is
  // on another drive, which alone would give 18. A wildcard gives 2 in the source, where no such
  // file is found, but 13 in the target. No case may succeed, since the later ones still need
  // KEEP.TXT in its place.
  struct Case {
    const char* from;
    const char* to;
    int16_t result;
  } cases[] = {
      {"MISSING.TXT", "X.TXT", 2},
      {"KEEP.TXT", "D:\\KEEP.TXT", 18},          // another drive, though the same disk here
      {"MISSING.TXT", "D:\\X.TXT", 2},           // a missing file is told first
      {"KEEP.TXT", "\\ARCHIVE\\moved.txt", 13},  // an existing name: both files stay
      {"KEEP.TXT", "keep.TXT", 13},              // a name differing in case only is the same
      {"KEEP.TXT", "\\NOWHERE\\X.TXT", 2},
      {"KEEP.TXT", "K*.TXT", 13},
      {"K*.TXT", "X.TXT", 2},
      {"", "X.TXT", 2},
      {"KEEP.TXT", "", 2},
      {"KEEP.TXT", "1:X", 2},
      {"C:\\", "C:\\ROOT", 13},  // a drive's root stays where it is
      {"..\\..", "X", 13},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CRENAMEFILE(c.from, c.to), c.result) << c.from << " -> " << c.to;
  }
  // The contents are read after all the refusals, to show that neither the source nor the existing
  // target was changed by one of them.
  EXPECT_EQ(ReadFile(work / "KEEP.TXT"), "keep");
  EXPECT_EQ(ReadFile(drive_root() / "ARCHIVE" / "MOVED.TXT"), "old");
  EXPECT_FALSE(fs::exists(d_root() / "KEEP.TXT"));
  EXPECT_EQ(CRENAMEFILE(nullptr, "X"), 2);
  EXPECT_EQ(CRENAMEFILE("KEEP.TXT", nullptr), 2);
}

TEST_F(PathsTest, RenameOfAReadOnlyFileOrADirectoryIsAllowed) {
  const auto file = WriteFile("WORK/LOCKED.TXT", "data");
  // Only the write bits of the file are removed. On POSIX systems a rename needs write permission
  // on the directory, not on the file, so the host allows it.
  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_EQ(CRENAMEFILE("LOCKED.TXT", "OPEN.TXT"), -1);
  EXPECT_EQ(ReadFile(drive_root() / "WORK" / "OPEN.TXT"), "data");
  fs::create_directories(drive_root() / "WORK" / "SUB");
  EXPECT_EQ(CRENAMEFILE("SUB", "SUB2"), -1);
  EXPECT_TRUE(fs::is_directory(drive_root() / "WORK" / "SUB2"));
}

TEST_F(PathsTest, ARefusedRenameAnswersItsErrorNumberAndKeepsTheFile) {
  WriteFile("WORK/A.TXT", "a");
  const struct {
    int error;
    int16_t number;
  } cases[] = {{EACCES, 13}, {EXDEV, 18}, {EEXIST, 13}, {ENOENT, 2}, {EIO, -1}};
  for (const auto& c : cases) {
    // The environment is declared before its scope, so the scope ends first in each pass and never
    // outlasts the object it was given.
    FailingRename failing(c.error);
    platform::ScopedEnvironment scope(failing);
    EXPECT_EQ(CRENAMEFILE("A.TXT", "B.TXT"), c.number) << c.error;
  }
  EXPECT_EQ(ReadFile(drive_root() / "WORK" / "A.TXT"), "a");
  EXPECT_FALSE(fs::exists(drive_root() / "WORK" / "B.TXT"));
}

// A process id of the test's choosing, and Open failing with an error when one is set.
class TaskEnvironment : public platform::ForwardingEnvironment {
 public:
  explicit TaskEnvironment(int pid)
      : ForwardingEnvironment(platform::RealEnvironment()), pid_(pid) {}
  // A fixed number makes the generated names predictable.
  int ProcessId() override { return pid_; }
  // Only opening can be made to fail. The looking up of names still goes to the real file system.
  int Open(const char* p, int f, mode_t m) override {
    if (error_ != 0) {
      errno = error_;
      return -1;
    }
    return inner_.Open(p, f, m);
  }
  // Zero lets Open through. The field is public so that a test can change the outcome while the
  // environment is already installed.
  int error_ = 0;

 private:
  int pid_;
};

// The call takes the address of a string handle, not text, so the prefix is first made into a
// string that p keeps for the length of the call.
std::string Unique(const char* prefix) {
  OwnedString p = MakeString(prefix);
  return Take(CUNIQUEFILENAME(p.address()));
}

TEST_F(PathsTest, UniqueNameIsTheTaskNumberAfterThePrefixAndItsFileIsMade) {
  TaskEnvironment task(41234567);
  platform::ScopedEnvironment scope(task);
  const auto work = drive_root() / "WORK";
  // Two characters of prefix and the last six digits of the process id make eight: 41234567 gives
  // 234567. One character is filled up with a tilde, so A gives A~234567. An empty prefix, one of
  // three characters or one with a character that has a meaning in paths is replaced by two
  // tildes.
  struct Case {
    const char* prefix;
    const char* name;
  } cases[] = {
      {"", "~~234567"},  {"AB", "AB234567"},      {"A", "A~234567"},  {"ABC", "~~234567"},
      {"/", "~~234567"}, {"A\\", "~~234567"},     {"..", "~~234567"}, {"C:", "~~234567"},
      {"*", "~~234567"}, {"\xE9", "\xE9~234567"},
  };
  for (const auto& c : cases) {
    const std::string name = Unique(c.prefix);
    EXPECT_EQ(name, c.name) << c.prefix;
    EXPECT_TRUE(fs::is_regular_file(work / c.name)) << c.prefix;
    // Several prefixes lead to the same ~~234567. If the file stayed, the next of them would find
    // the name taken and get another one.
    fs::remove(work / c.name);
  }
  // A small task number is written with leading zeros.
  TaskEnvironment small(42);
  platform::ScopedEnvironment small_scope(small);
  EXPECT_EQ(Unique("ZZ"), "ZZ000042");
}

TEST_F(PathsTest, UniqueNamePassesOverTakenNamesAndNeverOpensThem) {
  TaskEnvironment task(7);
  platform::ScopedEnvironment scope(task);
  const auto work = drive_root() / "WORK";
  // The name with the plain number is tried first, then its first digit gives way to the letters
  // from a on. Here the number is a file, A a file that counts as the same name as a, b a
  // directory, and c and d links without a target, so e is the first free one.
  WriteFile("WORK/~~000007", "mine");
  WriteFile("WORK/~~A00007", "taken in another case");
  fs::create_directories(work / "~~b00007");
  fs::create_symlink("/nowhere/at/all", work / "~~c00007");  // leads out: not ours to use
  fs::create_symlink("NEW.TXT", work / "~~d00007");          // would make a file elsewhere
  EXPECT_EQ(Unique(""), "~~e00007");
  // NEW.TXT would exist if the library had created its file through the link.
  EXPECT_FALSE(fs::exists(work / "NEW.TXT"));
  EXPECT_EQ(ReadFile(work / "~~000007"), "mine");
  EXPECT_EQ(ReadFile(work / "~~A00007"), "taken in another case");
  EXPECT_EQ(fs::file_size(work / "~~e00007"), 0u);
  // This fills f to z, 21 names. With the number itself and a to e they make 27, and no name is
  // left.
  for (char c = 'f'; c <= 'z'; ++c) WriteFile(std::string("WORK/~~") + c + "00007", "");
  EXPECT_EQ(Unique(""), "");  // all 27 names are taken
  // Another prefix has a series of its own, so it starts with the plain number again.
  EXPECT_EQ(Unique("Q"), "Q~000007");
}

TEST_F(PathsTest, UniqueNameGivesNothingWhenNoFileCanBeMade) {
  TaskEnvironment task(7);
  platform::ScopedEnvironment scope(task);
  task.error_ = ENOSPC;
  EXPECT_EQ(Unique("AB"), "");
  task.error_ = EACCES;  // denied for every name: each letter is tried, then nothing
  EXPECT_EQ(Unique("AB"), "");
  // The first name of the series is still free, as the refused attempts left no file behind.
  task.error_ = 0;
  ScratchBudget none(0);  // the eight-byte template needs no work area
  EXPECT_EQ(Unique("AB"), "AB000007");
}

// The process environment as the test says it is.
class ProcessVariables : public platform::ForwardingEnvironment {
 public:
  ProcessVariables() : ForwardingEnvironment(platform::RealEnvironment()) {}
  // Compares names exactly, case included, and gives the first match. No value means the variable
  // is not set, which differs from one set to an empty text.
  std::optional<std::string> Variable(const char* name) override {
    for (const auto& [key, value] : values) {
      if (key == name) return value;
    }
    return std::nullopt;
  }
  // A list of pairs and not a map keeps the order, and PATH and path can stand side by side.
  std::vector<std::pair<std::string, std::string>> values;
};

TEST_F(PathsTest, SearchFindsAFileAsNamedThenAlongTheListInOrder) {
  fs::create_directories(drive_root() / "BIN");
  fs::create_directories(d_root() / "TOOLS");
  WriteFile("BIN/ONLY.EXE", "bin");
  WriteFile("d-drive/TOOLS/ONLY.EXE", "tools");
  WriteFile("d-drive/TOOLS/TOOL.COM", "tool");
  fs::create_directories(d_root() / "TOOLS" / "DIRNAME.EXE");
  WriteFile("WORK/LOCAL.TXT", "here");
  WriteFile("d-drive/ROOT.TXT", "root");
  // The list holds a missing folder, an empty entry, a folder in another case and one with a
  // closing backslash. The search has to pass the first two before it finds ONLY.EXE in c:\bin.
  // Answers keep the spelling of the entry and of the name asked for, not that of the disk.
  LoadSettings("[environment]\nPATH = C:\\NOWHERE;;c:\\bin;D:\\TOOLS\\\nLibs = D:TOOLS\n");

  EXPECT_EQ(CFINDFILEINPATH("ONLY.EXE"), -1);
  EXPECT_EQ(Take(CGETFULLNAMEINPATH("ONLY.EXE")), "c:\\bin\\ONLY.EXE");  // the first wins
  EXPECT_EQ(Take(CGETFULLNAMEINPATH("tool.com")), "D:\\TOOLS\\tool.com");
  EXPECT_EQ(CFINDFILEINPATH("DIRNAME.EXE"), 0);  // a directory is not a file
  EXPECT_EQ(Take(CGETFULLNAMEINPATH("DIRNAME.EXE")), "");
  EXPECT_EQ(CFINDFILEINPATH("NONE.EXE"), 0);
  EXPECT_EQ(CFINDFILEINPATH(""), 0);
  EXPECT_EQ(CFINDFILEINPATH("T*.COM"), 0);
  // As named: put after the current directory; with a drive or a root, made absolute.
  EXPECT_EQ(Take(CGETFULLNAMEINPATH("LOCAL.TXT")), "C:\\WORK\\LOCAL.TXT");
  // The directory and the name are joined but not resolved, so the step up stays in the answer.
  EXPECT_EQ(Take(CGETFULLNAMEINPATH("..\\WORK\\LOCAL.TXT")), "C:\\WORK\\..\\WORK\\LOCAL.TXT");
  EXPECT_EQ(Take(CGETFULLNAMEINPATH("D:\\ROOT.TXT")), "D:\\ROOT.TXT");
  EXPECT_EQ(Take(CGETFULLNAMEINPATH("\\WORK\\LOCAL.TXT")), "C:\\WORK\\LOCAL.TXT");
  ASSERT_EQ(CCHDRIVE("D"), -1);
  EXPECT_EQ(Take(CGETFULLNAMEINPATH("ROOT.TXT")), "D:\\ROOT.TXT");  // no second backslash
  // Any variable, its name found without regard to case; a list entry ending in a colon.
  EXPECT_EQ(Take(CGETFULLNAMEINENV("TOOL.COM", "LIBS")), "D:TOOLS\\TOOL.COM");
  EXPECT_EQ(CFINDFILEINENV("TOOL.COM", "libs"), -1);
  EXPECT_EQ(CFINDFILEINENV("TOOL.COM", "NOSUCH"), 0);
  EXPECT_EQ(CFINDFILEINENV("TOOL.COM", ""), 0);
  EXPECT_EQ(CFINDFILEINENV(nullptr, nullptr), 0);
  // With D: still current, ROOT.TXT would be found as named. Going back to C: makes sure the
  // answer comes from the list entry D:, which gets no backslash after its colon.
  ASSERT_EQ(CCHDRIVE("C"), -1);
  ASSERT_EQ(OrbSetEnvironmentVariable("LIBS2", "D:"), 0);
  EXPECT_EQ(Take(CGETFULLNAMEINENV("ROOT.TXT", "LIBS2")), "D:ROOT.TXT");
  ScratchBudget none(0);
  EXPECT_EQ(CFINDFILEINPATH("ONLY.EXE"), 0);
  EXPECT_EQ(Take(CGETFULLNAMEINPATH("ONLY.EXE")), "");
  EXPECT_EQ(CFINDFILEINENV("TOOL.COM", "LIBS"), 0);
  EXPECT_EQ(Take(CGETFULLNAMEINENV("TOOL.COM", "LIBS")), "");
}

TEST_F(PathsTest, TheSettingsFilesVariablesComeBeforeTheProcesss) {
  fs::create_directories(drive_root() / "A");
  fs::create_directories(drive_root() / "B");
  WriteFile("A/X.TXT", "a");
  WriteFile("B/X.TXT", "b");
  ProcessVariables process;
  // X.TXT is not in C:\WORK, so it can be found only through a list, and the folder in the answer
  // tells which variable was used. PATH and path lead to different folders.
  process.values = {{"PATH", "C:\\A"}, {"OTHER", "C:\\B"}, {"path", "C:\\B"}};
  platform::ScopedEnvironment scope(process);
  EXPECT_EQ(Take(CGETFULLNAMEINPATH("X.TXT")), "C:\\A\\X.TXT");
  EXPECT_EQ(Take(CGETFULLNAMEINENV("X.TXT", "OTHER")), "C:\\B\\X.TXT");
  // The process's names are matched exactly.
  EXPECT_EQ(Take(CGETFULLNAMEINENV("X.TXT", "Other")), "");
  LoadSettings("[environment]\nPath=C:\\B\nOTHER=\n");
  EXPECT_EQ(Take(CGETFULLNAMEINPATH("X.TXT")), "C:\\B\\X.TXT");
  EXPECT_EQ(Take(CGETFULLNAMEINENV("X.TXT", "OTHER")), "");  // set, and empty, here
  // A null value removes the variable from the library's own settings, and the one of the process
  // shows through again. The empty value before it had hidden it.
  ASSERT_EQ(OrbSetEnvironmentVariable("OTHER", nullptr), 0);
  EXPECT_EQ(Take(CGETFULLNAMEINENV("X.TXT", "OTHER")), "C:\\B\\X.TXT");
  // A name that is empty, null or holds an equals sign is refused. Here -1 means failure.
  EXPECT_EQ(OrbSetEnvironmentVariable("", "X"), -1);
  EXPECT_EQ(OrbSetEnvironmentVariable("A=B", "X"), -1);
  EXPECT_EQ(OrbSetEnvironmentVariable(nullptr, "X"), -1);
}

TEST_F(PathsTest, FullPathCoreAsksOnlyForTheDriveItNeeds) {
  // The lambda captures nothing, so it can reach only a static variable. The assignment after it
  // is needed because the initializer runs once, even if the test is repeated.
  static int asked = -1;
  asked = -1;
  auto lookup = [](int drive) -> std::optional<std::string> {
    asked = drive;
    return std::string(1, static_cast<char>('A' + drive)) + ":\\CUR";
  };
  // Drives are counted from zero for A, so 4 is E and the b of the paths below is 1.
  EXPECT_EQ(files::FullPath("X", 4, lookup), "E:\\CUR\\X");
  EXPECT_EQ(asked, 4);
  asked = -1;
  EXPECT_EQ(files::FullPath("b:\\Y", 4, lookup), "B:\\Y");
  // The value is still -1: a path with both drive and root never calls the lookup.
  EXPECT_EQ(asked, -1);
  EXPECT_EQ(files::FullPath("b:Y", 4, lookup), "B:\\CUR\\Y");
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace orbeline::test
