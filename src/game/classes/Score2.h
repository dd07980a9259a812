#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/system/SafeFile.h"
#include "game/tables/JsonBox.h"

namespace eng {
class DocumentsFolder;
class Trace;
}  // namespace eng

namespace lumidor {

inline constexpr const char* kLevelFile = "level.json";
inline constexpr const char* kScoreFile = "serviceGoogleScore.json";
inline constexpr const char* kCheckpointFile = "checkpoint.json";
inline constexpr const char* kSettingsFile = "settings.json";

/// The saved tables in the documents folder: the progress grid ("level.json", 3 rows of 15,
/// 1 = unlocked), the score list ("serviceGoogleScore.json", element 0 = accumulated score)
/// and the checkpoint grid ("checkpoint.json"). Indexes are 0-based here: world W, level N is
/// grid[W - 1][N - 1].
///
/// A load always returns a table of the right shape. A damaged file (not a regular file,
/// too large, nested too deeply, not JSON, the wrong shape, unreadable) is moved aside
/// ("level.json.corrupt", then ".corrupt2"...) and replaced by the last good copy
/// ("level.json.bak") or the default; what cannot be moved aside is never overwritten. A folder
/// that cannot be written, or that another game holds, leaves the tables in memory until a save
/// works. Saves are atomic (see eng::files::writeAtomic) and traced as "save" events.
///
/// The game reads and writes the three tables through their types (ProgressGrid, ScoreList,
/// CheckpointGrid in game/tables/), which know their file names; the JSON operations here are
/// what those types and the settings stand on.
class Score2 {
 public:
  using LogFn = std::function<void(const std::string&)>;
  /// On the run's shared documents folder (its lock and its one-line write faults).
  Score2(eng::DocumentsFolder& folder, eng::Trace* trace, LogFn log);
  /// On a folder of its own, unlocked (tools and tests).
  Score2(std::filesystem::path documents, eng::Trace* trace, LogFn log);
  ~Score2();

  /// True when written. A progress grid never loses a 1 this run has seen.
  bool saveTable(const nlohmann::json& table, const std::string& file);
  nlohmann::json loadTable(const std::string& file);
  bool saveTableGoogleScore(const nlohmann::json& table, const std::string& file);
  nlohmann::json loadServiceScore(const std::string& file);
  bool saveCheckpoint(const nlohmann::json& table, const std::string& file);
  nlohmann::json loadCheckpoint(const std::string& file);

  /// A save made ready before it is due: the table checked and formatted and its files named,
  /// so that commit() makes no heap allocation when the save works (a traced run's event
  /// aside). It writes what it was made from: nothing else may save that file in between.
  class ReadySave {
   public:
    ReadySave();
    ReadySave(ReadySave&&) noexcept;
    ReadySave& operator=(ReadySave&&) noexcept;
    ~ReadySave();
    /// Made and not yet committed.
    bool pending() const { return pending_; }

   private:
    friend class Score2;
    bool pending_ = false;
    std::string file_;
    JsonBox table_;
    std::string text_;
    eng::files::AtomicNames names_;
    eng::files::AtomicNames backup_;
  };
  /// saveCheckpoint(table, file) made ready (not pending when the table has the wrong shape).
  ReadySave readyCheckpoint(const nlohmann::json& table, const std::string& file);
  /// Saves once what `ready` holds, as saveCheckpoint would have; false when not pending.
  bool commit(ReadySave& ready);
  /// The player's settings ("settings.json"): any JSON object (the Settings module reads the
  /// fields it knows and keeps the others); the default is an empty object, not written until
  /// the first save.
  bool saveSettings(const nlohmann::json& table, const std::string& file);
  nlohmann::json loadSettings(const std::string& file);

  static nlohmann::json defaultGrid();
  static nlohmann::json defaultScore();
  static nlohmann::json defaultCheckpoint();

  /// The accumulated score (element 0 of the score list), if any.
  static std::optional<long long> scoreOf(const nlohmann::json& scoreList);

  const std::filesystem::path& documents() const;

  /// At the end of a run: one more try for tables a failed save left in memory, and one line
  /// naming those that are still not on disk.
  void flush();

  enum class Kind { Grid, Score, Checkpoint, Settings };

  /// Decodes a file's text as that kind of table (nested at most eng::files::kTableDepth deep,
  /// the right shape, whole numbers that fit): the table, or nothing with what is wrong in
  /// `problem`.
  static std::optional<nlohmann::json> parse(Kind kind, const std::string& text,
                                             std::string& problem);

 private:
  struct Memory {
    JsonBox table;
    bool unsaved = false;  ///< the last save failed: the table here is newer than the file
    bool keepOff = false;  ///< a damaged file could not be moved aside: never write over it
    bool swept = false;    ///< stale temp files of this name were cleared
  };
  bool save(Kind kind, nlohmann::json table, const std::string& file, bool keepBackup);
  /// After a save of `file` worked: tables kept in memory while the folder failed go to disk.
  void saveHeldBack(const std::string& file);
  nlohmann::json load(Kind kind, const std::string& file);
  bool write(Memory& mem, const std::string& file, const std::string& text, std::string& error);
  bool write(Memory& mem, eng::files::AtomicNames& names, std::string_view text,
             std::string& error);

  std::unique_ptr<eng::DocumentsFolder> ownFolder_;
  eng::DocumentsFolder* folder_;
  eng::Trace* trace_;
  LogFn log_;
  std::map<std::string, Memory> memory_;
};

}  // namespace lumidor
