/*
 * Maps level names to files in the documents folder, lists and writes those files, and collects
 * the pictures under the assets. One name rule serves both directions: saving refuses a name that
 * breaks it, and listing skips a file whose stem does, so a name from the list can be saved again.
 * The directory walks take errors as codes and end with what they have found so far.
 */
#include "game/editor/editorFiles.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "engine/system/SafeFile.h"
#include "game/levelFiles/levelWriter.h"

namespace lumidor {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSuffix = ".json";

// The width and height a PNG's header gives, or nothing for a file that is not one.
std::optional<std::pair<std::uint32_t, std::uint32_t>> pngSize(const fs::path& file) {
  // A file that cannot be opened, or is shorter than 24 bytes, fails in the read below and counts
  // as no picture.
  std::ifstream in(file, std::ios::binary);
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
  constexpr unsigned char kMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kMagic, kMagic + 8, head)) return std::nullopt;
  auto word = [&head](int at) {
    // Widened before the shift: a byte of 0x80 or more, promoted to int, would overflow at 24
    // bits.
    return static_cast<std::uint32_t>(head[at]) << 24 |
           static_cast<std::uint32_t>(head[at + 1]) << 16 |
           static_cast<std::uint32_t>(head[at + 2]) << 8 | head[at + 3];
  };
  // Width and height are big-endian words: the bytes 00 00 01 2C give 300.
  return std::pair{word(16), word(20)};
}

}  // namespace

bool levelNameOk(const std::string& name) {
  if (name.empty() || name.size() > kLongestLevelName) return false;
  // With no dot or slash let through, a name cannot lead out of the levels folder.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  });
}

fs::path levelPath(const fs::path& documents, const std::string& name) {
  return documents / kLevelsFolder / (name + kSuffix);
}

std::string freeLevelName(const fs::path& documents) {
  // Stops at the first gap: with level1 and level3 saved, it gives level2.
  for (int n = 1;; ++n) {
    const std::string name = "level" + std::to_string(n);
    std::error_code ec;
    if (!fs::exists(levelPath(documents, name), ec)) return name;
  }
}

std::vector<std::string> savedLevelNames(const fs::path& documents) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(documents / kLevelsFolder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() != kSuffix || !it->is_regular_file(ec)) continue;
    if (const std::string name = p.stem().string(); levelNameOk(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool saveLevel(const fs::path& documents, const std::string& name, const LevelPlan& plan,
               std::string& why) {
  if (!levelNameOk(name)) {
    why = "no such level name " + eng::files::quoted(name);
    return false;
  }
  const fs::path folder = documents / kLevelsFolder;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  return eng::files::writeAtomic(folder, name + kSuffix, writeLevelFile(plan), why);
}

std::vector<PictureChoice> gamePictures(const fs::path& assetDir) {
  std::vector<PictureChoice> pictures;
  std::error_code ec;
  const fs::path folder = "img";
  const fs::path root = assetDir / folder;
  // A picture is told by its header, whatever its name says.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const auto size = pngSize(it->path());
    if (!size) continue;
    const std::string file = (folder / it->path().lexically_relative(root)).generic_string();
    // Dividing by a float keeps the half: 83 pixels become 41.5 points.
    pictures.push_back({file, size->first / 2.0f, size->second / 2.0f});
  }
  // A directory walk has no set order, and stepping through the pictures needs a steady one.
  std::sort(pictures.begin(), pictures.end(),
            [](const PictureChoice& a, const PictureChoice& b) { return a.file < b.file; });
  return pictures;
}

}  // namespace lumidor
