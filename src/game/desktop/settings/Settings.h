#pragma once

#include <array>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "game/tables/JsonBox.h"

namespace lumidor {

class Score2;

/// When the on-screen buttons show: automatic hides them while keys or a gamepad are in use.
enum class OnScreenButtons { Auto, Always, Never };

/// The time-attack timer: hidden, one level's time of play, or a whole-world run's.
enum class TimerMode { Off, Level, World };

/// Two inputs an action, a primary and a second, by action and slot ("" for none). The keyboard
/// and the pad share the actions' order and the rules between them.
inline constexpr int kBoundActions = 7;
inline constexpr int kBoundSlots = 2;
using SlotMap = std::array<std::array<std::string, kBoundSlots>, kBoundActions>;

/// The actions a player can put on keys of their choice: the level's, and the menus' confirm
/// and the map's watch.
enum class KeyAction { Left, Right, Jump, Retry, Back, Confirm, Watch };
inline constexpr int kKeyActions = kBoundActions;
inline constexpr int kKeySlots = kBoundSlots;
/// Keyboard keys by input name ("left", "a", "escape").
using KeyMap = SlotMap;

/// The same actions on gamepad buttons.
enum class PadAction { Left, Right, Jump, Retry, Back, Confirm, Watch };
inline constexpr int kPadActions = kBoundActions;
inline constexpr int kPadSlots = kBoundSlots;
/// Pad inputs ("pad_a", "stick_left").
using PadMap = SlotMap;

/// The player's settings, kept in "settings.json" through Score2 (atomic save, ".bak", a
/// damaged file moved aside with one line). The file is an object; fields this version does
/// not know, and known fields whose value it cannot use, are kept as they were and written back
/// untouched until the player changes that setting, so a newer version's file survives.
///
///   {"musicVolume":100, "effectsVolume":100, "fullscreen":false,
///    "window":{"width":960,"height":640}, "onScreenButtons":"auto", "banners":false, "ghost":true,
///    "gameSpeed":100, "timer":"off", "stickDeadZone":35, "rumble":true, "pauseOnFocusLoss":true,
///    "keys":{"left":["left","a"], ..., "watch":["x",""]},
///    "pad":{"left":["pad_left","stick_left"], ..., "watch":["pad_x",""]}}
class Settings {
 public:
  using LogFn = std::function<void(const std::string&)>;

  static constexpr int kMinWindowW = 240, kMinWindowH = 160;
  static constexpr int kMaxWindowW = 7680, kMaxWindowH = 4320;
  static constexpr int kDefaultWindowW = 960, kDefaultWindowH = 640;
  static constexpr int kSlowestGameSpeed = 50, kGameSpeedStep = 10;
  /// The stick's dead zone in percent of its reach, in steps of 5.
  static constexpr int kMinDeadZone = 10, kMaxDeadZone = 60, kDefaultDeadZone = 35,
                       kDeadZoneStep = 5;

  /// Defaults, not yet read from a file.
  Settings(Score2& files, LogFn log);
  /// Made and read from "settings.json" at once (boot).
  static Settings loaded(Score2& files, LogFn log);

  /// Reads "settings.json" (missing: all defaults; it is written on the first save). Fields that
  /// cannot be used get their default, named in one console line.
  void load();
  /// The same for a file's decoded object, already read (anything but an object is read as
  /// an empty one).
  void use(const nlohmann::json& file);
  /// Writes the whole object; false when the folder refused it (kept in memory then).
  bool save();
  /// While a watched run plays, the changes it makes apply but are not written; letting go puts
  /// back what the player had. Watching must change no saved file.
  void hold();
  void letGo();
  bool held() const { return held_.has_value(); }

  // Volumes in percent, 0 to 100.
  int musicVolume() const { return v_.music; }
  int effectsVolume() const { return v_.effects; }
  void setMusicVolume(int percent);
  void setEffectsVolume(int percent);

  bool fullscreen() const { return v_.fullscreen; }
  int windowWidth() const { return v_.windowW; }
  int windowHeight() const { return v_.windowH; }
  void setFullscreen(bool on);
  /// Clamped to the sizes above.
  void setWindowSize(int width, int height);

  OnScreenButtons onScreenButtons() const { return v_.buttons; }
  void setOnScreenButtons(OnScreenButtons mode);

  bool banners() const { return v_.banners; }
  void setBanners(bool on);

  /// The ghost of a level's best run while playing it.
  bool ghost() const { return v_.ghost; }
  void setGhost(bool on);

  /// An assist: the pace of play in percent of full speed, 50 to 100 in steps of 10. It only
  /// slows the frames in real time; the play itself is that of full speed, frame for frame.
  /// A speed asked for this run only (--game-speed) wins until the player sets one.
  int gameSpeed() const { return v_.runSpeed.value_or(v_.speed); }
  /// Clamped to the range and put on a step; saved with the rest.
  void setGameSpeed(int percent);
  /// For this run only: never written to the file.
  void setGameSpeedForRun(int percent);
  /// A whole number of percent the game offers (50, 60, ... 100).
  static bool offeredGameSpeed(long long percent);

