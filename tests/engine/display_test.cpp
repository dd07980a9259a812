#include "engine/display/Display.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "support/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> names(const Group& g) {
  std::vector<std::string> out;
  for (const auto& c : g.children()) out.push_back(c->myName);
  return out;
}

Rect& named(Group& g, const char* name, float left = 0, float top = 0, float w = 10, float h = 10) {
  Rect& r = g.add<Rect>(left, top, w, h);
  r.myName = name;
  return r;
}

void expectBounds(const Bounds& b, float xMin, float yMin, float xMax, float yMax) {
  constexpr float kEps = 1e-3f;
  EXPECT_NEAR(b.xMin, xMin, kEps);
  EXPECT_NEAR(b.yMin, yMin, kEps);
  EXPECT_NEAR(b.xMax, xMax, kEps);
  EXPECT_NEAR(b.yMax, yMax, kEps);
}

TEST(GeometryTest, RotationIsClockwiseOnScreenAndInverseUndoes) {
  const Affine r = Affine::fromTRS(0, 0, 90, 1, 1);
  const Vec2 p = r.apply({1, 0});
  EXPECT_NEAR(p.x, 0, 1e-6);
  EXPECT_NEAR(p.y, 1, 1e-6);  // right turns to down

  const Affine t = Affine::fromTRS(12, -7, 33, -2, 0.5f);
  const Vec2 q = (t.inverse() * t).apply({3, 4});
  EXPECT_NEAR(q.x, 3, 1e-4);
  EXPECT_NEAR(q.y, 4, 1e-4);
}

TEST(GroupTest, ChildOrderInsertAndFrontBack) {
  Group root;
  named(root, "a");
  Rect& b = named(root, "b");
  Rect& c = named(root, "c");
  EXPECT_EQ(names(root), (std::vector<std::string>{"a", "b", "c"}));

  auto d = std::make_shared<Rect>(0, 0, 1, 1);
  d->myName = "d";
  root.insert(d, 1);
  EXPECT_EQ(names(root), (std::vector<std::string>{"a", "d", "b", "c"}));
  EXPECT_EQ(d->parent(), &root);

  root.toFront(b);
  EXPECT_EQ(names(root), (std::vector<std::string>{"a", "d", "c", "b"}));
  root.toBack(c);
  EXPECT_EQ(names(root), (std::vector<std::string>{"c", "a", "d", "b"}));
  EXPECT_EQ(root.indexOf(b), 3);

  // Moving within the group, past the end, and into another group.
  root.insert(c, 99);
  EXPECT_EQ(names(root), (std::vector<std::string>{"a", "d", "b", "c"}));
  Group& other = root.add<Group>();
  other.insert(b);
  EXPECT_EQ(b.parent(), &other);
  EXPECT_EQ(root.indexOf(b), -1);
  EXPECT_EQ(other.indexOf(b), 0);
  EXPECT_FALSE(b.isRemoved());

  // A group cannot swallow its own ancestor.
  other.insert(root);
  EXPECT_EQ(root.parent(), nullptr);
}

TEST(GroupTest, RemovalImmediateDeferredAndThroughParents) {
  Group root;
  Rect& a = named(root, "a");
  Group& g = root.add<Group>();
  Rect& inner = named(g, "inner");
  Ref<Rect> aRef(a), innerRef(inner);
  Ref<Group> gRef(g);

  {
    CallbackScope scope;
    a.removeSelf();
    EXPECT_TRUE(aRef);  // still there while the callback runs
    EXPECT_EQ(root.numChildren(), 2);
    a.removeSelf();  // twice is harmless
  }
  EXPECT_FALSE(aRef);
  EXPECT_EQ(root.numChildren(), 1);

  g.removeSelf();  // no scope open: at once, children with it
  EXPECT_FALSE(gRef);
  EXPECT_FALSE(innerRef);
  EXPECT_EQ(root.numChildren(), 0);

  named(root, "x");
  named(root, "y");
  {
    CallbackScope outer;
    {
      CallbackScope nested;
      root.child(0).removeSelf();
    }
    EXPECT_EQ(root.numChildren(), 2);  // only the outermost scope flushes
  }
  EXPECT_EQ(names(root), (std::vector<std::string>{"y"}));
  root.removeAll();
  EXPECT_EQ(root.numChildren(), 0);
}

