#include "game/desktop/settings/Settings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/input/Bindings.h"
#include "game/classes/Score2.h"

namespace lumidor {

using nlohmann::json;

namespace {

constexpr const char* kMusic = "musicVolume";
constexpr const char* kEffects = "effectsVolume";
constexpr const char* kFullscreen = "fullscreen";
constexpr const char* kWindow = "window";
constexpr const char* kButtons = "onScreenButtons";
constexpr const char* kBanners = "banners";
constexpr const char* kGhost = "ghost";
constexpr const char* kGameSpeed = "gameSpeed";
constexpr const char* kTimer = "timer";
constexpr const char* kKeys = "keys";
constexpr const char* kPad = "pad";
constexpr const char* kDeadZone = "stickDeadZone";
constexpr const char* kRumble = "rumble";
constexpr const char* kPauseOnFocusLoss = "pauseOnFocusLoss";

constexpr std::array<OnScreenButtons, 3> kButtonModes{
    OnScreenButtons::Auto, OnScreenButtons::Always, OnScreenButtons::Never};

/// A whole number in [lo, hi] (1.0 counts as 1), or nothing.
std::optional<int> wholeIn(const json& v, int lo, int hi) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  if (!std::isfinite(d) || d != std::floor(d) || d < lo || d > hi) return std::nullopt;
  return static_cast<int>(d);
}

/// Keys the menus move and press with: Back on one of them would take it from the menus.
bool steersMenus(const std::string& input) {
  for (const char* key : {"left", "right", "up", "down", "enter", "space"}) {
    if (input == key) return true;
  }
  return false;
}

constexpr int kBackIndex = static_cast<int>(KeyAction::Back);
/// Always Back's own: it cancels a key button's wait, so no other action can be put on it.
constexpr const char* kEscape = "escape";

/// The settings screen's rules for one action's key, which the file must keep too.
bool fitsAction(int action, const std::string& input) {
  return action == kBackIndex ? !steersMenus(input) : input != kEscape;
}

constexpr int kPadBack = static_cast<int>(PadAction::Back);
constexpr int kPadConfirm = static_cast<int>(PadAction::Confirm);

/// Two actions that may never share a pad input: any two but Confirm with one of the others
/// (A jumps in a level and presses in a menu); Back and Confirm never.
bool padExclusive(int a, int b) {
  if (a == b) return false;
  if (a == kPadConfirm || b == kPadConfirm) return a == kPadBack || b == kPadBack;
  return true;
}

/// Whether a clash between the two hands the other action the old button: among the level's and
/// the map's actions; Confirm shares instead, and Back never takes Confirm's button.
bool padSwaps(int a, int b) { return a != b && a != kPadConfirm && b != kPadConfirm; }

/// Whether a whole pad table keeps the rules (the file must too).
bool padTableFits(const PadMap& pad) {
  for (int a = 0; a < kPadActions; ++a)
    for (int s = 0; s < kPadSlots; ++s) {
      const std::string& in = pad[a][s];
      if (in.empty()) continue;
      if (in == pad[a][1 - s]) return false;
      for (int b = a + 1; b < kPadActions; ++b)
        for (const std::string& other : pad[b])
          if (other == in && padExclusive(a, b)) return false;
    }
  return true;
}

void note(std::string& list, const std::string& name) { list += (list.empty() ? "" : ", ") + name; }

}  // namespace

Settings::Settings(Score2& files, LogFn log) : files_(files), log_(std::move(log)) {}

Settings Settings::loaded(Score2& files, LogFn log) {
  Settings settings(files, std::move(log));
  settings.load();
  return settings;
}

const char* Settings::actionName(KeyAction action) {
  switch (action) {
    case KeyAction::Left:
      return "left";
    case KeyAction::Right:
      return "right";
    case KeyAction::Jump:
      return "jump";
    case KeyAction::Back:
      return "back";
    case KeyAction::Retry:
      break;
  }
  return "retry";
}

const char* Settings::buttonsName(OnScreenButtons mode) {
  switch (mode) {
    case OnScreenButtons::Auto:
      return "auto";
    case OnScreenButtons::Always:
      return "always";
    case OnScreenButtons::Never:
      break;
  }
  return "never";
}

PadMap Settings::defaultPad() {
  return {{{"pad_left", "stick_left"},
           {"pad_right", "stick_right"},
           {"pad_a", ""},
           {"pad_y", ""},
           {"pad_b", "pad_start"},
           {"pad_a", ""},
           {"pad_x", ""}}};
}

