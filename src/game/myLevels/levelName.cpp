#include "game/myLevels/levelName.h"

#include <cstdio>

namespace lumidor {

namespace {

// What a best run's name can hold after its prefix ("best-" and the scene, at most 32).
constexpr std::size_t kNameMax = 23;
constexpr std::size_t kCutKept = kNameMax - 9;  // room for "_" and eight hex digits

bool safeChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

}  // namespace

std::uint64_t fnv1a64(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ULL;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

std::string myLevelScene(const std::filesystem::path& levelFile) {
  const std::string file = levelFile.filename().string();
  const std::string suffix = kLevelFileSuffix;
  if (file.size() <= suffix.size() || !file.ends_with(suffix)) return "";
  const std::string name = file.substr(0, file.size() - suffix.size());
  bool safe = name.size() <= kNameMax;
  std::string kept;
  for (const char c : name) {
    if (safeChar(c)) {
      if (kept.size() < kCutKept) kept += c;
    } else {
      safe = false;
    }
  }
  if (safe) return kMyLevelScenePrefix + name;
  char hash[16];
  std::snprintf(hash, sizeof hash, "%08x", static_cast<unsigned>(fnv1a64(name) & 0xffffffffU));
  return kMyLevelScenePrefix + kept + "_" + hash;
}

}  // namespace lumidor
