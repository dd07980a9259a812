/*
 * Checks start-up and the passing of records between scenes, with a fresh TestGame in each test.
 * Boot loads or creates two JSON tables in the data folder, fills the globals of Game and asks for
 * the splash scene. A test therefore writes its files and registers a stub splash before it boots,
 * then reads the results back from the folder, the Game fields and the trace, whose entries are
 * fetched by event name.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../support/TestGame.h"

namespace lumidor {
namespace {

using nlohmann::json;

TEST(Boot, OnAnEmptyFolderCreatesTheTwoTablesScoreFirstThenAsksForTheSplash) {
  test::TestGame t;
  t.registerScene("splash", [](eng::Group&, eng::Group&) {});
  lumidor::boot(t.game());
  t.frames(1);

  // "serviceGoogleScore.json" while ScoreGoogle loads, then "level.json" in the next step.
  std::vector<std::string> saved;
  for (const auto& e : t.trace("save")) saved.push_back(e["file"]);
  EXPECT_EQ(saved, (std::vector<std::string>{"serviceGoogleScore.json", "level.json"}));
  EXPECT_EQ(t.read("serviceGoogleScore.json"), "[]");
  // Three rows of 15 cells, where only the very first cell starts as 1.
  EXPECT_EQ(t.read("level.json"),
            "[[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
            "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]");
  EXPECT_FALSE(t.exists("checkpoint.json"));
  // Any other file in the folder fails the test; leaderboard.json may be there but need not be.
  for (const auto& entry : std::filesystem::directory_iterator(t.dataDir())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "level.json" || name == "serviceGoogleScore.json" ||
                name == "leaderboard.json")
        << name;
  }

  auto scenes = t.trace("scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["name"], "splash");
  EXPECT_EQ(scenes[0]["record"], (json{{"actualPhase", "mundo01.fase"}}));
  EXPECT_TRUE(scenes[0]["effect"].is_null());
}

TEST(Boot, BuildsTheGlobalsAndServicesInOrder) {
  test::TestGame t;
  t.registerScene("splash", [](eng::Group&, eng::Group&) {});
  t.boot();
  Game& g = t.game();
  EXPECT_EQ(g._W, 480);
  EXPECT_EQ(g._H, 320);
  EXPECT_EQ(g.appID, config::kAdUnitId);
  EXPECT_EQ(g.provider, "admob");
  ASSERT_TRUE(g.params);
  EXPECT_EQ(g.params->toJson(), (json{{"actualPhase", "mundo01.fase"}}));
  // Compares pointers: the first scene receives the very record held in params, not an equal copy.
  EXPECT_EQ(g.receivedRecord(), g.params);
  EXPECT_EQ(g.tm.transitionId, 1);
  EXPECT_TRUE(t.engine().physics.isRunning());
  ASSERT_TRUE(g.wall.bottomWall);
  EXPECT_NE(g.wall.bottomWall->body(), nullptr);
  EXPECT_EQ(t.trace("leaderboard").at(0)["provider"], "google");
}

TEST(Boot, KeepsTablesThatAlreadyExist) {
  test::TestGame t;
  const std::string grid =
      "[[1,1,1,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
      "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]";
  t.write("level.json", grid);
  t.write("serviceGoogleScore.json", "[130]");
  t.registerScene("splash", [](eng::Group&, eng::Group&) {});
  t.boot();
  // Comparing the text alone would also pass if boot had written the same content back, so the
  // trace must show no save at all.
  EXPECT_TRUE(t.trace("save").empty());
  EXPECT_EQ(t.read("level.json"), grid);
  EXPECT_EQ(t.read("serviceGoogleScore.json"), "[130]");
}

TEST(Boot, ADamagedTableIsNoReasonToStop) {
  test::TestGame t;
  // The closing bracket is missing, so this does not parse. Boot moves on with a new empty table
  // and keeps the old text beside it under .corrupt.
  t.write("serviceGoogleScore.json", "[13");
  t.registerScene("splash", [](eng::Group&, eng::Group&) {});
  t.boot();
  EXPECT_EQ(t.read("serviceGoogleScore.json"), "[]");
  EXPECT_EQ(t.read("serviceGoogleScore.json.corrupt"), "[13");
  EXPECT_TRUE(t.logged("serviceGoogleScore.json is damaged"));
  EXPECT_EQ(t.sceneName(), "splash");
}

TEST(SceneFlow, TheRecordReachesTheNextSceneAndAbsentDiffersFromEmpty) {
  test::TestGame t;
  std::shared_ptr<SceneRecord> seen;
  t.registerScene("splash", [](eng::Group&, eng::Group&) {});
  t.registerScene("next", [&](eng::Group&, eng::Group&) { seen = t.game().receivedRecord(); });
  t.boot();

  auto record = std::make_shared<SceneRecord>();
  record->actualPhase = "mundo01.fase13";
  // An empty string counts as set and is traced as "", while the record made by boot has no
  // subFase key at all.
  record->subFase = "";
  record->cancelTransitionManager = &t.game().tm;
  t.gotoScene("next", record);
  EXPECT_EQ(seen, record);
  EXPECT_EQ(t.trace("scene").back()["record"], (json{{"actualPhase", "mundo01.fase13"},
                                                     {"subFase", ""},
                                                     {"cancelTransitionManager", "tm"}}));

  t.gotoScene("next");  // by name alone: no record
  EXPECT_EQ(seen, nullptr);
  EXPECT_TRUE(t.trace("scene").back()["record"].is_null());

  // The frame that follows would bring out a change that was only put off.
  EXPECT_FALSE(t.game().gotoScene("nowhere", record));  // unknown: logged, nothing changes
  t.frames(1);
  EXPECT_EQ(t.sceneName(), "next");
}

}  // namespace
}  // namespace lumidor