TEST(GroupTest, WidthAndDrawnBoundsFollowChildren) {
  Group root;
  Group& g = root.add<Group>();
  named(g, "a", 10, 20, 30, 10);   // x 10..40
  named(g, "b", -20, 0, 10, 50);   // y 0..50
  EXPECT_FLOAT_EQ(g.width(), 60);  // -20..40
  EXPECT_FLOAT_EQ(g.height(), 50);
  g.setPosition(100, 100);
  expectBounds(g.contentBounds(), 80, 100, 140, 150);
  expectBounds(root.add<Group>().contentBounds(), 0, 0, 0, 0);  // empty: a point
}

struct BoundsCase {
  const char* what;
  float px, py, rotation, sx, sy;  // parent
  float left, top, w, h;           // child rect, in the parent
  Bounds expected;
};

TEST(DisplayObjectTest, ContentBoundsThroughTransformedParents) {
  const float d = 5 * std::sqrt(2.0f);
  const BoundsCase cases[] = {
      {"plain", 0, 0, 0, 1, 1, 10, 20, 30, 40, {10, 20, 40, 60}},
      {"moved", 100, 50, 0, 1, 1, -5, -5, 10, 10, {95, 45, 105, 55}},
      {"rotated 90 and scaled", 100, 50, 90, 2, 2, 0, -5, 20, 10, {90, 50, 110, 90}},
      {"flipped", 200, 100, 0, -1, 1, 25, -5, 10, 10, {165, 95, 175, 105}},
      {"rotated 45", 0, 0, 45, 1, 1, -5, -5, 10, 10, {-d, -d, d, d}},
      {"flipped vertically, scaled", 0, 100, 0, 1, -3, 0, 0, 10, 10, {0, 70, 10, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Group root;
    Group& parent = root.add<Group>();
    parent.setPosition(c.px, c.py);
    parent.setRotation(c.rotation);
    parent.setScale(c.sx, c.sy);
    Rect& r = parent.add<Rect>(c.left, c.top, c.w, c.h);
    expectBounds(r.contentBounds(), c.expected.xMin, c.expected.yMin, c.expected.xMax,
                 c.expected.yMax);
  }
}

TEST(DisplayObjectTest, HitTestUsesTheDrawnShape) {
  Group root;
  Group& parent = root.add<Group>();
  parent.setPosition(100, 100);
  parent.setRotation(45);
  parent.setScale(-2, 1);                       // flipped as well
  Rect& r = parent.add<Rect>(-10, -5, 20, 10);  // 40 x 10 after scale, turned 45 degrees
  r.setAlpha(0.01f);                            // nearly transparent still takes touches
  EXPECT_TRUE(r.hitTest(100, 100));
  EXPECT_TRUE(r.hitTest(100 + 12, 100 + 12));   // along the long axis
  EXPECT_FALSE(r.hitTest(100 + 12, 100 - 12));  // across it
  EXPECT_FALSE(parent.hitTest(100, 100));       // groups are never hit themselves

  Circle& c = root.add<Circle>(50, 50, 10);
  EXPECT_TRUE(c.hitTest(57, 50));
  EXPECT_FALSE(c.hitTest(58, 58));  // inside the box, outside the circle
  c.setScale(0, 0);
  EXPECT_FALSE(c.hitTest(50, 50));
  r.setXScale(0);
  EXPECT_FALSE(r.hitTest(100, 100));
}

TEST(DisplayObjectTest, PropertiesAndTouchDispatch) {
  Group root;
  Rect& r = root.add<Rect>(0, 0, 10, 20);
  EXPECT_FLOAT_EQ(r.x(), 5);
  EXPECT_FLOAT_EQ(r.y(), 10);
  const Prop props[] = {Prop::X, Prop::Y, Prop::Rotation, Prop::XScale, Prop::YScale};
  for (Prop p : props) {
    r.set(p, 0.5f);
    EXPECT_FLOAT_EQ(r.get(p), 0.5f);
  }
  r.set(Prop::Alpha, 3);
  EXPECT_FLOAT_EQ(r.alpha(), 1);  // clamped

  EXPECT_FALSE(r.dispatchTouch({}));  // no listener
  DisplayObject* seen = nullptr;
  r.setTouchListener([&](const TouchEvent& e) {
    seen = e.target;
    e.target->removeSelf();  // removing itself from its own listener is safe
    return true;
  });
  Ref<Rect> ref(r);
  const DisplayObject* expected = &r;
  EXPECT_TRUE(r.dispatchTouch({TouchPhase::Ended, 1, 2}));
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(ref);
  EXPECT_EQ(root.numChildren(), 0);
  EXPECT_STREQ(toString(TouchPhase::Cancelled), "cancelled");
}

TEST(DisplayObjectTest, BodiesGoWithTheirObjects) {
  PhysicsWorld world;
  Group root;
  Rect& a = root.add<Rect>(0, 0, 10, 10);
  Group& g = root.add<Group>();
  Rect& inner = g.add<Rect>(0, 0, 10, 10);
  world.addBody(a, BodyDef{});
  world.addBody(inner, BodyDef{});
  ASSERT_EQ(world.bodies().size(), 2u);

  a.setX(60);  // writing x moves the body at once
  ASSERT_NE(a.body(), nullptr);
  EXPECT_NEAR(a.body()->raw()->GetPosition().x * kPointsPerMetre, 60, 1e-3);

  {
    CallbackScope scope;
    a.removeSelf();
    EXPECT_EQ(world.bodies().size(), 2u);
  }
  EXPECT_EQ(world.bodies().size(), 1u);
  g.removeSelf();
  EXPECT_TRUE(world.bodies().empty());

  {
    Group scratch;
    world.addBody(scratch.add<Circle>(0, 0, 5), BodyDef{});
    EXPECT_EQ(world.bodies().size(), 1u);
  }  // destroying the owner destroys its body
  EXPECT_TRUE(world.bodies().empty());
}

class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "img");
    std::ofstream(dir / "img" / "broken.png") << "not a png";
  }
  /// Two 8 x 4 pictures of our own in img/level, as a level's folder holds them.
  void levelPictures() {
    fs::create_directories(dir / "img" / "level");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (const char* name : {"a.png", "b.png"})
      ASSERT_EQ(IMG_SavePNG(s, (dir / "img" / "level" / name).string().c_str()), 0);
    SDL_FreeSurface(s);
  }
  static constexpr std::size_t kOne = 8 * 4 * 4;  // bytes of one of them
  // Each test its own folder: ctest runs the tests of this suite side by side.
  eng::test::TempDir temp;
  fs::path dir = temp.path();
  std::vector<std::string> lines;
};

