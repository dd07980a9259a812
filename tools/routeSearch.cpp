// Finds a replay that wins a level by trying input timings headless.
//
//   lumidor_route --scene mundo01.fase12 --out tests/replays/fase12-win.replay
//
// A plan is a row of segments of `--segment` frames; each segment holds one direction (left,
// none, right) and may tap jump on one of its frames. The search grows plans one segment at a
// time. For each plan of the beam one process runs the level up to the plan's end, then forks
// once for every possible next segment, so the world is never run twice up to the same point.
// A child still alive at the end of its segment looks `--ahead` frames further (forking once
// more): holding its direction, and letting go. It counts as viable when either way keeps the
// hero alive, and the viable children are ranked by how far right the hero got (one per spot,
// so the beam keeps different places). When a whole beam dies the search goes back one segment
// and takes the next-best plans there. The first plan that wins is written as a replay.
//
// Plans print as one token per segment: L, N or R, then the frame of the jump tap within the
// segment (R3: right, jump on its fourth frame). `--plan "R R N R3"` keeps such a start fixed;
// with `--simplify yes` a plan that already wins is only simplified and written.
//
// The runs load no pictures (an empty asset folder: the game draws placeholders, and the
// bodies take the sizes the level gives), which makes a level's start many times faster; the
// replay that is written must still win in the game as it ships (its test checks that).

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/App.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/Game.h"
#include "game/SceneRecord.h"
#include "game/mundo01/levelSkeleton.h"
#include "routeCheck.h"

namespace {

struct Segment {
  int dir = 0;      // -1 left, 0 none, +1 right
  int jumpAt = -1;  // frame within the segment, or -1
};
using Plan = std::vector<Segment>;

struct Options {
  std::string scene;
  std::filesystem::path out;
  int segment = 10;
  int beam = 6;
  int workers = 8;
  int ahead = 30;
  int maxFrames = 2400;
  long maxRuns = 2000000;
  Plan start;
  bool simplifyOnly = false;  ///< the start plan wins already: only simplify it
  /// Below this y the hero counts as that much further back: keeps the search on the tops
  /// rather than clinging to walls in the gaps.
  float floor = 1e9f;
  /// The hero must stay wholly on screen (the levels whose view follows something else).
  bool onScreen = false;
  /// Points ahead of the screen's centre past which running on counts for nothing (a level
  /// whose view follows something else: the hero must come back to it).
  float lead = 1e9f;
  int show = 0;  ///< > 0: only play the start plan, printing the hero every N frames
};

constexpr float kScreenWidth = 480;

enum class End : int { Alive = 0, Won = 1, Lost = 2 };

/// What one child reports through the shared pipe (small enough to be written atomically).
struct Report {
  int parent = 0, option = 0;
  End end = End::Alive;
  int frame = 0;
  float x = 0, y = 0;
  float ahead = 0;  ///< how far right of the screen's centre the hero stands
  bool viable = false;
};

std::string toString(const Plan& plan) {
  std::string s;
  for (const Segment& seg : plan) {
    if (!s.empty()) s += ' ';
    s += seg.dir < 0 ? 'L' : seg.dir > 0 ? 'R' : 'N';
    if (seg.jumpAt >= 0) s += std::to_string(seg.jumpAt);
  }
  return s;
}

bool parsePlan(const std::string& text, Plan& plan) {
  std::istringstream in(text);
  std::string tok;
  while (in >> tok) {
    Segment seg;
    if (tok[0] == 'L') {
      seg.dir = -1;
    } else if (tok[0] == 'R') {
      seg.dir = 1;
    } else if (tok[0] != 'N') {
      return false;
    }
    if (tok.size() > 1) seg.jumpAt = std::atoi(tok.c_str() + 1);
    plan.push_back(seg);
  }
  return true;
}

const char* controlOf(int dir) { return dir < 0 ? "left" : "right"; }

/// The plan as replay lines (frames from 1), in the order the runs below give the same input.
std::string replayText(const Plan& plan, int segment) {
  std::multimap<int, std::string> lines;  // equal frames keep the order added
  int held = 0;
  for (std::size_t s = 0; s < plan.size(); ++s) {
    const int first = 1 + static_cast<int>(s) * segment;
    const Segment& seg = plan[s];
    if (seg.dir != held) {
      if (held != 0) lines.emplace(first, std::string("release ") + controlOf(held));
      if (seg.dir != 0) lines.emplace(first, std::string("press ") + controlOf(seg.dir));
      held = seg.dir;
    }
    if (seg.jumpAt >= 0) {
      lines.emplace(first + seg.jumpAt, "press jump");
      lines.emplace(first + seg.jumpAt + 1, "release jump");
    }
  }
  std::string text;
  for (const auto& [frame, line] : lines) text += std::to_string(frame) + " " + line + "\n";
  return text;
}

/// One level run in this process, fed the plan's input frame by frame.
class Run {
 public:
  Run(const Options& opt, const std::filesystem::path& scratch) : opt_(opt) {
    std::filesystem::create_directories(scratch / "data");
    eng::EngineOptions eo;
    eo.headless = true;
    eo.silentAudio = true;
    eo.dataDir = scratch / "data";
    // The game's own assets (the default): world 2's levels are files among them, and a
    // headless run reads only its pictures' headers.
    eo.seed = 1;
    engine_ = std::make_unique<eng::Engine>(eo);
    game_ = std::make_unique<lumidor::Game>(*engine_);
    lumidor::boot(*game_, opt.scene);
    level_ = dynamic_cast<lumidor::LevelSkeleton*>(engine_->scenes.current());
    if (!level_) {
      std::cerr << "not a level: " << opt.scene << "\n";
      _exit(2);
    }
    record_ = level_->record();
  }