  /// The timer to the frame shown in a level (off by default).
  TimerMode timer() const { return v_.timer; }
  void setTimer(TimerMode mode);
  static const char* timerName(TimerMode mode);

  /// How far the pad's stick must lean before it moves anything, in percent (10 to 60).
  int stickDeadZone() const { return v_.deadZone; }
  /// Clamped to the range.
  void setStickDeadZone(int percent);

  /// A pad that can shakes briefly on a death and a win.
  bool rumble() const { return v_.rumble; }
  void setRumble(bool on);

  /// A level pauses when the window loses the focus (a lost pad pauses it always).
  bool pauseOnFocusLoss() const { return v_.pauseOnFocusLoss; }
  void setPauseOnFocusLoss(bool on);

  const KeyMap& keys() const { return v_.keys; }
  const std::string& key(KeyAction action, int slot = 0) const;
  /// Puts `action`'s `slot` on `input`. An action that had that key takes the old key of that
  /// slot, so two actions never share one (but Confirm, which shares as Space both jumps and
  /// presses). False (nothing changes) when `input` cannot be bound, or when it or the swap
  /// would put Back on an arrow or a Confirm key, or Escape on another action (the reader
  /// refuses a file's key table on the same rules).
  bool bindKey(KeyAction action, const std::string& input, int slot = 0);
  /// Why bindKey would refuse `input` for `action`, in a few words for the settings screen;
  /// empty when it would take it.
  std::string keyRefusal(KeyAction action, const std::string& input, int slot = 0) const;
  void resetKeys();
  static KeyMap defaultKeys();
  /// Whether a whole key table keeps bindKey's rules (a file's, a kept run's).
  static bool keysFit(const KeyMap& keys);
  /// A table of one key an action, as older files and kept runs have them (left, right, jump,
  /// back, retry): each key in its action's first slot, and the defaults elsewhere unless one
  /// of those keys took theirs. Nothing when it breaks the rules.
  static std::optional<KeyMap> keysFromPrimaries(const std::array<std::string, 5>& primaries);
  /// Keyboard keys only: a short lower-case name without spaces, not a gamepad or window
  /// input, not F11 or F3 (the window keeps those).
  static bool bindable(const std::string& input);

  const PadMap& pad() const { return v_.pad; }
  const std::string& pad(PadAction action, int slot) const;
  /// Puts `action`'s `slot` on the pad input `input`, with the keyboard's rules: an action of
  /// the level's or the map's that had it takes the old input of that slot (confirm shares
  /// with them, as A both jumps and presses), and Back never shares with Confirm. False (nothing
  /// changes) when refused.
  bool bindPad(PadAction action, int slot, const std::string& input);
  /// Why bindPad would refuse, in a few words; empty when it would take it.
  std::string padRefusal(PadAction action, int slot, const std::string& input) const;
  void resetPad();
  static PadMap defaultPad();
  /// Whether a whole pad table keeps bindPad's rules (a file's, a kept run's).
  static bool padFits(const PadMap& pad);
  /// A gamepad button or stick direction by its input name.
  static bool padBindable(const std::string& input);
  static const char* padActionName(PadAction action);

  /// The file's field names ("left", "jump", ...).
  static const char* actionName(KeyAction action);
  static const char* buttonsName(OnScreenButtons mode);

  /// The object as it is written.
  const nlohmann::json& stored() const { return *v_.stored; }

 private:
  static int index(KeyAction a) { return static_cast<int>(a); }
  bool readKeys(const nlohmann::json& v);
  void readFields(const nlohmann::json& file, std::string& unusable);
  void storeKeys();
  void storePad();

  Score2& files_;
  LogFn log_;
  /// Everything the player can set, with the object as it is written.
  struct Values {
    JsonBox stored = JsonBox::object();
    int music = 100;
    int effects = 100;
    bool fullscreen = false;
    int windowW = kDefaultWindowW;
    int windowH = kDefaultWindowH;
    OnScreenButtons buttons = OnScreenButtons::Auto;
    bool banners = false;  // off on a desktop: the strip would hide the top of a level
    bool ghost = true;
    int speed = 100;
    std::optional<int> runSpeed;  // --game-speed, until the player sets one
    TimerMode timer = TimerMode::Off;
    int deadZone = kDefaultDeadZone;
    bool rumble = true;
    bool pauseOnFocusLoss = true;
    KeyMap keys = defaultKeys();
    PadMap pad = defaultPad();
  };
  Values v_;
  std::optional<Values> held_;  // what the player had when a watched run began
};

}  // namespace lumidor
