// The file content routines on real files in the test's drive: the documented cases, the codes
// of every failure, destinations that survive failures, and the scans beside plain byte loops.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <string>

#include "files/content_scans.h"
#include "platform/environment.h"
#include "support/environments.h"
#include "support/fixture.h"

namespace orbeline {
namespace {

namespace fs = std::filesystem;
using test::FailingEnvironment;
using test::MakeString;
using test::OwnedString;

// Every path here lies under drive_root(), the host folder that the tests reach through the
// library as C:\. Read and Exists go to it with the host's own file functions, so a result is
// checked without relying on the routines under test.
class FileContents : public test::LibraryTest {
 protected:
  std::string Read(const std::string& relative) { return ReadFile(drive_root() / relative); }
  bool Exists(const std::string& relative) { return fs::exists(drive_root() / relative); }
  // The names in the drive's root: a failed call must leave no file of its own there.
  std::size_t Entries() {
    // The iteration does not descend: a folder such as SUB counts as one entry whatever it holds.
    // Tests therefore take the count once their own files exist and compare it again after the
    // failing calls.
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(drive_root())) ++n;
    return n;
  }
};

// The routines return the number of bytes written, so a merge of 10 and 20 bytes gives 30. Zero is
// a valid count, and errors are negative.
TEST_F(FileContents, CopyMergeAndFiltersGiveTheirCounts) {
  WriteFile("ABC.TXT", "abcabc");
  WriteFile("TEN.TXT", std::string(10, 'x'));
  WriteFile("TWENTY.TXT", std::string(20, 'y'));
  WriteFile("EMPTY.TXT", "");
  OwnedString ab = MakeString("ab"), a = MakeString("a"), none = MakeString("");

  EXPECT_EQ(CFILECOPY("C:\\ABC.TXT", "C:\\COPY.TXT"), 6);
  EXPECT_EQ(Read("COPY.TXT"), "abcabc");
  // A file the library makes carries archive, where the file system keeps attributes at all.
  if (CFILESETSYSTEM("C:\\ABC.TXT") == -1) {
    // The attribute call above doubles as a probe: only where it can store an attribute is the
    // archive flag of the copy worth asking for.
    EXPECT_EQ(CISFILEARCHIVE("C:\\COPY.TXT"), -1);
  }
  // An empty source is a success with count 0, and the destination must still be created, which is
  // why its existence is checked apart from its contents.
  EXPECT_EQ(CFILECOPY("C:\\EMPTY.TXT", "C:\\COPY0.TXT"), 0);
  EXPECT_TRUE(Exists("COPY0.TXT"));
  EXPECT_EQ(Read("COPY0.TXT"), "");
  // The second name has no drive and is in lower case, so it must be completed from the current
  // directory and matched to TWENTY.TXT without regard to case.
  EXPECT_EQ(CFILEMERGE("C:\\TEN.TXT", "twenty.txt", "C:\\BOTH.TXT"), 30);
  EXPECT_EQ(Read("BOTH.TXT"), std::string(10, 'x') + std::string(20, 'y'));

  struct Case {
    HostString* set;
    bool in_set;
    const char* expected;
  };
  // CFILEFILTER drops the bytes found in the set and CFILEFILTERNOT keeps only those. From
  // "abcabc" with the set "ab", the first leaves "cc" and returns 2, and the second leaves "abab"
  // and returns 4.
  const Case cases[] = {{ab.address(), false, "cc"},
                        {ab.address(), true, "abab"},
                        {a.address(), false, "bcbc"},
                        {a.address(), true, "aa"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // OUT.TXT is reused by each case, so the last one, "aa" after "bcbc", also shows that a
    // shorter result leaves no tail of the longer one before it.
    const auto written = c.in_set ? CFILEFILTERNOT("C:\\ABC.TXT", "C:\\OUT.TXT", c.set)
                                  : CFILEFILTER("C:\\ABC.TXT", "C:\\OUT.TXT", c.set);
    EXPECT_EQ(written, static_cast<int32_t>(std::string(c.expected).size()));
    EXPECT_EQ(Read("OUT.TXT"), c.expected);
  }
  WriteFile("KEEP.TXT", "old");
  EXPECT_EQ(CFILEFILTER("C:\\ABC.TXT", "C:\\KEEP.TXT", none.address()), -1);
  // The source is missing here too, yet the answer is -1 and not -32750: the set is judged before
  // the source is opened.
  EXPECT_EQ(CFILEFILTERNOT("C:\\MISSING", "C:\\NEW.TXT", none.address()), -1);
  EXPECT_EQ(Read("KEEP.TXT"), "old");
  EXPECT_FALSE(Exists("NEW.TXT"));
}

TEST_F(FileContents, SourcesThatCannotBeOpenedTouchNothing) {
  WriteFile("DEST.TXT", "precious");
  WriteFile("SRC.TXT", "data");
  fs::create_directory(drive_root() / "FOLDER");
  OwnedString set = MakeString("a");
  // Counted after the test's own files and folder are in place, so the comparison at the end
  // catches a stray NEW.TXT as well as a leftover working file.
  const std::size_t before = Entries();
  EXPECT_EQ(CFILECOPY("C:\\MISSING.TXT", "C:\\NEW.TXT"), -32750);
  EXPECT_EQ(CFILECOPY("C:\\FOLDER", "C:\\DEST.TXT"), -32750);
  EXPECT_EQ(CFILEMERGE("C:\\MISSING.TXT", "C:\\SRC.TXT", "C:\\DEST.TXT"), -32750);
  // The code tells which argument failed: -32750 is the first source, while -32751 is the second
  // source of a merge but the destination of a copy or filter.
  EXPECT_EQ(CFILEMERGE("C:\\SRC.TXT", "C:\\MISSING.TXT", "C:\\DEST.TXT"), -32751);
  EXPECT_EQ(CFILEFILTER("C:\\FOLDER", "C:\\DEST.TXT", set.address()), -32750);
  EXPECT_EQ(CFILELINECOUNT("C:\\MISSING.TXT"), -32750);
  EXPECT_EQ(CFILELINECOUNT("C:\\FOLDER"), -32750);
  int32_t lines = 7, words = 7, chars = 7;
  EXPECT_EQ(CFILESTATISTICS("C:\\MISSING.TXT", &lines, &words, &chars), -32750);
  // At 3 + 130 = 133 characters the name is refused in either place, and the code again follows
  // the argument's position: -32750 as a source, -32751 as a destination.
  const std::string long_name = "C:\\" + std::string(130, 'A');
  EXPECT_EQ(CFILECOPY(long_name.c_str(), "C:\\NEW.TXT"), -32750);
  EXPECT_EQ(CFILECOPY("C:\\SRC.TXT", long_name.c_str()), -32751);
  EXPECT_EQ(Read("DEST.TXT"), "precious");
  EXPECT_EQ(Entries(), before);
}

// One file under two names is refused before anything is written, whatever the spelling.
TEST_F(FileContents, ADestinationThatIsASourceIsRefused) {
  fs::create_directory(drive_root() / "SUB");
  WriteFile("SRC.TXT", "source bytes");
  WriteFile("OTHER.TXT", "other");
  // The hard link and the symbolic link are different names for the same file, so comparing path
  // strings, even after folding case and resolving "..", would not be enough to find the clash.
  fs::create_hard_link(drive_root() / "SRC.TXT", drive_root() / "HARD.TXT");
  fs::create_symlink("SRC.TXT", drive_root() / "SOFT.TXT");
  OwnedString set = MakeString("s");
  for (const char* spelling :
       {"C:\\SRC.TXT", "c:\\src.txt", "C:\\SUB\\..\\SRC.TXT", "C:\\HARD.TXT", "C:\\SOFT.TXT"}) {
    SCOPED_TRACE(spelling);
    EXPECT_EQ(CFILECOPY("C:\\SRC.TXT", spelling), -32751);
    EXPECT_EQ(CFILEFILTER("C:\\SRC.TXT", spelling, set.address()), -32751);
    // The two merges put SRC.TXT second and then first, because the destination has to be compared
    // with both sources. A merge reports its destination as -32752, since -32751 already stands
    // for its second source.
    EXPECT_EQ(CFILEMERGE("C:\\OTHER.TXT", "C:\\SRC.TXT", spelling), -32752);
    EXPECT_EQ(CFILEMERGE("C:\\SRC.TXT", "C:\\OTHER.TXT", spelling), -32752);
  }
  EXPECT_EQ(Read("SRC.TXT"), "source bytes");
}

// On POSIX systems root can open a file for writing despite its mode, and a rename replaces a file
// whatever its own bits are. The refusal must therefore come from looking at the permission bits,
// not from waiting for a system call to fail.
TEST_F(FileContents, ReadOnlyDestinationsAreRefusedWhoeverRuns) {
  WriteFile("SRC.TXT", "new");
  const auto ro = WriteFile("RO.TXT", "kept");
  fs::permissions(ro, fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(CFILECOPY("C:\\SRC.TXT", "C:\\RO.TXT"), -32751);
  EXPECT_EQ(CFILEMERGE("C:\\SRC.TXT", "C:\\SRC.TXT", "C:\\RO.TXT"), -32752);
  EXPECT_EQ(Read("RO.TXT"), "kept");
}

// A failure at any step leaves an existing destination as it was and no new file behind.
TEST_F(FileContents, AnExistingDestinationSurvivesEveryFailure) {
  // The sizes matter: 40000 bytes span three blocks of 16384, so a failure can also strike after
  // part of the output has been written, and the 40000 is used again below to place a read error.
  WriteFile("SRC.TXT", std::string(40000, 's'));
  WriteFile("SRC2.TXT", std::string(20000, 't'));
  WriteFile("DEST.TXT", "precious");
  // No source contains an x, so the filter drops nothing and has as many bytes to write as the
  // copy. A set of "s" would leave it nothing to write and the write failures would not be met.
  OwnedString set = MakeString("x");
  const std::size_t before = Entries();
  struct Case {
    FailingEnvironment::Operation op;
    int after;
    int32_t copy, merge, filter;
  };
  using Op = FailingEnvironment::Operation;
  // Read and write errors have the same code in the three routines. Failing to put the finished
  // file in place is reported as a destination error, hence -32751 for copy and filter but -32752
  // for merge.
  const Case cases[] = {
      {Op::kRead, 0, -32730, -32730, -32730},
      {Op::kWrite, 0, -32740, -32740, -32740},
      {Op::kWrite, 2, -32740, -32740, -32740},
      {Op::kRename, 0, -32751, -32752, -32751},
      {Op::kRenameNoReplace, 0, -32751, -32752, -32751},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.op) * 100 + c.after);
    for (int routine = 0; routine < 3; ++routine) {
      // Written afresh for each routine, because one that does not meet the failing operation
      // succeeds and replaces the contents.
      WriteFile("DEST.TXT", "precious");
      FailingEnvironment env(c.op, c.after);
      int32_t r = 0, expected = 0;
      {
        // The inner scope removes the failing environment before the checks, while env itself
        // lives on outside it so that its failure count can still be read.
        platform::ScopedEnvironment installed(env);
        if (routine == 0) r = CFILECOPY("C:\\SRC.TXT", "C:\\DEST.TXT"), expected = c.copy;
        if (routine == 1)
          r = CFILEMERGE("C:\\SRC.TXT", "C:\\SRC2.TXT", "C:\\DEST.TXT"), expected = c.merge;
        if (routine == 2)
          r = CFILEFILTER("C:\\SRC.TXT", "C:\\DEST.TXT", set.address()), expected = c.filter;
      }
      // This comes before the skip below because it holds on success too: DEST.TXT was already
      // counted, so replacing it leaves the number of entries unchanged.
      EXPECT_EQ(Entries(), before) << "routine " << routine;
      if (env.failures() == 0) continue;  // the operation is not on this routine's path
      EXPECT_EQ(r, expected) << "routine " << routine;
      EXPECT_EQ(Read("DEST.TXT"), "precious") << "routine " << routine;
    }
  }
  // A read error in the second source of a merge has its own code.
  {
    WriteFile("DEST.TXT", "precious");
    // The limit lies 100 bytes beyond the 40000 of SRC.TXT, so the first source is read in full
    // and the error falls in SRC2.TXT, giving -32731 instead of -32730.
    test::FailingReads reads(40000 + 100);
    platform::ScopedEnvironment installed(reads);
    EXPECT_EQ(CFILEMERGE("C:\\SRC.TXT", "C:\\SRC2.TXT", "C:\\DEST.TXT"), -32731);
  }
  EXPECT_EQ(Read("DEST.TXT"), "precious");
  // A new destination whose placing fails is not left behind either.
  FailingEnvironment env(FailingEnvironment::Operation::kRenameNoReplace);
  platform::ScopedEnvironment installed(env);
  EXPECT_EQ(CFILECOPY("C:\\SRC.TXT", "C:\\FRESH.TXT"), -32751);
  EXPECT_EQ(Entries(), before);
}

TEST_F(FileContents, ShortWritesAreCheckedInEveryRoutine) {
  WriteFile("SRC.TXT", std::string(5000, 's'));
  WriteFile("DEST.TXT", "precious");
  // As no s is in this set, the filter still has all 5000 bytes to write and so runs into the
  // short write like the others.
  OwnedString set = MakeString("x");
  for (int routine = 0; routine < 3; ++routine) {
    test::FailingWrites env(test::FailingWrites::Mode::kShort);
    platform::ScopedEnvironment installed(env);
    const int32_t r = routine == 0   ? CFILECOPY("C:\\SRC.TXT", "C:\\DEST.TXT")
                      : routine == 1 ? CFILEFILTER("C:\\SRC.TXT", "C:\\DEST.TXT", set.address())
                                     : CFILEMERGE("C:\\SRC.TXT", "C:\\SRC.TXT", "C:\\DEST.TXT");
    // A write that takes fewer bytes than it was given has its own code, distinct from the -32740
    // of a write that fails outright.
    EXPECT_EQ(r, -32720) << "routine " << routine;
  }
  EXPECT_EQ(Read("DEST.TXT"), "precious");
}

TEST_F(FileContents, BuffersThatCannotBeHadGiveTheirCodes) {
  WriteFile("A.TXT", "abc");
  OwnedString set = MakeString("a");
  int32_t lines = 5, words = 5, chars = 5;
  {
    // With no scratch memory at all, even the first buffer is refused, which gives -32760 in each
    // routine before any output exists.
    test::ScratchBudget none(0);
    EXPECT_EQ(CFILECOPY("C:\\A.TXT", "C:\\B.TXT"), -32760);
    EXPECT_EQ(CFILEMERGE("C:\\A.TXT", "C:\\A.TXT", "C:\\B.TXT"), -32760);
    EXPECT_EQ(CFILEFILTER("C:\\A.TXT", "C:\\B.TXT", set.address()), -32760);
    EXPECT_EQ(CCMPFILECONTENTS("C:\\A.TXT", "C:\\A.TXT", -1), -32760);
    EXPECT_EQ(CFILELINECOUNT("C:\\A.TXT"), -32760);
    EXPECT_EQ(CFILESTATISTICS("C:\\A.TXT", &lines, &words, &chars), -32760);
  }
  {
    // Room for exactly one buffer of 16384 bytes tells the routines apart: filter and comparison
    // need a second one and give -32761, while the copy manages with one and returns its 3 bytes.
    test::ScratchBudget one(16384);
    EXPECT_EQ(CFILEFILTERNOT("C:\\A.TXT", "C:\\B.TXT", set.address()), -32761);
    EXPECT_EQ(CCMPFILECONTENTS("C:\\A.TXT", "C:\\A.TXT", -1), -32761);
    EXPECT_EQ(CFILECOPY("C:\\A.TXT", "C:\\B.TXT"), 3);
  }
  // A statistics call refused for lack of a buffer leaves the caller's variables alone, unlike a
  // read error, which sets them to zero.
  EXPECT_EQ(lines, 5);
}

TEST_F(FileContents, ContentComparisonsCompareEveryByte) {
  WriteFile("UP.TXT", "ABC");
  WriteFile("LOW.TXT", "abc");
  WriteFile("LONG.TXT", "abcd");
  // The explicit length is needed because the bytes include a NUL: built from the literal alone,
  // the string would stop after "ab" and the three files would be identical.
  WriteFile("Z1.BIN", std::string("ab\0cd", 5));
  WriteFile("Z2.BIN", std::string("ab\0cX", 5));
  WriteFile("Z3.BIN", std::string("ab\0cd", 5));
  std::string big(50000, 'q');
  WriteFile("BIG1.BIN", big);
  // Offset 40000 lies in the third block of 16384 (32768 to 49151), so a comparison that stopped
  // early would miss it. The change is one of case only, which makes the pair differ in mode -1
  // and match in mode 0.
  big[40000] = 'Q';
  WriteFile("BIG2.BIN", big);
  struct Case {
    const char* a;
    const char* b;
    int16_t mode;
    int16_t expected;
  };
  // Mode -1 compares bytes exactly, while 0 and 1 both ignore the case of letters. The result is
  // -1 for equal and 0 for different, and a missing file also gives 0.
  const Case cases[] = {
      {"C:\\UP.TXT", "C:\\UP.TXT", -1, -1},    {"C:\\UP.TXT", "C:\\LOW.TXT", -1, 0},
      {"C:\\UP.TXT", "C:\\LOW.TXT", 0, -1},    {"C:\\UP.TXT", "C:\\LOW.TXT", 1, -1},
      {"C:\\LOW.TXT", "C:\\LONG.TXT", 0, 0},   {"C:\\Z1.BIN", "C:\\Z2.BIN", -1, 0},
      {"C:\\Z1.BIN", "C:\\Z2.BIN", 0, 0},      {"C:\\Z1.BIN", "C:\\Z3.BIN", -1, -1},
      {"C:\\BIG1.BIN", "C:\\BIG2.BIN", -1, 0}, {"C:\\BIG1.BIN", "C:\\BIG2.BIN", 0, -1},
      {"C:\\MISSING", "C:\\UP.TXT", -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b + " " + std::to_string(c.mode));
    EXPECT_EQ(CCMPFILECONTENTS(c.a, c.b, c.mode), c.expected);
  }
  {
    FailingEnvironment env(FailingEnvironment::Operation::kRead, 1);
    platform::ScopedEnvironment installed(env);
    // The comparison reports a read error as -32740, the number the copying routines use for a
    // write error, so a code has meaning only together with its routine.
    EXPECT_EQ(CCMPFILECONTENTS("C:\\BIG1.BIN", "C:\\BIG2.BIN", -1), -32740);
  }
}

TEST_F(FileContents, StampSizeAndAttributeComparisons) {
  const auto older = WriteFile("OLD.TXT", "1234567890");
  const auto newer = WriteFile("NEW.TXT", "12345");
  // The stamp is set by hand because two files written in quick succession may carry the same
  // time, depending on how finely the file system records it.
  fs::last_write_time(older, fs::last_write_time(newer) - std::chrono::hours(1));
  EXPECT_EQ(CCMPFILETIME("C:\\NEW.TXT", "C:\\OLD.TXT"), 1);
  EXPECT_EQ(CCMPFILETIME("C:\\OLD.TXT", "C:\\NEW.TXT"), -1);
  EXPECT_EQ(CCMPFILETIME("C:\\OLD.TXT", "c:\\old.txt"), 0);
  EXPECT_EQ(CCMPFILETIME("C:\\MISSING", "C:\\OLD.TXT"), -2);
  EXPECT_EQ(CCMPFILESIZE("C:\\OLD.TXT", "C:\\NEW.TXT"), 1);
  EXPECT_EQ(CCMPFILESIZE("C:\\NEW.TXT", "C:\\OLD.TXT"), -1);
  EXPECT_EQ(CCMPFILESIZE("C:\\NEW.TXT", "C:\\NEW.TXT"), 0);
  EXPECT_EQ(CCMPFILESIZE("C:\\MISSING", "C:\\NEW.TXT"), -2);
  EXPECT_EQ(CCMPFILEATTRIBUTE("C:\\OLD.TXT", "C:\\NEW.TXT"), -1);
  // Taking away write permission makes OLD.TXT read-only, which shows up as a differing attribute.
  // Here -1 means equal and 0 different, whereas the time and size comparisons use 0 for equal and
  // the sign for the order.
  fs::permissions(older, fs::perms::owner_read);
  EXPECT_EQ(CCMPFILEATTRIBUTE("C:\\OLD.TXT", "C:\\NEW.TXT"), 0);
  EXPECT_EQ(CCMPFILEATTRIBUTE("C:\\OLD.TXT", "C:\\MISSING"), -2);
}

TEST_F(FileContents, LineAndWordCounts) {
  struct Case {
    std::string text;
    int32_t line_ends, lines, words;
  };
  // The two routines count lines differently. In "\r\r\n\n" CFILELINECOUNT finds the lone CR, the
  // CR LF pair and the bare LF, so 3, while CFILESTATISTICS counts just the LF bytes, so 2.
  const Case cases[] = {
      {"a\r\nb", 1, 1, 2},     {"a\r\nb\r\n", 2, 2, 2}, {"one two\r\nthree\r\n", 2, 2, 3},
      {"one\ntwo\n", 2, 2, 2},  // a bare LF ends a word as it ends a line
      {"one\rtwo\r", 2, 0, 2},  // a lone CR is a line end
      {"\r\r\n\n", 3, 2, 0},   {"", 0, 0, 0},           {"  word  ", 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WriteFile("T.TXT", c.text);
    EXPECT_EQ(CFILELINECOUNT("C:\\T.TXT"), c.line_ends);
    int32_t lines = -1, words = -1, chars = -1;
    EXPECT_EQ(CFILESTATISTICS("C:\\T.TXT", &lines, &words, &chars),
              static_cast<int32_t>(c.text.size()));
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(words, c.words);
    EXPECT_EQ(chars, static_cast<int32_t>(c.text.size()));
  }
  WriteFile("T.TXT", "some text\r\n");
  FailingEnvironment env(FailingEnvironment::Operation::kRead);
  platform::ScopedEnvironment installed(env);
  int32_t lines = -1, words = -1, chars = -1;
  EXPECT_EQ(CFILESTATISTICS("C:\\T.TXT", &lines, &words, &chars), -32730);
  // The three start at -1, so variables left untouched would add up to -3; the sum of 0 shows that
  // the failed call cleared them.
  EXPECT_EQ(lines + words + chars, 0);
  EXPECT_EQ(CFILELINECOUNT("C:\\T.TXT"), -32730);
}

// Files around the block size and across several blocks: copies are exact and the counts are a
// plain byte loop's, however the line ends fall on block and word boundaries.
TEST_F(FileContents, BlocksOfEverySizeAgreeWithPlainLoops) {
  // The fixed seed gives the same texts on each run, so a mismatch can be reproduced.
  std::mt19937 random(20261224);
  // CR is listed twice, making it 2 of 8 choices, so that lone CRs and CR LF pairs are both
  // frequent enough to land on block edges.
  const char alphabet[] = {'a', 'B', ' ', '\r', '\n', '\t', 'z', '\r'};
  for (std::size_t size : {0u, 1u, 16383u, 16384u, 16385u, 3u * 16384u + 7u}) {
    SCOPED_TRACE(size);
    std::string text(size, 0);
    for (auto& ch : text) ch = alphabet[random() % sizeof alphabet];
    WriteFile("IN.TXT", text);
    EXPECT_EQ(CFILECOPY("C:\\IN.TXT", "C:\\OUT.TXT"), static_cast<int32_t>(size));
    EXPECT_EQ(Read("OUT.TXT"), text);
    EXPECT_EQ(CCMPFILECONTENTS("C:\\IN.TXT", "C:\\OUT.TXT", -1), -1);
    int32_t ends = 0, lines = 0, words = 0;
    bool in_word = false;
    for (std::size_t i = 0; i < size; ++i) {
      const char c = text[i];
      // An LF counts only when no CR stands right before it. For "\r\n\r" the steps are 1, still
      // 1, then 2, while the LF count below reaches 1.
      if (c == '\r' || (c == '\n' && (i == 0 || text[i - 1] != '\r'))) ++ends;
      if (c == '\n') ++lines;
      const bool space = c == ' ' || (c >= 9 && c <= 13);
      // A word is counted at its first byte, so one that runs to the end of the text, or across a
      // block edge, is still counted exactly once.
      if (!space && !in_word) ++words;
      in_word = !space;
    }
    EXPECT_EQ(CFILELINECOUNT("C:\\IN.TXT"), ends);
    int32_t l = 0, w = 0, ch = 0;
    EXPECT_EQ(CFILESTATISTICS("C:\\IN.TXT", &l, &w, &ch), static_cast<int32_t>(size));
    EXPECT_EQ(l, lines);
    EXPECT_EQ(w, words);
  }
}

// The word-at-a-time folding agrees with a byte loop on every pair of byte values.
TEST(ContentScans, FoldingComparisonOverEveryPairOfBytes) {
  for (int x = 0; x < 256; ++x) {
    // Nine bytes are one more than an eight-byte word: index 3 tests a byte inside the word and
    // index 8 the tail left after it.
    std::uint8_t a[9], b[9];
    for (int y = 0; y < 256; ++y) {
      for (int i = 0; i < 9; ++i) a[i] = b[i] = static_cast<std::uint8_t>('k');
      a[3] = static_cast<std::uint8_t>(x);
      b[3] = static_cast<std::uint8_t>(y);
      a[8] = static_cast<std::uint8_t>(x);
      // The tail bytes are equal on purpose, so the expected result depends on index 3 alone,
      // while a tail that was folded or compared wrongly would still show.
      b[8] = static_cast<std::uint8_t>(x);
      // Only A to Z fold, so 'A' (65) matches 'a' (97), but '@' (64) must not match '`' (96), nor
      // 0xC1 match 0xE1, although those pairs differ by the same 32.
      const auto fold = [](int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
      EXPECT_EQ(files::EqualFoldingLetters(a, b), fold(x) == fold(y)) << x << " " << y;
    }
  }
}

}  // namespace
}  // namespace orbeline