  /// Runs one frame of `seg` (its `offset`-th); false once the run has ended.
  bool frame(const Segment& seg, int offset) {
    eng::Input& in = engine_->input;
    if (jumpHeld_) {
      in.releaseControl("jump");
      jumpHeld_ = false;
    }
    if (offset == 0 && seg.dir != held_) {
      if (held_ != 0) in.releaseControl(controlOf(held_));
      if (seg.dir != 0) in.pressControl(controlOf(seg.dir));
      held_ = seg.dir;
    }
    if (offset == seg.jumpAt) {
      in.pressControl("jump");
      jumpHeld_ = true;
    }
    engine_->runFrame();
    ++frames_;
    if (engine_->scenes.current() != level_) {
      end_ = record_->status == "happy.png" ? End::Won : End::Lost;
      return false;
    }
    if (level_->ended() && record_->status != "happy.png") {
      end_ = End::Lost;
      return false;
    }
    if (eng::DisplayObject* h = level_->hero()) {
      x_ = h->x();
      y_ = h->y();
      const eng::Bounds b = h->contentBounds();
      ahead_ = (b.xMin + b.xMax) / 2 - kScreenWidth / 2;
      if (opt_.onScreen && (b.xMin < 0 || b.xMax > kScreenWidth || b.yMin < 0)) {
        end_ = End::Lost;  // a player could not see it: not a route
        return false;
      }
    }
    return true;
  }
  bool segment(const Segment& seg) {
    for (int i = 0; i < opt_.segment; ++i) {
      if (!frame(seg, i)) return false;
    }
    return true;
  }
  End end() const { return end_; }
  int frames() const { return frames_; }
  float x() const { return x_; }
  float y() const { return y_; }
  float ahead() const { return ahead_; }
  int held() const { return held_; }

