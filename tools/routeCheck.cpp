/*
 * Measures how much timing slack a recorded route has, by playing it headless together with many
 * slightly retimed copies. checkRoute reads the replay, prepares a documents folder, has
 * variantsOf build the copies and playAll run them, then turns the outcomes into a window per move
 * and a list of inputs that lose when moved alone. playAll keeps one LevelRun going on the
 * unchanged replay and forks it where each copy starts to differ, so the shared beginning is
 * played once. Children send their outcomes back through a pipe, as their memory is separate from
 * the parent's.
 */
#include "routeCheck.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/input/Replay.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/Platform.h"
#include "game/Game.h"
#include "game/SceneRecord.h"
#include "game/desktop/identity.h"
#include "routeMoves.h"

namespace lumidor::route {

namespace {

namespace fs = std::filesystem;

// Playing doubles as "no result": a variant keeps it when its run hits the frame limit, and the
// verdicts then count it as not won.
enum class Outcome : int { Playing = 0, Won = 1, Lost = 2 };

/// One play of the level in this process, its input given as replay steps.
class LevelRun {
 public:
  LevelRun(const std::string& scene, const fs::path& docs, const fs::path& assets) : scene_(scene) {
    eng::EngineOptions eo;
    eo.headless = true;
    eo.silentAudio = true;
    eo.dataDir = docs;
    if (!assets.empty()) eo.assetDir = assets;
    // The seed is fixed so that runs differ by their input and not by chance.
    eo.seed = 1;
    applyIdentity(eo);
    engine_ = std::make_unique<eng::Engine>(eo);
    game_ = std::make_unique<Game>(*engine_);
    boot(*game_, scene);
  }

  // Boot enters the scene at once, so another current scene right after construction means the
  // level could not be entered.
  bool started() const { return engine_->scenes.currentName() == scene_; }
  void play(std::vector<eng::ReplayStep> steps) { engine_->replaceReplay(std::move(steps)); }
  std::uint64_t frame() const { return engine_->frame(); }
  Outcome outcome() const { return outcome_; }

  /// Runs a frame; the outcome is known once the level is left (won when the result screen
  /// gets the win marking) or the game quits.
  void runFrame() {
    engine_->runFrame();
    if (engine_->scenes.currentName() != scene_) {
      // Leaving the level without a record, or to a scene other than the result screen, counts as
      // lost.
      const auto record = game_->receivedRecord();
      outcome_ =
          engine_->scenes.currentName() == "reloadScene" && record && record->status == "happy.png"
              ? Outcome::Won
              : Outcome::Lost;
    } else if (engine_->platform.quitRequested()) {
      outcome_ = Outcome::Lost;
    }
  }

 private:
  std::string scene_;
  std::unique_ptr<eng::Engine> engine_;
  // Declared after engine_ so that it is destroyed first: the game is built on a reference to the
  // engine.
  std::unique_ptr<Game> game_;
  Outcome outcome_ = Outcome::Playing;
};

/// A changed replay: move `what` shifted from its start, or line `what` moved alone.
struct Variant {
  bool move = true;
  std::size_t what = 0;
  int shift = 0;
  Lines lines;
  std::uint64_t forkAfter = 0;         ///< the frame after which it differs from the replay
  Outcome outcome = Outcome::Playing;  ///< Playing: no run reached its end
};

// Travels through the pipe as raw bytes, so it must stay trivially copyable and small: writes up
// to PIPE_BUF are atomic, which keeps reports of children finishing together from mixing.
struct Report {
  int variant = 0;
  Outcome outcome = Outcome::Lost;
};

// The parse result is ignored here; checkRoute has already parsed the unchanged lines and refused
// a replay that fails.
std::vector<eng::ReplayStep> stepsOf(const Lines& lines) {
  std::istringstream in(replayText(lines));
  std::vector<eng::ReplayStep> steps;
  std::string error;
  eng::parseReplay(in, steps, error);
  return steps;
}

/// Every move shifted by 1 ... reach each way, every line alone by 1 (and 2).
std::vector<Variant> variantsOf(const Route& route, const std::vector<std::size_t>& starts,
                                const CheckOptions& opt) {
  std::vector<Variant> out;
  // Drops shifts that cannot be made and those that change nothing. With inputs at frames 10, 20
  // and 30, moving the second and all after it by -3 first differs at frame 17, so forkAfter is
  // 16: frame 17 must still be unplayed at the fork.
  const auto add = [&](bool move, std::size_t what, int shift, std::optional<Lines> lines) {
    if (!lines) return;
    const std::optional<int> first = firstDifference(route.lines, *lines);
    if (!first) return;
    out.push_back({move, what, shift, std::move(*lines), static_cast<std::uint64_t>(*first - 1)});
  };
  for (std::size_t m = 0; m < starts.size(); ++m) {
    for (int d = 1; d <= opt.reach; ++d) {
      for (int shift : {d, -d}) add(true, m, shift, shiftedFrom(route.lines, starts[m], shift));
    }
  }
  for (std::size_t i = 0; i < route.lines.size(); ++i) {
    for (int shift : {1, -1, 2, -2}) {
      if (std::abs(shift) == 2 && !opt.twoFrames) continue;
      add(false, i, shift, shiftedAlone(route.lines, i, shift));
    }
  }
  return out;
}

/// Plays the replay, forking a run for each variant where it first differs; fills in every
/// variant's outcome and returns the replay's own.
Outcome playAll(const Route& route, std::vector<Variant>& variants, const fs::path& docs,
                const CheckOptions& opt) {
  // A margin past the replay's stated length, with a floor: 1200 frames give a limit of 1260, none
  // stated gives 960. It ends runs that never reach a result.
  const std::uint64_t limit = static_cast<std::uint64_t>(std::max(route.frames, 900) + 60);
  std::vector<std::size_t> order(variants.size());
  std::iota(order.begin(), order.end(), 0);
  // The parent run only goes forward, so variants must be taken in order of their fork frame.
  // Sorting indices leaves the variants in place, and those indices are what the children report.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return variants[a].forkAfter < variants[b].forkAfter;
  });

