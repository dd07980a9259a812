#include "game/classes/Score2.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/system/DocumentsFolder.h"
#include "engine/system/Trace.h"
#include "game/tables/TableGrid.h"

namespace lumidor {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kRows = TableGrid::kWorlds;
constexpr int kColumns = TableGrid::kLevels;

/// A whole number in [lo, hi] (an integral float such as 1.0 counts), or nothing.
std::optional<long long> wholeNumber(const json& v, long long lo, long long hi) {
  if (v.is_number_unsigned()) {
    auto u = v.get<unsigned long long>();
    if (u > static_cast<unsigned long long>(hi)) return std::nullopt;
    return static_cast<long long>(u);
  }
  if (v.is_number_integer()) {
    auto i = v.get<long long>();
    if (i < lo || i > hi) return std::nullopt;
    return i;
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (!std::isfinite(d) || d != std::floor(d)) return std::nullopt;
    // Range first, on the double itself: converting one outside long long is undefined (2^63
    // does not fit, and it is what 9223372036854775807 reads as).
    if (d < -0x1p63 || d >= 0x1p63) return std::nullopt;
    const auto i = static_cast<long long>(d);
    if (i < lo || i > hi) return std::nullopt;
    return i;
  }
  return std::nullopt;
}

/// The grid as whole numbers, or nothing when it is not 3 rows of 15 whole numbers.
std::optional<json> asGrid(const json& t) {
  if (!t.is_array() || t.size() != kRows) return std::nullopt;
  json grid = json::array();
  for (const json& row : t) {
    if (!row.is_array() || row.size() != kColumns) return std::nullopt;
    json out = json::array();
    for (const json& cell : row) {
      auto v = wholeNumber(cell, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
      if (!v) return std::nullopt;
      out.push_back(static_cast<int>(*v));
    }
    grid.push_back(std::move(out));
  }
  return grid;
}

/// The score list as whole numbers, or nothing when it is not a list of whole numbers.
std::optional<json> asScore(const json& t) {
  if (!t.is_array()) return std::nullopt;
  json list = json::array();
  for (const json& e : t) {
    auto v = wholeNumber(e, std::numeric_limits<long long>::min(),
                         std::numeric_limits<long long>::max());
    if (!v) return std::nullopt;
    list.push_back(*v);
  }
  return list;
}

/// Settings are an object of any fields: their meaning is the Settings module's.
std::optional<json> asSettings(const json& t) {
  if (!t.is_object()) return std::nullopt;
  return t;
}

std::optional<json> asKind(Score2::Kind kind, const json& t) {
  switch (kind) {
    case Score2::Kind::Score:
      return asScore(t);
    case Score2::Kind::Settings:
      return asSettings(t);
    case Score2::Kind::Grid:
    case Score2::Kind::Checkpoint:
      break;
  }
  return asGrid(t);
}

json defaultOf(Score2::Kind kind) {
  switch (kind) {
    case Score2::Kind::Grid:
      return Score2::defaultGrid();
    case Score2::Kind::Score:
      return Score2::defaultScore();
    case Score2::Kind::Settings:
      return json::object();
    case Score2::Kind::Checkpoint:
      break;
  }
  return Score2::defaultCheckpoint();
}

const char* fixedName(Score2::Kind kind) {
  switch (kind) {
    case Score2::Kind::Grid:
      return kLevelFile;
    case Score2::Kind::Score:
      return kScoreFile;
    case Score2::Kind::Settings:
      return kSettingsFile;
    case Score2::Kind::Checkpoint:
      break;
  }
  return kCheckpointFile;
}

const char* notCreatedLine(Score2::Kind kind) {
  switch (kind) {
    case Score2::Kind::Grid:
      return "nao criou";
    case Score2::Kind::Score:
      return "nao criou score";
    case Score2::Kind::Settings:
      return "could not create settings.json";
    case Score2::Kind::Checkpoint:
      break;
  }
  return "nao criou checkpoint";
}

/// Levels are only ever unlocked: every 1 of `seen` stays a 1 in `grid`.
void keepUnlocked(json& grid, const json& seen) {
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      if (seen[r][c] == 1) grid[r][c] = 1;
}

/// What is wrong with a file's text, or empty when it holds a table of the right shape.
std::string problemOf(Score2::Kind kind, const std::string& text, json& table) {
  if (!eng::files::jsonDepthWithin(text, eng::files::kTableDepth)) return "nested too deeply";
  json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return text.empty() ? "empty" : "not valid JSON";
  auto shaped = asKind(kind, parsed);
  if (!shaped) {
    switch (kind) {
      case Score2::Kind::Score:
        return "not a list of whole numbers";
      case Score2::Kind::Settings:
        return "not an object of settings";
      case Score2::Kind::Grid:
      case Score2::Kind::Checkpoint:
        break;
    }
    return "not 3 rows of 15 whole numbers";
  }
  table = std::move(*shaped);
  return {};
}

/// What a read found wrong, or empty when it read the file.
std::string problemOf(const eng::files::ReadResult& read) {
  using eng::files::ReadStatus;
  switch (read.status) {
    case ReadStatus::Read:
    case ReadStatus::Missing:
      return {};
    case ReadStatus::Failed:
      return "cannot be read: " + read.why;
    case ReadStatus::NotRegular:
    case ReadStatus::TooBig:
      break;
  }
  return read.why;
}

}  // namespace

Score2::Score2(eng::DocumentsFolder& folder, eng::Trace* trace, LogFn log)
    : folder_(&folder), trace_(trace), log_(std::move(log)) {}

Score2::Score2(fs::path documents, eng::Trace* trace, LogFn log)
    : ownFolder_(std::make_unique<eng::DocumentsFolder>(std::move(documents), false, log)),
      folder_(ownFolder_.get()),
      trace_(trace),
      log_(std::move(log)) {}

Score2::~Score2() = default;

const fs::path& Score2::documents() const { return folder_->path(); }

std::optional<json> Score2::parse(Kind kind, const std::string& text, std::string& problem) {
  json table;
  problem = problemOf(kind, text, table);
  if (!problem.empty()) return std::nullopt;
  return table;
}

json Score2::defaultGrid() {
  json grid = defaultCheckpoint();
  grid[0][0] = 1;
  return grid;
}

json Score2::defaultScore() { return json::array(); }

json Score2::defaultCheckpoint() {
  json row = json::array();
  for (int c = 0; c < kColumns; ++c) row.push_back(0);
  return json::array({row, row, row});
}

std::optional<long long> Score2::scoreOf(const json& scoreList) {
  if (!scoreList.is_array() || scoreList.empty()) return std::nullopt;
  return wholeNumber(scoreList[0], std::numeric_limits<long long>::min(),
                     std::numeric_limits<long long>::max());
}

bool Score2::saveTable(const json& table, const std::string& file) {
  return save(Kind::Grid, table, file, true);
}
json Score2::loadTable(const std::string& file) { return load(Kind::Grid, file); }
bool Score2::saveTableGoogleScore(const json& table, const std::string& file) {
  return save(Kind::Score, table, file, true);
}
json Score2::loadServiceScore(const std::string& file) { return load(Kind::Score, file); }
bool Score2::saveCheckpoint(const json& table, const std::string& file) {
  return save(Kind::Checkpoint, table, file, true);
}
json Score2::loadCheckpoint(const std::string& file) { return load(Kind::Checkpoint, file); }
bool Score2::saveSettings(const json& table, const std::string& file) {
  return save(Kind::Settings, table, file, true);
}
json Score2::loadSettings(const std::string& file) { return load(Kind::Settings, file); }

bool Score2::write(Memory& mem, const std::string& file, const std::string& text,
                   std::string& error) {
  eng::files::AtomicNames names = folder_->names(file);
  return write(mem, names, text, error);
}

bool Score2::write(Memory& mem, eng::files::AtomicNames& names, std::string_view text,
                   std::string& error) {
  if (mem.keepOff) {
    error = "the damaged file there could not be moved aside";
    return false;
  }
  return folder_->write(names, text, error);
}

bool Score2::save(Kind kind, json table, const std::string& file, bool keepBackup) {
  auto shaped = asKind(kind, table);
  if (!shaped) {
    if (log_) log_("not saving " + file + ": the table has the wrong shape");
    return false;
  }
  table = std::move(*shaped);
  Memory& mem = memory_[file];
  if (kind == Kind::Grid && asGrid(*mem.table)) keepUnlocked(table, *mem.table);
  *mem.table = table;
  mem.unsaved = true;

  const std::string text = table.dump();
  std::string error;
  if (!write(mem, file, text, error)) {
    if (trace_) trace_->event("save", {{"file", file}, {"ok", false}, {"error", error}});
    return false;
  }
  mem.unsaved = false;
  if (trace_) trace_->event("save", {{"file", file}, {"content", table}});
  std::string bakError;
  if (keepBackup) folder_->write(file + ".bak", text, bakError);  // the real file is safe anyway
  saveHeldBack(file);
  return true;
}

Score2::ReadySave::ReadySave() = default;
Score2::ReadySave::ReadySave(ReadySave&&) noexcept = default;
Score2::ReadySave& Score2::ReadySave::operator=(ReadySave&&) noexcept = default;
Score2::ReadySave::~ReadySave() = default;

Score2::ReadySave Score2::readyCheckpoint(const json& table, const std::string& file) {
  ReadySave ready;
  auto shaped = asKind(Kind::Checkpoint, table);
  if (!shaped) {
    if (log_) log_("not saving " + file + ": the table has the wrong shape");
    return ready;
  }
  memory_[file];  // its entry exists from now on, so the commit finds it without allocating
  ready.file_ = file;
  ready.text_ = shaped->dump();
  *ready.table_ = std::move(*shaped);
  ready.names_ = folder_->names(file);
  ready.backup_ = folder_->names(file + ".bak");
  ready.pending_ = true;
  return ready;
}

bool Score2::commit(ReadySave& ready) {
  if (!ready.pending_) return false;
  ready.pending_ = false;
  Memory& mem = memory_[ready.file_];
  // Swapped rather than copied: the ready save is spent.
  mem.table->swap(*ready.table_);
  mem.unsaved = true;
  std::string error;
  if (!write(mem, ready.names_, ready.text_, error)) {
    if (trace_ && trace_->recording())
      trace_->event("save", {{"file", ready.file_}, {"ok", false}, {"error", error}});
    return false;
  }
  mem.unsaved = false;
  // A run that keeps no trace builds no event.
  if (trace_ && trace_->recording())
    trace_->event("save", {{"file", ready.file_}, {"content", *mem.table}});
  std::string bakError;
  folder_->write(ready.backup_, ready.text_, bakError);  // the real file is safe anyway
  saveHeldBack(ready.file_);
  return true;
}

void Score2::saveHeldBack(const std::string& file) {
  std::string error;
  std::string bakError;
  // Tables kept in memory while the folder failed go to disk whole, now that it works.
  for (auto& [other, m] : memory_) {
    if (!m.unsaved || other == file) continue;
    const std::string otherText = m.table->dump();
    if (write(m, other, otherText, error)) {
      m.unsaved = false;
      if (trace_) trace_->event("save", {{"file", other}, {"content", *m.table}});
      folder_->write(other + ".bak", otherText, bakError);
    }
  }
}

void Score2::flush() {
  if (!folder_->writable()) return;  // said once at the start: this run saves nothing
  // Refused since it was said that progress stays in memory: that line was the whole story.
  const bool said = folder_->failing();
  std::string lost;
  std::string why;
  for (auto& [file, m] : memory_) {
    if (!m.unsaved) continue;
    if (write(m, file, m.table->dump(), why)) {
      m.unsaved = false;
      if (trace_) trace_->event("save", {{"file", file}, {"content", *m.table}});
      continue;
    }
    lost += (lost.empty() ? "" : ", ") + file;
  }
  if (!lost.empty() && !said && log_)
    log_("progress of this run was not saved: " + lost + " (" + why + ")");
}

json Score2::load(Kind kind, const std::string& file) {
  Memory& mem = memory_[file];
  // A table the folder refused to take is newer than the file.
  if (mem.unsaved) return *mem.table;
  auto finish = [&](json table) {
    if (kind == Kind::Grid && asGrid(*mem.table)) keepUnlocked(table, *mem.table);
    *mem.table = table;
    return table;
  };
  if (!mem.swept) {
    mem.swept = true;
    folder_->removeStaleTemps(file);
    folder_->removeStaleTemps(file + ".bak");
  }

  const eng::files::ReadResult read = folder_->read(file);
  const bool missing = read.status == eng::files::ReadStatus::Missing;
  std::string problem = problemOf(read);
  json table;
  if (read.status == eng::files::ReadStatus::Read) {
    problem = problemOf(kind, read.text, table);
    if (problem.empty()) return finish(std::move(table));
  }

  // The last good copy, if there is one.
  json backup;
  const eng::files::ReadResult bak = folder_->read(file + ".bak");
  const bool haveBackup =
      bak.status == eng::files::ReadStatus::Read && problemOf(kind, bak.text, backup).empty();

  if (missing && !haveBackup) {
    // First use: the default, saved under the file's fixed name. Settings wait for the player's
    // first change, so a first start writes only the tables of the game.
    json fresh = defaultOf(kind);
    if (kind == Kind::Settings) return finish(std::move(fresh));
    // A folder that refuses saves has said so in its one line already.
    if (!save(kind, fresh, fixedName(kind), false) && folder_->writable() && !folder_->failing() &&
        log_)
      log_(notCreatedLine(kind));
    return finish(std::move(fresh));
  }

  json chosen = haveBackup ? backup : defaultOf(kind);
  const std::string from = haveBackup ? "the last good copy" : "the default table";
  if (missing) {
    if (log_) log_(file + " was missing; restored " + from);
  } else {
    // Never destroy what the player had: the damaged file is kept beside the others.
    std::string why;
    const auto aside = folder_->moveAside(file, why);
    if (!aside) {
      if (log_)
        log_(file + " is damaged (" + problem + ") and cannot be moved aside (" + why +
             "); playing on with " + from + " in memory");
      mem.unsaved = true;
      mem.keepOff = true;
      *mem.table = chosen;
      return finish(std::move(chosen));
    }
    if (log_)
      log_(file + " is damaged (" + problem + "); moved it to " + aside->filename().string() +
           " and went back to " + from);
  }
  save(kind, chosen, file, false);
  return finish(std::move(chosen));
}

}  // namespace lumidor