TEST_F(AssetsTest, MissingOrBrokenImageIsAPlaceholderLoggedOnce) {
  Assets assets(dir, [&](const std::string& s) { lines.push_back(s); });
  Group root;
  for (int i = 0; i < 3; ++i) {
    Image& img = root.add<Image>(assets, "img/x.png", 40, 30);
    EXPECT_TRUE(img.isPlaceholder());
    EXPECT_FLOAT_EQ(img.width(), 40);  // keeps the size it was asked for
    EXPECT_TRUE(root.add<Image>(assets, "img/broken.png", 8, 8).isPlaceholder());
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "missing image: img/x.png");
  EXPECT_EQ(lines[1].rfind("unreadable image: img/broken.png", 0), 0u) << lines[1];
}

// Headless, nothing is drawn: a picture's size comes from its header and its pixels are
// decoded only when a renderer (a screenshot) asks; a body that does not decode is said then.
TEST_F(AssetsTest, WithoutAWindowPixelsAreDecodedOnlyWhenAsked) {
  levelPictures();
  {
    // A true header over a body cut short.
    std::ifstream in(dir / "img" / "level" / "a.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(dir / "img" / "level" / "cut.png", std::ios::binary) << bytes.substr(0, 40);
  }
  Assets assets(dir, [&](const std::string& l) { lines.push_back(l); });
  const Picture* a = assets.picture("img/level/a.png");
  const Picture* cut = assets.picture("img/level/cut.png");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(a->pixelWidth, 8);
  EXPECT_EQ(a->pixelHeight, 4);
  EXPECT_EQ(assets.pixelBytes(), 0u);
  EXPECT_TRUE(lines.empty());

  SDL_Surface* pixels = assets.pixels(*a);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels->w, 8);
  EXPECT_EQ(assets.pixelBytes(), kOne);
  EXPECT_FALSE(a->opaque);  // a fresh surface is transparent black

  for (int i = 0; i < 2; ++i) EXPECT_EQ(assets.pixels(*cut), nullptr);
  EXPECT_TRUE(cut->failed);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("unreadable image: img/level/cut.png (", 0), 0u) << lines[0];
}