  int fds[2];
  if (pipe(fds) != 0) {
    std::perror("pipe");
    std::exit(2);
  }
  // Lets drain stop when the pipe is empty; a blocking read would hang, since the parent keeps its
  // own write end open.
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  const auto drain = [&] {
    Report r;
    while (read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) {
      variants[static_cast<std::size_t>(r.variant)].outcome = r.outcome;
    }
  };
  int running = 0;
  // Waits for one child before draining: a child writes its report before it exits, so the report
  // is already in the pipe.
  const auto reap = [&] {
    if (wait(nullptr) > 0) --running;
    drain();
  };

  LevelRun run(route.scene, docs, opt.assets);
  if (!run.started()) {
    std::cerr << "route check: no level " << route.scene << "\n";
    std::exit(2);
  }
  run.play(stepsOf(route.lines));
  std::size_t next = 0;
  // Each pass does one of three things for the next variant: takes the parent's outcome if that is
  // already decided, plays one more frame if the fork point is ahead, or forks. Variants with the
  // same forkAfter are forked from the same frame without advancing the parent.
  while (next < order.size()) {
    Variant& v = variants[order[next]];
    if (run.outcome() != Outcome::Playing) {
      v.outcome = run.outcome();  // decided before it differs
      ++next;
      continue;
    }
    if (v.forkAfter > run.frame()) {
      // The variants left over keep Playing as their outcome.
      if (run.frame() >= limit) break;
      run.runFrame();
      continue;
    }
    while (running >= opt.workers) reap();
    // Text still buffered at the fork would exist in both processes and could be written twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      // The changed lines match the original up to this frame, so the switch affects only input
      // still to come.
      run.play(stepsOf(v.lines));
      while (run.outcome() == Outcome::Playing && run.frame() < limit) run.runFrame();
      const Report r{static_cast<int>(order[next]), run.outcome()};
      const bool sent = write(fds[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
      // Skips destructors and exit handlers, which would otherwise tear down engine state
      // inherited from the parent.
      _exit(sent ? 0 : 1);
    }
    if (pid > 0) ++running;
    ++next;
  }
  while (run.outcome() == Outcome::Playing && run.frame() < limit) run.runFrame();
  while (running > 0) reap();
  close(fds[1]);
  drain();
  close(fds[0]);
  return run.outcome();
}

std::string describe(const Line& line) {
  std::string s;
  for (const std::string& w : line.words) s += (s.empty() ? "" : " ") + w;
  return s;
}

}  // namespace