const char* Settings::padActionName(PadAction action) {
  switch (action) {
    case PadAction::Left:
      return "left";
    case PadAction::Right:
      return "right";
    case PadAction::Jump:
      return "jump";
    case PadAction::Retry:
      return "retry";
    case PadAction::Back:
      return "back";
    case PadAction::Confirm:
      return "confirm";
    case PadAction::Watch:
      break;
  }
  return "watch";
}

bool Settings::padBindable(const std::string& input) {
  static constexpr std::array<const char*, 14> kInputs{
      "pad_a",     "pad_b",  "pad_x",    "pad_y",      "pad_start",   "pad_back", "pad_left",
      "pad_right", "pad_up", "pad_down", "stick_left", "stick_right", "stick_up", "stick_down"};
  return std::find(kInputs.begin(), kInputs.end(), input) != kInputs.end();
}

bool Settings::padFits(const PadMap& pad) { return padTableFits(pad); }

const std::string& Settings::pad(PadAction action, int slot) const {
  return v_.pad[static_cast<int>(action)][std::clamp(slot, 0, kPadSlots - 1)];
}

std::string Settings::padRefusal(PadAction action, int slot, const std::string& input) const {
  if (!padBindable(input)) return "That is not a pad button";
  if (slot < 0 || slot >= kPadSlots) return "No such slot";
  PadMap next = v_.pad;
  const int a = static_cast<int>(action);
  std::string mine = next[a][slot];
  if (mine == input) return "";
  if (next[a][1 - slot] == input) {
    std::swap(next[a][0], next[a][1]);  // its own other slot: the two change places
  } else {
    for (int b = 0; b < kPadActions; ++b)
      for (std::string& other : next[b])
        if (other == input && padSwaps(a, b)) other = mine;  // a swap
    next[a][slot] = input;
  }
  if (!padTableFits(next)) return "Back and Confirm need their own buttons";
  return "";
}

bool Settings::bindPad(PadAction action, int slot, const std::string& input) {
  if (!padRefusal(action, slot, input).empty()) return false;
  const int a = static_cast<int>(action);
  std::string& mine = v_.pad[a][slot];
  if (mine == input) return true;
  if (v_.pad[a][1 - slot] == input) {
    std::swap(v_.pad[a][0], v_.pad[a][1]);
  } else {
    for (int b = 0; b < kPadActions; ++b)
      for (std::string& other : v_.pad[b])
        if (other == input && padSwaps(a, b)) other = mine;
    mine = input;
  }
  storePad();
  return true;
}

void Settings::resetPad() {
  v_.pad = defaultPad();
  storePad();
}

void Settings::storePad() {
  json& pad = (*v_.stored)[kPad];
  if (!pad.is_object()) pad = json::object();
  for (int a = 0; a < kPadActions; ++a)
    pad[padActionName(static_cast<PadAction>(a))] = json::array({v_.pad[a][0], v_.pad[a][1]});
}

const char* Settings::timerName(TimerMode mode) {
  switch (mode) {
    case TimerMode::Off:
      return "off";
    case TimerMode::Level:
      return "level";
    case TimerMode::World:
      break;
  }
  return "world";
}

KeyMap Settings::defaultKeys() { return {"left", "right", "up", "escape", "r"}; }

bool Settings::bindable(const std::string& input) {
  if (input.empty() || input.size() > 24) return false;
  for (const char* prefix : {"pad_", "stick_", "focus_"}) {
    if (input.rfind(prefix, 0) == 0) return false;
  }
  if (input == "f11" || input == "f3") return false;
  if (!eng::isKeyboardKey(input)) return false;  // a name no key has ("nosuchkey")
  // The window names keys in lower case with "_" for spaces ("left_shift", "keypad_+").
  return std::all_of(input.begin(), input.end(),
                     [](char c) { return c > ' ' && c <= '~' && !(c >= 'A' && c <= 'Z'); });
}

void Settings::load() { use(files_.loadSettings(kSettingsFile)); }

void Settings::use(const json& file) {
  *v_.stored = file.is_object() ? file : json::object();  // Score2 hands back objects only
  std::string unusable;
  readFields(*v_.stored, unusable);
  if (!unusable.empty() && log_)
    log_(std::string(kSettingsFile) + ": cannot use " + unusable + "; playing with the defaults" +
         " for those (the file keeps them)");
}

