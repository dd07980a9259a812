#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/display/Display.h"
#include "engine/system/DocumentsFolder.h"
#include "engine/system/Trace.h"

namespace eng {

class Stage;

/// Random whole numbers from a seeded generator (the seed is in the trace, so runs repeat).
class Random {
 public:
  explicit Random(std::uint32_t seed);
  ~Random();
  Random(const Random&) = delete;
  Random& operator=(const Random&) = delete;
  /// 1..n inclusive (n >= 1; a smaller n gives 1).
  int upTo(int n);
  /// a..b inclusive (either order).
  int between(int a, int b);
  /// Starts the sequence again from `seed` (a level starts from the run's seed).
  void reseed(std::uint32_t seed);

 private:
  // Behind a pointer so that <random> stays out of every file that sees the engine.
  struct Generator;
  std::unique_ptr<Generator> gen_;
};

/// Quit, links and the documents folder.
class Platform {
 public:
  /// `documents` is created when missing and claimed for this run (see DocumentsFolder); when
  /// that fails, or another game holds it, the reason is kept in documentsError() (the engine
  /// logs it) and the run goes on with its tables in memory.
  Platform(std::filesystem::path documents, Trace& trace, bool headless,
           std::function<void(const std::string&)> log = {});
  /// Ends the run after the current frame. Traced {"event":"quit"} (once).
  void quit();
  bool quitRequested() const { return quit_; }
  /// Opens a URL in the browser (SDL_OpenURL; the URL is data, never run through a shell).
  /// Only http and https links without spaces or control characters are opened; others are
  /// refused with a log line. Traced {"event":"link","url":...}; headless: traced only.
  void openURL(const std::string& url);
  const std::filesystem::path& documentsDir() const { return documents_.path(); }
  DocumentsFolder& documents() { return documents_; }
  const std::string& documentsError() const { return documents_.notice(); }
  bool headless() const { return headless_; }

  /// The folder SDL_GetPrefPath gives the app `appName` (created by SDL), or a folder under
  /// the current directory when there is none.
  static std::filesystem::path defaultDocumentsDir(const std::string& appName);

 private:
  DocumentsFolder documents_;
  Trace& trace_;
  bool headless_;
  std::function<void(const std::string&)> log_;
  bool quit_ = false;
};

/// A native-looking alert drawn by the engine as a modal dialog in the system layer: a dim
/// layer over the whole content that takes every touch, a panel with the title, the message and
/// one button per label. Sets `stage.modal` while shown, with the focus on the last button (the
/// safe answer, which the back key also picks). Reports the chosen button's index
/// (0-based) once, after the dialog has closed (so the callback may show another alert).
class NativeAlert {
 public:
  NativeAlert(Display& display, Stage& stage, Trace& trace);
  /// Shows a dialog; a second call while one is shown is ignored (returns false). Traced
  /// {"event":"alert","title","message","buttons"}.
  bool show(const std::string& title, const std::string& message,
            const std::vector<std::string>& buttons, std::function<void(int)> onChoice);
  bool isShown() const;
  /// Chooses a button as if it were tapped (keyboard: Enter picks the focused one, Escape the
  /// last).
  /// Out of range or nothing shown: does nothing. Traced {"event":"alertChoice","index","button"}.
  void choose(int index);
  const std::vector<std::string>& buttons() const { return buttons_; }
  /// The button objects while shown (for tests and focus), in label order.
  std::vector<DisplayObject*> buttonObjects() const;

 private:
  void close();
  Display& display_;
  Stage& stage_;
  Trace& trace_;
  Ref<Group> dialog_;
  std::vector<Ref<DisplayObject>> buttonRefs_;
  std::vector<std::string> buttons_;
  std::function<void(int)> onChoice_;
  Ref<DisplayObject> previousModal_;  // the leaderboard screen, when the alert opened over it
  Ref<DisplayObject> previousModalFocus_;
};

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

/// A local leaderboard kept in the documents folder ("leaderboard.json":
/// {"player":..., "categories": {cat: {"best":N, "history":[{"value":N,"date":"YYYY-MM-DD"}...]}}};
/// bare scores in the history, as older files have, are runs without a date), written atomically
/// through the DocumentsFolder. A file that cannot be read or is corrupt (see parse) is moved aside
/// to "leaderboard.json.corrupt" (then ".corrupt2"...) with one log line; one that cannot even be
/// moved is left alone and the run keeps its scores in memory. Nothing here ever throws. The
/// screen is a panel over everything with the best scores and a close button.
class Leaderboard {
 public:
  static constexpr const char* kFile = "leaderboard.json";
  /// Submissions kept per category (the oldest go first; "best" is kept apart).
  static constexpr std::size_t kHistoryLimit = 200;

  Leaderboard(Display& display, Stage& stage, Platform& platform, Trace& trace,
              std::function<void(const std::string&)> log);
  ~Leaderboard();
  Leaderboard(const Leaderboard&) = delete;
  Leaderboard& operator=(const Leaderboard&) = delete;
  /// Traced {"event":"leaderboard","request":"init","provider":...}.
  void init(const std::string& provider, std::function<void(const std::string&)> listener);
  /// "login": signs in the local player.
  void login();
  /// "setHighScore": records a value in a category and saves. A value equal to the last one
  /// recorded is that run handed in again: traced, but not listed twice.
  void setHighScore(const std::string& category, long long value);
  /// "leaderboards": shows the screen with the best scores and a close button.
  void show(const std::string& what);
  void closeScreen();
  bool screenShown() const;
  /// The highest value submitted in the category (0 when none).
  long long best(const std::string& category) const;
  bool hasScore(const std::string& category) const;
  /// Oldest first.
  std::vector<long long> history(const std::string& category) const;
  /// Up to 10 values of the history, best first.
  std::vector<long long> top(const std::string& category, std::size_t n = 10) const;
  /// One listed run: its score and the day it was handed in ("" when not known).
  struct Row {
    long long value;
    std::string date;
  };
  /// Up to n runs, best first (of equal scores the newer first): what the screen lists.
  std::vector<Row> rows(const std::string& category, std::size_t n = 10) const;
  /// Where the date of a new run comes from (tests fix it; default: the local date).
  void setToday(std::function<std::string()> today) { today_ = std::move(today); }
  std::filesystem::path file() const { return platform_.documentsDir() / kFile; }

  /// Decodes a leaderboard file's text: an object, nested at most files::kTableDepth deep, with
  /// a string "player" and categories whose "best" and "history" hold whole numbers that fit a
  /// long long. False with what is wrong in `problem`.
  static bool parse(const std::string& text, nlohmann::json& board, std::string& problem);

 private:
  void ensureLoaded() const;
  void load() const;
  void save();
  void notify(const std::string& what);
  Display& display_;
  Stage& stage_;
  Platform& platform_;
  Trace& trace_;
  std::function<void(const std::string&)> log_;
  std::function<void(const std::string&)> listener_;
  std::unique_ptr<nlohmann::json> data_;  // never null; read lazily, so const methods load it
  mutable bool loaded_ = false;
  mutable bool keepOff_ = false;  ///< the file could not be read nor moved: never write over it
  Ref<Group> screen_;
  bool loggedIn_ = false;
  std::function<std::string()> today_;
};

}  // namespace eng
