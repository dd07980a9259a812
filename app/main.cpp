// The one binary: plays in a window, or runs headless for tests, replays and screenshots.
#include <SDL.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assetSearch.h"
#include "engine/App.h"
#include "engine/display/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/SafeFile.h"
#include "engine/system/Trace.h"
#include "game/Game.h"
#include "game/classes/Score2.h"
#include "game/config.h"
#include "game/desktop/identity.h"
#include "game/desktop/runs/Runs.h"
#include "game/desktop/runs/runFile.h"
#include "game/desktop/settings/Settings.h"
#include "game/levelFiles/fileLevel.h"
#include "game/scenes.h"
#include "lumidor/version.h"
#include "startChecks.h"

namespace {

constexpr const char* kUsage =
    "usage: lumidor [options]\n"
    "  --headless               run without a window or an audio device\n"
    "  --frames N               stop after N frames (30 a second)\n"
    "  --data-dir DIR           documents folder for saved files\n"
    "  --assets DIR             where img/ and sounds/ are (else $LUMIDOR_ASSETS, beside the\n"
    "                           binary, the installed data folder, the source tree)\n"
    "  --scene NAME             start in that scene instead of the splash\n"
    "  --level FILE             play a level file (see docs/levels.md); a bad one is exit 2\n"
    "  --replay FILE            scripted input (see tests/replays/README.md)\n"
    "  --screenshot FRAME:FILE.png   save that frame as a PNG (repeatable)\n"
    "  --trace FILE.jsonl       write one JSON object per game event\n"
    "  --record FILE            write every input of the run as a replay when it ends\n"
    "  --seed N                 random seed\n"
    "  --fullscreen             open fullscreen this time\n"
    "  --window WxH             open a window of W x H this time (e.g. 1280x800)\n"
    "  --game-speed PERCENT     play slower this time: 50 to 100 in steps of 10 (only the\n"
    "                           pace in real time; the play itself is that of full speed)\n"
    "  --banners                draw the house banner where the game asks for one\n"
    "  --debug-bodies           outline every physics body (F3 in a window)\n"
    "  --                       end of the options (the game takes no other arguments)\n"
    "  --help                   show this text\n"
    "  --version                show the version\n";

// A day of frames at 30 a second: a run asked for more is a typing mistake.
constexpr std::uint64_t kMaxFrames = 30ULL * 60 * 60 * 24;

struct Args {
  eng::EngineOptions options;
  std::optional<std::filesystem::path> assets;
  std::string scene;
  std::optional<std::filesystem::path> level;
  bool banners = false;
  bool help = false;
  bool version = false;
};

template <class T>
bool parseNumber(std::string_view s, T& out) {
  if (s.empty() || s[0] == '-' || s[0] == '+') return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool endsWithPng(std::string_view s) {
  if (s.size() < 5) return false;
  std::string tail(s.substr(s.size() - 4));
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".png";
}

/// Fills `args`; on a bad command line returns the one line to print.
std::optional<std::string> parse(int argc, char** argv, Args& args) {
  eng::EngineOptions& o = args.options;
  o.headless = false;
  o.silentAudio = false;
  std::vector<std::string> words(argv + 1, argv + argc);
  bool optionsEnded = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string flag = words[i];
    // After "--" every word is an argument, and the game takes none.
    if (optionsEnded) return "unexpected argument " + eng::files::quoted(flag);
    if (flag == "--") {
      optionsEnded = true;
      continue;
    }
    std::optional<std::string> inlineValue;
    if (flag.rfind("--", 0) == 0) {
      if (auto eq = flag.find('='); eq != std::string::npos) {
        inlineValue = flag.substr(eq + 1);
        flag.resize(eq);
      }
    }
    auto value = [&]() -> std::optional<std::string> {
      if (inlineValue) return inlineValue;
      if (i + 1 < words.size()) return words[++i];
      return std::nullopt;
    };
    // Words from the command line are echoed quoted and cut, never raw.
    auto bad = [&](const std::string& v) {
      return "bad value for " + flag + ": " + eng::files::quoted(v);
    };
    const bool takesValue = flag == "--frames" || flag == "--data-dir" || flag == "--assets" ||
                            flag == "--scene" || flag == "--level" || flag == "--replay" ||
                            flag == "--screenshot" || flag == "--trace" || flag == "--record" ||
                            flag == "--seed" || flag == "--window" || flag == "--game-speed";
    if (!takesValue && inlineValue) return "unexpected value for " + eng::files::quoted(flag);
    std::optional<std::string> v;
    if (takesValue) {
      v = value();
      if (!v) return "missing value for " + flag;
      if (v->empty()) return bad("(empty)");
    }

    if (flag == "--headless") {
      o.headless = true;
      o.silentAudio = true;
    } else if (flag == "--frames") {
      std::uint64_t n = 0;
      if (!parseNumber(*v, n)) return bad(*v);
      if (n > kMaxFrames) return bad(*v) + " (at most a day of frames)";
      o.frames = n;
    } else if (flag == "--data-dir") {
      o.dataDir = *v;
    } else if (flag == "--assets") {
      args.assets = std::filesystem::path(*v);
    } else if (flag == "--scene") {
      args.scene = *v;
    } else if (flag == "--level") {
      args.level = std::filesystem::path(*v);
    } else if (flag == "--replay") {
      o.replay = std::filesystem::path(*v);
    } else if (flag == "--screenshot") {
      const auto colon = v->find(':');
      std::uint64_t frame = 0;
      if (colon == std::string::npos ||
          !parseNumber(std::string_view(*v).substr(0, colon), frame) || frame == 0 ||
          frame > kMaxFrames || !endsWithPng(std::string_view(*v).substr(colon + 1))) {
        return bad(*v);
      }
      o.screenshots.push_back({frame, v->substr(colon + 1)});
    } else if (flag == "--trace") {
      o.trace = std::filesystem::path(*v);
    } else if (flag == "--record") {
      o.record = std::filesystem::path(*v);
    } else if (flag == "--seed") {
      std::uint32_t seed = 0;
      if (!parseNumber(*v, seed)) return bad(*v);
      o.seed = seed;
    } else if (flag == "--fullscreen") {
      o.fullscreen = true;
    } else if (flag == "--window") {
      // WxH: a window of that size for this run (the saved one is kept).
      const auto x = v->find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !parseNumber(std::string_view(*v).substr(0, x), w) ||
          !parseNumber(std::string_view(*v).substr(x + 1), h) || w < 240 || h < 160 || w > 7680 ||
          h > 4320)
        return bad(*v);
      o.fullscreen = false;
      o.windowSize = std::pair{w, h};
    } else if (flag == "--game-speed") {
      int percent = 0;
      if (!parseNumber(*v, percent) || !lumidor::Settings::offeredGameSpeed(percent))
        return bad(*v) + " (50 to 100 in steps of 10)";
      o.gameSpeed = percent;
    } else if (flag == "--banners") {
      args.banners = true;
    } else if (flag == "--debug-bodies") {
      o.debugBodies = true;
    } else if (flag == "--help" || flag == "-h") {
      args.help = true;
    } else if (flag == "--version") {
      args.version = true;
    } else if (flag.rfind("-", 0) == 0) {
      return "unknown flag " + eng::files::quoted(flag);
    } else {
      return "unexpected argument " + eng::files::quoted(flag);
    }
  }
  if (args.level && !args.scene.empty()) return "--level and --scene cannot go together";
  return std::nullopt;
}

