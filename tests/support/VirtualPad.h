#pragma once

// A gamepad that SDL itself believes in: SDL's virtual joystick, attached headless, with the
// standard buttons and axes, so a test drives the same path a real pad does (device added,
// buttons, stick, rumble, unplugging).

#include <SDL.h>

#include <vector>

namespace eng::test {

class VirtualPad {
 public:
  struct Rumble {
    Uint16 low, high;
  };

  /// Attaches the pad (the joystick subsystem must be up: SdlInput::open). `motors`: it can
  /// rumble. A maker's USB ids make SDL take it for that maker's pad (its controller type).
  explicit VirtualPad(bool motors = true, Uint16 vendor = 0, Uint16 product = 0) {
    SDL_VirtualJoystickDesc desc{};
    desc.vendor_id = vendor;
    desc.product_id = product;
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Lumidor test pad";
    desc.userdata = this;
    if (motors) {
      desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
        static_cast<VirtualPad*>(self)->rumbles.push_back({low, high});
        return 0;
      };
    }
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) joystick_ = SDL_JoystickOpen(index);
  }
  ~VirtualPad() { unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool attached() const { return joystick_ != nullptr; }
  void button(SDL_GameControllerButton b, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
  }
  void axis(SDL_GameControllerAxis a, Sint16 value) {
    if (joystick_) SDL_JoystickSetVirtualAxis(joystick_, a, value);
  }
  void unplug() {
    if (!joystick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
  }

  std::vector<Rumble> rumbles;

 private:
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace eng::test
