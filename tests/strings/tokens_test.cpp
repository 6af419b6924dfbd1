#include "strings/tokens.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "orbeline/orbeline.h"
#include "support/fixture.h"

namespace orbeline::test {
namespace {

class TokensTest : public LibraryTest {};

struct TokenCase {
  const char* text;
  const char* tokens;
  int16_t any;    // CORTOKEN
  int16_t every;  // CANDTOKEN
};

TEST_F(TokensTest, TokenListsSeparatedByTheBar) {
  const std::vector<TokenCase> cases = {
      {"hello world", "xyz|wor", -1, 0},
      {"hello world", "hell|xyz", -1, 0},
      {"hello world", "hell|world", -1, -1},  // the last token keeps its last byte
      {"hello world", "world|", -1, -1},      // a trailing separator ends nothing new
      {"hello world", "|o w|", -1, -1},
      {"hello world", "xyz|abc", 0, 0},
      {"hello world", "hello world!", 0, 0},  // longer than the text
      {"abc", "||", 0, -1},                   // no token at all
      {"abc", "|", 0, -1},
      {"ABC", "abc", 0, 0},  // case-sensitive
      {"a;b", "x;b", 0, 0},  // ";" is no separator here
      {"a;b", "a;b", -1, -1},
      {"", "abc", 0, 0},  // empty text
      {"", "||", 0, 0},
      {"abc", "", 0, 0},  // empty list
      {nullptr, "a", 0, 0},
      {"abc", nullptr, 0, 0},
  };
  for (const TokenCase& c : cases) {
    const std::string label = std::string("text \"") + (c.text ? c.text : "(null)") +
                              "\" tokens \"" + (c.tokens ? c.tokens : "(null)") + "\"";
    EXPECT_EQ(CORTOKEN(c.text, c.tokens), c.any) << label;
    EXPECT_EQ(CANDTOKEN(c.text, c.tokens), c.every) << label;
    // An empty (or absent) separator argument means the bar.
    EXPECT_EQ(CORTOKENIN(c.text, c.tokens, ""), c.any) << label;
    EXPECT_EQ(CANDTOKENIN(c.text, c.tokens, nullptr), c.every) << label;
  }
}

TEST_F(TokensTest, TokenListsWithTheirOwnSeparator) {
  struct Case {
    const char* text;
    const char* tokens;
    const char* separator;
    int16_t any;
    int16_t every;
  };
  const std::vector<Case> cases = {
      {"a;b", "x;b", ";", -1, 0},
      {"a;b", "a;b", ";", -1, -1},
      {"a|b", "a|b", ";", -1, -1},  // "|" is an ordinary byte now: the one token "a|b"
      {"a|c", "a|b", ";", 0, 0},
      {"a;b", "x;b", ";,", -1, 0},  // only the first byte of the argument counts
      {"ab", ";;;", ";", 0, -1},
      {"a b c", "c b", " ", -1, -1},
  };
  for (const Case& c : cases) {
    const std::string label = std::string("text \"") + c.text + "\" tokens \"" + c.tokens +
                              "\" separator \"" + c.separator + "\"";
    EXPECT_EQ(CORTOKENIN(c.text, c.tokens, c.separator), c.any) << label;
    EXPECT_EQ(CANDTOKENIN(c.text, c.tokens, c.separator), c.every) << label;
  }
}

TEST_F(TokensTest, TextsEndAtTheirFirstZeroByte) {
  const char text[] = "abc\0xyz";
  const char tokens[] = "abc\0|xyz";
  EXPECT_EQ(CORTOKEN(text, "xyz"), 0);
  EXPECT_EQ(CANDTOKEN("abcxyz", tokens), -1);  // the list is just "abc"
}

TEST_F(TokensTest, TokensLongerThanAnyWorkBufferAreSearchedWhole) {
  std::string token(5000, 'q');
  token[4000] = 'r';
  const std::string text = "head " + token + " tail";
  std::string near_miss = token;
  near_miss[4500] = 's';  // differs only far beyond byte 2,559
  EXPECT_EQ(CORTOKEN(text.c_str(), token.c_str()), -1);
  EXPECT_EQ(CORTOKEN(text.c_str(), near_miss.c_str()), 0);
  EXPECT_EQ(CANDTOKEN(text.c_str(), ("head|" + token + "|tail").c_str()), -1);
  EXPECT_EQ(CANDTOKEN(text.c_str(), ("head|" + near_miss).c_str()), 0);
}

TEST_F(TokensTest, ScratchMemoryIsNotNeeded) {
  ScratchBudget none(0);
  EXPECT_EQ(CORTOKEN("hello", "xyz|ell"), -1);
  EXPECT_EQ(CANDTOKENIN("hello", "h;o", ";"), -1);
}

TEST(TokenCores, RunsAreFoundAtEveryPlace) {
  const std::string text = "abcabdabe";
  for (std::size_t at = 0; at < text.size(); ++at) {
    for (std::size_t len = 1; at + len <= text.size(); ++len) {
      EXPECT_TRUE(strings::ContainsRun(test::AsBytes(text), test::AsBytes(text.substr(at, len))))
          << "run at " << at << " of " << len;
    }
  }
  EXPECT_FALSE(strings::ContainsRun(test::AsBytes(text), test::AsBytes("abf")));
  EXPECT_FALSE(strings::ContainsRun(test::AsBytes(""), test::AsBytes("a")));
  EXPECT_TRUE(strings::ContainsRun(test::AsBytes(""), test::AsBytes("")));
  // Counted bytes: a zero byte inside a token is an ordinary byte.
  const std::string zeros("x\0y\0z", 5);
  EXPECT_TRUE(
      strings::ContainsAnyToken(test::AsBytes(zeros), test::AsBytes(std::string("\0z", 2)), '|'));
  EXPECT_FALSE(
      strings::ContainsAnyToken(test::AsBytes(zeros), test::AsBytes(std::string("\0\0", 2)), '|'));
}

// Short texts are searched by a byte loop, longer ones by memmem: both agree with a plain find at
// every length around the change, for tokens of every length.
TEST(TokenCores, RunsAgreeWithAPlainFindAtEveryLength) {
  std::mt19937 gen(3);
  const std::string alphabet("aab\0", 4);
  for (int round = 0; round < 20000; ++round) {
    std::string text(gen() % 100, ' ');
    for (char& c : text) c = alphabet[gen() % alphabet.size()];
    std::string token(gen() % 6 + 1, ' ');
    for (char& c : token) c = alphabet[gen() % alphabet.size()];
    ASSERT_EQ(strings::ContainsRun(test::AsBytes(text), test::AsBytes(token)),
              text.find(token) != std::string::npos)
        << test::Hex(text) << " / " << test::Hex(token);
  }
}

}  // namespace
}  // namespace orbeline::test
