// Finds a replay that wins a level by trying input timings headless.
//
//   lumidor_route --scene mundo01.fase12 --out tests/replays/fase12-win.replay
//
// A plan is a row of segments of `--segment` frames; each segment holds one direction (left,
// none, right) and may tap jump at one of its frames. The search grows plans one segment at a
// time: every plan of the beam gets every possible next segment, each child is run from the
// level's first frame (the world cannot be saved, but a run is fast), and the children still
// alive at the end of their segment are ranked by how far right the hero got. When a whole
// beam dies, the search goes back one segment and takes the next-best plans there. Runs are
// spread over `--workers` forked processes. The first plan that wins is written as a replay.
//
// Plans print as one token per segment: L, N or R, then the frame of the jump tap within the
// segment (R3: right, jump on its fourth frame). `--plan "R R N R3"` starts from such a plan;
// `--from-frame` keeps a plan's first segments fixed so that only later ones are searched.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/App.h"
#include "game/Game.h"
#include "game/SceneRecord.h"
#include "game/mundo01/levelSkeleton.h"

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
  int maxFrames = 1800;
  int maxEvals = 400000;
  Plan start;
};

enum class End : int { Alive = 0, Won = 1, Lost = 2 };

struct Outcome {
  End end = End::Alive;
  int frame = 0;  // last frame run
  float x = 0, y = 0;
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

/// The plan as replay lines (frames from 1).
std::string replayText(const Plan& plan, int segment) {
  std::multimap<int, std::string> lines;  // frame -> line, in the order added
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

/// Runs the plan from the level's first frame until it wins, loses, or its last segment ends.
Outcome run(const Options& opt, const Plan& plan, const std::filesystem::path& scratch) {
  Outcome out;
  const std::filesystem::path replay = scratch / "plan.replay";
  {
    std::ofstream f(replay);
    f << replayText(plan, opt.segment);
  }
  const std::filesystem::path data = scratch / "data";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  eng::EngineOptions eo;
  eo.headless = true;
  eo.silentAudio = true;
  eo.dataDir = data;
  eo.seed = 1;
  eng::Engine engine(eo);
  lumidor::Game game(engine);
  std::string error;
  if (!engine.loadReplay(replay, error)) {
    std::cerr << error << "\n";
    out.end = End::Lost;
    return out;
  }
  lumidor::boot(game, opt.scene);
  auto* level = dynamic_cast<lumidor::LevelSkeleton*>(engine.scenes.current());
  if (!level) {
    std::cerr << "not a level: " << opt.scene << "\n";
    std::exit(2);
  }
  const std::shared_ptr<lumidor::SceneRecord> record = level->record();
  const int frames = std::min(opt.maxFrames, static_cast<int>(plan.size()) * opt.segment);
  for (int f = 1; f <= frames; ++f) {
    engine.runFrame();
    out.frame = f;
    const bool left = engine.scenes.current() != level;
    if (left || level->ended()) {
      out.end = record->status == "happy.png" && left ? End::Won : End::Lost;
      if (!left && record->status == "happy.png") continue;  // the goal's change comes later
      return out;
    }
    if (eng::DisplayObject* h = level->hero()) {
      out.x = h->x();
      out.y = h->y();
    }
  }
  return out;
}

/// Runs every plan, spread over forked workers; results in the same order.
std::vector<Outcome> runAll(const Options& opt, const std::vector<Plan>& plans) {
  std::vector<Outcome> results(plans.size());
  const int workers = std::max(1, std::min<int>(opt.workers, static_cast<int>(plans.size())));
  std::vector<int> fds(static_cast<std::size_t>(workers));
  std::vector<pid_t> pids(static_cast<std::size_t>(workers));
  for (int w = 0; w < workers; ++w) {
    int pipefd[2];
    if (pipe(pipefd) != 0) {
      std::perror("pipe");
      std::exit(1);
    }
    const pid_t pid = fork();
    if (pid < 0) {
      std::perror("fork");
      std::exit(1);
    }
    if (pid == 0) {
      close(pipefd[0]);
      // The game's console lines would drown the progress report.
      if (!std::freopen("/dev/null", "w", stdout)) _exit(1);
      const std::filesystem::path scratch =
          std::filesystem::temp_directory_path() / ("lumidor-route-" + std::to_string(getpid()));
      std::filesystem::create_directories(scratch);
      for (std::size_t i = static_cast<std::size_t>(w); i < plans.size();
           i += static_cast<std::size_t>(workers)) {
        const Outcome o = run(opt, plans[i], scratch);
        const char* p = reinterpret_cast<const char*>(&o);
        std::size_t left = sizeof o;
        while (left > 0) {
          const ssize_t n = write(pipefd[1], p, left);
          if (n <= 0) _exit(1);
          p += n;
          left -= static_cast<std::size_t>(n);
        }
      }
      std::filesystem::remove_all(scratch);
      close(pipefd[1]);
      _exit(0);
    }
    close(pipefd[1]);
    fds[static_cast<std::size_t>(w)] = pipefd[0];
    pids[static_cast<std::size_t>(w)] = pid;
  }
  for (int w = 0; w < workers; ++w) {
    for (std::size_t i = static_cast<std::size_t>(w); i < plans.size();
         i += static_cast<std::size_t>(workers)) {
      char* p = reinterpret_cast<char*>(&results[i]);
      std::size_t left = sizeof(Outcome);
      while (left > 0) {
        const ssize_t n = read(fds[static_cast<std::size_t>(w)], p, left);
        if (n <= 0) {
          std::cerr << "a worker died\n";
          std::exit(1);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
      }
    }
    close(fds[static_cast<std::size_t>(w)]);
    waitpid(pids[static_cast<std::size_t>(w)], nullptr, 0);
  }
  return results;
}

struct Candidate {
  Plan plan;
  Outcome outcome;
};

/// The next segments worth trying after `last`.
std::vector<Segment> nextSegments(const Options& opt) {
  std::vector<Segment> all;
  for (int dir : {1, 0, -1}) {
    all.push_back({dir, -1});
    for (int j = 0; j < opt.segment; ++j) all.push_back({dir, j});
  }
  return all;
}

/// Alive children ranked: furthest right first, one per spot (2 x 4 points), so the beam
/// keeps different places rather than near-copies of one.
std::vector<Candidate> rank(std::vector<Candidate> alive) {
  std::stable_sort(alive.begin(), alive.end(), [](const Candidate& a, const Candidate& b) {
    return a.outcome.x > b.outcome.x;
  });
  std::vector<Candidate> kept;
  std::set<std::pair<int, int>> spots;
  for (Candidate& c : alive) {
    const std::pair<int, int> spot{static_cast<int>(std::floor(c.outcome.x / 2)),
                                   static_cast<int>(std::floor(c.outcome.y / 4))};
    if (spots.insert(spot).second) kept.push_back(std::move(c));
  }
  return kept;
}

int search(const Options& opt) {
  const std::vector<Segment> options = nextSegments(opt);
  // levels[d]: ranked plans of d segments still alive, and how many of them were expanded.
  struct Level {
    std::vector<Candidate> ranked;
    std::size_t expanded = 0;
  };
  std::vector<Level> levels(opt.start.size() + 1);
  levels[opt.start.size()].ranked.push_back({opt.start, {}});
  std::size_t depth = opt.start.size();
  long evals = 0;
  const std::size_t maxDepth = static_cast<std::size_t>(opt.maxFrames / opt.segment);
  while (evals < opt.maxEvals) {
    Level& here = levels[depth];
    if (here.expanded >= here.ranked.size()) {
      if (depth == opt.start.size()) break;
      --depth;  // every plan here is spent: back one segment
      continue;
    }
    const std::size_t take =
        std::min(here.ranked.size() - here.expanded, static_cast<std::size_t>(opt.beam));
    std::vector<Plan> children;
    for (std::size_t i = here.expanded; i < here.expanded + take; ++i) {
      for (const Segment& seg : options) {
        Plan p = here.ranked[i].plan;
        p.push_back(seg);
        children.push_back(std::move(p));
      }
    }
    here.expanded += take;
    const std::vector<Outcome> results = runAll(opt, children);
    evals += static_cast<long>(children.size());
    std::vector<Candidate> alive;
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (results[i].end == End::Won) {
        const std::string text = replayText(children[i], opt.segment);
        std::cout << "won at frame " << results[i].frame << " after " << evals
                  << " runs\nplan: " << toString(children[i]) << "\n";
        if (!opt.out.empty()) {
          std::ofstream f(opt.out);
          f << "# scene: " << opt.scene << "\n# expect: win\n# frames: " << results[i].frame + 120
            << "\n"
            << text;
          std::cout << "wrote " << opt.out << "\n";
        } else {
          std::cout << text;
        }
        return 0;
      }
      if (results[i].end == End::Alive) alive.push_back({children[i], results[i]});
    }
    if (depth + 1 >= levels.size()) levels.resize(depth + 2);
    Level& next = levels[depth + 1];
    // Merge with what this depth already held from other parents.
    for (Candidate& c : next.ranked) alive.push_back(std::move(c));
    std::vector<Candidate> ranked = rank(std::move(alive));
    const std::size_t spent = std::min(next.expanded, ranked.size());
    next.ranked = std::move(ranked);
    next.expanded = spent;
    if (!next.ranked.empty()) {
      const Candidate& best = next.ranked.front();
      std::cout << "frame " << (depth + 1) * static_cast<std::size_t>(opt.segment) << "  x "
                << best.outcome.x << "  y " << best.outcome.y << "  alive " << next.ranked.size()
                << "  runs " << evals << "\n  " << toString(best.plan) << "\n"
                << std::flush;
    }
    if (!next.ranked.empty() && depth + 1 < maxDepth) ++depth;
  }
  std::cout << "no win found after " << evals << " runs\n";
  return 1;
}

int usage() {
  std::cerr << "usage: lumidor_route --scene NAME [--out FILE] [--segment N] [--beam N]\n"
               "       [--workers N] [--frames N] [--runs N] [--plan \"R R3 N\"]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    if (flag == "--scene") {
      opt.scene = value;
    } else if (flag == "--out") {
      opt.out = value;
    } else if (flag == "--segment") {
      opt.segment = std::max(1, std::atoi(value.c_str()));
    } else if (flag == "--beam") {
      opt.beam = std::max(1, std::atoi(value.c_str()));
    } else if (flag == "--workers") {
      opt.workers = std::max(1, std::atoi(value.c_str()));
    } else if (flag == "--frames") {
      opt.maxFrames = std::max(1, std::atoi(value.c_str()));
    } else if (flag == "--runs") {
      opt.maxEvals = std::max(1, std::atoi(value.c_str()));
    } else if (flag == "--plan") {
      if (!parsePlan(value, opt.start)) return usage();
    } else {
      return usage();
    }
  }
  if (opt.scene.empty()) return usage();
  return search(opt);
}
