#include <cstdint>
#include <string>

#include "orbeline/orbeline.h"
#include "support/fixture.h"

namespace orbeline::test {
namespace {

class TabsAndBlanks : public LibraryTest {};

std::string Compress(std::string_view text) {
  OwnedString s = MakeString(text);
  return Take(CCOMPRESS(s.address()));
}

// The bytes of a result, which must be a new string even where it holds the text unchanged:
// handing back the caller's own handle would leave two owners of one string.
std::string TakeNew(HostString result, const OwnedString& argument) {
  if (result != nullptr && result == argument.get()) {
    ADD_FAILURE() << "the result is the caller's own string";
    return argument.bytes();
  }
  return Take(result);
}

std::string Expand(std::string_view text, int16_t width) {
  OwnedString s = MakeString(text);
  std::string result = TakeNew(CEXPANDTAB(s.address(), width), s);
  EXPECT_EQ(s.bytes(), text) << "the caller's variable changed";
  return result;
}

std::string CompressTabs(std::string_view text, int16_t width) {
  OwnedString s = MakeString(text);
  std::string result = TakeNew(CCOMPRESSTAB(s.address(), width), s);
  EXPECT_EQ(s.bytes(), text) << "the caller's variable changed";
  return result;
}

std::string Blanks(std::size_t n) {
  return std::string(n, ' ');
}

TEST_F(TabsAndBlanks, CompressRemovesBlanksTabsAndZeroBytesOnly) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {" a b\tc ", "abc"},
      {"    ", ""},
      {std::string("a\0b", 3), "ab"},
      {"l1\r\nl2\v\f", "l1\r\nl2\v\f"},  // line ends and other controls stay
      {"\xA0x\xFF", "\xA0x\xFF"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Compress(c.text), c.expected) << c.text;
}

TEST_F(TabsAndBlanks, ExpandTurnsEveryTabIntoWidthBlanks) {
  const struct {
    std::string text;
    int16_t width;
    std::string expected;
  } cases[] = {
      {"a\tb", 4, "a" + Blanks(4) + "b"},
      {"ab", 4, "ab"},
      {"a\tb", 0, "a\tb"},
      {"a\tb", 1, "a b"},
      {"\t\t", 3, Blanks(6)},
      {"abc\td\t", 2, "abc" + Blanks(2) + "d" + Blanks(2)},  // not column-based
      {" \t ", 2, Blanks(4)},
      {"", 4, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Expand(c.text, c.width), c.expected) << c.text << " / " << c.width;
  }
}

TEST_F(TabsAndBlanks, ExpandGivesTheEmptyStringWhenTheResultWouldPassTheLimit) {
  // A negative width acts as a very large one.
  EXPECT_EQ(Expand("a\tb", -1), "");
  // The result has length + tabs x (width - 1) bytes: 65,535 fits, one more does not (-3 is
  // a width of 65,533).
  EXPECT_TRUE(Expand("a\tb", -3) == "a" + Blanks(65533) + "b");
  EXPECT_EQ(Expand("ab\tc", -3), "");
  EXPECT_TRUE(Expand("\t", -1) == Blanks(65535));
  const std::string many_tabs(20000, '\t');
  EXPECT_TRUE(Expand(many_tabs, 3) == Blanks(60000));
  EXPECT_EQ(Expand(many_tabs, 4), "");
}

TEST_F(TabsAndBlanks, CompressTabsReplacesRunsByCount) {
  const struct {
    std::string text;
    int16_t width;
    std::string expected;
  } cases[] = {
      {"a" + Blanks(9) + "b", 4, "a\t\t b"},
      {"a" + Blanks(9) + "b", 1, "a" + Blanks(9) + "b"},
      {"a" + Blanks(9) + "b", 0, "a" + Blanks(9) + "b"},
      {Blanks(3), 4, Blanks(3)},
      {Blanks(8), 4, "\t\t"},
      {"x" + Blanks(5), 2, "x\t\t "},  // a final run is converted as well
      {Blanks(2) + "x" + Blanks(2) + "y", 2, "\tx\ty"},
      {"a\t  b", 2, "a\t\tb"},                             // tabs already there are copied
      {"a" + Blanks(9) + "b", -1, "a" + Blanks(9) + "b"},  // 65,535 blanks per tab
      {"", 4, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompressTabs(c.text, c.width), c.expected) << c.text << " / " << c.width;
  }
}

TEST_F(TabsAndBlanks, ExpandUndoesCompressTabsOnTextsWithoutTabs) {
  const std::string texts[] = {
      "a" + Blanks(9) + "b",
      Blanks(17),
      "no blanks",
      " lead and trail  ",
      "a b  c   d    e     f      g       h        i",
  };
  for (const std::string& text : texts) {
    for (int16_t width = 2; width <= 9; ++width) {
      const std::string compressed = CompressTabs(text, width);
      EXPECT_LE(compressed.size(), text.size());
      EXPECT_EQ(Expand(compressed, width), text) << text << " / " << width;
    }
  }
}

TEST_F(TabsAndBlanks, LongestTexts) {
  const std::string blanks = Blanks(65535);
  EXPECT_EQ(Compress(blanks), "");
  EXPECT_TRUE(CompressTabs(blanks, 5) == std::string(13107, '\t'));
  std::string text(65535, 'z');
  text[100] = '\t';
  EXPECT_TRUE(Expand(text, 1) == std::string(100, 'z') + " " + std::string(65434, 'z'));
}

TEST_F(TabsAndBlanks, WithoutScratchMemory) {
  ScratchBudget none(0);
  EXPECT_EQ(Compress(" a b "), "");
  EXPECT_EQ(Expand("a\tb", 4), "");
  EXPECT_EQ(CompressTabs("a    b", 4), "");
  // Answers that are plain copies of the text need no working block.
  EXPECT_EQ(Expand("ab", 4), "ab");
  EXPECT_EQ(Expand("a\tb", 0), "a\tb");
  EXPECT_EQ(CompressTabs("a    b", 1), "a    b");
}

TEST_F(TabsAndBlanks, NullStringsGiveTheEmptyString) {
  HostString none = nullptr;
  EXPECT_EQ(Take(CCOMPRESS(&none)), "");
  EXPECT_EQ(Take(CEXPANDTAB(&none, 4)), "");
  EXPECT_EQ(Take(CCOMPRESSTAB(nullptr, 4)), "");
}

}  // namespace
}  // namespace orbeline::test