 private:
  const Options& opt_;
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<lumidor::Game> game_;
  lumidor::LevelSkeleton* level_ = nullptr;
  std::shared_ptr<lumidor::SceneRecord> record_;
  int held_ = 0;
  bool jumpHeld_ = false;
  End end_ = End::Alive;
  int frames_ = 0;
  float x_ = 0, y_ = 0, ahead_ = 0;
};

/// Still alive (or won) after `frames` more frames of holding `dir` with no jump.
bool survives(Run& run, int dir, int frames) {
  const Segment hold{dir, -1};
  for (int i = 0; i < frames; ++i) {
    if (!run.frame(hold, i)) return run.end() == End::Won;
  }
  return true;
}

void writeReport(int fd, const Report& r) {
  static_assert(sizeof(Report) < PIPE_BUF);
  if (write(fd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(1);
}

/// In a forked child: the next segment from where `run` stands, then the look ahead.
[[noreturn]] void tryOption(const Options& opt, Run& run, int parent, int option,
                            const Segment& seg, int fd) {
  Report r{parent, option};
  const bool alive = run.segment(seg);
  r.end = run.end();
  r.frame = run.frames();
  r.x = run.x();
  r.y = run.y();
  r.ahead = run.ahead();
  if (alive) {
    // Holding on in a grandchild, letting go here.
    const pid_t pid = fork();
    if (pid == 0) _exit(survives(run, seg.dir, opt.ahead) ? 0 : 1);
    const bool letGo = survives(run, 0, opt.ahead);
    int status = 0;
    waitpid(pid, &status, 0);
    r.viable = letGo || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  writeReport(fd, r);
  _exit(0);
}

/// In a forked worker: runs `plan`, then every option from its end, `jobs` at a time.
[[noreturn]] void expand(const Options& opt, const Plan& plan, int parent,
                         const std::vector<Segment>& options, int jobs, int fd) {
  if (!std::freopen("/dev/null", "w", stdout)) _exit(1);  // the game's console lines
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("lumidor-route-" + std::to_string(getpid()));
  int code = 0;
  {
    Run run(opt, scratch);
    bool alive = true;
    for (const Segment& seg : plan) {
      if (!(alive = run.segment(seg))) break;
    }
    int running = 0;
    for (std::size_t i = 0; i < options.size(); ++i) {
      if (!alive) {
        writeReport(fd, Report{parent, static_cast<int>(i), End::Lost});
        continue;
      }
      if (running >= jobs) {
        wait(nullptr);
        --running;
      }
      const pid_t pid = fork();
      if (pid == 0) tryOption(opt, run, parent, static_cast<int>(i), options[i], fd);
      if (pid < 0) code = 1;
      ++running;
    }
    while (running-- > 0) wait(nullptr);
  }
  std::filesystem::remove_all(scratch);
  _exit(code);
}

struct Candidate {
  Plan plan;
  Report report;
};

std::vector<Segment> nextSegments(const Options& opt) {
  std::vector<Segment> all;
  for (int dir : {1, 0, -1}) {
    all.push_back({dir, -1});
    for (int j = 0; j < opt.segment; ++j) all.push_back({dir, j});
  }
  return all;
}

/// Every option after every parent; one report per pair.
std::vector<Report> expandAll(const Options& opt, const std::vector<const Plan*>& parents,
                              const std::vector<Segment>& options) {
  int fds[2];
  if (pipe(fds) != 0) {
    std::perror("pipe");
    std::exit(1);
  }
  const int jobs = std::max(1, opt.workers / static_cast<int>(parents.size()));
  std::vector<pid_t> pids;
  for (std::size_t p = 0; p < parents.size(); ++p) {
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      expand(opt, *parents[p], static_cast<int>(p), options, jobs, fds[1]);
    }
    pids.push_back(pid);
  }
  close(fds[1]);
  std::vector<Report> reports;
  Report r;
  while (read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) reports.push_back(r);
  close(fds[0]);
  for (pid_t pid : pids) waitpid(pid, nullptr, 0);
  return reports;
}

/// Viable children first, then the furthest on; one per spot (4 x 8 points).
std::vector<Candidate> rank(const Options& opt, std::vector<Candidate> all) {
  const auto progress = [&](const Report& r) {
    // Closer to the screen's centre breaks ties between plans that went equally far.
    return r.x - std::max(0.0f, r.y - opt.floor) - std::max(0.0f, r.ahead - opt.lead) -
           0.01f * std::abs(r.ahead);
  };
  std::stable_sort(all.begin(), all.end(), [&](const Candidate& a, const Candidate& b) {
    if (a.report.viable != b.report.viable) return a.report.viable;
    return progress(a.report) > progress(b.report);
  });
  std::vector<Candidate> kept;
  std::set<std::tuple<bool, int, int>> spots;
  for (Candidate& c : all) {
    const std::tuple<bool, int, int> spot{c.report.viable,
                                          static_cast<int>(std::floor(c.report.x / 4)),
                                          static_cast<int>(std::floor(c.report.y / 8))};
    if (spots.insert(spot).second) kept.push_back(std::move(c));
  }
  return kept;
}

/// The frame on which `plan`, played on from segment `from` where `run` stands (then the last
/// direction held a while), wins; 0 when it does not. Forks, so `run` is left as it was.
int winFrame(Run& run, const Plan& plan, std::size_t from) {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    bool going = true;
    for (std::size_t s = from; s < plan.size() && going; ++s) going = run.segment(plan[s]);
    if (going) survives(run, plan.empty() ? 0 : plan.back().dir, 150);
    const int frame = run.end() == End::Won ? run.frames() : 0;
    if (write(fds[1], &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  int frame = 0;
  if (read(fds[0], &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) frame = 0;
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return frame;
}

/// Drops every jump tap and direction change that the win does not need, front to back: a
/// shorter replay that reads like what a player does. `frame` gets the frame it wins on.
Plan simplifyOnce(const Options& opt, Plan plan, int& frame) {
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("lumidor-route-" + std::to_string(getpid()));
  std::fflush(stdout);
  const int console = dup(1);
  if (std::FILE* null = std::fopen("/dev/null", "w")) {
    dup2(fileno(null), 1);  // the game's console lines
    std::fclose(null);
  }
  {
    Run run(opt, scratch);
    frame = winFrame(run, plan, 0);
    for (std::size_t s = 0; s < plan.size(); ++s) {
      if (plan[s].jumpAt >= 0) {
        Plan p = plan;
        p[s].jumpAt = -1;
        if (const int f = winFrame(run, p, s)) {
          plan = std::move(p);
          frame = f;
        }
      }
      const int before = s == 0 ? 0 : plan[s - 1].dir;
      if (plan[s].dir != before) {
        Plan p = plan;
        p[s].dir = before;
        if (const int f = winFrame(run, p, s)) {
          plan = std::move(p);
          frame = f;
        }
      }
      if (!run.segment(plan[s])) break;
    }
  }
  std::fflush(stdout);
  dup2(console, 1);
  close(console);
  std::filesystem::remove_all(scratch);
  // Segments after the win do nothing.
  while (!plan.empty() && static_cast<int>(plan.size() - 1) * opt.segment >= frame) {
    plan.pop_back();
  }
  return plan;
}

/// Simplifies until a pass changes nothing.
Plan simplify(const Options& opt, Plan plan, int& frame) {
  for (;;) {
    Plan simpler = simplifyOnce(opt, plan, frame);
    if (toString(simpler) == toString(plan)) return simpler;
    plan = std::move(simpler);
  }
}

void writeWin(const Options& opt, const Plan& plan, int frame) {
  const std::string text = replayText(plan, opt.segment);
  std::cout << "simplified: " << toString(plan) << "\n";
  if (opt.out.empty()) {
    std::cout << text;
    return;
  }
  std::ofstream f(opt.out);
  f << "# scene: " << opt.scene << "\n# expect: win\n# frames: " << frame + 120 << "\n" << text;
  std::cout << "wrote " << opt.out.string() << "\n";
}

int search(const Options& opt) {
  const std::vector<Segment> options = nextSegments(opt);
  struct Depth {
    std::vector<Candidate> ranked;
    std::size_t expanded = 0;
  };
  const std::size_t first = opt.start.size();
  const std::size_t maxDepth = static_cast<std::size_t>(opt.maxFrames / opt.segment);
  std::vector<Depth> depths(first + 1);
  depths[first].ranked.push_back({opt.start, Report{}});
  std::size_t depth = first;
  long runs = 0;
  while (runs < opt.maxRuns) {
    Depth& here = depths[depth];
    if (here.expanded >= here.ranked.size() || depth >= maxDepth) {
      if (depth == first) break;
      --depth;  // every plan here is spent: back one segment
      continue;
    }
    const std::size_t take =
        std::min(here.ranked.size() - here.expanded, static_cast<std::size_t>(opt.beam));
    std::vector<const Plan*> parents;
    for (std::size_t i = here.expanded; i < here.expanded + take; ++i) {
      parents.push_back(&here.ranked[i].plan);
    }
    here.expanded += take;
    const std::vector<Report> reports = expandAll(opt, parents, options);
    runs += static_cast<long>(reports.size());
    std::vector<Candidate> alive;
    for (const Report& r : reports) {
      Plan p = *parents[static_cast<std::size_t>(r.parent)];
      p.push_back(options[static_cast<std::size_t>(r.option)]);
      if (r.end == End::Won) {
        std::cout << "won at frame " << r.frame << ": " << toString(p) << "\n" << std::flush;
        int frame = r.frame;
        const Plan simple = simplify(opt, p, frame);
        writeWin(opt, simple, frame);
        return 0;
      }
      if (r.end == End::Alive) alive.push_back({std::move(p), r});
    }
    if (depth + 1 >= depths.size()) depths.resize(depth + 2);
    Depth& next = depths[depth + 1];
    for (std::size_t i = next.expanded; i < next.ranked.size(); ++i) {
      alive.push_back(std::move(next.ranked[i]));  // what other parents left here
    }
    next.ranked.resize(next.expanded);
    for (Candidate& c : rank(opt, std::move(alive))) next.ranked.push_back(std::move(c));
    if (next.ranked.size() > next.expanded) {
      const Candidate& best = next.ranked[next.expanded];
      std::cout << "frame " << (depth + 1) * static_cast<std::size_t>(opt.segment) << "  x "
                << best.report.x << "  y " << best.report.y
                << (best.report.viable ? "" : "  (not viable)") << "  left "
                << next.ranked.size() - next.expanded << "  runs " << runs << "\n  "
                << toString(best.plan) << "\n"
                << std::flush;
      ++depth;
    }
  }
  std::cout << "no win found after " << runs << " runs\n";
  return 1;
}

int usage() {
  std::cerr
      << "usage: lumidor_route --scene NAME [--out FILE] [--segment N] [--beam N]\n"
         "       [--workers N] [--ahead N] [--frames N] [--runs N] [--floor Y]\n"
         "       [--on-screen yes]  (a hero that leaves the screen has lost)\n"
         "       [--lead N]         (running further ahead of the screen's centre counts nil)\n"
         "       [--plan \"R R3 N\"]\n"
         "       [--simplify yes]   (the plan wins: only simplify it)\n"
         "       [--show N]         (play the plan, printing the hero every N frames)\n"
         "   or: lumidor_route --check REPLAY [--min-window W] [--gap G] [--reach R]\n"
         "       [--two-frames no] [--workers N] [--assets DIR] [--data DIR]\n"
         "       (how wide each move's window is, as tools/routeCheck.h says)\n";
  return 2;
}

int check(int argc, char** argv) {
  lumidor::route::CheckOptions opt;
  opt.replay = argv[2];
  for (int i = 3; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    const int n = std::max(0, std::atoi(value.c_str()));
    if (flag == "--min-window") {
      opt.minWindow = n;
    } else if (flag == "--gap") {
      opt.gap = std::max(1, n);
    } else if (flag == "--reach") {
      opt.reach = std::max(1, n);
    } else if (flag == "--two-frames") {
      opt.twoFrames = value != "no";
    } else if (flag == "--workers") {
      opt.workers = std::max(1, n);
    } else if (flag == "--assets") {
      opt.assets = value;
    } else if (flag == "--data") {
      opt.dataRoot = value;
    } else {
      return usage();
    }
  }
  return lumidor::route::checkRoute(opt);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--check") return check(argc, argv);
  Options opt;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    const int n = std::max(1, std::atoi(value.c_str()));
    if (flag == "--scene") {
      opt.scene = value;
    } else if (flag == "--out") {
      opt.out = value;
    } else if (flag == "--segment") {
      opt.segment = n;
    } else if (flag == "--beam") {
      opt.beam = n;
    } else if (flag == "--workers") {
      opt.workers = n;
    } else if (flag == "--ahead") {
      opt.ahead = std::max(0, std::atoi(value.c_str()));
    } else if (flag == "--frames") {
      opt.maxFrames = n;
    } else if (flag == "--runs") {
      opt.maxRuns = n;
    } else if (flag == "--on-screen") {
      opt.onScreen = value == "yes";
    } else if (flag == "--lead") {
      opt.lead = static_cast<float>(std::atof(value.c_str()));
    } else if (flag == "--floor") {
      opt.floor = static_cast<float>(std::atof(value.c_str()));
    } else if (flag == "--show") {
      opt.show = n;
    } else if (flag == "--simplify") {
      opt.simplifyOnly = value == "yes";
    } else if (flag == "--plan") {
      if (!parsePlan(value, opt.start)) return usage();
    } else {
      return usage();
    }
  }
  if (opt.scene.empty()) return usage();
  if (opt.show > 0) {
    std::fflush(stdout);
    const int console = dup(1);
    if (std::FILE* null = std::fopen("/dev/null", "w")) {
      dup2(fileno(null), 1);
      std::fclose(null);
    }
    Run run(opt,
            std::filesystem::temp_directory_path() / ("lumidor-route-" + std::to_string(getpid())));
    bool going = true;
    std::string lines;
    for (std::size_t s = 0; s < opt.start.size() && going; ++s) {
      for (int i = 0; i < opt.segment && going; ++i) {
        going = run.frame(opt.start[s], i);
        if (run.frames() % opt.show == 0 || !going) {
          lines += std::to_string(run.frames()) + "  x " + std::to_string(run.x()) + "  y " +
                   std::to_string(run.y()) +
                   (going                   ? ""
                    : run.end() == End::Won ? "  won"
                                            : "  lost") +
                   "\n";
        }
      }
    }
    std::fflush(stdout);
    dup2(console, 1);
    close(console);
    std::cout << lines;
    return 0;
  }
  if (opt.simplifyOnly) {
    int frame = 0;
    const Plan simple = simplify(opt, opt.start, frame);
    if (frame == 0) {
      std::cout << "the plan does not win\n";
      return 1;
    }
    writeWin(opt, simple, frame);
    return 0;
  }
  return search(opt);
}