void Settings::readFields(const json& file, std::string& unusable) {
  auto field = [&](const char* name) -> const json* {
    auto it = file.find(name);
    return it == file.end() ? nullptr : &*it;
  };
  if (const json* v = field(kMusic)) {
    if (auto n = wholeIn(*v, 0, 100))
      v_.music = *n;
    else
      note(unusable, kMusic);
  }
  if (const json* v = field(kEffects)) {
    if (auto n = wholeIn(*v, 0, 100))
      v_.effects = *n;
    else
      note(unusable, kEffects);
  }
  if (const json* v = field(kFullscreen)) {
    if (v->is_boolean())
      v_.fullscreen = v->get<bool>();
    else
      note(unusable, kFullscreen);
  }
  if (const json* v = field(kWindow)) {
    std::optional<int> w, h;
    if (v->is_object() && v->contains("width") && v->contains("height")) {
      w = wholeIn((*v)["width"], kMinWindowW, kMaxWindowW);
      h = wholeIn((*v)["height"], kMinWindowH, kMaxWindowH);
    }
    if (w && h) {
      v_.windowW = *w;
      v_.windowH = *h;
    } else {
      note(unusable, kWindow);
    }
  }
  if (const json* v = field(kButtons)) {
    bool known = false;
    for (OnScreenButtons mode : kButtonModes) {
      if (v->is_string() && v->get<std::string>() == buttonsName(mode)) {
        v_.buttons = mode;
        known = true;
      }
    }
    if (!known) note(unusable, kButtons);
  }
  if (const json* v = field(kBanners)) {
    if (v->is_boolean())
      v_.banners = v->get<bool>();
    else
      note(unusable, kBanners);
  }
  if (const json* v = field(kGhost)) {
    if (v->is_boolean())
      v_.ghost = v->get<bool>();
    else
      note(unusable, kGhost);
  }
  if (const json* v = field(kGameSpeed)) {
    // A speed off the steps is refused rather than rounded: full speed, said in the one line.
    const auto n = wholeIn(*v, kSlowestGameSpeed, 100);
    if (n && offeredGameSpeed(*n))
      v_.speed = *n;
    else
      note(unusable, kGameSpeed);
  }
  if (const json* v = field(kTimer)) {
    bool known = false;
    for (TimerMode mode : {TimerMode::Off, TimerMode::Level, TimerMode::World}) {
      if (v->is_string() && v->get<std::string>() == timerName(mode)) {
        v_.timer = mode;
        known = true;
      }
    }
    if (!known) note(unusable, kTimer);
  }
  if (const json* v = field(kDeadZone)) {
    if (auto n = wholeIn(*v, kMinDeadZone, kMaxDeadZone))
      v_.deadZone = *n;
    else
      note(unusable, kDeadZone);
  }
  auto flag = [&](const char* name, bool& to) {
    if (const json* v = field(name)) {
      if (v->is_boolean())
        to = v->get<bool>();
      else
        note(unusable, name);
    }
  };
  flag(kRumble, v_.rumble);
  flag(kPauseOnFocusLoss, v_.pauseOnFocusLoss);
  if (const json* v = field(kPad)) {
    // As the keys: a table with a bad or a shared button is not used at all.
    PadMap pad = defaultPad();
    bool ok = v->is_object();
    for (int a = 0; ok && a < kPadActions; ++a) {
      auto it = v->find(padActionName(static_cast<PadAction>(a)));
      if (it == v->end()) continue;  // an older file: that action keeps its default
      ok = it->is_array() && it->size() == kPadSlots;
      for (int slot = 0; ok && slot < kPadSlots; ++slot) {
        const json& in = (*it)[static_cast<std::size_t>(slot)];
        ok =
            in.is_string() && (in.get<std::string>().empty() || padBindable(in.get<std::string>()));
        if (ok) pad[a][slot] = in.get<std::string>();
      }
    }
    if (ok && padTableFits(pad))
      v_.pad = pad;
    else
      note(unusable, kPad);
  }
  if (const json* v = field(kKeys)) {
    // Keys go together: a table with a bad or a shared key is not used at all, so no action is
    // left without a key and no key does two things.
    KeyMap keys = defaultKeys();
    bool ok = v->is_object();
    for (int a = 0; ok && a < kKeyActions; ++a) {
      auto it = v->find(actionName(static_cast<KeyAction>(a)));
      if (it == v->end()) continue;  // an older file: that action keeps its default
      ok = it->is_string() && bindable(it->get<std::string>());
      if (ok) keys[a] = it->get<std::string>();
    }
    for (int a = 0; ok && a < kKeyActions; ++a)
      for (int b = a + 1; ok && b < kKeyActions; ++b) ok = keys[a] != keys[b];
    for (int a = 0; ok && a < kKeyActions; ++a) ok = fitsAction(a, keys[a]);
    if (ok)
      v_.keys = keys;
    else
      note(unusable, kKeys);
  }
}

