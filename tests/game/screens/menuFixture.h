#pragma once

// A booted headless game for the menu, map and end-screen tests, with stand-in levels so that
// the maps' buttons lead somewhere light, and small ways to look at what is on screen.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../support/TestGame.h"
#include "engine/scene/Stage.h"
#include "game/SceneRecord.h"

namespace lumidor::test {

/// A stand-in for a level: plays the level theme like a real one and draws nothing.
inline void registerStandInLevels(TestGame& t) {
  for (int n = 1; n <= 13; ++n) {
    t.registerScene("mundo01.fase" + std::to_string(n), [&t](eng::Group&, eng::Group&) {
      t.game().sound.stopThemeMenu();
      t.game().sound.playTheme();
    });
  }
}

class MenuTest : public ::testing::Test {
 protected:
  /// Boots into an empty scene, puts the stand-in levels in place, then goes to `scene`.
  void enter(const std::string& scene, std::shared_ptr<SceneRecord> record = nullptr) {
    if (!booted_) {
      t.registerScene("test", [](eng::Group&, eng::Group&) {});
      t.boot("test");
      registerStandInLevels(t);
      booted_ = true;
    }
    t.gotoScene(scene, std::move(record));
    ASSERT_EQ(t.sceneName(), scene);
  }

  Game& game() { return t.game(); }
  eng::Engine& engine() { return t.engine(); }

  /// The object a finger at (x, y) would reach in the scene, or null.
  eng::DisplayObject* touchableAt(float x, float y) {
    std::vector<eng::DisplayObject*> hits;
    eng::Stage::hitTestAll(engine().stage.sceneGroup(), x, y, hits);
    return hits.empty() ? nullptr : hits.front();
  }
  /// The image drawn at (x, y) in the scene group, topmost first, or null.
  eng::Image* imageAt(float x, float y) {
    eng::Group& group = engine().stage.sceneGroup();
    for (int i = group.numChildren() - 1; i >= 0; --i) {
      auto* image = dynamic_cast<eng::Image*>(&group.child(i));
      if (image && image->isVisible() && image->hitTest(x, y)) return image;
    }
    return nullptr;
  }

  /// Audio calls since the last mark.
  std::vector<eng::AudioCall> audioSinceMark() {
    const auto& log = t.engine().audio->log();
    return {log.begin() + static_cast<std::ptrdiff_t>(mark_), log.end()};
  }
  void markAudio() { mark_ = t.engine().audio->log().size(); }
  int playsOf(const std::string& file) {
    int n = 0;
    for (const auto& c : audioSinceMark())
      if (c.op == "play" && c.file == file) ++n;
    return n;
  }
  bool stopped(eng::Channel ch) {
    for (const auto& c : audioSinceMark())
      if (c.op == "stop" && c.channel == ch) return true;
    return false;
  }
  int clicks() { return playsOf("sounds/menuShowHide.ogg"); }

  /// The last scene change in the trace.
  nlohmann::json lastChange() const { return t.trace("scene").back(); }
  std::size_t changes() const { return t.trace("scene").size(); }

  TestGame t;

 private:
  bool booted_ = false;
  std::size_t mark_ = 0;
};

inline std::shared_ptr<SceneRecord> recordWith(const std::string& actualPhase) {
  auto r = std::make_shared<SceneRecord>();
  r->actualPhase = actualPhase;
  return r;
}

}  // namespace lumidor::test
