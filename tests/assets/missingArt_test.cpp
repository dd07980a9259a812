// A picture missing from the install costs one line and a placeholder, never the game: level 1
// still plays through to its result screen. (The loader's own placeholder and log-once rules
// are in tests/engine/display_test.cpp.)

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "../support/TestGame.h"
#include "AssetNames.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Stage.h"
#include "game/screens/reloadScene.h"

namespace lumidor::test {
namespace {

namespace fs = std::filesystem;

/// A copy of the game's assets (links to its files) without the named ones.
class AssetsWithout {
 public:
  explicit AssetsWithout(const std::set<std::string>& left_out) {
    for (const auto& e : fs::recursive_directory_iterator(assetDir())) {
      const fs::path rel = fs::relative(e.path(), assetDir());
      if (e.is_directory()) {
        fs::create_directories(dir_.path() / rel);
      } else if (!left_out.count(rel.generic_string())) {
        fs::create_symlink(e.path(), dir_.path() / rel);
      }
    }
  }
  const fs::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
};

void imagesNamed(eng::DisplayObject& obj, const std::string& file, std::vector<eng::Image*>& out) {
  if (auto* img = dynamic_cast<eng::Image*>(&obj); img && img->file() == file) out.push_back(img);
  if (auto* g = dynamic_cast<eng::Group*>(&obj)) {
    for (const auto& child : g->children()) imagesNamed(*child, file, out);
  }
}

std::vector<std::string> missingLines(const TestGame& t) {
  std::vector<std::string> lines;
  for (const std::string& line : t.logLines()) {
    if (line.find("image") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

TEST(MissingArt, LevelOneWithoutItsRocksAndFaceStillWinsWithPlaceholders) {
  // The rocks are drawn nine times; the happy face only on the next scene.
  const AssetsWithout assets({"img/pedra.png", "img/happy.png"});
  TestGame t(TestGameOptions{.seed = 1, .dataDir = {}, .assetDir = assets.path()});
  std::string error;
  ASSERT_TRUE(
      t.engine().loadReplay(fs::path(LUMIDOR_TEST_DIR) / "replays" / "fase1-win.replay", error))
      << error;
  t.boot("mundo01.fase1");

  std::vector<eng::Image*> rocks;
  imagesNamed(t.engine().stage.sceneGroup(), "img/pedra.png", rocks);
  ASSERT_EQ(rocks.size(), 9u);
  for (const eng::Image* rock : rocks) {
    EXPECT_TRUE(rock->isPlaceholder());
    EXPECT_FLOAT_EQ(rock->width(), 30);  // its body keeps the size asked for
  }
  EXPECT_EQ(missingLines(t), std::vector<std::string>{"missing image: img/pedra.png"});

  ASSERT_TRUE(t.runUntil([&] { return t.sceneName() == "reloadScene"; }, 900));
  t.frames(30);
  auto* result = dynamic_cast<reloadScene*>(t.engine().scenes.current());
  ASSERT_TRUE(result);
  ASSERT_TRUE(result->face);
  EXPECT_EQ(result->face->file(), "img/happy.png");
  EXPECT_TRUE(result->face->isPlaceholder());
  EXPECT_EQ(missingLines(t), (std::vector<std::string>{"missing image: img/pedra.png",
                                                       "missing image: img/happy.png"}));
  // The win was saved as usual: level 2 open.
  EXPECT_EQ(nlohmann::json::parse(t.read("level.json"))[0][1], 1);
}

}  // namespace
}  // namespace lumidor::test
