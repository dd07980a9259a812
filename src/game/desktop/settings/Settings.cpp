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

constexpr int kBack = static_cast<int>(KeyAction::Back);
constexpr int kConfirm = static_cast<int>(KeyAction::Confirm);
static_assert(static_cast<int>(PadAction::Back) == kBack &&
              static_cast<int>(PadAction::Confirm) == kConfirm);

/// Always Back's own: it cancels a key button's wait, so no other action can be put on it.
constexpr const char* kEscape = "escape";

/// The keys that always move the focus: Back on one of them would take it from the menus.
bool isArrow(const std::string& input) {
  return input == "left" || input == "right" || input == "up" || input == "down";
}

/// The settings screen's rules for one action's key, which the file must keep too.
bool fitsAction(int action, const std::string& input) {
  if (input.empty()) return true;
  return action == kBack ? !isArrow(input) : input != kEscape;
}

/// Two actions that may never share an input: any two but Confirm with one of the others
/// (A jumps in a level and presses in a menu, as Space does); Back and Confirm never.
bool exclusive(int a, int b) {
  if (a == b) return false;
  if (a == kConfirm || b == kConfirm) return a == kBack || b == kBack;
  return true;
}

/// Whether a clash between the two hands the other action the old input: among the level's and
/// the map's actions; Confirm shares instead, and Back never takes Confirm's input.
bool swaps(int a, int b) { return a != b && a != kConfirm && b != kConfirm; }

/// No input twice in one action, nor in two actions that may not share it.
bool sharesFit(const SlotMap& map) {
  for (int a = 0; a < kBoundActions; ++a)
    for (int s = 0; s < kBoundSlots; ++s) {
      const std::string& in = map[a][s];
      if (in.empty()) continue;
      if (in == map[a][1 - s]) return false;
      for (int b = a + 1; b < kBoundActions; ++b)
        for (const std::string& other : map[b])
          if (other == in && exclusive(a, b)) return false;
    }
  return true;
}

/// `map` with `action`'s `slot` on `input`: its own other slot changes places with it, and an
/// action that had it takes the slot's old input (Confirm shares).
SlotMap rebound(SlotMap map, int action, int slot, const std::string& input) {
  std::string mine = map[action][slot];
  if (mine == input) return map;
  if (map[action][1 - slot] == input) {
    std::swap(map[action][0], map[action][1]);
    return map;
  }
  for (int b = 0; b < kBoundActions; ++b)
    for (std::string& other : map[b])
      if (other == input && swaps(action, b)) other = mine;
  map[action][slot] = input;
  return map;
}

/// Reads one action's slots from a file: ["a", "b"] (either may be "" for none). An older
/// file's lone string is the first slot, and says nothing of the second.
bool readSlots(const json& v, std::array<std::string, kBoundSlots>& slots,
               std::array<bool, kBoundSlots>& given, bool (*bindable)(const std::string&)) {
  if (v.is_string()) {
    if (!bindable(v.get<std::string>())) return false;
    slots[0] = v.get<std::string>();
    given[0] = true;
    return true;
  }
  if (!v.is_array() || v.size() != kBoundSlots) return false;
  for (int s = 0; s < kBoundSlots; ++s) {
    const json& in = v[static_cast<std::size_t>(s)];
    if (!in.is_string() || (!in.get<std::string>().empty() && !bindable(in.get<std::string>())))
      return false;
    slots[s] = in.get<std::string>();
    given[s] = true;
  }
  return true;
}

/// The slots a table did not give keep their defaults, unless a given one took that key from
/// them. Confirm keeps Enter and Space, so an older table that put Back there is still refused.
void dropTakenDefaults(KeyMap& keys,
                       const std::array<std::array<bool, kBoundSlots>, kBoundActions>& given) {
  for (int b = 0; b < kBoundActions; ++b)
    for (int t = 0; t < kBoundSlots; ++t) {
      if (given[b][t] || b == kConfirm || keys[b][t].empty()) continue;
      for (int a = 0; a < kBoundActions; ++a)
        for (int s = 0; s < kBoundSlots; ++s)
          if (given[a][s] && keys[a][s] == keys[b][t] && (a == b || exclusive(a, b)))
            keys[b][t].clear();
    }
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
    case KeyAction::Retry:
      return "retry";
    case KeyAction::Back:
      return "back";
    case KeyAction::Confirm:
      return "confirm";
    case KeyAction::Watch:
      break;
  }
  return "watch";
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

bool Settings::padFits(const PadMap& pad) { return sharesFit(pad); }

const std::string& Settings::pad(PadAction action, int slot) const {
  return v_.pad[static_cast<int>(action)][std::clamp(slot, 0, kPadSlots - 1)];
}

