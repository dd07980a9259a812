/*
 * Ties a winning run to the exact bytes of the level file it was won on. recordProof() loads the
 * level, renames the run to the level's scene, has it played again, and then writes it under a
 * line holding the hash of the bytes. proofHolds() later rebuilds that line from the current bytes
 * and compares it with the start of the kept file. Both sides build the line with
 * proofLevelLine(), so a change to its format makes existing proofs fail.
 */
#include "game/myLevels/proof.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/App.h"
#include "engine/input/Replay.h"
#include "engine/system/DocumentsFolder.h"
#include "engine/system/Platform.h"
#include "engine/system/SafeFile.h"
#include "engine/system/Trace.h"
#include "game/Game.h"
#include "game/desktop/runs/runFile.h"
#include "game/levelFiles/levelFile.h"
#include "game/myLevels/levelName.h"
#include "game/myLevels/myLevelPlace.h"
#include "game/myLevels/proofPlay.h"

namespace lumidor {

namespace fs = std::filesystem;

namespace {

constexpr const char* kProofSuffix = ".proof.replay";

// The run as its level's scene would have played it: the scene line of its header says so.
std::optional<std::string> underScene(const std::string& runText, const std::string& scene) {
  // Walks the leading "#" lines only, so a line further down that looks like a scene line is not
  // touched. The rest of the text is kept from the newline on: "# scene: a" becomes "# scene:
  // mylevels.jump" with its line end as it was.
  std::size_t at = 0;
  while (at < runText.size() && runText[at] == '#') {
    std::size_t end = runText.find('\n', at);
    if (end == std::string::npos) end = runText.size();
    if (runText.compare(at, 8, "# scene:") == 0)
      return runText.substr(0, at) + "# scene: " + scene + runText.substr(end);
    // For a header line without a newline this passes the end of the text, and the loop stops.
    at = end + 1;
  }
  return std::nullopt;
}

}  // namespace

fs::path proofPath(const fs::path& levelFile) {
  fs::path p = levelFile;
  // Replaces the last extension alone: "a.b.json" gives "a.b.proof.replay".
  return p.replace_extension(kProofSuffix);
}

std::string proofLevelLine(std::string_view levelBytes) {
  char line[64];
  // Zero padding keeps the hash at 16 digits, so the line is 34 characters long and fits the
  // buffer.
  std::snprintf(line, sizeof line, "# level: fnv1a64 %016llx\n",
                static_cast<unsigned long long>(fnv1a64(levelBytes)));
  return line;
}

bool recordProof(Game& game, const fs::path& levelFile, const std::string& runText,
                 std::string& why) {
  eng::Engine& engine = game.engine;
  const std::string scene = myLevelScene(levelFile);
  const fs::path proof = proofPath(levelFile);
  // Every refusal leaves through here, so the caller's `why`, the log and the trace agree.
  auto refuse = [&](const std::string& reason) {
    why = reason;
    game.log("my levels: no proof kept for " + eng::files::quoted(levelFile.string(), 200) + " (" +
             why + ")");
    engine.trace.event("proof", {{"file", proof.filename().string()}, {"saved", false}});
    return false;
  };
  if (scene.empty()) return refuse("not a level file's name");
  if (!engine.platform.documents().writable()) return refuse("another game holds the folder");
  std::string line, bytes;
  // The bytes come out of the same load as the plan, and the hash below is made from them without
  // reading the file again.
  const std::optional<LevelPlan> plan =
      loadLevelFile(levelFile, engine.options.assetDir, line, &bytes);
  if (!plan) return refuse(line);
  // runWinsLevel() turns down a run whose scene is not the place's, so the header is rewritten
  // before parsing.
  const std::optional<std::string> text = underScene(runText, scene);
  RunFile run;
  std::string problem;
  // Half the limit leaves room for the longer scene line and the level line, as proofHolds() reads
  // the finished file under the full limit.
  if (!text || runText.size() > eng::kReplayFileLimit / 2 || !parseRun(*text, run, problem))
    return refuse("not a run: " + (text ? problem : "no scene line"));
  if (!runWinsLevel(*plan, myLevelPlace(scene), run, *text, engine.options.assetDir, problem))
    return refuse(problem);
  // Written last, once the replay has won, with the level line first because proofHolds() compares
  // the start of the file.
  if (!eng::files::writeAtomic(proof.parent_path(), proof.filename().string(),
                               proofLevelLine(bytes) + *text, problem))
    return refuse(problem);
  engine.trace.event("proof", {{"file", proof.filename().string()}, {"saved", true}});
  return true;
}

bool recordProof(Game& game, const fs::path& levelFile, const std::string& runText) {
  std::string why;
  return recordProof(game, levelFile, runText, why);
}

// Compares the first line and does not play the run again, as shelveLevels() asks this for each
// level that loads. A proof that cannot be read counts as none.
bool proofHolds(std::string_view levelBytes, const fs::path& levelFile) {
  const eng::files::ReadResult read =
      eng::files::readRegular(proofPath(levelFile), eng::kReplayFileLimit);
  return read.status == eng::files::ReadStatus::Read &&
         read.text.starts_with(proofLevelLine(levelBytes));
}

}  // namespace lumidor
