// The settings file's reader on any text: it never crashes, what it uses keeps the settings
// screen's rules (volumes and window in range, no key on two actions but Confirm's, Escape
// Back's alone, Back on no key the menus steer with), and the file survives a save and a load
// as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/classes/Score2.h"
#include "game/desktop/keyBindings.h"
#include "game/desktop/settings/Settings.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

bool isArrow(const std::string& key) {
  return key == "left" || key == "right" || key == "up" || key == "down";
}

void checkValues(const lumidor::Settings& s) {
  using lumidor::Settings;
  check(s.musicVolume() >= 0 && s.musicVolume() <= 100);
  check(s.effectsVolume() >= 0 && s.effectsVolume() <= 100);
  check(s.windowWidth() >= Settings::kMinWindowW && s.windowWidth() <= Settings::kMaxWindowW);
  check(s.windowHeight() >= Settings::kMinWindowH && s.windowHeight() <= Settings::kMaxWindowH);
  const lumidor::KeyMap& keys = s.keys();
  const auto& back = keys[static_cast<int>(lumidor::KeyAction::Back)];
  const auto& confirm = keys[static_cast<int>(lumidor::KeyAction::Confirm)];
  std::set<std::string> taken;  // by the actions but Confirm, which shares
  for (int a = 0; a < lumidor::kKeyActions; ++a) {
    const auto action = static_cast<lumidor::KeyAction>(a);
    for (const std::string& key : keys[a]) {
      if (key.empty()) continue;
      check(Settings::bindable(key));
      if (action == lumidor::KeyAction::Confirm) continue;
      check(taken.insert(key).second);
      if (action == lumidor::KeyAction::Back) {
        check(!isArrow(key) && key != confirm[0] && key != confirm[1]);
      } else {
        check(key != "escape");
      }
    }
  }
  // What the keys do in play: Escape goes back or does nothing, a menu key never goes back.
  for (const eng::Binding& b : lumidor::keyBindings(keys)) {
    if (b.input == "escape") check(b.key.empty() || b.key == lumidor::kBackKey);
    if (isArrow(b.input) || b.pressesFocus) check(b.key != lumidor::kBackKey);
    // A key goes back only as one of Back's (the pad's buttons have their own table).
    const bool padInput = b.input.rfind("pad_", 0) == 0 || b.input.rfind("stick_", 0) == 0;
    if (b.key == lumidor::kBackKey && !padInput)
      check(b.input == "back" || b.input == back[0] || b.input == back[1]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using lumidor::Score2;
  using lumidor::Settings;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string problem;
  const auto table = Score2::parse(Score2::Kind::Settings, text, problem);
  if (!table) {
    check(!problem.empty());
    return 0;
  }
  check(table->is_object());
  // Never written to: the folder is only named.
  static Score2 files(std::filesystem::path("/nonexistent-settings-fuzz"), nullptr, nullptr);
  Settings s(files, nullptr);
  s.use(*table);
  checkValues(s);
  // The file is kept as it was, and what a save writes reads back the same.
  check(s.stored() == *table);
  const auto again = Score2::parse(Score2::Kind::Settings, s.stored().dump(), problem);
  check(again && *again == *table);
  Settings t(files, nullptr);
  t.use(*again);
  check(t.keys() == s.keys() && t.musicVolume() == s.musicVolume() &&
        t.windowWidth() == s.windowWidth());
  // The screen's own changes keep the rules too.
  for (int a = 0; a < lumidor::kKeyActions; ++a) {
    const auto action = static_cast<lumidor::KeyAction>(a);
    for (const char* key : {"escape", "enter", "w", "backspace", "up", "q", "x"}) {
      for (int slot = 0; slot < lumidor::kKeySlots; ++slot) {
        s.bindKey(action, key, slot);
        checkValues(s);
      }
    }
  }
  return 0;
}
