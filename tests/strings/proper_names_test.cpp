#include "strings/proper_names.h"

#include <cstdint>
#include <string>
#include <vector>

#include "frame/cpu_features.h"
#include "orbeline/orbeline.h"
#include "support/fixture.h"

namespace orbeline::test {
namespace {

class ProperNames : public LibraryTest {};

std::string Proper(std::string_view text) {
  OwnedString s = MakeString(text);
  return Take(CPROPERNAME(s.address()));
}

std::string Proper2(std::string_view text, const char* list, int16_t flags) {
  OwnedString s = MakeString(text);
  std::string result = Take(CPROPERNAME2(s.address(), list, flags));
  EXPECT_EQ(s.bytes(), text) << "the caller's variable changed";
  return result;
}

// A plain transcription of the rewrite, kept as an oracle: a real blank in front of the working
// text, std::string searches, and one mark per position.
std::string OracleProperName2(const std::string& text, const std::string& list, int flags) {
  if (text.empty()) return "";
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  auto punct = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x21 && u <= 0x7E &&
           !((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'));
  };
  std::string work = " " + text;
  std::vector<int> mark(work.size(), 0);
  if (flags & 1) {
    for (char& c : work) c = lower(c);
  }
  std::vector<std::string> entries;
  std::string current;
  for (char c : list + "/") {
    if (c == '/') {
      if (!current.empty() && current.size() <= 253) entries.push_back(current);
      current.clear();
    } else {
      current += lower(c);
    }
  }
  auto free_at = [&](std::size_t at, std::size_t n) {
    for (std::size_t i = at; i < at + n; ++i) {
      if (mark[i] != 0) return false;
    }
    return true;
  };
  auto pass = [&](const std::string& pattern, std::size_t entry_length, int kind,
                  std::size_t resume_extra) {
    std::size_t from = 0;
    for (;;) {
      const std::size_t at = work.find(pattern, from);
      if (at == std::string::npos) return;
      if (!free_at(at, pattern.size())) {
        from = at + 1;
        continue;
      }
      for (std::size_t i = 0; i < entry_length; ++i) mark[at + 1 + i] = kind;
      from = at + 1 + entry_length + resume_extra;
    }
  };
  for (const std::string& e : entries) pass(" " + e + " ", e.size(), 1, 1);
  if (flags & 8) {
    for (const std::string& e : entries) pass(" " + e, e.size(), 2, 0);
  }
  for (std::size_t i = 1; i < work.size(); ++i) {
    const char before = work[i - 1];
    const bool starts = before == ' ' || ((flags & 2) && punct(before));
    work[i] = starts ? upper(work[i]) : lower(work[i]);
  }
  std::size_t i = 1;
  while (i < work.size()) {
    if (mark[i] == 1) {
      for (; i < work.size() && mark[i] == 1; ++i)
        work[i] = (flags & 4) ? text[i - 1] : lower(text[i - 1]);
    } else if (mark[i] == 2) {
      work[i] = upper(text[i - 1]);
      for (++i; i < work.size() && mark[i] == 2; ++i) work[i] = lower(text[i - 1]);
      if (i < work.size()) work[i] = upper(text[i - 1]);
    } else {
      ++i;
    }
  }
  return work.substr(1);
}

TEST_F(ProperNames, InitialCapitalsAfterBlanksOnly) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"anne-marie de la tour", "Anne-marie De La Tour"},
      {" a", " A"},
      {"hello wORLD", "Hello WORLD"},
      {"a\tb", "A\tb"},  // a tab does not separate words
      {"  x  y ", "  X  Y "},
      {"1st 2nd \xE9t\xE9", "1st 2nd \xE9t\xE9"},
      {std::string("a\0b c", 5), std::string("A\0b C", 5)},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Proper(c.text), c.expected) << c.text;
}

// A text, a list and its flags, and the names the routine makes of them.
struct ListCase {
  std::string text;
  const char* list;
  int16_t flags;
  std::string expected;
};