TEST_F(AssetsTest, PrefetchDecodesAFolderAsideOnlyInAWindow) {
  // Two small pictures of our own, as a level's folder holds them.
  fs::create_directories(dir / "img" / "level");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  for (const char* name : {"a.png", "b.png"})
    ASSERT_EQ(IMG_SavePNG(s, (dir / "img" / "level" / name).string().c_str()), 0);
  SDL_FreeSurface(s);
  std::ofstream(dir / "img" / "level" / "notes.txt") << "not a picture";

  Assets assets(dir, [&](const std::string& l) { lines.push_back(l); });
  EXPECT_EQ(assets.prefetch("img/level"), 0);  // headless: decoded on the spot when drawn
  EXPECT_EQ(assets.pixelBytes(), 0u);
  assets.setBackgroundDecoding(true);
  EXPECT_EQ(assets.prefetch("img/level"), 2);
  assets.waitForDecodes();
  EXPECT_EQ(assets.pixelBytes(), 2u * 8 * 4 * 4);
  EXPECT_EQ(assets.prefetch("img/level"), 0);  // ready already: nothing twice
  // Let go once a texture had them: a later visit decodes them again.
  const Picture* a = assets.picture("img/level/a.png");
  ASSERT_NE(a, nullptr);
  assets.releasePixels(*a);
  EXPECT_EQ(assets.pixelBytes(), 8u * 4 * 4);
  EXPECT_EQ(assets.prefetch("img/level"), 1);
  assets.waitForDecodes();
  EXPECT_EQ(assets.pixelBytes(), 2u * 8 * 4 * 4);
  EXPECT_EQ(assets.prefetch("img/none"), 0);  // no such folder
  EXPECT_TRUE(lines.empty()) << lines.front();
}

// Decoded ahead for the scene that is likely next: kept while the scene that asked is built,
// and past the next one only if that one asks for them (itself, or by asking ahead again).
TEST_F(AssetsTest, PicturesDecodedAheadGoWhenAnotherSceneIsEntered) {
  ASSERT_NO_FATAL_FAILURE(levelPictures());
  const std::size_t one = kOne;
  Assets assets(dir, [&](const std::string& l) { lines.push_back(l); });
  assets.setBackgroundDecoding(true);
  auto settle = [&] {
    assets.waitForDecodes();
    assets.update();
  };

  EXPECT_EQ(assets.prefetch("img/level"), 2);
  assets.sceneEntered();  // the map that asked
  EXPECT_EQ(assets.prefetch("img/level"), 0);
  assets.sceneEntered();  // a result screen asking for the same level: still kept
  settle();
  EXPECT_EQ(assets.picturesAhead(), 2u);
  EXPECT_EQ(assets.pixelBytes("img/level"), 2 * one);

  // The level is entered and asks for a alone: b goes.
  const Picture* a = assets.picture("img/level/a.png");
  ASSERT_NE(a, nullptr);
  assets.sceneEntered();
  EXPECT_EQ(assets.picturesAhead(), 0u);
  EXPECT_EQ(assets.pixelBytes("img/level"), one);

  // Ahead again (a's texture had its pixels), but another scene follows: nothing stays,
  // decoded or still decoding.
  assets.releasePixels(*a);
  EXPECT_EQ(assets.prefetch("img/level"), 2);
  assets.sceneEntered();
  assets.sceneEntered();
  settle();
  EXPECT_EQ(assets.picturesAhead(), 0u);
  EXPECT_EQ(assets.pixelBytes(), 0u);

  // Asked for after all: decoded again, aside.
  const Picture* b = assets.picture("img/level/b.png");
  ASSERT_NE(b, nullptr);
  settle();
  EXPECT_TRUE(b->ready.load());
  EXPECT_EQ(assets.pixelBytes(), one);
  EXPECT_TRUE(lines.empty()) << lines.front();
}

// What a scene asked for and never drew (a hidden panel's picture) goes once the next scene is
// built; a drawn one is held by its texture already. Asked for again, it decodes again aside.
TEST_F(AssetsTest, PixelsAScenesNeverDrewGoWithIt) {
  ASSERT_NO_FATAL_FAILURE(levelPictures());
  Assets assets(dir, [&](const std::string& l) { lines.push_back(l); });
  assets.setBackgroundDecoding(true);
  const Picture* a = assets.picture("img/level/a.png");
  const Picture* b = assets.picture("img/level/b.png");
  ASSERT_TRUE(a && b);
  assets.sceneEntered();  // the scene that asked
  assets.waitForDecodes();
  EXPECT_EQ(assets.pixelBytes(), 2 * kOne);
  assets.releasePixels(*a);  // drawn: a texture has them
  assets.sceneEntered();     // the next scene asks for neither
  assets.waitForDecodes();
  assets.update();
  EXPECT_EQ(assets.pixelBytes(), 0u);
  EXPECT_EQ(assets.picture("img/level/b.png"), b);
  assets.waitForDecodes();
  EXPECT_TRUE(b->ready.load());
  EXPECT_EQ(assets.pixelBytes(), kOne);
  EXPECT_TRUE(lines.empty()) << lines.front();
}

