#include "game/desktop/settings/SettingsMenu.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/App.h"
#include "engine/display/Display.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "engine/scene/Stage.h"
#include "engine/system/Banner.h"
#include "game/classes/Sound.h"
#include "game/config.h"
#include "game/desktop/glyphs/GlyphView.h"
#include "game/desktop/settings/SettingsApplier.h"

namespace lumidor {

namespace {

constexpr eng::Color kDim{0, 0, 0, 170};
constexpr eng::Color kBoard{24, 28, 44, 255};
constexpr eng::Color kBoardEdge{120, 132, 160, 255};
constexpr eng::Color kButton{58, 69, 96, 255};
constexpr eng::Color kSelected{47, 128, 237, 255};  // the house's blue
constexpr eng::Color kWaiting{255, 159, 28, 255};   // the house's orange
constexpr eng::Color kBarBack{40, 46, 66, 255};
constexpr eng::Color kBarFill{67, 199, 67, 255};  // the house's green
constexpr eng::Color kLabel{214, 222, 235, 255};

constexpr float kBoardLeft = 14, kBoardTop = 8, kBoardW = 452, kBoardH = 304;
constexpr float kLabelLeft = 30;
constexpr float kButtonH = 22;
constexpr float kTextSize = 13;
constexpr float kBarLeft = 196, kBarW = 140, kBarH = 12;

constexpr float kMusicY = 46, kEffectsY = 71, kDisplayY = 96, kButtonsY = 121, kBannerY = 146;
constexpr float kSpeedY = 171, kPadY = 196, kFocusY = 221, kKeysY = 246, kKeys2Y = 271;
constexpr float kDoneY = 296;
constexpr float kSpeedTextX = 266;     // centred between the speed's buttons
constexpr float kDeadZoneTextX = 212;  // centred between the dead zone's buttons
constexpr float kToggleX = 346;        // the ghost's On/Off
constexpr float kTimerX = 423;         // the timer's mode, after the ghost
constexpr float kPadToggleX = 370;     // rumble's and the focus's, one above the other
constexpr float kSlotGlyphH = 16;      // a key's cap or a pad's button in its slot
constexpr float kGlyphInset = 12;      // a pad button's glyph from its slot's left edge

std::string keyCaption(KeyAction action) {
  std::string name = Settings::actionName(action);
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

std::string keyButtonName(KeyAction action, int slot) {
  return std::string("key.") + Settings::actionName(action) + "." + std::to_string(slot);
}

std::string padCaption(PadAction action) {
  std::string name = Settings::padActionName(action);
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

std::string padButtonName(PadAction action, int slot) {
  return std::string("pad.") + Settings::padActionName(action) + "." + std::to_string(slot);
}

bool ended(const eng::TouchEvent& e) { return e.phase == eng::TouchPhase::Ended; }

constexpr const char* kCancelKey = "escape";  // never taken while a key button waits
constexpr const char* kBackKeyName = "back";  // what the back action's inputs are heard as

}  // namespace

void SettingsMenu::open(eng::Group& parent, std::function<void()> closed) {
  if (isOpen()) return;
  closed_ = std::move(closed);
  waiting_.reset();
  buttons_.clear();
  eng::Display& d = engine_.display;
  eng::Group& panel = d.newGroup(parent);
  panel_ = panel;
  previousModal_ = engine_.stage.modal;
  previousFocus_ = engine_.stage.modalFocus;
  build(panel);

  // Modal: touches and the focus keys stay on the panel; the screen under it (the menu, the
  // pause overlay) gets them back when it closes.
  engine_.stage.modal = eng::Ref<eng::DisplayObject>(panel);
  engine_.events.grabKeys(panel, [this](const eng::KeyEvent& e) { return onKey(e); });
  // The banner would cover the bottom row: it steps aside while the settings are open.
  bannerWasShown_ = engine_.banner.isShown();
  if (bannerWasShown_) engine_.banner.hide();
}

void SettingsMenu::close() {
  eng::Group* panel = panel_.get();
  if (!panel) return;
  engine_.events.releaseKeys();
  eng::Stage& stage = engine_.stage;
  stage.modal = previousModal_;
  stage.modalFocus = previousFocus_;
  previousModal_.reset();
  previousFocus_.reset();
  waiting_.reset();
  padWaiting_.reset();
  panel->removeSelf();
  panel_.reset();
  buttons_.clear();
  // A banner turned on here appears now, where the screen under asked for one; not while the
  // panel is open, where it would cover the bottom row.
  applier_.banner();
  if (bannerWasShown_) engine_.banner.show("banner", engine_.banner.y());
  bannerWasShown_ = false;
  if (auto closed = std::move(closed_)) closed();
}

void SettingsMenu::build(eng::Group& panel) {
  eng::Display& d = engine_.display;
  // The dim layer takes the touches that miss the board's buttons, so nothing under reacts.
  // Past the content on every side, over what a screen of another shape shows in its bars.
  eng::Rect& dim = d.newRect(panel, -config::kContentWidth, -config::kContentHeight,
                             3 * config::kContentWidth, 3 * config::kContentHeight);
  dim.paint.fill = kDim;
  // It lies under the whole board: left focusable, it would be "right of" every left-hand button.
  dim.focusable = false;
  dim.setTouchListener([this](const eng::TouchEvent& e) {
    if (ended(e) && (waiting_ || padWaiting_)) {
      waiting_.reset();
      padWaiting_.reset();
      refresh();
    }
    return true;
  });
  eng::RoundedRect& board = d.newRoundedRect(panel, kBoardLeft, kBoardTop, kBoardW, kBoardH, 10);
  board.paint.fill = kBoard;
  board.paint.stroke = kBoardEdge;
  board.paint.strokeWidth = 1.5f;
  showPage(Page::Main);
}

void SettingsMenu::showPage(Page shown) {
  eng::Group* group = panel_.get();
  if (!group) return;
  if (eng::Group* old = page_.get()) old->removeSelf();
  buttons_.clear();
  waiting_.reset();
  padWaiting_.reset();
  refusal_.clear();
  pageShown_ = shown;
  eng::Group& page = engine_.display.newGroup(*group);
  page_ = page;
  if (shown == Page::Main)
    buildMainPage(page);
  else
    buildSlotsPage(page, shown == Page::Pad);
  refresh();
  // Keys and the gamepad start on the first row.
  const char* firstName = shown == Page::Main  ? "musicDown"
                          : shown == Page::Pad ? "pad.left.0"
                                               : "key.left.0";
  if (eng::DisplayObject* first = button(firstName)) {
    engine_.stage.modalFocus = eng::Ref<eng::DisplayObject>(*first);
    if (engine_.stage.modal.get() == group) engine_.input.setFocus(first);
  }
}

void SettingsMenu::buildMainPage(eng::Group& panel) {
  eng::Display& d = engine_.display;
  eng::Text& title = d.newText(panel, "Settings", 0, kBoardTop + 3, 16, true);
  title.setX(config::kContentWidth / 2);

  addVolumeRow(panel, "Music", kMusicY, true);
  addVolumeRow(panel, "Effects", kEffectsY, false);

  addText(panel, "Display", kLabelLeft, kDisplayY, kTextSize);
  addButton(panel, "fullscreen", 226, kDisplayY, 96, [this] {
    settings_.setFullscreen(!settings_.fullscreen());
    changed();
    applier_.window();
  });
  addButton(panel, "sizeDown", 300, kDisplayY, 28, [this] { stepSize(-1); });
  sizeText_ = addText(panel, "", 318, kDisplayY, kTextSize);
  addButton(panel, "sizeUp", 420, kDisplayY, 28, [this] { stepSize(1); });

  addText(panel, "On-screen buttons", kLabelLeft, kButtonsY, kTextSize);
  const std::array<OnScreenButtons, 3> modes{OnScreenButtons::Auto, OnScreenButtons::Always,
                                             OnScreenButtons::Never};
  for (std::size_t i = 0; i < modes.size(); ++i) {
    const OnScreenButtons mode = modes[i];
    addButton(panel, std::string("buttons.") + Settings::buttonsName(mode),
              222 + 76 * static_cast<float>(i), kButtonsY, 70, [this, mode] {
                settings_.setOnScreenButtons(mode);
                changed();
              });
  }

  addText(panel, "House banner", kLabelLeft, kBannerY, kTextSize);
  addButton(panel, "banner", 222, kBannerY, 70, [this] {
    settings_.setBanners(!settings_.banners());
    changed();
  });
  // Close beside the banner's button, so that Right from it comes here.
  addText(panel, "Ghost", 266, kBannerY, kTextSize);
  addButton(panel, "ghost", kToggleX, kBannerY, 60, [this] {
    settings_.setGhost(!settings_.ghost());
    changed();
  });
  // Off, one level's time, a whole world's: each press the next.
  addButton(panel, "timer", kTimerX, kBannerY, 80, [this] {
    const TimerMode next = settings_.timer() == TimerMode::Off     ? TimerMode::Level
                           : settings_.timer() == TimerMode::Level ? TimerMode::World
                                                                   : TimerMode::Off;
    settings_.setTimer(next);
    changed();
  });

  // The "-" and "+" stand where the volumes' do, so Up and Down go straight between them.
  addText(panel, "Game speed", kLabelLeft, kSpeedY, kTextSize);
  addButton(panel, "speedDown", 176, kSpeedY, 28, [this] { stepGameSpeed(-1); });
  speedText_ = addText(panel, "", kSpeedTextX, kSpeedY, kTextSize);
  addButton(panel, "speedUp", 356, kSpeedY, 28, [this] { stepGameSpeed(1); });

  addText(panel, "Stick dead zone", kLabelLeft, kPadY, kTextSize);
  addButton(panel, "deadZoneDown", 176, kPadY, 28, [this] { stepDeadZone(-1); });
  deadZoneText_ = addText(panel, "", kDeadZoneTextX, kPadY, kTextSize);
  addButton(panel, "deadZoneUp", 248, kPadY, 28, [this] { stepDeadZone(1); });
  addText(panel, "Rumble", 278, kPadY, kTextSize);
  addButton(panel, "rumble", kPadToggleX, kPadY, 60, [this] {
    settings_.setRumble(!settings_.rumble());
    changed();
  });

  addText(panel, "Pause when the window loses focus", kLabelLeft, kFocusY, kTextSize);
  addButton(panel, "pauseOnFocusLoss", kPadToggleX, kFocusY, 60, [this] {
    settings_.setPauseOnFocusLoss(!settings_.pauseOnFocusLoss());
    changed();
  });

  // The keys and the pad's buttons have a page each: seven actions, two inputs an action.
  addText(panel, "Controls", kLabelLeft, kKeysY, kTextSize);
  addButton(panel, "keysPage", 176, kKeysY, 110, [this] { showPage(Page::Keys); });
  addButton(panel, "padPage", 316, kKeysY, 110, [this] { showPage(Page::Pad); });

  hint_ = addText(panel, "", kLabelLeft, kDoneY, 11);
  addButton(panel, "done", 400, kDoneY, 90, [this] { close(); });
}

void SettingsMenu::buildSlotsPage(eng::Group& panel, bool pad) {
  eng::Display& d = engine_.display;
  eng::Text& title = d.newText(panel, pad ? "Pad buttons" : "Keys", 0, kBoardTop + 3, 16, true);
  title.setX(config::kContentWidth / 2);
  for (int a = 0; a < kBoundActions; ++a) {
    const auto action = static_cast<PadAction>(a);
    const float y = kMusicY + 25 * static_cast<float>(a);
    addText(panel, padCaption(action), kLabelLeft, y, kTextSize);
    for (int slot = 0; slot < kBoundSlots; ++slot) {
      const float cx = 226 + 130 * static_cast<float>(slot);
      if (pad) {
        addButton(panel, padButtonName(action, slot), cx, y, 120, [this, action, slot] {
          padWaiting_ = std::make_pair(action, slot);
          refusal_.clear();
        });
      } else {
        const auto key = static_cast<KeyAction>(a);
        addButton(panel, keyButtonName(key, slot), cx, y, 120,
                  [this, key, slot] { waitForKey(key, slot); });
      }
    }
  }
  addButton(panel, pad ? "resetPad" : "resetKeys", 226, kKeys2Y, 120, [this, pad] {
    if (pad)
      settings_.resetPad();
    else
      settings_.resetKeys();
    changed();
  });
  hint_ = addText(panel, "", kLabelLeft, kDoneY, 11);
  addButton(panel, "done", 400, kDoneY, 90, [this] { showPage(Page::Main); });
}

void SettingsMenu::addVolumeRow(eng::Group& panel, const char* name, float y, bool music) {
  eng::Display& d = engine_.display;
  addText(panel, name, kLabelLeft, y, kTextSize);
  const std::string key = music ? "music" : "effects";
  addButton(panel, key + "Down", 176, y, 28, [this, music] { stepVolume(music, -kVolumeStep); });
  eng::Rect& back = d.newRect(panel, kBarLeft, y - kBarH / 2, kBarW, kBarH);
  back.paint.fill = kBarBack;
  back.paint.stroke = kBoardEdge;
  back.paint.strokeWidth = 1;
  eng::Rect& bar = d.newRect(panel, kBarLeft, y - kBarH / 2, kBarW, kBarH);
  bar.paint.fill = kBarFill;
  addButton(panel, key + "Up", 356, y, 28, [this, music] { stepVolume(music, kVolumeStep); });
  eng::Text& text = addText(panel, "", 378, y, kTextSize);
  (music ? musicBar_ : effectsBar_) = bar;
  (music ? musicText_ : effectsText_) = text;
}

eng::Text& SettingsMenu::addText(eng::Group& panel, const std::string& text, float left, float cy,
                                 float size) {
  eng::Text& t = engine_.display.newText(panel, text, left, 0, size);
  t.color = kLabel;
  t.setY(cy);
  return t;
}

void SettingsMenu::addButton(eng::Group& panel, const std::string& name, float cx, float cy,
                             float w, std::function<void()> act) {
  eng::Display& d = engine_.display;
  eng::RoundedRect& face = d.newRoundedRect(panel, cx - w / 2, cy - kButtonH / 2, w, kButtonH, 6);
  face.paint.fill = kButton;
  face.paint.stroke = kBoardEdge;
  face.paint.strokeWidth = 1;
  face.myName = name;
  eng::Text& text = d.newText(panel, "", 0, 0, kTextSize);
  text.setPosition(cx, cy);
  face.setTouchListener([this, name](const eng::TouchEvent& e) {
    if (!ended(e)) return true;
    sound_.clickDefault();
    const bool wasWaiting = waiting_.has_value() || padWaiting_.has_value();
    waiting_.reset();
    padWaiting_.reset();
    // A click while a key button waits only cancels the wait (unless it is another key).
    Button* b = find(name);
    if (b && b->act && (!wasWaiting || name.rfind("key.", 0) == 0 || name.rfind("pad.", 0) == 0)) {
      // The act may close the panel and drop this button: keep a copy.
      std::function<void()> act = b->act;
      act();
    }
    if (isOpen()) refresh();
    return true;
  });
  buttons_.push_back(Button{name, face, text, std::move(act)});
}

SettingsMenu::Button* SettingsMenu::find(const std::string& name) {
  for (Button& b : buttons_)
    if (b.name == name) return &b;
  return nullptr;
}

const SettingsMenu::Button* SettingsMenu::find(const std::string& name) const {
  for (const Button& b : buttons_)
    if (b.name == name) return &b;
  return nullptr;
}

eng::DisplayObject* SettingsMenu::button(const std::string& name) const {
  const Button* b = find(name);
  return b ? b->face.get() : nullptr;
}

std::string SettingsMenu::label(const std::string& name) const {
  const Button* b = find(name);
  const eng::Text* t = b ? b->text.get() : nullptr;
  return t ? t->text() : "";
}

void SettingsMenu::setLabel(const std::string& name, const std::string& text, bool selected) {
  Button* b = find(name);
  if (!b) return;
  if (eng::Text* t = b->text.get()) {
    const float x = t->x(), y = t->y();
    t->setText(text);
    t->setPosition(x, y);
  }
  if (eng::RoundedRect* face = b->face.get()) face->paint.fill = selected ? kSelected : kButton;
}

void SettingsMenu::refresh() {
  const Settings& s = settings_;
  auto showVolume = [](eng::Rect* bar, eng::Text* text, int percent) {
    const float k = static_cast<float>(percent) / 100.0f;
    if (bar) {
      bar->setVisible(percent > 0);
      bar->setXScale(std::max(k, 0.001f));
      bar->setX(kBarLeft + kBarW * k / 2);
    }
    if (text) {
      const float y = text->y();
      text->setText(std::to_string(percent) + " %");
      text->setX(378 + text->width() / 2);
      text->setY(y);
    }
  };
  showVolume(musicBar_.get(), musicText_.get(), s.musicVolume());
  showVolume(effectsBar_.get(), effectsText_.get(), s.effectsVolume());
  setLabel("musicDown", "-");
  setLabel("musicUp", "+");
  setLabel("effectsDown", "-");
  setLabel("effectsUp", "+");
  setLabel("fullscreen", s.fullscreen() ? "Fullscreen" : "Window", s.fullscreen());
  setLabel("sizeDown", "<");
  setLabel("sizeUp", ">");
  if (eng::Text* t = sizeText_.get()) {
    const float y = t->y();
    t->setText(std::to_string(s.windowWidth()) + " x " + std::to_string(s.windowHeight()));
    t->setPosition(360, y);
  }
  for (OnScreenButtons mode :
       {OnScreenButtons::Auto, OnScreenButtons::Always, OnScreenButtons::Never}) {
    std::string text = Settings::buttonsName(mode);
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    setLabel(std::string("buttons.") + Settings::buttonsName(mode), text,
             s.onScreenButtons() == mode);
  }
  setLabel("banner", s.banners() ? "On" : "Off", s.banners());
  setLabel("ghost", s.ghost() ? "On" : "Off", s.ghost());
  setLabel("timer", std::string("Timer ") + Settings::timerName(s.timer()),
           s.timer() != TimerMode::Off);
  setLabel("rumble", s.rumble() ? "On" : "Off", s.rumble());
  setLabel("pauseOnFocusLoss", s.pauseOnFocusLoss() ? "On" : "Off", s.pauseOnFocusLoss());
  setLabel("deadZoneDown", "-");
  setLabel("deadZoneUp", "+");
  if (eng::Text* t = deadZoneText_.get()) {
    const float y = t->y();
    t->setText(std::to_string(s.stickDeadZone()) + " %");
    t->setPosition(kDeadZoneTextX, y);
  }
  setLabel("speedDown", "-");
  setLabel("speedUp", "+");
  if (eng::Text* t = speedText_.get()) {
    const float y = t->y();
    const int speed = s.gameSpeed();
    t->setText(std::to_string(speed) + (speed < 100 ? " % (slowed)" : " % (full)"));
    t->setPosition(kSpeedTextX, y);
  }
  const eng::PadStyle style = engine_.input.padStyle();
  styleShown_ = style;
  for (int a = 0; a < kBoundActions; ++a)
    for (int slot = 0; slot < kBoundSlots; ++slot) {
      const auto key = static_cast<KeyAction>(a);
      const bool keyWaits = waiting_ == std::make_pair(key, slot);
      const std::string& input = s.key(key, slot);
      showSlot(keyButtonName(key, slot), keyWaits ? "..." : keyText(input),
               keyWaits ? Glyph{} : keyGlyph(input), true, keyWaits);
      const auto pad = static_cast<PadAction>(a);
      const bool padWaits = padWaiting_ == std::make_pair(pad, slot);
      const std::string& button = s.pad(pad, slot);
      showSlot(padButtonName(pad, slot), padWaits ? "..." : padText(button, style),
               padWaits ? Glyph{} : padGlyph(button, style), false, padWaits);
    }
  setLabel("resetKeys", "Reset keys");
  setLabel("keysPage", "Keys");
  setLabel("padPage", "Pad buttons");
  setLabel("resetPad", "Reset pad");
  setLabel("done", "Done");
  if (eng::Text* hint = hint_.get()) {
    const float y = hint->y();
    std::string text = pageShown_ == Page::Main ? "Back closes" : "Back returns to Settings";
    if (padWaiting_ && !refusal_.empty())
      text = refusal_ + ": press another button";
    else if (padWaiting_)
      text = "Press the new button for " + padCaption(padWaiting_->first) + " (Back cancels)";
    else if (waiting_ && !refusal_.empty())
      text = refusal_ + ": press another key";
    else if (waiting_)
      text = "Press the new key for " + keyCaption(waiting_->first) + " (Esc or a click cancels)";
    hint->setText(text);
    hint->setPosition(kLabelLeft + hint->width() / 2, y);
  }
}

void SettingsMenu::showSlot(const std::string& name, const std::string& text, const Glyph& glyph,
                            bool onCap, bool waiting) {
  Button* b = find(name);
  if (!b) return;
  setLabel(name, text);
  if (waiting && b->face) b->face->paint.fill = kWaiting;
  if (eng::Group* old = b->glyph.get()) old->removeSelf();
  b->glyph.reset();
  eng::Group* page = page_.get();
  eng::RoundedRect* face = b->face.get();
  eng::Text* label = b->text.get();
  if (!page || !face || !label) return;
  label->setVisible(glyph.image.empty() || !onCap);
  // Beside a pad button's glyph the name moves over to leave it room.
  label->setX(glyph.image.empty() || onCap ? face->x() : face->x() + kGlyphInset / 2);
  if (glyph.image.empty()) return;
  // A key shows as its cap with its name on it; a pad's button as its face, beside its name.
  const float cy = face->y();
  const float cx = onCap ? face->x() : face->x() - face->width() / 2 + kGlyphInset;
  b->glyph = drawGlyph(engine_.display, *page, glyph, cx, cy, kSlotGlyphH, name + ".glyph");
}

void SettingsMenu::stepGameSpeed(int steps) {
  settings_.setGameSpeed(settings_.gameSpeed() + steps * Settings::kGameSpeedStep);
  changed();
}

void SettingsMenu::stepDeadZone(int steps) {
  settings_.setStickDeadZone(settings_.stickDeadZone() + steps * Settings::kDeadZoneStep);
  changed();
}

void SettingsMenu::changed() {
  settings_.save();
  applier_.change();
}

void SettingsMenu::stepVolume(bool music, int delta) {
  Settings& s = settings_;
  if (music)
    s.setMusicVolume(s.musicVolume() + delta);
  else
    s.setEffectsVolume(s.effectsVolume() + delta);
  changed();
}

std::optional<eng::WindowSize> SettingsMenu::nextSize(int width, int delta,
                                                      std::optional<eng::WindowSize> room) {
  auto fits = [&room](const int* size) {
    return !room || (size[0] <= room->width && size[1] <= room->height);
  };
  const int n = static_cast<int>(std::size(kSizes));
  if (delta > 0) {
    for (int i = 0; i < n; ++i)
      if (kSizes[i][0] > width && fits(kSizes[i]))
        return eng::WindowSize{kSizes[i][0], kSizes[i][1]};
  } else {
    for (int i = n - 1; i >= 0; --i)
      if (kSizes[i][0] < width && fits(kSizes[i]))
        return eng::WindowSize{kSizes[i][0], kSizes[i][1]};
  }
  return std::nullopt;
}

void SettingsMenu::stepSize(int delta) {
  Settings& s = settings_;
  // Only sizes that fit on the screen are offered: a bigger window would run off it.
  const std::optional<eng::WindowSize> next =
      nextSize(s.windowWidth(), delta, engine_.usableWindowSize());
  if (!next) return;
  s.setWindowSize(next->width, next->height);
  changed();
  applier_.window();
}

std::string SettingsMenu::hint() const {
  const eng::Text* t = hint_.get();
  return t ? t->text() : "";
}

void SettingsMenu::waitForKey(KeyAction action, int slot) {
  waiting_ = std::make_pair(action, slot);
  refusal_.clear();
  refresh();
}

bool SettingsMenu::onKey(const eng::KeyEvent& e) {
  const std::string& input = e.input.empty() ? e.keyName : e.input;
  // A pad of another family in the player's hands: its own buttons on the page.
  if (pageShown_ == Page::Pad && engine_.input.padStyle() != styleShown_) refresh();
  if (padWaiting_) {
    if (e.phase != eng::KeyPhase::Down) return true;  // the press that started the wait lifts
    const auto [action, slot] = *padWaiting_;
    // Back (its button or Escape) cancels; a key is not a pad button; a button the action may
    // not take says why and the wait goes on.
    if (e.keyName == kBackKeyName || input == kCancelKey) {
      padWaiting_.reset();
    } else if (!Settings::padBindable(input)) {
      refusal_ = "That is not a pad button";
    } else if (std::string why = settings_.padRefusal(action, slot, input); !why.empty()) {
      refusal_ = std::move(why);
    } else {
      padWaiting_.reset();
      if (settings_.bindPad(action, slot, input)) changed();
    }
    refresh();
    return true;
  }
  if (waiting_) {
    if (e.phase != eng::KeyPhase::Down) return true;  // the press that started the wait lifts
    const auto [action, slot] = *waiting_;
    // Escape cancels the wait, as a gamepad button (or anything else not a key) does; a key
    // the action may not take says why and the wait goes on; another key binds.
    if (input == kCancelKey || !eng::isKeyboardKey(input)) {
      waiting_.reset();
    } else if (std::string why = settings_.keyRefusal(action, input, slot); !why.empty()) {
      refusal_ = std::move(why);
    } else {
      waiting_.reset();
      if (settings_.bindKey(action, input, slot)) changed();
    }
    refresh();
    return true;
  }
  if (e.keyName == kBackKeyName) {
    if (e.phase == eng::KeyPhase::Down) {
      sound_.clickDefault();
      if (pageShown_ != Page::Main)
        showPage(Page::Main);
      else
        close();
    }
    return true;
  }
  return false;  // the focus keys move and press the panel's buttons
}

}  // namespace lumidor