TEST_F(ProperNames, ListDrivenExamples) {
  const ListCase cases[] = {
      {"LUDWIG VAN BEETHOVEN", "van", 1, "Ludwig van Beethoven"},
      {"LUDWIG VAN BEETHOVEN", "van", 5, "Ludwig VAN Beethoven"},
      {"LUDWIG VAN BEETHOVEN", "van", 0, "Ludwig Van Beethoven"},
      {"JEAN DE LA FONTAINE", "de/la", 1, "Jean de la Fontaine"},
      {"JEAN DE LA FONTAINE", "de//la", 1, "Jean de la Fontaine"},
      {"JEAN DE LA FONTAINE", "//de///la/", 1, "Jean de la Fontaine"},
      {"JEAN DE LA FONTAINE", "de la", 1, "Jean de la Fontaine"},  // an entry holding a blank
      {"ludwig van beethoven", "VAN", 0, "Ludwig van Beethoven"},  // the list is lower-cased
      {"anne de", "de", 1, "Anne De"},                             // not found at the very end
      {"a de de b", "de", 1, "A de De B"},
      {"de gaulle", "de", 0, "de Gaulle"},  // found at the very start
      {"MCDONALD", "mc", 9, "McDonald"},
      {"MCDONALD", "mc", 8, "Mcdonald"},
      {"old macdonald had", "mac", 9, "Old MacDonald Had"},
      {"vanessa", "van", 9, "VanEssa"},
      {"van de vanessa", "van", 9, "van De VanEssa"},  // a listed word is not a prefix again
      {"mc", "mc", 8, "Mc"},                           // a prefix at the end has no next letter
      {"x mc", "mc", 8, "X Mc"},                       // ... also after a blank
      {"x de la y", "de la", 0, "X de la Y"},          // the word ends one blank before the end
      // A blank entry as a prefix takes the text's own leading blank; the listed word right
      // after that run is still restored as listed.
      {" de x", "de/ ", 8, " de X"},
      {"jean-paul", "", 2, "Jean-Paul"},
      {"jean-paul o'neil", "", 2, "Jean-Paul O'Neil"},
      {"jean-paul o'neil", "", 0, "Jean-paul O'neil"},
      {"snake_case name", "", 2, "Snake_Case Name"},  // the underscore is punctuation
      {"hELLO wORLD", "", 0, "Hello World"},
      {"hey!you", "", 0, "Hey!you"},
      {"hey!you", "", 2, "Hey!You"},
      {"x y", "/", 0, "X Y"},  // a list of separators only has no entries
      {std::string("x\0 van b", 8), "van", 0, std::string("X\0 van B", 8)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Proper2(c.text, c.list, c.flags), c.expected)
        << c.text << " / " << c.list << " / " << c.flags;
  }
}

TEST_F(ProperNames, EveryFlagCombination) {
  // Flag 1 lets "VAN" match, 2 capitalises after punctuation, 4 keeps the text's case of a
  // listed word, 8 turns "mc" into a prefix.
  const char* const names[16] = {
      "Jean-paul Van de Mcbride", "Jean-paul van de Mcbride", "Jean-Paul Van de Mcbride",
      "Jean-Paul van de Mcbride", "Jean-paul Van de Mcbride", "Jean-paul VAN de Mcbride",
      "Jean-Paul Van de Mcbride", "Jean-Paul VAN de Mcbride", "Jean-paul Van de McBride",
      "Jean-paul van de McBride", "Jean-Paul Van de McBride", "Jean-Paul van de McBride",
      "Jean-paul Van de McBride", "Jean-paul VAN de McBride", "Jean-Paul Van de McBride",
      "Jean-Paul VAN de McBride",
  };
  // Repeated and end-of-text entries beside punctuation: only the first "DE" of the pair is a
  // whole word; the last one is only found as a prefix, which spells it the same.
  const char* const repeated[8] = {
      "O'neil-mcdonald De De", "O'neil-mcdonald de De", "O'Neil-Mcdonald De De",
      "O'Neil-Mcdonald de De", "O'neil-mcdonald De De", "O'neil-mcdonald DE De",
      "O'Neil-Mcdonald De De", "O'Neil-Mcdonald DE De",
  };
  for (int16_t flags = 0; flags < 16; ++flags) {
    EXPECT_EQ(Proper2("jean-paul VAN de mcbride", "van/de/mc", flags), names[flags]) << flags;
    EXPECT_EQ(Proper2("O'NEIL-MCDONALD DE DE", "mc/de", flags), repeated[flags % 8]) << flags;
  }
}

