// Where the binary finds its pictures and sounds: the flag, the variable, beside the binary,
// the installed data folder, then the source tree; a folder asked for by name must hold them.

#include "assetSearch.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempDir.h"

namespace lumidor::test {
namespace {

namespace fs = std::filesystem;

// Two empty folders are enough to count as assets in these tests; no picture or sound has to be
// inside.
void makeAssets(const fs::path& dir) {
  fs::create_directories(dir / "img");
  fs::create_directories(dir / "sounds");
}

// GoogleTest builds a new fixture for each test, so a flag or variable set in one doesn't carry
// into the next. The constructor names the source tree without creating it; a test makes the
// folders it needs.
class AssetSearchTest : public ::testing::Test {
 protected:
  AssetSearchTest() {
    // An installed layout: <root>/bin/lumidor, <root>/share/lumidor, and a source tree.
    fs::create_directories(root() / "bin");
    search.binaryDir = root() / "bin";
    search.appId = "lumidor";
    search.sourceTree = root() / "src" / "assets";
  }
  fs::path root() const { return dir.path(); }
  eng::test::TempDir dir;
  AssetSearch search;
};

// Places are filled from the lowest priority to the highest and the earlier ones stay, so each
// check shows the newest place winning over all those below it.
TEST_F(AssetSearchTest, TakesTheFirstPlaceThatHoldsThemInOrder) {
  makeAssets(search.sourceTree);
  EXPECT_EQ(findAssets(search).dir, search.sourceTree);
  makeAssets(root() / "share" / "lumidor");
  // Path equality compares element by element, so bin/../share would not equal share: the result
  // must come back in normal form.
  EXPECT_EQ(findAssets(search).dir, (root() / "share" / "lumidor").lexically_normal());
  makeAssets(root() / "bin" / "assets");
  EXPECT_EQ(findAssets(search).dir, root() / "bin" / "assets");
  makeAssets(root() / "env");
  search.env = root() / "env";
  EXPECT_EQ(findAssets(search).dir, root() / "env");
  makeAssets(root() / "flag");
  search.flag = root() / "flag";
  EXPECT_EQ(findAssets(search).dir, root() / "flag");
}

// The source tree holds a full set throughout, so an empty dir proves that a named folder without
// assets stops the search instead of falling back.
TEST_F(AssetSearchTest, AFolderAskedForByNameMustHoldThem) {
  makeAssets(search.sourceTree);
  search.env = root() / "nothing";
  AssetChoice c = findAssets(search);
  EXPECT_FALSE(c.dir);
  EXPECT_NE(c.error.find("LUMIDOR_ASSETS=" + (root() / "nothing").string()), std::string::npos);
  // The variable is still set and bad too; the error must now speak of the flag, which comes
  // first.
  search.flag = root() / "src";  // no img/ right there
  c = findAssets(search);
  EXPECT_FALSE(c.dir);
  EXPECT_NE(c.error.find("--assets"), std::string::npos);
}

TEST_F(AssetSearchTest, NothingFoundNamesEveryPlaceItLooked) {
  fs::create_directories(search.sourceTree / "img");  // half a folder is not one
  const AssetChoice c = findAssets(search);
  EXPECT_FALSE(c.dir);
  // The message must stay on one line although it lists several places.
  EXPECT_EQ(c.error.find('\n'), std::string::npos);
  for (const fs::path& p :
       {root() / "bin" / "assets", root() / "share" / "lumidor", search.sourceTree}) {
    EXPECT_NE(c.error.find(p.lexically_normal().string()), std::string::npos) << p;
  }
}

TEST_F(AssetSearchTest, TheBinaryWithoutAssetsSaysWhereItLookedAndExitsOne) {
  const fs::path err = root() / "err.txt";
  // The single quotes keep each path one shell word even with spaces, and stderr goes to a file
  // the test can read back.
  const std::string cmd = std::string("'") + LUMIDOR_GAME_BINARY + "' --headless --frames 1" +
                          " --data-dir '" + root().string() + "' --assets '" +
                          (root() / "nothing").string() + "' 2> '" + err.string() + "'";
  const int status = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code; WEXITSTATUS means something only after a
  // normal exit, so this check must stop the test.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(err);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Exactly one newline: the binary prints a single, finished line.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_NE(text.find((root() / "nothing").string()), std::string::npos) << text;
}

}  // namespace
}  // namespace lumidor::test
