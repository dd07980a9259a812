// The pictures the game ships, checked against what its sources load and the art list: each one
// exists, decodes, and is drawn in its own proportions at twice its size in points.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AssetNames.h"

namespace lumidor::test {
namespace {

namespace fs = std::filesystem;

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface loadPicture(const std::string& name) {
  return Surface(IMG_Load((assetDir() / name).string().c_str()));
}

// Pixels per point for a picture of that size: 2, or 1 where 2 would pass 4096 px.
int pixelsPerPoint(int widthPt, int heightPt) {
  return std::max(widthPt, heightPt) * 2 > 4096 ? 1 : 2;
}

// How far apart two aspect ratios are, as a fraction (0.02 = 2%).
double ratioOff(double w1, double h1, double w2, double h2) {
  return std::fabs((w1 / h1) / (w2 / h2) - 1);
}
constexpr double kRatioTolerance = 0.02;

TEST(AssetScan, ReadsLiteralsAndLeavesCommentsOut) {
  struct Case {
    const char* src;
    std::vector<std::string> literals;
  };
  const Case cases[] = {
      {"f(\"img/a.png\"); // g(\"img/b.png\")", {"img/a.png"}},
      {"/* \"sounds/x.ogg\"\n */ h(\"sounds/y.ogg\")", {"sounds/y.ogg"}},
      {"char q = '\"'; auto s = \"a\\\"b\";", {"a\"b"}},
      {"int n = 1'000; auto s = \"img/c.png\";", {"img/c.png"}},
      {"auto j = R\"(x \"img/d.png\" // y)\"; k(\"e\");", {"x \"img/d.png\" // y", "e"}},
      {"\"http://a\" \"//not a comment\"", {"http://a", "//not a comment"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tokens(c.src).literals, c.literals) << c.src;
  }
}

TEST(AssetScan, FindsTheGamesNamesAndTheResultFaces) {
  const GameNames names = scanGameSources();
  // The result screen puts its face together from the record's status.
  for (const char* face : {"img/happy.png", "img/angry.png"}) {
    EXPECT_TRUE(names.images.count(face)) << face << " is not found as a loaded picture";
  }
  EXPECT_TRUE(names.images.count("img/pixel.png"));
  EXPECT_TRUE(names.sounds.count("sounds/theme.ogg"));
  EXPECT_FALSE(names.drawSizes.empty());
}

TEST(GameImages, EveryPictureTheGameLoadsExistsDecodesAndIsListed) {
  const GameNames names = scanGameSources();
  const std::vector<ArtRow> rows = artList();
  ASSERT_FALSE(names.images.empty());
  for (const auto& [name, where] : names.images) {
    const fs::path file = assetDir() / name;
    if (!fs::is_regular_file(file)) {
      ADD_FAILURE() << name << " (loaded in " << where << "): no file " << file;
      continue;
    }
    const Surface picture = loadPicture(name);
    EXPECT_TRUE(picture) << name << " (loaded in " << where
                         << "): does not decode: " << IMG_GetError();
    EXPECT_TRUE(artRow(rows, name))
        << name << " (loaded in " << where << "): no row in art/images.tsv, so nothing "
        << "renders it and its size in points is unknown";
  }
}

TEST(GameImages, EveryListedPictureIsTwiceItsSizeInPoints) {
  const std::vector<ArtRow> rows = artList();
  ASSERT_FALSE(rows.empty());
  for (const ArtRow& row : rows) {
    const Surface picture = loadPicture(row.name);
    if (!picture) {
      ADD_FAILURE() << row.name << ": missing or does not decode: " << IMG_GetError();
      continue;
    }
    const int k = pixelsPerPoint(row.widthPt, row.heightPt);
    EXPECT_LE(ratioOff(picture->w, picture->h, row.widthPt, row.heightPt), kRatioTolerance)
        << row.name << ": " << picture->w << "x" << picture->h << " px for " << row.widthPt << "x"
        << row.heightPt << " pt is out of proportion";
    EXPECT_TRUE(picture->w == row.widthPt * k && picture->h == row.heightPt * k)
        << row.name << ": " << picture->w << "x" << picture->h << " px, want " << row.widthPt * k
        << "x" << row.heightPt * k << " (" << k << " px a point)";
  }
}

// Where a source creates a picture at literal sizes, the picture keeps its proportions there.
// A size the art list's notes name ("also drawn 16x16") is known and only reported.
TEST(GameImages, SourcesDrawEachPictureInItsOwnProportions) {
  const GameNames names = scanGameSources();
  const std::vector<ArtRow> rows = artList();
  ASSERT_FALSE(names.drawSizes.empty());
  for (const DrawSize& d : names.drawSizes) {
    const auto row = artRow(rows, d.name);
    if (!row) continue;  // reported by the listing test
    const double off = ratioOff(d.w, d.h, row->widthPt, row->heightPt);
    if (off <= kRatioTolerance) continue;
    char size[48];
    std::snprintf(size, sizeof size, "%gx%g", d.w, d.h);
    if (row->notes.find(size) != std::string::npos) {
      std::cout << "note: " << d.name << " is drawn " << size << " in " << d.where << ", "
                << std::lround(off * 100) << "% out of its " << row->widthPt << "x" << row->heightPt
                << " proportions (known: " << row->notes << ")\n";
      continue;
    }
    ADD_FAILURE() << d.name << " is drawn " << size << " in " << d.where << ", "
                  << std::lround(off * 100) << "% out of the picture's " << row->widthPt << "x"
                  << row->heightPt << " proportions";
  }
}

// Every rendered picture has a row (or nothing re-renders it: stale); a row no source loads is
// reported, since levels are added one by one and their art comes first.
TEST(GameImages, EveryShippedPictureIsListedAndUnusedOnesAreReported) {
  const GameNames names = scanGameSources();
  const std::vector<ArtRow> rows = artList();
  std::set<std::string> listed;
  for (const ArtRow& r : rows) {
    EXPECT_TRUE(listed.insert(r.name).second) << r.name << ": listed twice in art/images.tsv";
  }
  for (const auto& e : fs::recursive_directory_iterator(assetDir() / "img")) {
    if (!e.is_regular_file()) continue;
    const std::string name = fs::relative(e.path(), assetDir()).generic_string();
    EXPECT_TRUE(listed.count(name)) << name << ": shipped but not in art/images.tsv (stale?)";
  }
  std::string unused;
  int count = 0;
  for (const ArtRow& r : rows) {
    if (names.images.count(r.name)) continue;
    unused += (unused.empty() ? "" : " ") + r.name;
    ++count;
  }
  if (count > 0) {
    std::cout << "note: " << count << " listed pictures no game source loads yet: " << unused
              << "\n";
    RecordProperty("unused_pictures", unused);
  }
}

}  // namespace
}  // namespace lumidor::test
