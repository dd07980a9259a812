#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/App.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/input/Events.h"
#include "engine/scene/Scene.h"

namespace lumidor {

class Game;
struct SceneRecord;

/// The hub: the menu theme, Play to the level map, the leaderboard, the credits and rating
/// panels that slide in from above, the links, the music toggle and the exit question on the
/// "back" key.
class mainMenu : public eng::Scene {
 public:
  /// Where a control sits: image, size in points, centre.
  struct Place {
    const char* image;
    float w, h, x, y;
  };
  static constexpr Place kPlay{"img/iconPlay.png", 67, 63, 203, 226};
  static constexpr Place kTrophy{"img/iconTrofeu.png", 67, 63, 277, 226};
  static constexpr Place kRanking{"img/ranking.png", 40, 40, 452, 132};
  static constexpr Place kCredits{"img/icon_credits.png", 29, 30, 452, 178};
  static constexpr Place kSettings{"img/icon_settings.png", 29, 30, 452, 224};
  static constexpr Place kSocial{"img/icon_facebook.png", 29, 30, 24, 112};
  static constexpr Place kVideo{"img/icon_youtube.png", 29, 30, 24, 152};
  static constexpr Place kRating{"img/icon_star.png", 29, 30, 24, 192};
  static constexpr Place kEditor{nullptr, 44, 20, 24, 232};
  static constexpr Place kSoundOn{"img/icon_sound_on.png", 27, 22, 456, 16};
  static constexpr Place kSoundOff{"img/icon_sound_off.png", 31, 22, 456, 16};

  // Panels: 380 x 220, left edge at 50; built with the top at -800, in with the centre at 160,
  // out with the centre at -800.
  static constexpr float kPanelLeft = 50, kPanelBuildTop = -800;
  static constexpr float kPanelInY = 160, kPanelOutY = -800;
  static constexpr double kSlideMs = 250;
  static constexpr float kBannerY = 290;

  enum class PanelState { Out, SlidingIn, In, SlidingOut };
  enum PanelKind { kCreditsPanel = 0, kRatingPanel = 1 };
  struct Panel {
    eng::Ref<eng::Rect> board;
    eng::Ref<eng::Group> contents;  ///< text, picture and close: the keys stay here while in
    eng::Ref<eng::Text> text;
    eng::Ref<eng::Image> picture;
    eng::Ref<eng::Image> close;
    eng::Ref<eng::Image> opener;  ///< the menu control that slides it in
    PanelState state = PanelState::Out;
    int move = 0;  ///< counts slides, so that a slide overtaken by another one ends quietly
  };

  explicit mainMenu(Game& game) : game_(game) {}
  void create(eng::Group& group, eng::Group& overlay) override;
  void clean() override;

  const Panel& panel(PanelKind kind) const { return panels_[kind]; }
  eng::Image* soundOnIcon() const { return soundOn_.get(); }
  eng::Image* settingsIcon() const { return settings_.get(); }
  eng::Image* soundOffIcon() const { return soundOff_.get(); }
  eng::Image* playPressedImage() const { return playPress_.image.get(); }
  eng::Image* trophyPressedImage() const { return trophyPress_.image.get(); }
  eng::Image* playImage() const { return playPress_.normal.get(); }
  eng::Image* trophyImage() const { return trophyPress_.normal.get(); }

 private:
  void buildControls(eng::Group& group);
  void buildPanel(eng::Group& group, PanelKind kind);
  eng::Image& addImage(eng::Group& group, const Place& place);
  void slideIn(PanelKind kind);
  void slideOut(PanelKind kind);
  /// Tweens the panel's board to `y`; `arrived` runs at the end unless a later slide overtook
  /// this one.
  void slide(PanelKind kind, float y, std::function<void(Panel&)> arrived);
  void showContents(Panel& panel, bool shown);
  void setMusic(bool on);
  /// The back key: closes an open panel, else asks whether to quit.
  void back();

  /// A pressed image shows from the start of a touch on its button to the end of that touch,
  /// wherever the finger is lifted. The two swap: the normal image gives way meanwhile.
  struct Press {
    eng::Ref<eng::Image> image;
    eng::Ref<eng::Image> normal;
    int touchId = -1;
  };
  void press(Press& p, const eng::TouchEvent& e);
  void release(const eng::TouchEvent& e);
  /// Wraps a control's listener so that every touch that ends on it also ends the presses.
  eng::TouchListener watched(eng::TouchListener listener);

  Game& game_;
  std::shared_ptr<SceneRecord> received_;
  eng::ListenerId backListener_ = 0;
  eng::ListenerId touchListener_ = 0;
  std::array<Panel, 2> panels_;
  Press playPress_, trophyPress_;
  eng::Ref<eng::Image> soundOn_, soundOff_;
  eng::Ref<eng::Image> settings_;
  eng::Group* overlay_ = nullptr;
};

}  // namespace lumidor
