#include "engine/input/SdlInput.h"

#include <algorithm>
#include <string>

#include "engine/App.h"

namespace eng {

namespace {

constexpr int kWindowW = 960;
constexpr int kWindowH = 640;
constexpr float kStickDeadzone = 0.35f * 32767.0f;

// Input sources that can hold a named control down, so two keys on one control (Left and A)
// release it only when both are up.
constexpr int kPadButtonSource = 1000;
constexpr int kPadAxisSource = 2000;

}  // namespace

SdlInput::~SdlInput() {
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  if (opened_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::open(Engine& engine) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    opened_ = true;
  } else {
    engine.log(std::string("gamepad: unavailable: ") + SDL_GetError());
  }
}

namespace {

struct Held {
  std::map<int, std::string>& held;
  Input& input;
  void press(int source, const std::string& control) {
    if (held.count(source)) return;
    const bool already =
        std::any_of(held.begin(), held.end(), [&](const auto& h) { return h.second == control; });
    held.emplace(source, control);
    if (!already) input.pressControl(control);
  }
  void release(int source) {
    auto it = held.find(source);
    if (it == held.end()) return;
    const std::string control = it->second;
    held.erase(it);
    const bool still =
        std::any_of(held.begin(), held.end(), [&](const auto& h) { return h.second == control; });
    if (!still) input.releaseControl(control);
  }
  void releaseFrom(int firstSource, int lastSource) {
    for (auto it = held.lower_bound(firstSource); it != held.end() && it->first <= lastSource;) {
      const int source = it->first;
      ++it;
      release(source);
    }
  }
};

}  // namespace

void SdlInput::pump(Engine& engine, Renderer& renderer) {
  Input& input = engine.input;
  Held held{held_, input};
  const bool focusNav = !input.hasControl("left") && !input.hasControl("right");

  // A direction or action from any device: the named control when the scene bound it (or the
  // source already holds it), else focus navigation.
  auto act = [&](int source, const char* control, bool down, bool repeat, int dx, int dy,
                 bool pressesFocus) {
    if (input.hasControl(control) || held_.count(source)) {
      if (repeat) return;
      if (down) {
        held.press(source, control);
      } else {
        held.release(source);
      }
      return;
    }
    if (!down) return;
    if ((dx != 0 || dy != 0) && focusNav) input.moveFocus(dx, dy);
    if (pressesFocus && !repeat) input.pressFocus();
  };
  auto toContent = [&renderer](float px, float py) { return renderer.toContent(px, py); };

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        engine.platform.quit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Nothing stays held while the player is elsewhere.
          while (!held_.empty()) held.release(held_.begin()->first);
          if (mouseDown_) {
            input.queueTouch(TouchPhase::Cancelled, mouseAt_.x, mouseAt_.y, 1);
            mouseDown_ = false;
          }
          for (const auto& [sdlId, finger] : fingers_) {
            input.queueTouch(TouchPhase::Cancelled, finger.at.x, finger.at.y, finger.id);
          }
          fingers_.clear();
        }
        break;

      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION: {
        if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) {
          break;  // SDL's copy of a finger: the finger events carry it
        }
        if (e.type == SDL_MOUSEMOTION) {
          if (!mouseDown_) break;
          const Vec2 p = toContent(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
          mouseAt_ = p;
          input.queueTouch(TouchPhase::Moved, p.x, p.y, 1);
          break;
        }
        if (e.button.button != SDL_BUTTON_LEFT) break;
        const Vec2 p = toContent(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        mouseAt_ = p;
        if (e.type == SDL_MOUSEBUTTONDOWN && !mouseDown_) {
          mouseDown_ = true;
          input.queueTouch(TouchPhase::Began, p.x, p.y, 1);
        } else if (e.type == SDL_MOUSEBUTTONUP && mouseDown_) {
          mouseDown_ = false;
          input.queueTouch(TouchPhase::Ended, p.x, p.y, 1);
        }
        break;
      }

      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int w = kWindowW, h = kWindowH;
        if (SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID)) {
          SDL_GetWindowSize(win, &w, &h);
        }
        const Vec2 p =
            toContent(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
        auto it = fingers_.find(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
          if (it != fingers_.end()) break;
          const int id = nextFingerId_++;
          fingers_.emplace(e.tfinger.fingerId, Finger{id, p});
          input.queueTouch(TouchPhase::Began, p.x, p.y, id);
        } else if (it != fingers_.end()) {
          const bool up = e.type == SDL_FINGERUP;
          it->second.at = p;
          input.queueTouch(up ? TouchPhase::Ended : TouchPhase::Moved, p.x, p.y, it->second.id);
          if (up) fingers_.erase(it);
        }
        break;
      }

      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        const bool repeat = e.key.repeat != 0;
        const SDL_Scancode sc = e.key.keysym.scancode;
        const int source = static_cast<int>(sc);
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (sc == SDL_SCANCODE_F11 ||
            ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && alt)) {
          if (down && !repeat) renderer.toggleFullscreen();
          break;
        }
        if (sc == SDL_SCANCODE_F3) {
          if (down && !repeat) engine.setDebugBodies(!engine.debugBodies());
          break;
        }
        switch (sc) {
          case SDL_SCANCODE_ESCAPE:
          case SDL_SCANCODE_BACKSPACE:
          case SDL_SCANCODE_AC_BACK:
            if (!repeat) engine.routeKey("back", down ? KeyPhase::Down : KeyPhase::Up);
            break;
          case SDL_SCANCODE_RETURN:
          case SDL_SCANCODE_KP_ENTER:
            if (!repeat) engine.routeKey("enter", down ? KeyPhase::Down : KeyPhase::Up);
            break;
          case SDL_SCANCODE_LEFT:
            act(source, "left", down, repeat, -1, 0, false);
            break;
          case SDL_SCANCODE_A:
            act(source, "left", down, repeat, 0, 0, false);
            break;
          case SDL_SCANCODE_RIGHT:
            act(source, "right", down, repeat, 1, 0, false);
            break;
          case SDL_SCANCODE_D:
            act(source, "right", down, repeat, 0, 0, false);
            break;
          case SDL_SCANCODE_UP:
            act(source, "jump", down, repeat, 0, -1, false);
            break;
          case SDL_SCANCODE_W:
            act(source, "jump", down, repeat, 0, 0, false);
            break;
          case SDL_SCANCODE_SPACE:
            act(source, "jump", down, repeat, 0, 0, true);
            break;
          case SDL_SCANCODE_DOWN:
            if (down && focusNav) input.moveFocus(0, 1);
            break;
          default:
            break;
        }
        break;
      }

      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          pads_.push_back(pad);
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED: {
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which);
        auto it = std::find(pads_.begin(), pads_.end(), pad);
        if (it != pads_.end()) {
          SDL_GameControllerClose(*it);
          pads_.erase(it);
        }
        held.releaseFrom(kPadButtonSource, kPadAxisSource + 100);
        stickX_ = stickY_ = 0;
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        const int source = kPadButtonSource + e.cbutton.button;
        switch (e.cbutton.button) {
          case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            act(source, "left", down, false, -1, 0, false);
            break;
          case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            act(source, "right", down, false, 1, 0, false);
            break;
          case SDL_CONTROLLER_BUTTON_DPAD_UP:
            if (down && focusNav) input.moveFocus(0, -1);
            break;
          case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            if (down && focusNav) input.moveFocus(0, 1);
            break;
          case SDL_CONTROLLER_BUTTON_A:
            if (engine.alert.isShown() || engine.keySwallowed("enter")) {
              engine.routeKey("enter", down ? KeyPhase::Down : KeyPhase::Up);
            } else {
              act(source, "jump", down, false, 0, 0, true);
            }
            break;
          case SDL_CONTROLLER_BUTTON_B:
          case SDL_CONTROLLER_BUTTON_START:
          case SDL_CONTROLLER_BUTTON_BACK:
            engine.routeKey("back", down ? KeyPhase::Down : KeyPhase::Up);
            break;
          default:
            break;
        }
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        const bool horizontal = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
        if (!horizontal && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
        const float v = e.caxis.value;
        const int dir = v <= -kStickDeadzone ? -1 : (v >= kStickDeadzone ? 1 : 0);
        int& state = horizontal ? stickX_ : stickY_;
        if (dir == state) break;
        if (horizontal) {
          // Leaving a direction releases it; entering one presses it (or moves the focus once).
          if (state != 0) {
            act(kPadAxisSource + (state < 0 ? 0 : 1), state < 0 ? "left" : "right", false, false, 0,
                0, false);
          }
          if (dir != 0) {
            act(kPadAxisSource + (dir < 0 ? 0 : 1), dir < 0 ? "left" : "right", true, false, dir, 0,
                false);
          }
        } else if (dir != 0 && focusNav) {
          input.moveFocus(0, dir);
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