// Texts of up to 64 bytes take their case pass in one vector where the processor allows it:
// every byte after every byte (a blank, punctuation or anything else before it), under both
// word rules, and every length around the vector's, give what the byte walk gives.
TEST_F(ProperNames, TheCasePassAtEveryLevelEqualsTheByteWalk) {
  auto at_level = [](std::uint32_t allowed, const std::string& text, std::uint16_t flags) {
    frame::ScopedCpuFeatures level(allowed);
    std::string out(text.size(), '\0');
    strings::ProperCase({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, flags,
                        {reinterpret_cast<std::uint8_t*>(out.data()), out.size()});
    return out;
  };
  for (const std::uint16_t flags : {std::uint16_t{0}, std::uint16_t{2}, std::uint16_t{15}}) {
    for (int a = 0; a < 256; ++a) {
      for (int b = 0; b < 256; ++b) {
        const std::string text{static_cast<char>(a), static_cast<char>(b)};
        ASSERT_EQ(at_level(frame::cpu::kAll, text, flags), at_level(0, text, flags))
            << a << " " << b << " flags " << flags;
      }
    }
    std::uint32_t x = 12345;
    for (std::size_t n = 1; n <= 80; ++n) {
      std::string text(n, ' ');
      for (char& c : text) {
        x = x * 1103515245u + 12345u;
        const char kinds[] = " -'!aZzA09\x80.";
        c = (x >> 16) % 3 == 0 ? static_cast<char>(x >> 24) : kinds[(x >> 20) % (sizeof kinds - 1)];
      }
      ASSERT_EQ(at_level(frame::cpu::kAll, text, flags), at_level(0, text, flags))
          << n << " flags " << flags;
    }
  }
}

TEST_F(ProperNames, AgreesWithAPlainTranscriptionUnderEveryFlag) {
  const std::string texts[] = {
      "LUDWIG VAN BEETHOVEN",
      "jean de la fontaine la x",
      "a de de de b de",
      "mcmc mc mcdonald-mcbride o'mcneil",
      "  van  VAN van. van, (van) van",
      "de la de la",
      "DE LA DE LA ",
      "x",
      " ",
      "van",
      "Van vAn VAN",
      "mac'mac mac-mac macmac mac",
      // Long enough that the search for entries leaves its byte walk for memchr.
      "jean de la fontaine, van mcdonald la de mc x, de la mcmc van de la fontaine de",
  };
  const std::string lists[] = {"",       "van",       "de/la", "de la/la", "mc/mcmc",
                               "MC/Mac", "/van//de/", " /a b", "van/van",  "la/de la"};
  for (const std::uint32_t allowed : {frame::cpu::kAll, 0u}) {
    frame::ScopedCpuFeatures level(allowed);
    for (const std::string& text : texts) {
      for (const std::string& list : lists) {
        for (int16_t flags = 0; flags < 16; ++flags) {
          EXPECT_EQ(Proper2(text, list.c_str(), flags), OracleProperName2(text, list, flags))
              << "«" << text << "» / «" << list << "» / " << flags << " / level " << allowed;
        }
      }
    }
  }
}

TEST_F(ProperNames, MarkedPositionsNeverMatchAgain) {
  // The blank inside "de la" belongs to the first entry, so " la " cannot start on it; only
  // the later "la" is matched by the second entry.
  EXPECT_EQ(Proper2("jean de la fontaine la x", "de la/la", 0), "Jean de la Fontaine la X");
  // The second entry "a b" would end on the first one's marks.
  EXPECT_EQ(Proper2("x a b c d", "b c/a b", 0), "X A b c D");
}

TEST_F(ProperNames, EntriesLongerThanTheMatchingAreaAreSkipped) {
  const std::string fits(253, 'a');
  const std::string too_long(254, 'a');
  EXPECT_EQ(Proper2(fits + " b", fits.c_str(), 0), fits + " B");
  EXPECT_EQ(Proper2(too_long + " b", too_long.c_str(), 0), "A" + std::string(253, 'a') + " B");
  const std::string list = too_long + "/van";
  EXPECT_EQ(Proper2("ludwig van beethoven", list.c_str(), 0), "Ludwig van Beethoven");
}

TEST_F(ProperNames, TheLongestTextsAreRewrittenWhole) {
  for (std::size_t length : {std::size_t{65534}, std::size_t{65535}}) {
    std::string text(length, 'q');
    text[length - 2] = ' ';
    std::string expected = text;
    expected[0] = 'Q';
    expected[length - 1] = 'Q';
    // Compared without printing: a failure would otherwise dump 64 KB.
    EXPECT_TRUE(Proper2(text, "", 0) == expected) << length;
    std::string prefixed = expected;  // "q" is a prefix at the very start and the very end
    prefixed[1] = 'Q';
    EXPECT_TRUE(Proper2(text, "q", 8) == prefixed) << length;
    std::string words = text;
    words[1] = ' ';
    std::string kept = words;
    kept[0] = 'q';
    kept[2] = 'Q';
    kept[length - 1] = 'Q';
    EXPECT_TRUE(Proper2(words, "q", 0) == kept) << length;  // listed word at the very start
  }
}

TEST_F(ProperNames, NullAndEmptyArguments) {
  HostString none = nullptr;
  EXPECT_EQ(Take(CPROPERNAME(&none)), "");
  EXPECT_EQ(Take(CPROPERNAME2(&none, "van", 15)), "");
  EXPECT_EQ(Take(CPROPERNAME2(nullptr, "van", 15)), "");
  EXPECT_EQ(Proper2("van gogh", nullptr, 1), "Van Gogh");
  // Bits above the four flags change nothing.
  EXPECT_EQ(Proper2("VAN gogh", "van", static_cast<int16_t>(0xFFF0)), "Van Gogh");
  EXPECT_EQ(Proper2("VAN gogh", "van", static_cast<int16_t>(0xFFF5)), "VAN Gogh");
}

TEST_F(ProperNames, EveryMissingWorkBlockGivesTheEmptyString) {
  const std::string text = "ludwig van beethoven";
  const std::int64_t n = static_cast<std::int64_t>(text.size());
  {
    ScratchBudget none(0);
    EXPECT_EQ(Proper(text), "");
    EXPECT_EQ(Proper2(text, "", 0), "");
  }
  {
    ScratchBudget work_only(n);  // no room for the marks
    EXPECT_EQ(Proper(text), "Ludwig Van Beethoven");
    EXPECT_EQ(Proper2(text, "", 0), "");
  }
  {
    ScratchBudget no_entry_area(2 * n);
    EXPECT_EQ(Proper2(text, "", 0), "Ludwig Van Beethoven");
    EXPECT_EQ(Proper2(text, "van", 0), "");
  }
  {
    ScratchBudget enough(2 * n + static_cast<std::int64_t>(strings::kEntryAreaSize));
    EXPECT_EQ(Proper2(text, "van", 0), "Ludwig van Beethoven");
  }
}

// A text in which no entry can occur is rewritten without marks or entry area, yet answers
// under a budget as if it had taken them: the budget's outcomes do not depend on the list's
// words being found.
TEST_F(ProperNames, BudgetsRefuseTextsWithoutListedWordsAlike) {
  const std::int64_t area = static_cast<std::int64_t>(strings::kEntryAreaSize);
  const ListCase cases[] = {
      {"short text!!", "von/de/la", 1, "Short Text!!"},  // no entry's first letter occurs
      {"SHORT TEXT", "sx", 0, "Short Text"},             // "s" only as a capital, unfolded
      {"SHORT TEXT", "sx", 1, "Short Text"},             // folded: "s" occurs, "sx" does not
      {"short text", "///", 0, "Short Text"},            // separators only: still a list
  };
  for (const auto& c : cases) {
    const auto n = static_cast<std::int64_t>(c.text.size());
    for (const std::int64_t budget : {n, 2 * n, 2 * n + area - 1}) {
      ScratchBudget limited(budget);
      EXPECT_EQ(Proper2(c.text, c.list, c.flags), "") << c.text << " / " << budget;
    }
    ScratchBudget enough(2 * n + area);
    EXPECT_EQ(Proper2(c.text, c.list, c.flags), c.expected) << c.text;
    EXPECT_EQ(OracleProperName2(c.text, c.list, c.flags), c.expected) << c.text;
  }
}

}  // namespace
}  // namespace orbeline::test