std::string Settings::padRefusal(PadAction action, int slot, const std::string& input) const {
  if (!padBindable(input)) return "That is not a pad button";
  if (slot < 0 || slot >= kPadSlots) return "No such slot";
  if (!sharesFit(rebound(v_.pad, static_cast<int>(action), slot, input)))
    return "Back and Confirm need their own buttons";
  return "";
}

bool Settings::bindPad(PadAction action, int slot, const std::string& input) {
  if (!padRefusal(action, slot, input).empty()) return false;
  if (v_.pad[static_cast<int>(action)][slot] == input) return true;
  v_.pad = rebound(v_.pad, static_cast<int>(action), slot, input);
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

KeyMap Settings::defaultKeys() {
  return {{{"left", "a"},
           {"right", "d"},
           {"up", "space"},
           {"r", ""},
           {"escape", "backspace"},
           {"enter", "space"},
           {"x", ""}}};
}

bool Settings::keysFit(const KeyMap& keys) {
  for (int a = 0; a < kKeyActions; ++a)
    for (const std::string& in : keys[a])
      if ((!in.empty() && !bindable(in)) || !fitsAction(a, in)) return false;
  return sharesFit(keys);
}

std::optional<KeyMap> Settings::keysFromPrimaries(const std::array<std::string, 5>& primaries) {
  static constexpr std::array<KeyAction, 5> kOrder{
      KeyAction::Left, KeyAction::Right, KeyAction::Jump, KeyAction::Back, KeyAction::Retry};
  KeyMap keys = defaultKeys();
  std::array<std::array<bool, kKeySlots>, kKeyActions> given{};
  for (std::size_t i = 0; i < kOrder.size(); ++i) {
    if (!bindable(primaries[i])) return std::nullopt;
    keys[index(kOrder[i])][0] = primaries[i];
    given[index(kOrder[i])][0] = true;
  }
  dropTakenDefaults(keys, given);
  if (!keysFit(keys)) return std::nullopt;
  return keys;
}

const std::string& Settings::key(KeyAction action, int slot) const {
  return v_.keys[index(action)][std::clamp(slot, 0, kKeySlots - 1)];
}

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
    if (ok && sharesFit(pad))
      v_.pad = pad;
    else
      note(unusable, kPad);
  }
  if (const json* v = field(kKeys)) {
    if (!readKeys(*v)) note(unusable, kKeys);
  }
}

bool Settings::readKeys(const json& v) {
  // Keys go together: a table with a bad or a shared key is not used at all, so no key does
  // two things it may not.
  if (!v.is_object()) return false;
  KeyMap keys = defaultKeys();
  std::array<std::array<bool, kKeySlots>, kKeyActions> given{};
  for (int a = 0; a < kKeyActions; ++a) {
    auto it = v.find(actionName(static_cast<KeyAction>(a)));
    if (it == v.end()) continue;  // an older file: that action keeps its default
    if (!readSlots(*it, keys[a], given[a], &Settings::bindable)) return false;
  }
  dropTakenDefaults(keys, given);
  if (!keysFit(keys)) return false;
  v_.keys = keys;
  return true;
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

std::string Settings::keyRefusal(KeyAction action, const std::string& input, int slot) const {
  if (input == "f11" || input == "f3") return "F11 and F3 belong to the window";
  if (!bindable(input)) return "That key cannot be used";
  if (slot < 0 || slot >= kKeySlots) return "No such slot";
  const int a = index(action);
  // Neither the key taken nor the one a swap hands on may break the screen's rules (Back on an
  // arrow, Escape on anything but Back, Back and Confirm on one key).
  if (!fitsAction(a, input))
    return action == KeyAction::Back ? "Back cannot take a menu key" : "Esc belongs to Back";
  const KeyMap next = rebound(v_.keys, a, slot, input);
  for (int b = 0; b < kKeyActions; ++b)
    for (const std::string& in : next[b])
      if (!fitsAction(b, in))
        return b == kBack ? "Back would get a menu key" : "Esc belongs to Back";
  if (!sharesFit(next))
    return action == KeyAction::Back ? "Back cannot take a menu key"
                                     : "Back and Confirm need their own keys";
  return "";
}

bool Settings::bindKey(KeyAction action, const std::string& input, int slot) {
  if (!keyRefusal(action, input, slot).empty()) return false;
  if (v_.keys[index(action)][slot] == input) return true;
  v_.keys = rebound(v_.keys, index(action), slot, input);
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
  for (int a = 0; a < kKeyActions; ++a)
    keys[actionName(static_cast<KeyAction>(a))] = json::array({v_.keys[a][0], v_.keys[a][1]});
}

}  // namespace lumidor