/// Fills in the assets folder; on failure returns the one line to print.
std::optional<std::string> chooseAssets(Args& args) {
  lumidor::AssetSearch search;
  search.flag = args.assets;
  if (const char* env = std::getenv("LUMIDOR_ASSETS"); env && *env) search.env = env;
  if (char* base = SDL_GetBasePath()) {
    search.binaryDir = base;
    SDL_free(base);
  }
  search.appId = lumidor::config::kAppId;
  search.sourceTree = LUMIDOR_ASSET_DIR;
  const lumidor::AssetChoice choice = lumidor::findAssets(search);
  if (!choice.dir) return choice.error;
  args.options.assetDir = *choice.dir;
  return std::nullopt;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif
#else
constexpr bool kLeakChecked = false;
#endif

/// Ends a windowed run's process once everything is saved (every save is written when it is
/// made, the trace line by line). Taking the window, GL and the audio device down one by one
/// costs tens of milliseconds, and the audio thread may still be inside SDL's device probe,
/// which cannot be abandoned; the system takes all of it back at once. Only the font search
/// is waited for, as fontconfig may be writing its cache. Sanitizer builds take everything
/// down so that the leak check sees it.
void endWindowedRun(eng::Engine& engine, int status) {
  if (kLeakChecked) return;
  engine.fonts.finishSearch();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (auto error = parse(argc, argv, args)) {
    std::cerr << "lumidor: " << *error << " (see lumidor --help)" << std::endl;
    return 2;
  }
  if (args.help) {
    std::cout << kUsage;
    return 0;
  }
  if (args.version) {
    std::cout << "lumidor " << LUMIDOR_VERSION << std::endl;
    return 0;
  }

  lumidor::applyIdentity(args.options);
  if (auto error = chooseAssets(args)) {
    std::cerr << "lumidor: " << *error << std::endl;
    return 1;
  }

  // A recording of a level file names the file: replayed on its own, it plays that file.
  if (!args.level && args.scene.empty() && args.options.replay)
    args.level = lumidor::recordedLevel(*args.options.replay);
  // A level file is read whole before anything starts: a bad one plays nothing.
  std::optional<lumidor::LevelPlan> level;
  if (args.level) {
    std::string line;
    level = lumidor::loadLevelFile(*args.level, args.options.assetDir, line);
    if (!level) {
      std::cerr << "lumidor: " << line << std::endl;
      return 2;
    }
  }
  const std::string first = level                ? lumidor::kPlayedFile.sceneName
                            : args.scene.empty() ? "splash"
                                                 : args.scene;
  // A start refused here plays, saves and creates nothing.
  for (const auto& refused : {lumidor::checkInputs(args.options, level ? "" : first),
                              lumidor::checkOutputs(args.options)}) {
    if (refused) {
      std::cerr << refused->line << std::endl;
      return refused->status;
    }
  }

  // Without a display a window would fall back to an invisible one that never ends.
  if (!args.options.headless) {
    if (auto why = eng::Engine::windowUnavailable()) {
      std::cerr << "lumidor: " << *why << " (use --headless)" << std::endl;
      return 1;
    }
  }

  eng::Engine engine(args.options);
  if (!engine.replayError().empty()) {
    std::cerr << engine.replayError() << std::endl;
    engine.trace.event("end", {{"status", 2}, {"error", engine.replayError()}});
    return 2;
  }
  lumidor::Game game(engine, {.banners = args.banners});
  if (level) {
    game.registerScene(lumidor::kPlayedFile.sceneName,
                       [plan = std::move(*level)](lumidor::Game& g) {
                         return lumidor::makeFileLevel(g, plan, lumidor::kPlayedFile);
                       });
  }
  lumidor::boot(game, first);
  std::filesystem::path levelPath;
  if (args.level) {
    std::error_code ec;
    levelPath = std::filesystem::absolute(*args.level, ec);
  }
  // However the run ends, what it keeps is saved before the trace's end line and the exit.
  engine.beforeEnd = [&] {
    game.runs.sessionEnded();
    if (args.options.record) {
      std::string why;
      if (!engine.writeRecording(
              *args.options.record,
              lumidor::recordingHeader(first, engine.options.seed, engine.frame(), levelPath),
              why)) {
        // One line, not the run: the play itself went as it should.
        std::cerr << "lumidor: cannot write the recording " +
                         eng::files::quoted(args.options.record->string(), 200) + " (" + why + ")"
                  << std::endl;
      }
    }
    game.score2.flush();  // what a failed save left in memory gets one more try
  };
  const int status = engine.run();
  if (!args.options.headless) endWindowedRun(engine, status);
  return status;
}