// Returns 0 when the route passes, 1 when it fails a verdict and 2 when the check cannot be
// carried out.
int checkRoute(const CheckOptions& opt) {
  std::ifstream in(opt.replay);
  Route route;
  std::string error;
  if (!in || !readRoute(in, route, error)) {
    std::cerr << "route check: cannot read " << opt.replay.string()
              << (error.empty() ? "" : ": " + error) << "\n";
    return 2;
  }
  if (route.scene.empty() || route.lines.empty()) {
    std::cerr << "route check: " << opt.replay.string() << " names no scene or no input\n";
    return 2;
  }
  std::string stepError;
  std::vector<eng::ReplayStep> steps;
  std::istringstream text(replayText(route.lines));
  if (!eng::parseReplay(text, steps, stepError)) {
    std::cerr << "route check: " << opt.replay.string() << ": " << stepError << "\n";
    return 2;
  }

  // The documents folder every run starts from (the forks share it: what they save is never
  // read back before their end).
  std::string pattern = (fs::temp_directory_path() / "lumidor-check-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::cerr << "route check: cannot make a folder in " << fs::temp_directory_path().string()
              << "\n";
    return 2;
  }
  // mkdtemp replaces the X's in pattern itself, so the path has to be taken after the call.
  const fs::path scratch = pattern;
  const fs::path docs = scratch / "docs";
  std::error_code ec;
  fs::create_directories(docs, ec);
  if (!route.data.empty()) {
    // Without a data root, saved data is looked for in "data" beside the replay file.
    const fs::path root = opt.dataRoot.empty() ? opt.replay.parent_path() / "data" : opt.dataRoot;
    fs::copy(root / route.data, docs, fs::copy_options::recursive, ec);
    if (ec) {
      std::cerr << "route check: no data folder " << (root / route.data).string() << "\n";
      fs::remove_all(scratch, ec);
      return 2;
    }
  }

  const std::vector<std::size_t> starts = moveStarts(route.lines, opt.gap);
  std::vector<Variant> variants = variantsOf(route, starts, opt);
  // The game's console lines are not the report.
  std::fflush(stdout);
  // The real descriptors are kept aside for restoring; the forked children inherit the redirection
  // to /dev/null.
  const int console = dup(1);
  const int errors = dup(2);
  if (const int null = open("/dev/null", O_WRONLY); null >= 0) {
    dup2(null, 1);
    dup2(null, 2);
    close(null);
  }
  const Outcome own = playAll(route, variants, docs, opt);
  // Must come before the descriptors are restored, or the game's buffered output would land in the
  // report.
  std::fflush(nullptr);
  dup2(console, 1);
  dup2(errors, 2);
  close(console);
  close(errors);
  fs::remove_all(scratch, ec);

  const auto won = [&](bool move, std::size_t what, int shift) {
    for (const Variant& v : variants) {
      if (v.move == move && v.what == what && v.shift == shift) return v.outcome == Outcome::Won;
    }
    return false;  // a shift that cannot be made counts as lost
  };
  std::ostringstream rows;
  int narrowest = INT_MAX;
  for (std::size_t m = 0; m < starts.size(); ++m) {
    // Each side counts shifts won in a row from 1 and stops at the first loss: winning at +1 and
    // +3 but not +2 gives late = 1. If all win, the side is capped at reach.
    int late = opt.reach, early = opt.reach;
    for (int d = 1; d <= opt.reach; ++d) {
      if (!won(true, m, d)) {
        late = d - 1;
        break;
      }
    }
    for (int d = 1; d <= opt.reach; ++d) {
      if (!won(true, m, -d)) {
        early = d - 1;
        break;
      }
    }
    // The extra 1 is the unshifted frame. A reach of 1 can show at most 3, and a reach of 5 at
    // most 11, so reach must be large enough for the minimum asked.
    const int window = early + late + 1;
    narrowest = std::min(narrowest, window);
    const Line& line = route.lines[starts[m]];
    rows << "  move " << m + 1 << " at frame " << line.frame << " (" << describe(line)
         << "): window " << window << " (-" << early << "..+" << late << ")\n";
  }
  // Sets of original frames, so two losing inputs on one frame count once. Unlike in the move
  // windows, a shift that cannot be made is absent here and does not count as a loss.
  std::set<int> lose1, lose2;
  const auto unended = std::count_if(variants.begin(), variants.end(), [](const Variant& v) {
    return v.outcome == Outcome::Playing;
  });
  for (const Variant& v : variants) {
    if (v.move || v.outcome == Outcome::Won) continue;
    (std::abs(v.shift) == 1 ? lose1 : lose2).insert(route.lines[v.what].frame);
  }
  const auto frames = [](const std::set<int>& s) {
    std::string out;
    for (int f : s) out += " " + std::to_string(f);
    return out;
  };
  std::cout << opt.replay.filename().string() << "  " << starts.size()
            << " moves, narrowest window " << narrowest
            << " frames; events that lose moved alone by 1: " << lose1.size();
  if (opt.twoFrames) std::cout << ", by 2: " << lose2.size();
  std::cout << (own == Outcome::Won ? "" : "; DOES NOT WIN as written") << "\n" << rows.str();
  if (!lose1.empty()) std::cout << "  losing alone at +-1: frames" << frames(lose1) << "\n";
  if (!lose2.empty()) std::cout << "  losing alone at +-2: frames" << frames(lose2) << "\n";
  if (unended > 0) std::cout << "  " << unended << " changed runs never reached a result\n";
  std::cout << std::flush;
  if (own != Outcome::Won) return 1;
  // A minimum of 0 turns off both timing verdicts, leaving only the win as written. Losses at two
  // frames are reported but do not fail the route.
  if (opt.minWindow > 0 && (narrowest < opt.minWindow || !lose1.empty())) return 1;
  return 0;
}

}  // namespace lumidor::route
