/*
 * Keeps scores per category in a JSON board, saves them to one file and shows them on a panel. The
 * board in data_ is loaded on first use, through ensureLoaded, and has passed wellFormed or
 * started empty, which is why the later code reads its keys without checking them. setHighScore
 * changes the board, saves it, tells the listener and then rebuilds an open screen. show and
 * closeScreen share the stage's modal slot with the alert, and take or clear it only when it is
 * free or their own.
 */
#include "engine/system/Leaderboard.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/scene/Stage.h"
#include "engine/system/Platform.h"
#include "engine/system/SafeFile.h"
#include "engine/system/Widgets.h"

namespace eng {

namespace {

using nlohmann::json;

constexpr const char* kDefaultPlayer = "Player";
// Counts every line on the panel, category headings included.
constexpr std::size_t kScreenRows = 10;
constexpr Color kInk{28, 30, 38, 255};
constexpr Color kSoftInk{90, 96, 110, 255};

// Takes both entry forms, a bare number or an object. It does not check the type, so entries must
// have passed wellFormed or come from setHighScore.
long long valueOf(const json& entry) {
  return entry.is_object() ? entry["value"].get<long long>() : entry.get<long long>();
}

// A bare score has no date and gives an empty string, which leaves the date column blank.
std::string dateOf(const json& entry) {
  return entry.is_object() ? entry.value("date", std::string()) : std::string();
}

std::string localDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return "";
  // The date needs 10 characters and a terminator; strftime returns 0 when it fails, and the
  // result is then empty.
  char text[16];
  return std::strftime(text, sizeof text, "%Y-%m-%d", &local) ? text : "";
}

json emptyBoard() { return json{{"player", kDefaultPlayer}, {"categories", json::object()}}; }

// A whole number that a long long holds (nlohmann keeps large positive ones unsigned).
bool isScore(const json& v) {
  // Numbers written with a fraction, such as 3.0, fail here. So do whole numbers too big for 64
  // bits, which the parser stores as floating point.
  if (!v.is_number_integer()) return false;
  // Signed values always fit. An unsigned 9223372036854775808 is one above the limit and is
  // refused, since reading it as a long long would change its value.
  return !v.is_number_unsigned() ||
         v.get<std::uint64_t>() <=
             static_cast<std::uint64_t>(std::numeric_limits<long long>::max());
}

// Anything we would have to guess about is treated as corrupt (and kept aside, not lost).
bool wellFormed(const json& j) {
  if (!j.is_object()) return false;
  // A missing player or categories key is accepted, because parse fills it in; one of the wrong
  // type is not.
  if (j.contains("player") && !j["player"].is_string()) return false;
  if (!j.contains("categories")) return true;
  const json& cats = j["categories"];
  if (!cats.is_object()) return false;
  for (const auto& [name, cat] : cats.items()) {
    // best and history are both required, as best(), history() and rows() read them unchecked.
    // Whether best matches the history is not tested.
    if (!cat.is_object() || !cat.contains("best") || !isScore(cat["best"])) return false;
    if (!cat.contains("history") || !cat["history"].is_array()) return false;
    for (const json& v : cat["history"]) {
      // A bare score (older files) or a run with its date.
      const bool run = v.is_object() && v.contains("value") && isScore(v["value"]) &&
                       (!v.contains("date") || v["date"].is_string());
      if (!isScore(v) && !run) return false;
    }
  }
  return true;
}

}  // namespace

Leaderboard::Leaderboard(Display& display, Stage& stage, Platform& platform, Trace& trace,
                         std::function<void(const std::string&)> log)
    : display_(display),
      stage_(stage),
      platform_(platform),
      trace_(trace),
      log_(std::move(log)),
      data_(std::make_unique<json>()) {}

Leaderboard::~Leaderboard() = default;

void Leaderboard::ensureLoaded() const {
  // Loading on first use lets the const queries work before init or login has been called.
  if (!loaded_) load();
}

bool Leaderboard::parse(const std::string& text, json& board, std::string& problem) {
  // Depth is measured on the raw text, before a JSON tree is built from it. On each failure board
  // is left untouched, so the caller keeps what it had.
  if (!files::jsonDepthWithin(text, files::kTableDepth)) {
    problem = "nested too deeply";
    return false;
  }
  // The false turns exceptions off: bad text gives a discarded value instead of a throw.
  json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    problem = "not valid JSON";
    return false;
  }
  if (!wellFormed(parsed)) {
    problem = "not a leaderboard";
    return false;
  }
  // Both keys must exist from here on, since operator[] on a const json may not be used with a
  // missing key.
  if (!parsed.contains("player")) parsed["player"] = kDefaultPlayer;
  if (!parsed.contains("categories")) parsed["categories"] = json::object();
  board = std::move(parsed);
  return true;
}