bool Settings::save() {
  if (held_) return true;  // a watched run's change: applied, never written
  return files_.saveSettings(*v_.stored, kSettingsFile);
}

void Settings::hold() {
  if (!held_) held_ = v_;
}

void Settings::letGo() {
  if (!held_) return;
  v_ = std::move(*held_);
  held_.reset();
}

void Settings::setMusicVolume(int percent) {
  v_.music = std::clamp(percent, 0, 100);
  (*v_.stored)[kMusic] = v_.music;
}

void Settings::setEffectsVolume(int percent) {
  v_.effects = std::clamp(percent, 0, 100);
  (*v_.stored)[kEffects] = v_.effects;
}

void Settings::setFullscreen(bool on) {
  v_.fullscreen = on;
  (*v_.stored)[kFullscreen] = on;
}

void Settings::setWindowSize(int width, int height) {
  v_.windowW = std::clamp(width, kMinWindowW, kMaxWindowW);
  v_.windowH = std::clamp(height, kMinWindowH, kMaxWindowH);
  // Fields of a newer version inside "window" stay.
  json& window = (*v_.stored)[kWindow];
  if (!window.is_object()) window = json::object();
  window["width"] = v_.windowW;
  window["height"] = v_.windowH;
}

void Settings::setOnScreenButtons(OnScreenButtons mode) {
  v_.buttons = mode;
  (*v_.stored)[kButtons] = buttonsName(mode);
}

void Settings::setBanners(bool on) {
  v_.banners = on;
  (*v_.stored)[kBanners] = on;
}

void Settings::setGhost(bool on) {
  v_.ghost = on;
  (*v_.stored)[kGhost] = on;
}

void Settings::setTimer(TimerMode mode) {
  v_.timer = mode;
  (*v_.stored)[kTimer] = timerName(mode);
}

void Settings::setStickDeadZone(int percent) {
  v_.deadZone = std::clamp(percent, kMinDeadZone, kMaxDeadZone);
  (*v_.stored)[kDeadZone] = v_.deadZone;
}

void Settings::setRumble(bool on) {
  v_.rumble = on;
  (*v_.stored)[kRumble] = on;
}

void Settings::setPauseOnFocusLoss(bool on) {
  v_.pauseOnFocusLoss = on;
  (*v_.stored)[kPauseOnFocusLoss] = on;
}

bool Settings::offeredGameSpeed(long long percent) {
  return percent >= kSlowestGameSpeed && percent <= 100 && percent % kGameSpeedStep == 0;
}

void Settings::setGameSpeed(int percent) {
  const int clamped = std::clamp(percent, kSlowestGameSpeed, 100);
  v_.speed = clamped - clamped % kGameSpeedStep;
  v_.runSpeed.reset();
  (*v_.stored)[kGameSpeed] = v_.speed;
}

void Settings::setGameSpeedForRun(int percent) {
  const int clamped = std::clamp(percent, kSlowestGameSpeed, 100);
  v_.runSpeed = clamped - clamped % kGameSpeedStep;
}

std::string Settings::keyRefusal(KeyAction action, const std::string& input) const {
  if (input == "f11" || input == "f3") return "F11 and F3 belong to the window";
  if (!bindable(input)) return "That key cannot be used";
  const std::string& mine = v_.keys[index(action)];
  if (mine == input) return "";
  // Neither the key taken nor the one a swap hands on may break the screen's rules (Back on a
  // key the menus steer with, Escape on anything but Back).
  if (!fitsAction(index(action), input))
    return action == KeyAction::Back ? "Back cannot take a menu key" : "Esc belongs to Back";
  for (int a = 0; a < kKeyActions; ++a) {
    if (v_.keys[a] == input && !fitsAction(a, mine))
      return a == kBackIndex ? "Back would get a menu key" : "Esc belongs to Back";
  }
  return "";
}

bool Settings::bindKey(KeyAction action, const std::string& input) {
  if (!keyRefusal(action, input).empty()) return false;
  std::string& mine = v_.keys[index(action)];
  if (mine == input) return true;
  for (std::string& other : v_.keys) {
    if (other == input) other = mine;  // a swap: the other action takes the freed key
  }
  mine = input;
  storeKeys();
  return true;
}

void Settings::resetKeys() {
  v_.keys = defaultKeys();
  storeKeys();
}

void Settings::storeKeys() {
  json& keys = (*v_.stored)[kKeys];
  if (!keys.is_object()) keys = json::object();
  for (int a = 0; a < kKeyActions; ++a) keys[actionName(static_cast<KeyAction>(a))] = v_.keys[a];
}

}  // namespace lumidor
