// A world-1 level written as a file plays exactly as its C++ twin: the same winning replay,
// from the same place in the game, writes the same trace byte for byte and moves the hero along
// the same path (the trace alone tells events, not places).

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "engine/scene/SceneManager.h"
#include "game/Game.h"
#include "game/levelFiles/fileLevel.h"
#include "game/levelFiles/levelWriter.h"
#include "game/mundo01/levelSkeleton.h"
#include "game/scenes.h"
#include "support/Headless.h"

namespace lumidor::test {
namespace {

namespace fs = std::filesystem;

struct Twin {
  const char* file;    ///< under tests/levels
  int level;           ///< its twin, "mundo01.faseN"
  const char* replay;  ///< under tests/replays
  int frames;
};
void PrintTo(const Twin& t, std::ostream* os) { *os << t.file; }

struct Played {
  std::string trace;
  std::string heroPath;  ///< "x,y" of every frame the level ran
};

enum class From { Code, File, FileWrittenBack };

// The run; the level in its scene's place is the file's, or the file's as the editor would
// write it again.
Played play(const Twin& twin, From from) {
  const bool fromFile = from != From::Code;
  Played played;
  eng::test::TempDir out;
  const fs::path trace = out.path() / "trace.jsonl";
  const fs::path tests = LUMIDOR_TEST_DIR;
  {
    eng::test::HeadlessEngine h([&](eng::EngineOptions& o) {
      o.replay = tests / "replays" / twin.replay;
      o.trace = trace;
      o.keepEvents = false;
    });
    EXPECT_TRUE(h.engine->replayError().empty()) << h.engine->replayError();
    Game game(*h.engine);
    registerScenes(game);
    const std::string scene = "mundo01.fase" + std::to_string(twin.level);
    if (fromFile) {
      std::string line;
      auto plan = loadLevelFile(tests / "levels" / twin.file, h.engine->options.assetDir, line);
      EXPECT_TRUE(plan) << line;
      if (!plan) return played;
      if (from == From::FileWrittenBack) {
        LevelFileError error;
        const auto again = parseLevelFile(
            writeLevelFile(*plan), [](std::string_view) { return true; }, error);
        EXPECT_TRUE(again) << error.field << ": " << error.why;
        if (!again) return played;
        *plan = *again;
      }
      const LevelSettings world1 = LevelSettings::forLevel(twin.level);
      const LevelPlace place{.sceneName = scene,
                             .nextPhase = world1.nextPhase,
                             .points = world1.points,
                             .progressCell = world1.progressCell};
      game.registerScene(scene,
                         [plan = *plan, place](Game& g) { return makeFileLevel(g, plan, place); });
    }
    // As boot does, but without registering the scenes again over the file's.
    game.gotoScene(scene);
    h.engine->scenes.applyPendingChange();
    for (int f = 0; f < twin.frames; ++f) {
      h.engine->runFrame();
      const auto* level = dynamic_cast<const LevelSkeleton*>(h.engine->scenes.current());
      if (!level || !level->hero()) continue;
      played.heroPath +=
          std::to_string(level->hero()->x()) + "," + std::to_string(level->hero()->y()) + "\n";
    }
  }
  played.trace = eng::test::readFile(trace);
  return played;
}

class FileTwin : public ::testing::TestWithParam<Twin> {};

TEST_P(FileTwin, WinsWithTheSameTrace) {
  const Played cpp = play(GetParam(), From::Code);
  ASSERT_NE(cpp.trace.find("\"status\":\"happy.png\""), std::string::npos)
      << "the replay no longer wins";
  const Played file = play(GetParam(), From::File);
  EXPECT_EQ(file.trace, cpp.trace);
  EXPECT_EQ(file.heroPath, cpp.heroPath);
}

TEST_P(FileTwin, WrittenBackWinsWithTheSameTrace) {
  const Played file = play(GetParam(), From::File);
  ASSERT_NE(file.trace.find("\"status\":\"happy.png\""), std::string::npos);
  const Played written = play(GetParam(), From::FileWrittenBack);
  EXPECT_EQ(written.trace, file.trace);
  EXPECT_EQ(written.heroPath, file.heroPath);
}

INSTANTIATE_TEST_SUITE_P(Levels, FileTwin,
                         ::testing::Values(Twin{"fase7.json", 7, "fase7-win.replay", 900}));

}  // namespace
}  // namespace lumidor::test
