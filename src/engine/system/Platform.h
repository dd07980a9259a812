#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/display/Display.h"
#include "engine/system/Trace.h"

namespace eng {

/// Random whole numbers from a seeded generator (the seed is in the trace, so runs repeat).
class Random {
 public:
  explicit Random(std::uint32_t seed) : gen_(seed) {}
  /// 1..n inclusive (n >= 1).
  int upTo(int n);
  /// a..b inclusive.
  int between(int a, int b);

 private:
  std::mt19937 gen_;
};

/// Quit, links and the documents folder.
class Platform {
 public:
  Platform(std::filesystem::path documents, Trace& trace, bool headless);
  /// Ends the run after the current frame.
  void quit();
  bool quitRequested() const { return quit_; }
  /// Opens a URL in the browser (SDL_OpenURL; the URL is data, never run through a shell).
  /// Only http and https links are opened. Headless: traced only.
  void openURL(const std::string& url);
  const std::filesystem::path& documentsDir() const { return documents_; }

 private:
  std::filesystem::path documents_;
  Trace& trace_;
  bool headless_;
  bool quit_ = false;
};

/// A native-looking alert drawn by the engine as a modal dialog in the system layer. While it
/// is shown it takes every touch. Reports the chosen button's index (0-based) once.
class NativeAlert {
 public:
  NativeAlert(Display& display, Group& system, Trace& trace);
  /// Shows a dialog; a second call while one is shown is ignored (returns false).
  bool show(const std::string& title, const std::string& message,
            const std::vector<std::string>& buttons, std::function<void(int)> onChoice);
  bool isShown() const;
  /// Chooses a button as if it were tapped (keyboard: Enter picks the first, Escape the last).
  void choose(int index);
  const std::vector<std::string>& buttons() const { return buttons_; }

 private:
  Display& display_;
  Group& system_;
  Trace& trace_;
  Ref<Group> dialog_;
  std::vector<std::string> buttons_;
  std::function<void(int)> onChoice_;
};

/// The house banner: a 320 x 50 strip with the game's name, opening its social page when
/// tapped. Drawn in the system layer at the asked y (centre), over everything.
class Banner {
 public:
  Banner(Display& display, Group& system, Platform& platform, Trace& trace);
  /// Harmless to call again and again.
  void init(const std::string& provider, const std::string& appId,
            std::function<void(const std::string&)> listener);
  void show(const std::string& kind, float y);
  void hide();
  bool isShown() const;
  float y() const { return y_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  void setTarget(const std::string& url) { url_ = url; }

 private:
  Display& display_;
  Group& system_;
  Platform& platform_;
  Trace& trace_;
  Ref<Group> strip_;
  std::string url_;
  float y_ = 0;
  bool enabled_ = true;
  bool initialised_ = false;
};

/// A local leaderboard kept in the documents folder ("leaderboard.json"): the best value per
/// category and the history of submissions, and a screen of its own over the current scene.
class Leaderboard {
 public:
  Leaderboard(Display& display, Group& system, Platform& platform, Trace& trace,
              std::function<void(const std::string&)> log);
  void init(const std::string& provider, std::function<void(const std::string&)> listener);
  /// "login": signs in the local player.
  void login();
  /// "setHighScore": records a value in a category.
  void setHighScore(const std::string& category, long long value);
  /// "leaderboards": shows the screen with the best scores and a close button.
  void show(const std::string& what);
  void closeScreen();
  bool screenShown() const;
  long long best(const std::string& category) const;
  std::vector<long long> history(const std::string& category) const;

 private:
  void load();
  void save();
  Display& display_;
  Group& system_;
  Platform& platform_;
  Trace& trace_;
  std::function<void(const std::string&)> log_;
  nlohmann::json data_;
  Ref<Group> screen_;
  bool loggedIn_ = false;
};

}  // namespace eng