void Leaderboard::load() const {
  // Set before the work, so a failed load is not tried again and later calls use the board in
  // memory.
  loaded_ = true;
  *data_ = emptyBoard();
  DocumentsFolder& folder = platform_.documents();
  folder.removeStaleTemps(kFile);
  const files::ReadResult read = folder.read(kFile);
  std::string problem;
  switch (read.status) {
    case files::ReadStatus::Missing:
      return;
    case files::ReadStatus::Read:
      // A failed parse leaves the empty board set above in place, and the code after the switch
      // deals with the file.
      if (parse(read.text, *data_, problem)) return;
      break;
    case files::ReadStatus::Failed:
      problem = "cannot be read: " + read.why;
      break;
    case files::ReadStatus::NotRegular:
    case files::ReadStatus::TooBig:
      problem = read.why;
      break;
  }
  // What could not be read is kept, never written over: moved aside, or left alone for the run.
  std::string why;
  const auto aside = folder.moveAside(kFile, why);
  // keepOff_ stops save for the rest of the run, so the file that could not be moved is not
  // replaced.
  if (!aside) keepOff_ = true;
  if (log_) {
    log_(aside ? std::string("leaderboard: ") + kFile + " is corrupt (" + problem +
                     "); moved aside to " + aside->filename().string()
               : std::string("leaderboard: ") + kFile + " is corrupt (" + problem +
                     ") and cannot be moved aside (" + why + "); scores stay in memory this run");
  }
}

void Leaderboard::save() {
  if (keepOff_) return;
  // The replace handler puts U+FFFD in place of bytes that are not valid UTF-8, for instance in a
  // category name; the default handler would throw.
  const std::string text = data_->dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  std::string why;
  platform_.documents().write(kFile, text, why);  // a failure is said once by the folder
}

void Leaderboard::notify(const std::string& what) {
  if (!listener_) return;
  // The call goes through a copy, so a listener that calls init and replaces listener_ does not
  // destroy the function while it runs.
  auto fn = listener_;
  fn(what);
}

void Leaderboard::init(const std::string& provider,
                       std::function<void(const std::string&)> listener) {
  listener_ = std::move(listener);
  // Loading here means that a corrupt file is reported at init and not in the middle of play.
  ensureLoaded();
  trace_.event("leaderboard", {{"request", "init"}, {"provider", provider}});
}

// Asks no service: the login succeeds at once, and the listener hears of it before this call
// returns.
void Leaderboard::login() {
  ensureLoaded();
  loggedIn_ = true;
  trace_.event("leaderboard",
               {{"request", "login"}, {"player", data_->value("player", kDefaultPlayer)}});
  notify("login");
}

// Records a score and refreshes all that depends on it. Scores of 50, 80, 80 and 60 leave a best
// of 80 and a history of 50, 80, 60.
void Leaderboard::setHighScore(const std::string& category, long long value) {
  ensureLoaded();
  trace_.event("leaderboard",
               {{"request", "setHighScore"}, {"category", category}, {"value", value}});
  json& cat = (*data_)["categories"][category];
  // operator[] adds a new category as null, which is not an object, so its first score becomes the
  // best even when it is negative.
  if (!cat.is_object()) cat = json{{"best", value}, {"history", json::array()}};
  if (value > cat["best"].get<long long>()) cat["best"] = value;
  json& hist = cat["history"];
  // One row per run: the same score handed in again (the result screen reports the stored
  // score after every level, won or lost) is the run already listed.
  if (hist.empty() || valueOf(hist.back()) != value) {
    hist.push_back(json{{"value", value}, {"date", today_ ? today_() : localDate()}});
  }
  // New runs are added at the back, so the surplus is cut from the front, oldest first. best is
  // stored apart and survives the cut.
  if (hist.size() > kHistoryLimit) {
    hist.erase(hist.begin(),
               hist.begin() + static_cast<std::ptrdiff_t>(hist.size() - kHistoryLimit));
  }
  // Saved before the listener runs, so the listener finds the score already handed to the folder.
  save();
  notify("setHighScore");
  // Tested after notify, since the listener may have opened or closed the screen. Closing first
  // releases the modal slot, so that show can take it again; both steps are traced.
  if (screenShown()) {  // keep what the player sees current
    closeScreen();
    show("leaderboards");
  }
}

bool Leaderboard::hasScore(const std::string& category) const {
  ensureLoaded();
  const json& cats = (*data_)["categories"];
  return cats.contains(category);
}

long long Leaderboard::best(const std::string& category) const {
  // An unknown category gives 0, the same as a stored best of 0; hasScore tells them apart.
  if (!hasScore(category)) return 0;
  return (*data_)["categories"][category]["best"].get<long long>();
}

// Oldest run first, as stored.
std::vector<long long> Leaderboard::history(const std::string& category) const {
  if (!hasScore(category)) return {};
  std::vector<long long> out;
  for (const json& entry : (*data_)["categories"][category]["history"])
    out.push_back(valueOf(entry));
  return out;
}

