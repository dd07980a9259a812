/*
 * Drains SDL's event queue once per pump call and turns each event into engine calls. Keyboard
 * keys, pad buttons and the left stick all become named keys that go through one gate, which
 * remembers the names held and passes on only real changes. The mouse and fingers become touches,
 * with enough state kept between events to end or cancel each one where it last was. Losing the
 * focus or a pad uses that same state to let go of what is held.
 */
#include "engine/input/SdlInput.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/App.h"
#include "engine/display/DisplayObject.h"
#include "engine/input/Events.h"
#include "engine/render/Renderer.h"
#include "engine/system/Platform.h"

namespace eng {

namespace {

// Window size assumed for a finger event whose window SDL can no longer find.
constexpr int kWindowW = 960;
constexpr int kWindowH = 640;
// Top of SDL's axis range (-32768 to 32767), which the dead zone is a fraction of.
constexpr float kStickReach = 32767.0f;

// Keys by the names the bindings use; the rest by SDL's own name in lower case.
std::string keyName(SDL_Scancode sc) {
  // Both Enter keys share one name, so together they count as a single held key.
  switch (sc) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return "enter";
    case SDL_SCANCODE_AC_BACK:
      return "back";
    default:
      break;
  }
  std::string name = SDL_GetScancodeName(sc);
  // "Left Shift" becomes "left_shift". The cast to unsigned char matters because tolower is
  // undefined for negative values.
  for (char& c : name) {
    c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name;
}

}  // namespace

bool isKeyboardKey(const std::string& input) {
  if (input == "enter" || input == "back") return true;
  std::string sdlName = input;
  // Undoes keyName's underscores for the lookup. SDL ignores case there, so "A" does find a key,
  // but keyName gives "a" and the final comparison rejects it.
  std::replace(sdlName.begin(), sdlName.end(), '_', ' ');
  const SDL_Scancode sc = SDL_GetScancodeFromName(sdlName.c_str());
  // Named back the same way: "return" is "enter" here, and the name must be the window's own.
  return sc != SDL_SCANCODE_UNKNOWN && keyName(sc) == input;
}

namespace {

// Null means the button has no input name and sends no key. A name added here must also join the
// release list in pump's pad removal, or it could stay held after the pad is gone.
const char* padButtonName(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "pad_a";
    case SDL_CONTROLLER_BUTTON_B:
      return "pad_b";
    case SDL_CONTROLLER_BUTTON_X:
      return "pad_x";
    case SDL_CONTROLLER_BUTTON_Y:
      return "pad_y";
    case SDL_CONTROLLER_BUTTON_BACK:
      return "pad_back";
    case SDL_CONTROLLER_BUTTON_START:
      return "pad_start";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "pad_left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "pad_right";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "pad_up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "pad_down";
    default:
      return nullptr;
  }
}

}  // namespace

