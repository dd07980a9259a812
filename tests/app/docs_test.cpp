// Every option --help names is told in the man page and in the README's command block.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "support/Headless.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(LUMIDOR_TEST_DIR).parent_path();

std::set<std::string> optionsIn(const std::string& text) {
  // A name needs a lower-case letter right after the two hyphens, so a bare "--" is passed over,
  // and "--size=3" would give "--size".
  static const std::regex option(R"(--[a-z][a-z-]*)");
  std::set<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it)
    out.insert(it->str());
  return out;
}

std::string helpText() {
  eng::test::TempDir dir;
  // The quotes keep a space in either path from splitting the shell command.
  const std::string cmd =
      std::string("'") + LUMIDOR_GAME_BINARY + "' --help >'" + (dir / "out").string() + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  return eng::test::readFile(dir / "out");
}

/// The man page as it reads: roff's escaped hyphens ("\-") are hyphens.
std::string manPage() {
  std::string text = eng::test::readFile(kSourceRoot / "packaging" / "lumidor.6");
  // Erasing one character at the match takes only the backslash, so "\-\-help" becomes "--help".
  // Each round shortens the text, so the loop ends.
  for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) text.erase(at, 1);
  return text;
}

/// The first fenced block after the README's "## Command line".
std::string readmeCommandBlock() {
  const std::string text = eng::test::readFile(kSourceRoot / "README.md");
  const auto section = text.find("## Command line");
  if (section == std::string::npos) return {};
  const auto open = text.find("```", section);
  // A missing opening fence carries npos on to close, so the one test below covers both fences;
  // open + 3 starts the search past the opening backticks.
  const auto close = open == std::string::npos ? open : text.find("```", open + 3);
  if (close == std::string::npos) return {};
  return text.substr(open, close - open);
}

TEST(Docs, TheManPageAndTheReadmeTellEveryOptionOfHelp) {
  const std::set<std::string> help = optionsIn(helpText());
  // With an empty or cut help text the loop below would pass having compared little or nothing, so
  // at least 11 distinct options are required first.
  ASSERT_GT(help.size(), 10u);
  const std::set<std::string> man = optionsIn(manPage());
  const std::set<std::string> readme = optionsIn(readmeCommandBlock());
  // The comparison runs one way: the man page and the README may name options that --help does
  // not.
  for (const std::string& option : help) {
    EXPECT_TRUE(man.count(option)) << option << " is not in packaging/lumidor.6";
    EXPECT_TRUE(readme.count(option)) << option << " is not in the README's command block";
  }
}

}  // namespace
