#pragma once

// A booted game standing in an empty test scene, for driving the service modules headless.
// The sounds load from a folder of stand-in files, so every play really plays (silently).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../support/TestGame.h"

namespace lumidor::test {

inline constexpr const char* kSoundFiles[] = {
    "jump.ogg",   "menuShowHide.ogg", "themeMenu.ogg", "theme.ogg", "gameover.ogg", "victory.ogg",
    "getKey.ogg", "openGrad.ogg",     "saw.ogg",       "arg.ogg",   "fish.ogg"};

inline std::filesystem::path makeSoundFolder(const TempDir& dir) {
  std::filesystem::create_directories(dir.path() / "sounds");
  for (const char* f : kSoundFiles) writeText(dir.path() / "sounds" / f, "stand-in");
  return dir.path();
}

class ServiceTest : public ::testing::Test {
 protected:
  ServiceTest()
      : t(TestGameOptions{.seed = 1, .dataDir = {}, .assetDir = makeSoundFolder(assets)}) {
    // Scenes the services change to; stand-ins so the test needs no real screen.
    for (const char* name : {"test", "reloadScene", "mainMenu", "mapaFases"})
      t.registerScene(name, [](eng::Group&, eng::Group&) {});
    t.boot("test");
    for (const char* name : {"reloadScene", "mainMenu", "mapaFases"})
      t.registerScene(name, [](eng::Group&, eng::Group&) {});
  }

  Game& game() { return t.game(); }
  eng::Engine& engine() { return t.engine(); }
  /// Calls of one op in the sound log, for one file when given.
  int soundCount(const std::string& op, const std::string& file = "") {
    int n = 0;
    for (const auto& c : engine().audio->log())
      if (c.op == op && (file.empty() || c.file == file)) ++n;
    return n;
  }
  std::vector<std::string> sceneChanges() {
    std::vector<std::string> names;
    for (const auto& e : t.trace("scene")) names.push_back(e["name"]);
    return names;
  }

  TempDir assets;
  TestGame t;
};

}  // namespace lumidor::test