SdlInput::~SdlInput() {
  // Pads are closed while their subsystem is still up. The quit below is skipped when open failed,
  // as SDL counts each successful init.
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  if (opened_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::open(Engine& engine) {
  // No pad is opened here: SDL queues a device-added event for those already plugged in, and pump
  // opens them.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    opened_ = true;
  } else {
    engine.log(std::string("gamepad: unavailable: ") + SDL_GetError());
  }
}

// Releasing a name that is not held sends nothing, so callers may release names blindly. When two
// devices hold one name, the first release lets it go.
void SdlInput::key(Engine& engine, const std::string& name, bool down) {
  if (down) {
    if (!down_.insert(name).second) return;  // auto-repeat, or a second device on one name
  } else if (down_.erase(name) == 0) {
    return;
  }
  engine.playerKey(name, down ? KeyPhase::Down : KeyPhase::Up);
}

void SdlInput::setStickDeadZone(float fraction) {
  // The lower bound also keeps a centred stick neutral: with a dead zone of 0, an axis value of 0
  // would pass pump's test for the negative direction.
  deadZone_ = std::clamp(fraction, kMinDeadZone, kMaxDeadZone);
}

int SdlInput::rumble(float low, float high, int ms) {
  // Clamped before the cast so the result fits 16 bits: 0.5 gives 32767, and 2.0 gives 65535 as
  // 1.0 does.
  auto strength = [](float k) { return static_cast<Uint16>(std::clamp(k, 0.0f, 1.0f) * 65535.0f); };
  int shaken = 0;
  for (SDL_GameController* pad : pads_) {
    if (!SDL_GameControllerHasRumble(pad)) continue;
    // A negative time counts as 0, since cast to unsigned it would become weeks. SDL returns 0
    // when the rumble was accepted, and only those pads are counted.
    if (SDL_GameControllerRumble(pad, strength(low), strength(high),
                                 static_cast<Uint32>(std::max(ms, 0))) == 0)
      ++shaken;
  }
  return shaken;
}

PadStyle SdlInput::padStyle(SDL_GameControllerType type) {
  switch (type) {
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
      return PadStyle::PlayStation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
      return PadStyle::Nintendo;
    default:
      return PadStyle::Xbox;
  }
}

void SdlInput::padUsed(Engine& engine, SDL_JoystickID which) {
  // An id that matches no open pad leaves the current style as it is.
  if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(which))
    engine.input.setPadStyle(padStyle(SDL_GameControllerGetType(pad)));
}

