// The level map decodes the furthest open level's pictures while it shows: they stay for that
// level when it is entered, and go as soon as any other scene is.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/display/Assets.h"
#include "support/TestGame.h"

namespace lumidor::test {
namespace {

constexpr const char* kFolder = "img/fase11";

TEST(SceneryPrefetch, TheMapsPicturesAheadStayForTheirLevelAndGoWithAnyOtherScene) {
  struct Case {
    const char* next;
    bool kept;
  };
  for (const Case& c :
       {Case{"mundo01.fase11", true}, Case{"mainMenu", false}, Case{"mundo01.fase3", false}}) {
    SCOPED_TRACE(c.next);
    TestGame t;
    nlohmann::json row = nlohmann::json::array(), zeros = nlohmann::json::array();
    for (int i = 1; i <= 15; ++i) {
      row.push_back(i <= 11 ? 1 : 0);
      zeros.push_back(0);
    }
    t.write("level.json", nlohmann::json::array({row, zeros, zeros}).dump());
    eng::Assets& assets = t.engine().assets;
    assets.setBackgroundDecoding(true);  // as in a window
    t.boot("mainMenu");
    t.gotoScene("mapaFases", t.game().params);
    t.frames(1);  // the map stays a frame: what it asked ahead is kept past its own entry
    assets.waitForDecodes();
    const std::size_t ahead = assets.pixelBytes(kFolder);
    EXPECT_GT(ahead, 40u << 20) << "level 11's scenery, decoded while the map shows";
    EXPECT_GT(assets.picturesAhead(), 5u);

    t.gotoScene(c.next);
    assets.waitForDecodes();
    assets.update();
    EXPECT_EQ(assets.picturesAhead(), 0u);
    if (c.kept) {
      EXPECT_EQ(assets.pixelBytes(kFolder), ahead) << "the level found its pictures ready";
    } else {
      EXPECT_EQ(assets.pixelBytes(kFolder), 0u);
    }
  }
}

}  // namespace
}  // namespace lumidor::test
