#pragma once

#include <functional>
#include <string>

#include "engine/display/Display.h"
#include "engine/system/Platform.h"
#include "engine/system/Trace.h"

namespace eng {

/// The house banner: a 320 x 50 strip with the game's name, opening the configured page when
/// tapped, drawn in the system layer under the other system pieces, centred horizontally.
/// `y` is the strip's top edge in content points (0: the top of the screen), moved up where
/// needed so the whole strip stays on screen (290 and 270 both put it at the bottom edge).
class Banner {
 public:
  static constexpr float kWidth = 320;
  static constexpr float kHeight = 50;

  Banner(Display& display, Group& system, Platform& platform, Trace& trace);
  /// Harmless to call again and again. Traced {"event":"banner","op":"init",...}.
  void init(const std::string& provider, const std::string& appId,
            std::function<void(const std::string&)> listener);
  /// Shows (or moves) the strip. Traced op "show" also while disabled, when nothing is drawn.
  void show(const std::string& kind, float y);
  /// Traced op "hide"; harmless when nothing is shown.
  void hide();
  bool isShown() const;
  /// The top edge asked for by the last show.
  float y() const { return y_; }
  /// The strip while shown (for tests).
  DisplayObject* strip() const { return strip_.get(); }
  /// Whether the strip is drawn. Turned on while a show stands, it appears at once; turned
  /// off, it goes. Neither is a banner request, so neither is traced.
  void setEnabled(bool enabled);
  bool enabled() const { return enabled_; }
  void setTarget(const std::string& url) { url_ = url; }
  void setTitle(const std::string& title) { title_ = title; }

 private:
  void tapped();
  void draw();
  void removeStrip();
  Display& display_;
  Group& system_;
  Platform& platform_;
  Trace& trace_;
  Ref<Group> strip_;
  std::string url_;
  std::string title_;
  std::function<void(const std::string&)> listener_;
  float y_ = 0;
  bool enabled_ = true;
  bool requested_ = false;  // shown and not hidden since, drawn or not
  bool initialised_ = false;
};

}  // namespace eng
