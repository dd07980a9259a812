#pragma once

// A headless game for tests: an engine with a fresh temp documents folder and silent audio, a
// lumidor::Game, boot, and small helpers to change scene, run frames and act like a player.
//
//   lumidor::test::TestGame t;             // engine + game, not booted
//   t.registerScene("test", [](lumidor::Game& g) { return std::make_unique<MyScene>(g); });
//   t.boot("test");                        // boot, entering "test" by name at once
//   t.frames(30);
//   EXPECT_EQ(t.trace("scene").back()["name"], "reloadScene");

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "Headless.h"
#include "TempDir.h"
#include "engine/App.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/Game.h"
#include "game/classes/Alert.h"
#include "game/classes/Collision.h"
#include "game/classes/Controle.h"
#include "game/classes/DisplayInfo.h"
#include "game/classes/Score2.h"
#include "game/classes/ScoreGoogle.h"
#include "game/classes/Sound.h"
#include "game/classes/Wall.h"
#include "game/classes/timerManager.h"
#include "game/classes/transitionManager.h"
#include "game/desktop/identity.h"

namespace lumidor::test {

using eng::test::TempDir;

inline std::string readText(const std::filesystem::path& file) { return eng::test::readFile(file); }
inline void writeText(const std::filesystem::path& file, const std::string& text) {
  eng::test::writeFile(file, text);
}

/// A scene made of two lambdas, for tests.
class LambdaScene : public eng::Scene {
 public:
  using CreateFn = std::function<void(eng::Group& group, eng::Group& overlay)>;
  LambdaScene(CreateFn create, std::function<void()> clean)
      : create_(std::move(create)), clean_(std::move(clean)) {}
  void create(eng::Group& group, eng::Group& overlay) override {
    if (create_) create_(group, overlay);
  }
  void clean() override {
    if (clean_) clean_();
  }

 private:
  CreateFn create_;
  std::function<void()> clean_;
};

struct TestGameOptions {
  std::uint32_t seed = 1;
  /// Use an existing documents folder instead of a fresh one (not removed at the end).
  std::filesystem::path dataDir;
  /// Load img/ and sounds/ from here instead of the game's assets.
  std::filesystem::path assetDir;
  /// As with --banners: the banner requests are drawn.
  bool banners = true;
};

class TestGame {
 public:
  explicit TestGame(TestGameOptions options = {})
      : dir_(std::make_unique<TempDir>()),
        dataDir_(options.dataDir.empty() ? dir_->path() : options.dataDir),
        engine_(std::make_unique<eng::Engine>(makeOptions(dataDir_, options))),
        banners_(options.banners) {}

  eng::Engine& engine() { return *engine_; }
  /// The game, made (its services built, as at boot) the first time it is asked for: files a
  /// test writes before that are there when the services read them.
  lumidor::Game& game() {
    if (!game_) {
      game_ = std::make_unique<lumidor::Game>(*engine_, lumidor::GameOptions{.banners = banners_});
      for (auto& [name, make] : scenesBefore_) game_->registerScene(name, std::move(make));
      scenesBefore_.clear();
    }
    return *game_;
  }
  /// Before the game is made: as a start with or without --banners.
  void setBanners(bool on) { banners_ = on; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  std::filesystem::path file(const std::string& name) const { return dataDir_ / name; }
  bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
  std::string read(const std::string& name) const { return readText(file(name)); }
  void write(const std::string& name, const std::string& text) { writeText(file(name), text); }

  /// Registers a scene (call before or after boot).
  void registerScene(const std::string& name, lumidor::SceneMaker make) {
    if (game_)
      game_->registerScene(name, std::move(make));
    else
      scenesBefore_.emplace_back(name, std::move(make));
  }
  /// Registers a scene built from two lambdas.
  void registerScene(const std::string& name, LambdaScene::CreateFn create,
                     std::function<void()> clean = {}) {
    registerScene(name, [create, clean](lumidor::Game&) {
      return std::make_unique<LambdaScene>(create, clean);
    });
  }

  /// Boots; when `firstScene` is given, boot goes there by name instead of "splash". Boot
  /// enters the first scene at once, before any frame runs.
  void boot(const std::string& firstScene = "splash") {
    lumidor::boot(game(), firstScene);  // enters the first scene at once
  }
  /// Asks for a change of scene and runs one frame (the change happens at its end).
  void gotoScene(const std::string& name, std::shared_ptr<lumidor::SceneRecord> record = nullptr) {
    if (record)
      game().gotoScene(name, std::move(record));
    else
      game().gotoScene(name);
    engine_->runFrame();
  }
  void frames(int n) { engine_->runFrames(n); }
  /// Runs frames until `done` holds or `max` frames have run; returns whether it held.
  bool runUntil(const std::function<bool()>& done, int max = 600) {
    for (int i = 0; i < max; ++i) {
      if (done()) return true;
      engine_->runFrame();
    }
    return done();
  }
  std::string sceneName() const { return engine_->scenes.currentName(); }

  // Acting like a player (delivered at the next frame's input step; these run that frame).
  void touch(eng::TouchPhase phase, float x, float y, int id = 1) {
    engine_->input.queueTouch(phase, x, y, id);
  }
  void tap(float x, float y, int id = 1) {
    touch(eng::TouchPhase::Began, x, y, id);
    frames(1);
    touch(eng::TouchPhase::Ended, x, y, id);
    frames(1);
  }
  void key(const std::string& name, eng::KeyPhase phase = eng::KeyPhase::Down) {
    engine_->input.queueKey(name, phase);
  }
  /// A key pressed for one frame and let go for one.
  void pressKey(const std::string& name) {
    key(name, eng::KeyPhase::Down);
    frames(1);
    key(name, eng::KeyPhase::Up);
    frames(1);
  }

  /// Trace events with that name.
  std::vector<nlohmann::json> trace(const std::string& name) const;
  /// The console lines so far.
  std::vector<std::string> logLines() const;
  bool logged(const std::string& part) const {
    for (const auto& line : logLines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

 private:
  static eng::EngineOptions makeOptions(const std::filesystem::path& dir,
                                        const TestGameOptions& options) {
    eng::EngineOptions o = eng::headlessOptions(dir);
    lumidor::applyIdentity(o);
    o.seed = options.seed;
    if (!options.assetDir.empty()) o.assetDir = options.assetDir;
    return o;
  }

  std::unique_ptr<TempDir> dir_;
  std::filesystem::path dataDir_;
  std::unique_ptr<eng::Engine> engine_;
  bool banners_;
  std::vector<std::pair<std::string, lumidor::SceneMaker>> scenesBefore_;
  std::unique_ptr<lumidor::Game> game_;
};

}  // namespace lumidor::test
