/*
 * Settles on one assets folder by probing the disk: an explicitly named folder decides the result
 * alone, otherwise the first fallback that passes wins and the rejected ones are collected for the
 * error text.
 */
#include "assetSearch.h"

#include <system_error>

namespace lumidor {

namespace fs = std::filesystem;

bool holdsAssets(const fs::path& dir) {
  // With an error_code these calls return false instead of throwing, so a missing or unreadable
  // folder just fails the test.
  std::error_code ec;
  return fs::is_directory(dir / "img", ec) && fs::is_directory(dir / "sounds", ec);
}

AssetChoice findAssets(const AssetSearch& search) {
  if (search.flag) {
    if (holdsAssets(*search.flag)) return {*search.flag, {}};
    return {std::nullopt, "no assets (img/ and sounds/) in --assets " + search.flag->string()};
  }
  if (search.env) {
    if (holdsAssets(*search.env)) return {*search.env, {}};
    return {std::nullopt, "no assets (img/ and sounds/) in LUMIDOR_ASSETS=" + search.env->string()};
  }
  std::vector<fs::path> candidates;
  // An empty base would turn these into paths relative to the working directory.
  if (!search.binaryDir.empty()) {
    candidates.push_back(search.binaryDir / "assets");
    candidates.push_back(search.binaryDir / ".." / "share" / search.appId);
  }
  if (!search.sourceTree.empty()) candidates.push_back(search.sourceTree);
  std::string looked;
  for (const fs::path& dir : candidates) {
    // Normalizing is textual: /usr/bin/../share/x is returned as /usr/share/x.
    if (holdsAssets(dir)) return {dir.lexically_normal(), {}};
    looked += (looked.empty() ? "" : ", ") + dir.lexically_normal().string();
  }
  return {std::nullopt,
          "no assets (img/ and sounds/) found; looked in " + looked + " (use --assets DIR)"};
}

}  // namespace lumidor
