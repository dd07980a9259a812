#include "game/classes/Score2.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "engine/system/Trace.h"

namespace lumidor {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kRows = 3;
constexpr int kColumns = 15;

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
    double d = v.get<double>();
    if (!std::isfinite(d) || d != std::floor(d)) return std::nullopt;
    if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) return std::nullopt;
    return static_cast<long long>(d);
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

std::optional<json> asKind(Score2::Kind kind, const json& t) {
  return kind == Score2::Kind::Score ? asScore(t) : asGrid(t);
}

json defaultOf(Score2::Kind kind) {
  switch (kind) {
    case Score2::Kind::Grid:
      return Score2::defaultGrid();
    case Score2::Kind::Score:
      return Score2::defaultScore();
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

enum class ReadResult { Missing, Unreadable, Read };

ReadResult readFile(const fs::path& path, std::string& text) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return ReadResult::Missing;
  if (!fs::is_regular_file(path, ec)) return ReadResult::Unreadable;
  std::ifstream in(path, std::ios::binary);
  if (!in) return ReadResult::Unreadable;
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return ReadResult::Unreadable;
  text = ss.str();
  return ReadResult::Read;
}

/// What is wrong with a file's text, or empty when it holds a table of the right shape.
std::string problemOf(Score2::Kind kind, const std::string& text, json& table) {
  json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return text.empty() ? "empty" : "not valid JSON";
  auto shaped = asKind(kind, parsed);
  if (!shaped) {
    return kind == Score2::Kind::Score ? "not a list of whole numbers"
                                       : "not 3 rows of 15 whole numbers";
  }
  table = std::move(*shaped);
  return {};
}

bool writeAll(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

Score2::Score2(fs::path documents, eng::Trace* trace, LogFn log)
    : documents_(std::move(documents)), trace_(trace), log_(std::move(log)) {}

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

bool Score2::writeAtomic(const std::string& file, const std::string& text, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(documents_, ec)) {
    fs::create_directories(documents_, ec);
    if (ec) {
      error = ec.message();
      return false;
    }
  }
  // Write a temp file beside the real one, put it on disk, then rename it over the old file:
  // a crash at any point leaves either the old table or the new one, never a torn file.
  const fs::path target = documents_ / file;
  const fs::path temp = documents_ / (file + ".tmp");
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  int savedErrno = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    error = std::strerror(savedErrno);
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder's entry.
  int dir = ::open(documents_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void Score2::noteSaveFailure(const std::string& file, const std::string& error) {
  if (trace_) trace_->event("save", {{"file", file}, {"ok", false}, {"error", error}});
  if (failing_) return;  // one line until a save works again
  failing_ = true;
  if (log_)
    log_("could not save " + file + " (" + error + "); progress is kept in memory until a save " +
         "works");
}

bool Score2::save(Kind kind, json table, const std::string& file, bool keepBackup) {
  auto shaped = asKind(kind, table);
  if (!shaped) {
    if (log_) log_("not saving " + file + ": the table has the wrong shape");
    return false;
  }
  table = std::move(*shaped);
  Memory& mem = memory_[file];
  if (kind == Kind::Grid && asGrid(mem.table)) keepUnlocked(table, mem.table);
  mem.table = table;
  mem.unsaved = true;

  const std::string text = table.dump();
  std::string error;
  if (!writeAtomic(file, text, error)) {
    noteSaveFailure(file, error);
    return false;
  }
  mem.unsaved = false;
  if (trace_) trace_->event("save", {{"file", file}, {"content", table}});
  if (keepBackup) {
    std::string bakError;
    writeAtomic(file + ".bak", text, bakError);  // the real file is safe either way
  }
  if (failing_) {
    failing_ = false;
    // Tables kept in memory while the folder failed go to disk whole, now that it works.
    for (auto& [other, m] : memory_) {
      if (!m.unsaved || other == file) continue;
      const std::string otherText = m.table.dump();
      if (writeAtomic(other, otherText, error)) {
        m.unsaved = false;
        if (trace_) trace_->event("save", {{"file", other}, {"content", m.table}});
        writeAtomic(other + ".bak", otherText, error);
      }
    }
  }
  return true;
}

json Score2::load(Kind kind, const std::string& file) {
  Memory& mem = memory_[file];
  // A table the folder refused to take is newer than the file.
  if (mem.unsaved) return mem.table;
  auto finish = [&](json table) {
    if (kind == Kind::Grid && asGrid(mem.table)) keepUnlocked(table, mem.table);
    mem.table = table;
    return table;
  };

  const fs::path path = documents_ / file;
  std::string text;
  ReadResult read = readFile(path, text);
  std::string problem;
  json table;
  if (read == ReadResult::Read) {
    problem = problemOf(kind, text, table);
    if (problem.empty()) return finish(std::move(table));
  } else if (read == ReadResult::Unreadable) {
    problem = "cannot be read";
  }

  // The last good copy, if there is one.
  json backup;
  std::string bakText;
  bool haveBackup = readFile(documents_ / (file + ".bak"), bakText) == ReadResult::Read &&
                    problemOf(kind, bakText, backup).empty();

  if (read == ReadResult::Missing && !haveBackup) {
    // First use: the default, saved under the file's fixed name.
    json fresh = defaultOf(kind);
    if (!save(kind, fresh, fixedName(kind), false)) {
      if (log_) log_(notCreatedLine(kind));
    }
    return finish(std::move(fresh));
  }

  json chosen = haveBackup ? backup : defaultOf(kind);
  const std::string from = haveBackup ? "the last good copy" : "the default table";
  if (read == ReadResult::Missing) {
    if (log_) log_(file + " was missing; restored " + from);
  } else {
    // Never destroy what the player had: the damaged file is kept beside the others.
    fs::path aside = documents_ / (file + ".corrupt");
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) && n < 1000; ++n)
      aside = documents_ / (file + ".corrupt" + std::to_string(n));
    fs::rename(path, aside, ec);
    if (ec) {
      if (log_)
        log_(file + " is damaged (" + problem + ") and cannot be moved aside (" + ec.message() +
             "); playing on with " + from + " in memory");
      mem.unsaved = true;
      mem.table = chosen;
      return finish(std::move(chosen));
    }
    if (log_)
      log_(file + " is damaged (" + problem + "); moved it to " + aside.filename().string() +
           " and went back to " + from);
  }
  save(kind, chosen, file, false);
  return finish(std::move(chosen));
}

}  // namespace lumidor
