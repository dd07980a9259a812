#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/display/Display.h"
#include "engine/system/Platform.h"
#include "engine/system/Trace.h"

namespace eng {

class Stage;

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
