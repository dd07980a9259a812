#include "game/myLevels/myLevelsShelf.h"

#include <algorithm>
#include <system_error>

#include "game/myLevels/levelName.h"
#include "game/myLevels/proof.h"

namespace lumidor {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kTitleMax = 24;

// What a player named their file, fit for a label: printable ASCII, cut short.
std::string titleOf(const std::string& stem) {
  std::string title;
  for (const char c : stem) {
    if (title.size() == kTitleMax) return title + "...";
    title += c >= ' ' && c <= '~' ? c : '?';
  }
  return title;
}

}  // namespace

std::vector<ShelvedLevel> shelveLevels(const fs::path& folder, const fs::path& assetDir) {
  std::vector<fs::path> files;
  std::error_code ec;
  std::size_t seen = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end && seen < kMaxFolderEntries;
       it.increment(ec), ++seen) {
    const fs::path& p = it->path();
    if (!myLevelScene(p).empty()) files.push_back(p);
  }
  std::sort(files.begin(), files.end());
  std::vector<ShelvedLevel> shelf;
  for (const fs::path& file : files) {
    if (shelf.size() == kMaxShelved) break;
    ShelvedLevel level{.title = titleOf(file.stem().string()), .scene = myLevelScene(file)};
    std::string bytes;
    level.plan = loadLevelFile(file, assetDir, level.problem, &bytes);
    // A bad file is shown, unavailable; a good one only once its maker has won it.
    if (level.plan && !proofHolds(bytes, file)) continue;
    shelf.push_back(std::move(level));
  }
  return shelf;
}

}  // namespace lumidor