std::vector<Leaderboard::Row> Leaderboard::rows(const std::string& category, std::size_t n) const {
  std::vector<Row> out;
  if (!hasScore(category)) return out;
  for (const json& entry : (*data_)["categories"][category]["history"]) {
    out.push_back({valueOf(entry), dateOf(entry)});
  }
  // Best first; of equal scores the newer run first.
  std::reverse(out.begin(), out.end());
  // The sort must be stable to keep the reversed order among equals. Stored runs of 50, 80 (old),
  // 60, 80 (new) come out as 80 (new), 80 (old), 60, 50.
  std::stable_sort(out.begin(), out.end(),
                   [](const Row& a, const Row& b) { return a.value > b.value; });
  if (out.size() > n) out.resize(n);
  return out;
}

std::vector<long long> Leaderboard::top(const std::string& category, std::size_t n) const {
  auto values = history(category);
  // Bare values that are equal cannot be told apart, so a plain sort is enough here, unlike in
  // rows().
  std::sort(values.begin(), values.end(), std::greater<>());
  if (values.size() > n) values.resize(n);
  return values;
}

bool Leaderboard::screenShown() const { return static_cast<bool>(screen_); }

void Leaderboard::show(const std::string& what) {
  ensureLoaded();
  trace_.event("leaderboard", {{"request", what.empty() ? std::string("leaderboards") : what}});
  // The request is traced even when the screen is already open; only the drawing is skipped.
  if (screenShown()) return;

  Group& screen = display_.newGroup(stage_.system());
  screen_ = Ref<Group>(screen);
  // Modal, unless an alert already is (then the alert stays on top and the dim layer keeps
  // touches off the scene).
  const bool modal = stage_.modal.get() == nullptr;
  widgets::dimLayer(display_, screen, 0.55f, !modal);
  const float cx = widgets::kContentW / 2;
  const float w = 300;
  const float h = 290;
  const float panelTop = (widgets::kContentH - h) / 2;
  widgets::panel(display_, screen, cx, widgets::kContentH / 2, w, h);
  widgets::centredText(display_, screen, "Leaderboard", cx, panelTop + 22, 18, true, kInk);
  widgets::centredText(display_, screen, data_->value("player", kDefaultPlayer), cx, panelTop + 44,
                       12, false, kSoftInk);

  // Rows: every category's best values, best first, ten rows in all.
  const json& cats = (*data_)["categories"];
  // One printed line: a heading uses only the label, a run uses label, value and date.
  struct Line {
    std::string label;
    long long value;
    std::string date;
    bool header;
  };
  std::vector<Line> rows;
  const bool several = cats.size() > 1;
  for (const auto& [name, cat] : cats.items()) {
    // A heading needs at least one score below it, so a category is not started with nine lines
    // taken. With a single category this is tested only on an empty list, and its runs may fill
    // all ten.
    if (rows.size() + 1 >= kScreenRows) break;
    if (several) rows.push_back({name, 0, "", true});
    int rank = 1;
    // The local rows hides the method, hence this->. The space left is worked out after the
    // heading is added: the first of several categories gets at most 10 - 1 = 9 runs.
    for (const Row& run : this->rows(name, kScreenRows - rows.size())) {
      rows.push_back({std::to_string(rank++) + ".", run.value, run.date, false});
    }
  }
  float y = panelTop + 70;
  if (rows.empty()) {
    widgets::centredText(display_, screen, "No scores yet", cx, y + 60, 15, false, kSoftInk);
  }
  for (const auto& [label, value, date, header] : rows) {
    if (header) {
      widgets::centredText(display_, screen, label, cx, y, 12, true, kSoftInk);
    } else {
      widgets::centredText(display_, screen, label, cx - 110, y, 14, false, kInk);
      widgets::centredText(display_, screen, std::to_string(value), cx - 50, y, 14, true, kInk);
      widgets::centredText(display_, screen, date, cx + 60, y, 12, false, kSoftInk);
    }
    y += 17;
  }
  RoundedRect& close = widgets::button(display_, screen, "Close", cx, panelTop + h - 28, 120, 32,
                                       [this] { closeScreen(); });

  if (modal) {
    stage_.modal = Ref<DisplayObject>(screen);
    stage_.modalFocus = Ref<DisplayObject>(close);
  } else if (DisplayObject* alert = stage_.modal.get(); alert->parent() == &stage_.system()) {
    stage_.system().toFront(*alert);
  }
}

void Leaderboard::closeScreen() {
  Group* screen = screen_.get();
  if (!screen) return;
  trace_.event("leaderboard", {{"request", "close"}});
  // Cleared only when it is this screen's, so that an alert holding the slot stays modal.
  if (stage_.modal.get() == screen) stage_.modal.reset();
  // Emptied before the removal, so screenShown() is already false while the group is taken down.
  screen_.reset();
  screen->removeSelf();
}

}  // namespace eng
