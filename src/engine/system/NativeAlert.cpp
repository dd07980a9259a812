/*
 * Builds a dialog from a dim layer, a panel, two texts and a row of buttons, and hands the stage's
 * modal and focus over to it. The size follows the measured texts and the number of buttons. A
 * button's tap goes to choose, which traces it, closes the dialog and then calls the caller's
 * callback. What the stage had as modal and focus before is kept meanwhile and put back on
 * closing.
 */
#include "engine/system/NativeAlert.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/scene/Stage.h"
#include "engine/system/Widgets.h"

namespace eng {

namespace {

constexpr float kButtonH = 34;
constexpr float kGap = 10;
constexpr float kPad = 18;
constexpr Color kTitleColor{28, 30, 38, 255};
constexpr Color kMessageColor{70, 74, 86, 255};

}  // namespace

NativeAlert::NativeAlert(Display& display, Stage& stage, Trace& trace)
    : display_(display), stage_(stage), trace_(trace) {}

bool NativeAlert::isShown() const { return static_cast<bool>(dialog_); }

bool NativeAlert::show(const std::string& title, const std::string& message,
                       const std::vector<std::string>& buttons, std::function<void(int)> onChoice) {
  if (isShown()) return false;
  // At least one label from here on: the division by n and buttonRefs_.back() below rely on it.
  buttons_ = buttons.empty() ? std::vector<std::string>{"OK"} : buttons;
  onChoice_ = std::move(onChoice);
  trace_.event("alert", {{"title", title}, {"message", message}, {"buttons", buttons_}});

  Group& dialog = display_.newGroup(stage_.system());
  dialog_ = Ref<Group>(dialog);
  widgets::dimLayer(display_, dialog, 0.45f, false);  // modal: it takes every touch anyway

  const float cx = widgets::kContentW / 2;
  const float cy = widgets::kContentH / 2;
  // Texts first, hidden behind the panel until placed, to measure them.
  Text& titleText = widgets::centredText(display_, dialog, title, 0, 0, 17, true, kTitleColor);
  Text& messageText =
      widgets::centredText(display_, dialog, message, 0, 0, 14, false, kMessageColor);
  const auto n = static_cast<float>(buttons_.size());
  // Three buttons need 3 * 90 + 2 * 10 = 290, or 326 with the padding; five would need 526 and are
  // held at 460, so each shrinks to 76.8.
  const float minButtons = n * 90 + (n - 1) * kGap;
  const float w = std::clamp(
      std::max({titleText.width(), messageText.width(), minButtons}) + 2 * kPad, 260.0f, 460.0f);
  const float h = kPad + titleText.height() + 8 + messageText.height() + 18 + kButtonH + kPad;
  widgets::panel(display_, dialog, cx, cy, w, h);
  dialog.toFront(titleText);
  dialog.toFront(messageText);
  const float top = cy - h / 2;
  titleText.setPosition(cx, top + kPad + titleText.height() / 2);
  messageText.setPosition(cx, top + kPad + titleText.height() + 8 + messageText.height() / 2);

  const float bw = (w - 2 * kPad - (n - 1) * kGap) / n;
  const float by = top + h - kPad - kButtonH / 2;
  buttonRefs_.clear();
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    // With three buttons in a width of 326, bw is 90 and the centres lie at cx - 100, cx and cx +
    // 100.
    const float bx = cx - w / 2 + kPad + bw / 2 + static_cast<float>(i) * (bw + kGap);
    const int index = static_cast<int>(i);
    RoundedRect& b = widgets::button(display_, dialog, buttons_[i], bx, by, bw, kButtonH,
                                     [this, index] { choose(index); });
    buttonRefs_.emplace_back(b);
  }

  previousModal_ = stage_.modal;
  previousModalFocus_ = stage_.modalFocus;
  stage_.modal = Ref<DisplayObject>(dialog);
  // The safe answer first: the last button is the one the back key picks.
  stage_.modalFocus = buttonRefs_.back();
  return true;
}

std::vector<DisplayObject*> NativeAlert::buttonObjects() const {
  std::vector<DisplayObject*> out;
  for (const auto& r : buttonRefs_) {
    if (DisplayObject* o = r.get()) out.push_back(o);
  }
  return out;
}

void NativeAlert::choose(int index) {
  if (!isShown() || index < 0 || index >= static_cast<int>(buttons_.size())) return;
  trace_.event("alertChoice",
               {{"index", index}, {"button", buttons_[static_cast<std::size_t>(index)]}});
  // Taken out before closing, since the callback may call show, which refuses while dialog_ is set
  // and stores a new onChoice_.
  auto callback = std::move(onChoice_);
  onChoice_ = nullptr;
  close();
  if (callback) {
    const CallbackScope scope;
    callback(index);
  }
}

void NativeAlert::close() {
  Group* dialog = dialog_.get();
  // Another object made modal since then stays so; the saved pair goes back only if the dialog
  // still holds the place.
  if (stage_.modal.get() == dialog) {
    stage_.modal = previousModal_;
    stage_.modalFocus = previousModalFocus_;
  }
  previousModal_.reset();
  previousModalFocus_.reset();
  dialog_.reset();
  buttonRefs_.clear();
  if (dialog) dialog->removeSelf();
}

}  // namespace eng
