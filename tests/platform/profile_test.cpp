#include "platform/profile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/environment.h"
#include "platform/profile_scan.h"
#include "platform/profile_text.h"
#include "support/environments.h"
#include "support/fixture.h"

namespace orbeline {
namespace {

namespace fs = std::filesystem;

TEST(ProfileText, FindsSectionsAndEntriesLikeTheDesktopSystem) {
  const std::string text =
      "; leading comment\r\n"
      "[First]\r\n"
      "  Name = Value with blanks  \r\n"
      ";Name=commented\r\n"
      "name=second match loses\r\n"
      "novalue\r\n"
      "empty=\r\n"
      "[first]\r\n"
      "later=only in the repeated section\r\n"
      "[ Other ]\n"
      "k=v\n"
      "[Last]\r\n"
      "tail=no line end";
  struct Case {
    const char* section;
    const char* key;
    const char* expected;  // null: missing
  } cases[] = {
      {"first", "NAME", "Value with blanks"},
      {"FIRST", "empty", ""},
      {"first", "novalue", nullptr},
      {"first", "later", nullptr},  // only the first section of a name counts
      {"other", "K", "v"},
      {"last", "tail", "no line end"},
      {"missing", "k", nullptr},
  };
  for (const auto& c : cases) {
    auto v = platform::ProfileFind(text, c.section, c.key);
    if (c.expected == nullptr) {
      EXPECT_FALSE(v) << c.section << "/" << c.key;
    } else {
      ASSERT_TRUE(v) << c.section << "/" << c.key;
      EXPECT_EQ(*v, c.expected);
    }
  }
  EXPECT_EQ(platform::ProfileKeys(text, "first"),
            (std::vector<std::string>{"Name", "name", "empty"}));
  EXPECT_EQ(platform::ProfileSections(text),
            (std::vector<std::string>{"First", "first", "Other", "Last"}));
}

TEST(ProfileText, EditsChangeOnlyTheLineTheyMust) {
  struct Case {
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  } cases[] = {
      {"", "s", "k", "v", "[s]\r\nk=v\r\n"},
      {"[a]\r\nx=1\r\n", "A", "X", "2", "[a]\r\nx=2\r\n"},
      {"[a]\r\n  x = 1 \r\n;c\r\n", "a", "x", "new", "[a]\r\n  x=new\r\n;c\r\n"},
      {"[a]\r\nx=1\r\n\r\n[b]\r\n", "a", "y", "2", "[a]\r\nx=1\r\ny=2\r\n\r\n[b]\r\n"},
      {"[a]\nx=1\n", "b", "y", "2", "[a]\nx=1\n\n[b]\ny=2\n"},
      {"[a]\r\nx=1", "a", "y", "2", "[a]\r\nx=1\r\ny=2\r\n"},
      {"[a]\r\nx=1", "a", "x", "3", "[a]\r\nx=3\r\n"},
      {"[a]\r\nx=1\r\ny=2\r\n", "a", "x", nullptr, "[a]\r\ny=2\r\n"},
      {"[a]\r\nx=1\r\n[b]\r\ny=2\r\n", "a", nullptr, nullptr, "[b]\r\ny=2\r\n"},
      {"[a]\r\nx=1\r\n", "a", "zz", nullptr, "[a]\r\nx=1\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::ProfileEdit(c.before, c.section, c.key, c.value), c.after) << c.before;
  }
}

TEST(ProfileText, ALastLineEndingInALoneCarriageReturnKeepsItsValue) {
  // Before a new line the open line gets its LF; a CR alone would join the two lines into one.
  struct Case {
    const char* before;
    const char* section;
    const char* key;
    const char* after;
  } cases[] = {
      {"[a]\r\nx=1\r", "a", "y", "[a]\r\nx=1\r\ny=2\r\n"},
      {"[a]\r\nx=1\r", "b", "y", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n"},
      {"[a]\r", "a", "y", "[a]\r\ny=2\r\n"},
  };
  for (const auto& c : cases) {
    const std::string after = platform::ProfileEdit(c.before, c.section, c.key, "2");
    EXPECT_EQ(after, c.after) << c.before;
    EXPECT_EQ(platform::ProfileFind(after, c.section, c.key), "2") << c.before;
    if (std::string(c.before).find("x=1") != std::string::npos) {
      EXPECT_EQ(platform::ProfileFind(after, "a", "x"), "1") << c.before;
    }
  }
}

// The index that serves many lookups in one section answers exactly as one plain pass does:
// the first entry of a name wins whatever was asked before, in any order and any case.
TEST(ProfileText, TheSectionIndexAnswersAsAPlainPass) {
  const std::string text =
      "[s]\r\nb=1\r\nB=2\r\n;a=comment\r\n a = 3 \r\nnovalue\r\n=empty name\r\nc=\r\na=4\r\n"
      "[t]\r\nz=9\r\n";
  const auto span = platform::ProfileFindSection(text, "S");
  ASSERT_TRUE(span);
  const char* orders[][9] = {
      {"b", "B", "a", "A", "", "c", "z", "novalue", "missing"},
      {"missing", "z", "A", "c", "", "b", "a", "B", "novalue"},
      {" a ", "a", "b", "b", "b", "C", "c", "", ""},
  };
  for (const auto& order : orders) {
    platform::ProfileSectionIndex index(text, *span);
    for (const char* key : order) {
      EXPECT_EQ(index.Find(key), platform::ProfileFindIn(text, *span, key)) << key;
    }
  }
  EXPECT_EQ(platform::ProfileFindIn(text, *span, "A"), "3");
  EXPECT_EQ(platform::ProfileFindIn(text, *span, ""), "empty name");
  EXPECT_FALSE(platform::ProfileFindIn(text, *span, "z"));  // another section's
}

// A plain model of the lookup: the text cut into lines at LF, a CR before it dropped, the
// section's lines up to the next one starting (after blanks) with "[", the first line that is no
// comment and holds "=" whose trimmed name matches.
std::optional<std::string> PlainLookup(const std::string& text, const std::string& section,
                                       const std::string& key) {
  auto trim = [](std::string s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
  };
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return s;
  };
  std::vector<std::string> lines;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t lf = text.find('\n', pos);
    std::string line = text.substr(pos, lf == std::string::npos ? std::string::npos : lf - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    pos = lf == std::string::npos ? text.size() : lf + 1;
  }
  bool inside = false;
  for (const std::string& raw : lines) {
    const std::string line = trim(raw);
    if (!line.empty() && line.front() == '[') {
      if (inside) return std::nullopt;
      const std::string name = trim(line.substr(1, line.find(']') - 1));
      inside = lower(name) == lower(trim(section));
      continue;
    }
    if (!inside || line.empty() || line.front() == ';') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (lower(trim(line.substr(0, eq))) == lower(trim(key))) return trim(line.substr(eq + 1));
  }
  return std::nullopt;
}

// The vector search and the plain one give the same places, and lookups through either the
// answers of the plain model, on texts made to hold every kind of near miss: names in either
// case, names cut short or run on, blanks and CRs before them, brackets inside lines and at
// their starts, comments, and texts of every length around the vector's width.
TEST(ProfileText, EveryScanLevelFindsWhatAPlainPassFinds) {
  std::mt19937 random(7);
  const char* const pieces[] = {"key", "KEY", "Key",  "ke", "keyx", " ", "\t",
                                "=",   "v",   "\r\n", "\n", "\r",   "[", "]",
                                "[s]", "[S]", " [t]", ";",  "k",    "y", "e"};
  const char* const keys[] = {"key", "KEY", "k", "ke", " key ", "keyx", "y", "e=", ""};
  std::vector<platform::ScanLevel> levels = {platform::ScanLevel::kScalar};
  if (platform::ScanLevelSupported(platform::ScanLevel::kAvx2)) {
    levels.push_back(platform::ScanLevel::kAvx2);
  }
  for (int round = 0; round < 3000; ++round) {
    std::string text = round % 2 == 0 ? "[s]\n" : "";
    const int count = static_cast<int>(random() % 80);
    for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
    for (const char* key : keys) {
      if (*key != 0) {
        const std::size_t from = random() % (text.size() + 1);
        const std::size_t plain =
            platform::NextNameOrHeader(text, from, key, platform::ScanLevel::kScalar);
        for (const auto level : levels) {
          ASSERT_EQ(platform::NextNameOrHeader(text, from, key, level), plain) << text;
        }
      }
      const auto span = platform::ProfileFindSection(text, "s");
      const auto want = PlainLookup(text, "s", key);
      for (const auto level : levels) {
        std::optional<std::string> got;
        if (span) {
          if (auto v = platform::ProfileFindIn(text, *span, key, level)) got = std::string(*v);
        }
        ASSERT_EQ(got, want) << "key \"" << key << "\" in \"" << text << "\"";
      }
      if (span) {
        platform::ProfileSectionIndex index(text, *span);
        auto v = index.Find(key);
        ASSERT_EQ(v ? std::optional<std::string>(std::string(*v)) : std::nullopt, want);
      }
    }
  }
}

class ProfileFiles : public test::LibraryTest {
 protected:
  std::string Get(const char* section, const char* key, const char* def, const char* file,
                  int size = 1024) {
    std::string out(static_cast<std::size_t>(size), '\x7f');
    const int n = platform::GetPrivateProfileString(section, key, def, out.data(), size, file);
    return out.substr(0, static_cast<std::size_t>(n));
  }
};

TEST_F(ProfileFiles, ReadAndWriteRealFiles) {
  WriteFile("app.ini", "[Main]\nColor=Blue\n");
  EXPECT_EQ(Get("main", "color", "none", "C:\\APP.INI"), "Blue");
  EXPECT_EQ(Get("main", "size", "none  ", "C:\\APP.INI"), "none");  // default's blanks trimmed
  EXPECT_EQ(Get("main", "color", "", "C:\\missing.ini"), "");
  EXPECT_EQ(Get("main", "color", "x", "C:\\nofolder\\missing.ini"), "x");
  EXPECT_EQ(Get("main", "color", "", "C:\\APP.INI", 3), "Bl");  // cut to the area

  EXPECT_NE(platform::WritePrivateProfileString("Main", "Size", "10", "C:\\app.ini"), 0);
  EXPECT_EQ(ReadFile(drive_root() / "app.ini"), "[Main]\nColor=Blue\nSize=10\n");
  // A name without a folder is a file of the Windows directory.
  EXPECT_NE(platform::WritePrivateProfileString("s", "k", "v", "own.ini"), 0);
  EXPECT_EQ(ReadFile(windows_dir() / "own.ini"), "[s]\r\nk=v\r\n");
  EXPECT_EQ(Get("s", "k", "", "OWN.INI"), "v");
  // No file is made in a folder that does not exist.
  EXPECT_EQ(platform::WritePrivateProfileString("s", "k", "v", "C:\\nofolder\\x.ini"), 0);
}

TEST_F(ProfileFiles, ListsEntryNamesAndCutsAListThatDoesNotFit) {
  WriteFile("list.ini", "[s]\r\nalpha=1\r\nbeta=2\r\n");
  char out[32];
  int n = platform::GetPrivateProfileString("s", nullptr, "", out, sizeof out, "C:\\list.ini");
  EXPECT_EQ(std::string(out, static_cast<std::size_t>(n) + 1), std::string("alpha\0beta\0\0", 12));
  n = platform::GetPrivateProfileString("s", nullptr, "", out, 8, "C:\\list.ini");
  EXPECT_EQ(n, 6);
  EXPECT_EQ(std::string(out, 8),
            std::string("alpha\0b\0", 8).substr(0, 6) + std::string("\0\0", 2));
  n = platform::GetPrivateProfileString("none", nullptr, "", out, sizeof out, "C:\\list.ini");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(out[0], 0);
  // A name that ends one byte before the end of the area, with more names after it: the list
  // stops there, still ending with two zero bytes.
  WriteFile("edge.ini", "[s]\r\nabcdef=1\r\nx=2\r\n");
  std::memset(out, 0x7f, sizeof out);
  n = platform::GetPrivateProfileString("s", nullptr, "", out, 8, "C:\\edge.ini");
  EXPECT_EQ(n, 6);
  EXPECT_EQ(std::string(out, 9), std::string("abcdef\0\0\x7f", 9));
}

TEST_F(ProfileFiles, ReadOnlyFilesAndLineBreaksAreRefusedUntouched) {
  const auto path = WriteFile("ro.ini", "[a]\r\nx=1\r\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(platform::WritePrivateProfileString("a", "x", "2", "C:\\ro.ini"), 0);
  EXPECT_EQ(ReadFile(path), "[a]\r\nx=1\r\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);

  for (const char* bad : {"v\r\n[evil]\r\nk=1", "v\nk=1", "v\rk"}) {
    EXPECT_EQ(platform::WritePrivateProfileString("a", "x", bad, "C:\\ro.ini"), 0);
    EXPECT_EQ(platform::WritePrivateProfileString("a", bad, "1", "C:\\ro.ini"), 0);
    EXPECT_EQ(platform::WritePrivateProfileString(bad, "x", "1", "C:\\ro.ini"), 0);
  }
  EXPECT_EQ(ReadFile(path), "[a]\r\nx=1\r\n");

  // Names that the file could not hold as written: they would be read back as another section,
  // as a comment, or as a different entry, so the write would land somewhere else.
  struct Name {
    const char* section;
    const char* key;
  } unwritable[] = {
      {"b]x", "k"},                // read back as section [b]
      {"a", "[b]"},                // the line would open section [b]
      {"a", " [b]"}, {"a", ";k"},  // a comment
      {"a", "k=1"},                // read back as entry k
  };
  for (const auto& n : unwritable) {
    EXPECT_EQ(platform::WritePrivateProfileString(n.section, n.key, "1", "C:\\ro.ini"), 0)
        << n.section << "/" << n.key;
  }
  EXPECT_EQ(ReadFile(path), "[a]\r\nx=1\r\n");
  // Such characters elsewhere in a name, and anywhere in a value, are written and read back.
  EXPECT_NE(platform::WritePrivateProfileString("[c", "a]b;c[", "=[d];", "C:\\ro.ini"), 0);
  EXPECT_EQ(Get("[c", "a]b;c[", "", "C:\\ro.ini"), "=[d];");
}

TEST_F(ProfileFiles, RemovingFromAMissingFileMakesNoFile) {
  EXPECT_NE(platform::WritePrivateProfileString("s", "k", nullptr, "C:\\none.ini"), 0);
  EXPECT_NE(platform::WritePrivateProfileString("s", nullptr, nullptr, "C:\\none.ini"), 0);
  EXPECT_FALSE(fs::exists(drive_root() / "none.ini"));
}

TEST_F(ProfileFiles, AReplacementKeepsPermissionsAndAFailedOneKeepsTheFile) {
  const auto path = WriteFile("perm.ini", "[a]\r\nx=1\r\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  EXPECT_NE(platform::WritePrivateProfileString("a", "x", "2", "C:\\perm.ini"), 0);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);

  {
    test::FailingEnvironment full(test::FailingEnvironment::Operation::kWrite, 0, ENOSPC);
    const platform::ScopedEnvironment installed(full);
    EXPECT_EQ(platform::WritePrivateProfileString("a", "x", "3", "C:\\perm.ini"), 0);
  }
  EXPECT_EQ(ReadFile(path), "[a]\r\nx=2\r\n");
  // No temporary file is left beside it.
  int files = 0;
  for (const auto& e : fs::directory_iterator(drive_root())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

// Runs body in a child process and answers whether it ended within the time with status 0; a
// call that blocks or reads without end fails here instead of hanging the test program.
bool EndsWellWithin(std::chrono::seconds limit, const std::function<bool()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // A read without end then fails on memory at once instead of taking all of the machine's.
    const rlimit cap{std::size_t{1} << 30, std::size_t{1} << 30};
    ::setrlimit(RLIMIT_AS, &cap);
#endif
    ::_exit(body() ? 0 : 1);
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class ProfilesThatAreNotFiles : public ProfileFiles {
 protected:
  // What stands at C:\<name>; false when this machine does not let the test make it.
  bool Make(const std::string& kind, const std::string& name) {
    const std::string path = (drive_root() / name).string();
    if (kind == "folder") return ::mkdir(path.c_str(), 0755) == 0;
    if (kind == "fifo") return ::mkfifo(path.c_str(), 0666) == 0;
    if (kind == "zero device") return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
    if (kind == "null device") return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (kind == "link to nowhere") return ::symlink("nothing.ini", path.c_str()) == 0;
    return false;
  }
};

// A FIFO blocks whoever opens it to read, and a device may give bytes without end: neither is a
// profile. Reads give the default at once; writes refuse and leave what stands there as it was.
TEST_F(ProfilesThatAreNotFiles, ReadsGiveTheDefaultAndWritesChangeNothing) {
  int made = 0;
  for (const std::string kind :
       {"folder", "fifo", "zero device", "null device", "link to nowhere"}) {
    SCOPED_TRACE(kind);
    const std::string name = "p" + std::to_string(made++) + ".ini";
    if (!Make(kind, name)) {
      // Making a device node needs a right that some containers deny, even to root.
      if (kind.find("device") == std::string::npos || errno != EPERM) {
        ADD_FAILURE() << "cannot make a " << kind << " here";
      }
      continue;
    }
    const std::string dos = "C:\\" + name;
    struct stat before;
    ASSERT_EQ(::lstat((drive_root() / name).c_str(), &before), 0);
    EXPECT_TRUE(EndsWellWithin(std::chrono::seconds(20), [&] {
      char out[64];
      const bool entry =
          platform::GetPrivateProfileString("s", "k", "dflt", out, sizeof out, dos.c_str()) == 4 &&
          std::string(out) == "dflt";
      const bool names =
          platform::GetPrivateProfileString("s", nullptr, "", out, sizeof out, dos.c_str()) == 0 &&
          out[0] == 0;
      const bool write = platform::WritePrivateProfileString("s", "k", "v", dos.c_str()) == 0;
      return entry && names && write;
    }));
    struct stat after;
    ASSERT_EQ(::lstat((drive_root() / name).c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
  }
  // Nothing was left beside them either, and the link still leads nowhere.
  EXPECT_FALSE(fs::exists(drive_root() / "nothing.ini"));
  for (const auto& e : fs::directory_iterator(drive_root())) {
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  }
}

// A profile larger than the bound is not read (it could only be a mistake or an attack) and not
// rewritten.
TEST_F(ProfileFiles, AFileLargerThanTheBoundIsNeitherReadNorReplaced) {
  const auto path = WriteFile("huge.ini", "[s]\r\nk=v\r\n");
  fs::resize_file(path, platform::kProfileMostBytes + 1);  // sparse: the rest reads as zeros
  EXPECT_EQ(Get("s", "k", "dflt", "C:\\huge.ini"), "dflt");
  EXPECT_EQ(platform::WritePrivateProfileString("s", "k", "w", "C:\\huge.ini"), 0);
  EXPECT_EQ(fs::file_size(path), platform::kProfileMostBytes + 1);
  // At the bound it is a profile like any other.
  fs::resize_file(path, platform::kProfileMostBytes);
  EXPECT_EQ(Get("s", "k", "dflt", "C:\\huge.ini"), "v");
}

// Read-only is the library's own rule, so it holds for root too, who may write any file; and it
// holds for the file a link leads to.
TEST_F(ProfileFiles, ReadOnlyIsRefusedWhoeverRuns) {
  const auto path = WriteFile("ro.ini", "[a]\r\nx=1\r\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_symlink("ro.ini", drive_root() / "link.ini");
  if (::geteuid() == 0) {
    // The operating system itself would let this program write the file.
    EXPECT_EQ(::access(path.c_str(), W_OK), 0);
  }
  for (const char* name : {"C:\\ro.ini", "C:\\link.ini"}) {
    EXPECT_EQ(platform::WritePrivateProfileString("a", "x", "2", name), 0) << name;
    EXPECT_EQ(platform::WritePrivateProfileString("a", nullptr, nullptr, name), 0) << name;
    EXPECT_EQ(platform::WritePrivateProfileString("b", "y", "1", name), 0) << name;
  }
  EXPECT_EQ(ReadFile(path), "[a]\r\nx=1\r\n");
  EXPECT_TRUE(fs::is_symlink(drive_root() / "link.ini"));
}

// A link inside the drive stands for the file it leads to: that file gets the change, keeps its
// permissions, and the link stays a link.
TEST_F(ProfileFiles, AWriteThroughALinkChangesTheFileItLeadsTo) {
  fs::create_directories(drive_root() / "real");
  const auto path = WriteFile("real/app.ini", "[a]\r\nx=1\r\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("real/app.ini", drive_root() / "app.ini");
  EXPECT_NE(platform::WritePrivateProfileString("a", "x", "2", "C:\\app.ini"), 0);
  EXPECT_TRUE(fs::is_symlink(drive_root() / "app.ini"));
  EXPECT_EQ(ReadFile(path), "[a]\r\nx=2\r\n");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Get("a", "x", "", "C:\\app.ini"), "2");
  // Nothing was left behind in either folder.
  int entries = 0;
  for (const auto& e : fs::recursive_directory_iterator(drive_root())) {
    entries += e.path().filename().string().find(".tmp") == std::string::npos ? 1 : 100;
  }
  EXPECT_EQ(entries, 4);  // WINDOWS, real, real/app.ini, app.ini
}

// A writer that waited for the lock while another replaced the file must not write the old text
// back over the new one: it finds the name leads to a new file and starts again there.
TEST_F(ProfileFiles, AWriterThatFindsTheFileReplacedStartsAgain) {
  WriteFile("race.ini", "[s]\r\nfirst=1\r\n");
  struct ReplacedWhileWaiting : platform::ForwardingEnvironment {
    using ForwardingEnvironment::ForwardingEnvironment;
    std::atomic<int> locks{0};
    int Lock(int fd, bool exclusive) override {
      if (locks++ == 0) {
        // Another writer gets in first, between our open and our lock.
        if (platform::WritePrivateProfileString("s", "other", "2", "C:\\race.ini") == 0) return -1;
      }
      return inner_.Lock(fd, exclusive);
    }
  } env(platform::RealEnvironment());
  {
    platform::ScopedEnvironment scope(env);
    EXPECT_NE(platform::WritePrivateProfileString("s", "mine", "3", "C:\\race.ini"), 0);
  }
  EXPECT_EQ(ReadFile(drive_root() / "race.ini"), "[s]\r\nfirst=1\r\nother=2\r\nmine=3\r\n");
  EXPECT_EQ(env.locks.load(), 3);  // ours, the other writer's, ours again on the new file
}

// Two writers that both find no file: the one that comes second must not replace the file the
// first made, but add its entry to it.
TEST_F(ProfileFiles, AWriterThatFindsTheFileMadeMeanwhileAddsToIt) {
  struct MadeMeanwhile : platform::ForwardingEnvironment {
    using ForwardingEnvironment::ForwardingEnvironment;
    std::atomic<int> renames{0};
    int RenameNoReplace(const char* from, const char* to) override {
      if (renames++ == 0 &&
          platform::WritePrivateProfileString("s", "other", "2", "C:\\new.ini") == 0) {
        return -1;
      }
      return inner_.RenameNoReplace(from, to);
    }
  } env(platform::RealEnvironment());
  {
    platform::ScopedEnvironment scope(env);
    EXPECT_NE(platform::WritePrivateProfileString("s", "mine", "3", "C:\\new.ini"), 0);
  }
  EXPECT_EQ(ReadFile(drive_root() / "new.ini"), "[s]\r\nother=2\r\nmine=3\r\n");
  int files = 0;
  for (const auto& e : fs::directory_iterator(drive_root())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);  // no temporary file left beside it
}

// Every writer, in any thread of any process, keeps every other writer's entries.
class ProfileConcurrency : public ProfileFiles {
 protected:
  // Writes kEntries entries named <who>_<i> from threads threads; true when every write said so.
  static bool WriteEntries(const std::string& who, int threads, int entries) {
    std::atomic<bool> ok{true};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
      pool.emplace_back([&, t] {
        for (int i = 0; i < entries; ++i) {
          const std::string key = who + "t" + std::to_string(t) + "_" + std::to_string(i);
          if (platform::WritePrivateProfileString("s", key.c_str(), key.c_str(),
                                                  "C:\\shared.ini") == 0) {
            ok = false;
          }
        }
      });
    }
    for (auto& th : pool) th.join();
    return ok;
  }
  std::set<std::string> Keys() {
    const auto keys = platform::ProfileKeys(ReadFile(drive_root() / "shared.ini"), "s");
    return {keys.begin(), keys.end()};
  }
};

TEST_F(ProfileConcurrency, WritersInSeveralProcessesLoseNothing) {
  constexpr int kProcesses = 4;
  constexpr int kThreads = 2;
  constexpr int kEntries = 75;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(WriteEntries("p" + std::to_string(p), kThreads, kEntries) ? 0 : 1);
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(Keys().size(), static_cast<std::size_t>(kProcesses * kThreads * kEntries));
  for (const auto& e : fs::directory_iterator(drive_root())) {
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  }
}

TEST_F(ProfileConcurrency, WritersInManyThreadsLoseNothing) {
  EXPECT_TRUE(WriteEntries("x", 8, 40));
  EXPECT_EQ(Keys().size(), 8u * 40u);
}

}  // namespace
}  // namespace orbeline
