// What the prompt needs beside the language: the history's place, completion candidates.
#include "session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog.h"
#include "support/fixture.h"

namespace orbeline::cli {
namespace {

// Gives the made-up routines below an address to register; the test itself calls none of them.
void Nothing(HostString*) noexcept {}

class SessionTest : public orbeline::test::LibraryTest {};

TEST_F(SessionTest, TheHistoryIsKeptInTheUsersDataFolder) {
  EXPECT_EQ(HistoryPath("/data", "/home/u"), "/data/orbeline/history");
  EXPECT_EQ(HistoryPath(nullptr, "/home/u"), "/home/u/.local/share/orbeline/history");
  EXPECT_EQ(HistoryPath("", "/home/u"), "/home/u/.local/share/orbeline/history");
  // A first folder that is null, empty or not absolute is passed over, and the path is built under
  // .local/share of the second.
  EXPECT_EQ(HistoryPath("relative", "/home/u"), "/home/u/.local/share/orbeline/history");
  EXPECT_EQ(HistoryPath(nullptr, nullptr), "");
  EXPECT_EQ(HistoryPath(nullptr, ""), "");
}

TEST_F(SessionTest, CompletesRoutinesBuiltInsStatementsAndVariablesInAnyCase) {
  const Routine routines[] = {{"CREVERSE", &Nothing}, {"CREMOVE", &Nothing}, {"CGET", &Nothing}};
  Catalog catalog(routines);
  using Names = std::vector<std::string>;
  EXPECT_EQ(Completions("crev", catalog, {}), Names{"CREVERSE"});
  // The answer is sorted by name, although the table has CREVERSE first.
  EXPECT_EQ(Completions("CRE", catalog, {}), (Names{"CREMOVE", "CREVERSE"}));
  EXPECT_EQ(Completions("lef", catalog, {}), Names{"Left"});
  EXPECT_EQ(Completions("ex", catalog, {}), Names{"Exit"});
  // Statements keep the language's spelling and variables their own; "other" is left out because
  // it does not begin with "lo".
  EXPECT_EQ(Completions("lo", catalog, {"longName$", "other"}),
            (Names{"Load", "Long", "longName$"}));
  EXPECT_EQ(Completions("unl", catalog, {}), Names{"Unload"});
  EXPECT_EQ(Completions("zz", catalog, {}), Names{});
  EXPECT_EQ(CommonPrefix({"CREMOVE", "CREVERSE"}), "CRE");
  // Letters are compared without regard to case, and the spelling returned is that of the first
  // name.
  EXPECT_EQ(CommonPrefix({"Long", "longName$"}), "Long");
  EXPECT_EQ(CommonPrefix({}), "");
}

}  // namespace
}  // namespace orbeline::cli