void SdlInput::showCursor(bool shown) {
  if (cursorShown_ == shown) return;
  cursorShown_ = shown;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void SdlInput::pump(Engine& engine, Renderer& renderer) {
  auto toContent = [&renderer](float px, float py) { return renderer.toContent(px, py); };

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        engine.platform.quit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Nothing stays held while the player is elsewhere; a window the player had in
          // front (not one that merely never got the focus) tells the game it lost it.
          while (!down_.empty()) key(engine, *down_.begin(), false);
          // The held keys are already up when the engine hears of the loss. Clearing focused_
          // afterwards keeps a second loss without a gain from being reported again.
          if (focused_) engine.windowFocusLost();
          focused_ = false;
          // The focus event has no position, so the cancel uses the last one stored. With
          // mouseDown_ cleared, a late button release sends no second ending.
          if (mouseDown_) {
            engine.playerTouch(TouchPhase::Cancelled, mouseAt_.x, mouseAt_.y, 1);
            mouseDown_ = false;
          }
          for (const auto& [sdlId, finger] : fingers_) {
            engine.playerTouch(TouchPhase::Cancelled, finger.at.x, finger.at.y, finger.id);
          }
          // Later motion or lift events of these fingers find no entry and are dropped until a new
          // finger-down.
          fingers_.clear();
        }
        break;

      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION: {
        if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) {
          break;  // SDL's copy of a finger: the finger events carry it
        }
        showCursor(true);
        if (e.type == SDL_MOUSEMOTION) {
          // Motion is a touch only while the left button is held; hovering just brings the pointer
          // back.
          if (!mouseDown_) break;
          const Vec2 p = toContent(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
          mouseAt_ = p;
          engine.playerTouch(TouchPhase::Moved, p.x, p.y, 1);
          break;
        }
        if (e.button.button != SDL_BUTTON_LEFT) break;
        const Vec2 p = toContent(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        mouseAt_ = p;
        // The flag pairs the phases: one Began, then one Ended or Cancelled.
        if (e.type == SDL_MOUSEBUTTONDOWN && !mouseDown_) {
          mouseDown_ = true;
          engine.playerTouch(TouchPhase::Began, p.x, p.y, 1);
        } else if (e.type == SDL_MOUSEBUTTONUP && mouseDown_) {
          mouseDown_ = false;
          engine.playerTouch(TouchPhase::Ended, p.x, p.y, 1);
        }
        break;
      }

      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window, so they are scaled first: 0.5
        // across a 960-wide window is 480.
        int w = kWindowW, h = kWindowH;
        if (SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID)) {
          SDL_GetWindowSize(win, &w, &h);
        }
        const Vec2 p =
            toContent(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
        auto it = fingers_.find(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
          if (it != fingers_.end()) break;
          // The counter is not reset when fingers lift, so a new touch does not take over an
          // earlier finger's id.
          const int id = nextFingerId_++;
          fingers_.emplace(e.tfinger.fingerId, Finger{id, p});
          engine.playerTouch(TouchPhase::Began, p.x, p.y, id);
        } else if (it != fingers_.end()) {
          const bool up = e.type == SDL_FINGERUP;
          it->second.at = p;
          engine.playerTouch(up ? TouchPhase::Ended : TouchPhase::Moved, p.x, p.y, it->second.id);
          // Erased last, because the call above still reads the entry's id.
          if (up) fingers_.erase(it);
        }
        break;
      }

      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        const bool repeat = e.key.repeat != 0;
        const SDL_Scancode sc = e.key.keysym.scancode;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (down) showCursor(false);
        if (sc == SDL_SCANCODE_F11 ||
            ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && alt)) {
          // Auto-repeat is ignored, or holding the keys would flip the mode again and again.
          if (down && !repeat) renderer.toggleFullscreen();
          break;
        }
        if (sc == SDL_SCANCODE_F3) {
          if (down && !repeat) engine.setDebugBodies(!engine.debugBodies());
          break;
        }
        // Repeats must stop here too: after a focus loss empties down_, one from a key still held
        // would look like a new press to key().
        if (!repeat) key(engine, keyName(sc), down);
        break;
      }

      case SDL_CONTROLLERDEVICEADDED:
        // For an added pad `which` is a device index, while for a removed one it is an instance
        // id, hence the different lookups.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          pads_.push_back(pad);
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED: {
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which);
        auto it = std::find(pads_.begin(), pads_.end(), pad);
        if (it == pads_.end()) break;  // never opened: it held nothing
        SDL_GameControllerClose(*it);
        pads_.erase(it);
        // Whatever that pad held lets go (a second pad's keys too: they share the names).
        for (const char* name :
             {"pad_a", "pad_b", "pad_x", "pad_y", "pad_back", "pad_start", "pad_left", "pad_right",
              "pad_up", "pad_down", "stick_left", "stick_right", "stick_up", "stick_down"}) {
          key(engine, name, false);
        }
        // The stick keys were just released, so the state must match. A leftover -1 would make the
        // next push left look like no change and be swallowed.
        stickX_ = stickY_ = 0;
        // Mid-level the player has lost their hands: the game pauses as for a lost focus.
        engine.padLost();
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        // Only a press hides the pointer and picks the pad style, and it does so even for a button
        // without a name.
        if (e.type == SDL_CONTROLLERBUTTONDOWN) {
          showCursor(false);
          padUsed(engine, e.cbutton.which);
        }
        if (const char* name = padButtonName(e.cbutton.button)) {
          key(engine, name, e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        break;
      case SDL_CONTROLLERAXISMOTION: {
        const bool horizontal = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
        // Only the left stick steers; other axes are ignored.
        if (!horizontal && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
        const float v = e.caxis.value;
        const float dead = deadZone_ * kStickReach;
        // With the default 0.35 the threshold is about 11468: 12000 gives 1, -12000 gives -1 and
        // 5000 gives 0. Positive is right or down.
        const int dir = v <= -dead ? -1 : (v >= dead ? 1 : 0);
        int& state = horizontal ? stickX_ : stickY_;
        if (dir == state) break;
        // Leaving a direction lets its key go; entering one presses it.
        const char* negative = horizontal ? "stick_left" : "stick_up";
        const char* positive = horizontal ? "stick_right" : "stick_down";
        // The old direction goes up before the new one goes down, so a jump from left to right
        // sends stick_left up, then stick_right down.
        if (state != 0) key(engine, state < 0 ? negative : positive, false);
        if (dir != 0) {
          showCursor(false);
          padUsed(engine, e.caxis.which);
          key(engine, dir < 0 ? negative : positive, true);
        }
        state = dir;
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace eng