// Let go while a worker decodes it (a level's big scenery): its pixels go once they are there.
TEST_F(AssetsTest, PicturesLetGoWhileDecodingGoOnceDecoded) {
  Assets assets(LUMIDOR_ASSET_DIR, [&](const std::string& l) { lines.push_back(l); });
  assets.setBackgroundDecoding(true);
  ASSERT_GT(assets.prefetch("img/fase11"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the workers are at it
  assets.sceneEntered();
  assets.sceneEntered();
  assets.waitForDecodes();
  assets.update();
  EXPECT_EQ(assets.pixelBytes(), 0u);
  EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST(TextTest, MeasureGrowsWithSizeAndSetTextKeepsCentre) {
  std::vector<std::string> lines;
  Fonts fonts([&](const std::string& s) { lines.push_back(s); });
  float w1 = 0, h1 = 0, w2 = 0, h2 = 0, wb = 0, hb = 0;
  fonts.measure("Lumidor", 12, false, w1, h1);
  fonts.measure("Lumidor", 24, false, w2, h2);
  fonts.measure("Lumidor", 24, true, wb, hb);
  EXPECT_GT(w1, 0);
  EXPECT_GT(h1, 0);
  EXPECT_GT(w2, 1.5f * w1);
  EXPECT_GT(h2, 1.5f * h1);
  EXPECT_GE(wb, w2);  // bold is no narrower
  EXPECT_TRUE(lines.empty()) << lines.front();

  Group root;
  Text& t = root.add<Text>(fonts, "Hi", 100, 50, 16);
  EXPECT_NEAR(t.x() - t.width() / 2, 100, 1e-3);  // placed by its top-left corner
  EXPECT_NEAR(t.y() - t.height() / 2, 50, 1e-3);
  const float cx = t.x(), w = t.width();
  const unsigned rev = t.revision();
  t.setText("Hello there");
  EXPECT_FLOAT_EQ(t.x(), cx);
  EXPECT_GT(t.width(), w);
  EXPECT_NE(t.revision(), rev);
  float mw = 0, mh = 0;
  fonts.measure("one\ntwo", 16, false, mw, mh);
  EXPECT_GT(mh, 1.5f * t.height());  // two lines
}

// A window puts the font search off until its first frame is up; a text measured before that
// searches there and then, and measures the same.
TEST(TextTest, AFontSearchPutOffMeasuresTheSame) {
  float eagerW = 0, eagerH = 0;
  Fonts(nullptr).measure("Lumidor", 16, false, eagerW, eagerH);
  ASSERT_GT(eagerW, 0);
  for (bool started : {false, true}) {
    SCOPED_TRACE(started ? "started later" : "first use");
    std::vector<std::string> lines;
    Fonts fonts([&](const std::string& s) { lines.push_back(s); }, false);
    if (started) fonts.startSearch();
    float w = 0, h = 0;
    fonts.measure("Lumidor", 16, false, w, h);
    EXPECT_FLOAT_EQ(w, eagerW);
    EXPECT_FLOAT_EQ(h, eagerH);
    EXPECT_TRUE(lines.empty()) << lines.front();
  }
}

TEST(TextTest, DigitsMeasureAsTheFontShapesThem) {
  // The run clock is measured from the digits' widths and drawn glyph by glyph: its box must
  // be the one the font gives the whole string, or the clock and its icon shift as it ticks.
  Fonts fonts(nullptr);
  for (bool bold : {false, true}) {
    for (int size : {8, 15, 16, 24, 30, 45}) {
      for (const char* digits : {"0", "7", "10", "99", "407", "1000", "12345", "8888888"}) {
        SCOPED_TRACE(std::string(digits) + " at " + std::to_string(size) + (bold ? " bold" : ""));
        TTF_Font* font = fonts.font(size, bold);
        ASSERT_NE(font, nullptr);
        int w = 0, h = 0;
        ASSERT_EQ(TTF_SizeUTF8(font, digits, &w, &h), 0);
        float mw = 0, mh = 0;
        fonts.measure(digits, static_cast<float>(size), bold, mw, mh);
        EXPECT_FLOAT_EQ(mw, static_cast<float>(w));
        EXPECT_FLOAT_EQ(mh, static_cast<float>(TTF_FontHeight(font)));
      }
    }
  }
  EXPECT_FALSE(isDigits(""));
  EXPECT_FALSE(isDigits("12a"));
  EXPECT_FALSE(isDigits("-1"));
  EXPECT_TRUE(isDigits("0123456789"));
}

}  // namespace
}  // namespace eng
