#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Stage.h"
#include "support/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// The first image the game ships, or a name that is surely missing.
std::string someAsset(const fs::path& root) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(root / "img", ec)) {
    if (e.path().extension() == ".png") return "img/" + e.path().filename().string();
  }
  return "img/none.png";
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 0); }

  /// A bit of everything the renderer draws.
  void buildSample() {
    Group& g = stage.sceneGroup();
    Rect& sky = display.newRect(g, 0, 0, 480, 320);
    sky.paint.fill = {40, 90, 200, 255};
    sky.paint.gradientBottom = Color{250, 180, 120, 255};
    Rect& box = display.newRect(g, 20, 20, 80, 50);
    box.paint.fill = {230, 60, 60, 255};
    box.paint.stroke = {255, 255, 255, 255};
    box.paint.strokeWidth = 3;
    box.setRotation(15);
    RoundedRect& button = display.newRoundedRect(g, 130, 20, 100, 40, 12);
    button.paint.fill = {30, 200, 120, 255};
    button.paint.gradientBottom = Color{10, 90, 50, 255};
    button.paint.stroke = {0, 0, 0, 255};
    button.paint.strokeWidth = 2;
    Circle& ball = display.newCircle(g, 300, 60, 30);
    ball.paint.fill = {255, 220, 0, 200};
    ball.paint.stroke = {120, 60, 0, 255};
    ball.paint.strokeWidth = 4;
    Line& line = display.newLine(g, 20, 300, 460, 250);
    line.color = {255, 255, 255, 255};
    line.strokeWidth = 3;
    Image& pic = display.newImage(g, someAsset(assets.root()), 64, 64);
    pic.setPosition(400, 80);
    pic.setRotation(30);
    Image& missing = display.newImage(g, "img/definitely-missing.png", 60, 40);
    missing.setPosition(60, 200);
    Text& title = display.newText(g, "Lumidor 1.0 - tap to play", 120, 120, 24, true);
    title.color = {255, 255, 255, 255};
    Text& small = display.newText(g, "small text, rotated", 200, 180, 12);
    small.setRotation(-10);
    small.color = {0, 0, 0, 255};
    Group& faded = display.newGroup(g);
    faded.setAlpha(0.5f);
    faded.setPosition(240, 250);
    faded.setScale(-1.5f, 1.5f);
    Rect& half = display.newRect(faded, -20, -20, 40, 20);
    half.paint.fill = {255, 255, 255, 255};
    Rect& hidden = display.newRect(g, 0, 0, 480, 320);
    hidden.setVisible(false);
    // Art past the content edge shows in the letterbox bars of a wide window.
    display.newRect(g, -40, 140, 60, 20).paint.fill = {255, 0, 0, 255};
  }

  static std::pair<int, int> pngSize(const fs::path& file) {
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) return {0, 0};
    std::pair<int, int> size{s->w, s->h};
    SDL_FreeSurface(s);
    return size;
  }

  eng::test::TempDir temp;  // each test its own folder, as ctest runs them side by side
  fs::path dir = temp.path();
  std::vector<std::string> lines;
  LogFn log = [this](const std::string& s) { lines.push_back(s); };
  Assets assets{LUMIDOR_ASSET_DIR, log};
  Fonts fonts{log};
  Display display{assets, fonts};
  Stage stage;
};

TEST_F(RenderTest, OffscreenWritesPngOfItsPixelSize) {
  std::string why;
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    auto r = Renderer::offscreen(assets, fonts, scale);
    ASSERT_NE(r, nullptr) << SDL_GetError();
    EXPECT_EQ(r->pixelWidth(), 480 * scale);
    buildSample();
    r->render(stage, {});
    const fs::path file = dir / ("small" + std::to_string(scale) + ".png");
    fs::remove(file);
    ASSERT_TRUE(r->savePng(file, why));
    EXPECT_EQ(pngSize(file), std::make_pair(480 * scale, 320 * scale));
    const Vec2 p = r->toContent(240.0f * scale, 100.0f * scale);
    EXPECT_FLOAT_EQ(p.x, 240);
    EXPECT_FLOAT_EQ(p.y, 100);
  }
  EXPECT_FALSE(Renderer::offscreen(assets, fonts, 1)->savePng(dir / "no-such-dir" / "x.png", why));
}

TEST_F(RenderTest, AScreenshotThatCannotBeWrittenWholeIsAFailureAndNeverBlocks) {
  auto r = Renderer::offscreen(assets, fonts, 1);
  ASSERT_NE(r, nullptr);
  buildSample();
  r->render(stage, {});
  const fs::path fifo = dir / "shot.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* name;
    fs::path file;
  };
  for (const Case& c : {Case{"a full disk", "/dev/full"}, Case{"a FIFO nobody reads", fifo},
                        Case{"a folder", dir}}) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_FALSE(r->savePng(c.file, why));
    EXPECT_EQ(why, "not a regular file");
  }
  // A picture already there is replaced whole.
  const fs::path file = dir / "again.png";
  std::string why;
  std::ofstream(file) << "not a picture";
  ASSERT_TRUE(r->savePng(file, why)) << why;
  EXPECT_EQ(pngSize(file), std::make_pair(480, 320));
}

TEST_F(RenderTest, EveryExtraAndAChangingTextRenderRepeatedly) {
  std::string why;
  buildSample();
  PhysicsWorld world;
  Group& g = stage.sceneGroup();
  Rect& ground = display.newRect(g, 0, 300, 480, 10);
  world.addBody(ground, BodyDef{});
  BodyDef sensor;
  sensor.isSensor = true;
  world.addBody(display.newCircle(g, 240, 200, 12), sensor);
  Events events;
  Input input(stage, events);
  Rect& touchable = display.newRect(g, 300, 200, 40, 30);
  touchable.setTouchListener([](const TouchEvent&) { return true; });
  input.moveFocus(1, 0);
  input.deliver();

  Ref<Text> clock(display.newText(stage.overlay(), "0", 10, 10, 14));
  auto r = Renderer::offscreen(assets, fonts, 1);
  ASSERT_NE(r, nullptr);
  Renderer::Extras extras{&world, 0.3f, &input};
  for (int frame = 0; frame < 200; ++frame) {
    if (clock) clock->setText(std::to_string(frame / 7));
    if (frame == 100) clock->removeSelf();  // its cached texture is dropped later
    r->render(stage, extras);
  }
  const fs::path file = dir / "extras.png";
  ASSERT_TRUE(r->savePng(file, why));
  EXPECT_EQ(pngSize(file), std::make_pair(480, 320));
  // One line for the missing image; the sample's other art exists or is reported once.
  EXPECT_LE(lines.size(), 2u);

  if (const char* sample = std::getenv("LUMIDOR_SAMPLE_PNG")) {  // for looking at
    auto big = Renderer::offscreen(assets, fonts, 2);
    big->render(stage, Renderer::Extras{&world, 0, &input});
    big->savePng(sample, why);
  }
}

TEST(LetterboxTest, ContentFitsAndCentres) {
  struct Case {
    int w, h;
    Letterbox expected;
  };
  const Case cases[] = {
      {960, 640, {2, 0, 0}},                             // exact
      {1000, 640, {2, 20, 0}},                           // bars left and right
      {960, 800, {2, 0, 80}},                            // bars above and below
      {1440, 900, {2.8125f, 45, 0}}, {0, 0, {1, 0, 0}},  // a minimised window draws nothing odd
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const Letterbox b = letterbox(c.w, c.h);
    EXPECT_FLOAT_EQ(b.scale, c.expected.scale);
    EXPECT_FLOAT_EQ(b.offsetX, c.expected.offsetX);
    EXPECT_FLOAT_EQ(b.offsetY, c.expected.offsetY);
  }
}

TEST_F(RenderTest, WindowLetterboxesUnderTheDummyDriver) {
  std::string why;
  auto r = Renderer::window(assets, fonts, 960, 640, "Lumidor test");
  if (!r) GTEST_SKIP() << "no video driver: " << SDL_GetError();
  buildSample();
  r->render(stage, {});
  const Vec2 centre = r->toContent(480, 320);
  EXPECT_NEAR(centre.x, 240, 1e-3);
  EXPECT_NEAR(centre.y, 160, 1e-3);
  const Vec2 corner = r->toContent(960, 640);
  EXPECT_NEAR(corner.x, 480, 1e-3);
  EXPECT_NEAR(corner.y, 320, 1e-3);
  const fs::path file = dir / "window.png";
  ASSERT_TRUE(r->savePng(file, why));
  EXPECT_EQ(pngSize(file), std::make_pair(r->pixelWidth(), r->pixelHeight()));
  r->toggleFullscreen();
  r->toggleFullscreen();
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Fullscreen covers the display and leaving it gives back the window as it was, whether the
// game or F11 asked; a size bigger than the screen is cut down to fit.
TEST_F(RenderTest, FullscreenFillsTheDisplayAndGivesTheWindowBack) {
  auto r = Renderer::window(assets, fonts, 960, 640, "Lumidor test");
  if (!r) GTEST_SKIP() << "no video driver: " << SDL_GetError();
  const std::optional<WindowSize> room = r->usableSize();
  ASSERT_TRUE(room.has_value());
  buildSample();
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "F11" : "settings");
    if (byKey) {
      r->toggleFullscreen();
    } else {
      r->setWindowMode({true, 960, 640});
    }
    r->render(stage, {});
    EXPECT_EQ(r->windowMode(), (WindowMode{true, 960, 640}));
    EXPECT_EQ(r->pixelWidth(), room->width);
    if (byKey) {
      r->toggleFullscreen();
    } else {
      r->setWindowMode({false, 960, 640});
    }
    r->render(stage, {});
    EXPECT_EQ(r->windowMode(), (WindowMode{false, 960, 640}));
    EXPECT_EQ(r->pixelWidth(), 960);
  }
  r->setWindowMode({false, room->width * 3, room->height * 3});
  EXPECT_EQ(r->windowMode(), (WindowMode{false, room->width, room->height}));
}

TEST(WindowSizes, ABigSizeShrinksToFitKeepingItsShape) {
  struct Case {
    WindowSize want, room, fitted;
  };
  for (const Case& c :
       {Case{{960, 640}, {1280, 800}, {960, 640}}, Case{{1280, 800}, {1280, 800}, {1280, 800}},
        Case{{1920, 1280}, {1280, 800}, {1200, 800}},
        Case{{1440, 960}, {1366, 700}, {1050, 700}}}) {
    EXPECT_EQ(fitWindowSize(c.want, c.room), c.fitted) << c.want.width << "x" << c.want.height;
  }
}

TEST_F(RenderTest, AWindowDrawsOnlyTheFramesThatChangeWhatItShows) {
  auto r = Renderer::window(assets, fonts, 960, 640, "Lumidor test");
  if (!r) GTEST_SKIP() << "no video driver: " << SDL_GetError();
  buildSample();
  Group& g = stage.sceneGroup();
  Rect& mover = display.newRect(g, 100, 100, 20, 20);
  Rect& away = display.newRect(g, -900, 100, 20, 20);  // far outside even a wide window
  Text& label = display.newText(g, "12", 300, 280, 14);
  // The sample's picture is decoded aside: once it is on screen, the frame is settled.
  assets.waitForDecodes();
  for (int i = 0; i < 3; ++i) r->render(stage, {});
  const std::uint64_t first = r->framesDrawn();
  struct Step {
    const char* what;
    std::function<void()> change;
    std::uint64_t drawn;  // frames drawn after the step
  };
  const Step steps[] = {
      {"nothing changed", [] {}, 0},
      {"a visible move", [&] { mover.setX(mover.x() + 1); }, 1},
      {"a move outside the window", [&] { away.setY(away.y() + 50); }, 1},
      {"an alpha change", [&] { mover.setAlpha(0.5f); }, 2},
      {"the same text again", [&] { label.setText("12"); }, 2},
      {"a new text", [&] { label.setText("13"); }, 3},
      {"hidden", [&] { mover.setVisible(false); }, 4},
      {"still hidden, moved", [&] { mover.setX(10); }, 4},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    r->render(stage, {});
    EXPECT_EQ(r->framesDrawn(), first + s.drawn);
  }
  r->render(stage, Renderer::Extras{nullptr, 0.25f, nullptr});
  EXPECT_EQ(r->framesDrawn(), first + 5) << "a fade is a change";
}

TEST_F(RenderTest, OffscreenDrawsEveryFrameForScreenshots) {
  auto r = Renderer::offscreen(assets, fonts, 1);
  ASSERT_NE(r, nullptr);
  buildSample();
  for (int i = 0; i < 3; ++i) r->render(stage, {});
  EXPECT_EQ(r->framesDrawn(), 3u);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A scene built before the window opens (the splash at boot) decodes its pictures beside the
// window's start, and the window's first frame shows them.
TEST_F(RenderTest, AWindowsFirstFrameShowsThePicturesAskedForBeforeIt) {
  assets.setBackgroundDecoding(true);
  Ref<Image> far(display.newImage(stage.sceneGroup(), "img/fase11/montanhasFrente.png", 480, 320));
  far->setPosition(240, 160);
  auto r = Renderer::window(assets, fonts, 960, 640, "Lumidor test");
  if (!r) GTEST_SKIP() << "no video driver: " << SDL_GetError();
  r->render(stage, {});
  EXPECT_EQ(r->framesDrawn(), 1u);
  EXPECT_EQ(r->pictureTextures(), 1u);
  EXPECT_EQ(assets.pixelBytes(), 0u) << "the texture holds the pixels";
}

TEST_F(RenderTest, AWindowDecodesPicturesAsideAndKeepsOnlyTheirTextures) {
  auto r = Renderer::window(assets, fonts, 960, 640, "Lumidor test");
  if (!r) GTEST_SKIP() << "no video driver: " << SDL_GetError();
  Group& g = stage.sceneGroup();
  const std::string file = someAsset(assets.root());
  Ref<Image> pic(display.newImage(g, file, 200, 100));
  pic->setPosition(240, 160);
  assets.waitForDecodes();
  // Frames are drawn until the picture is on screen, then no more.
  for (int i = 0; i < 4; ++i) r->render(stage, {});
  const std::uint64_t drawn = r->framesDrawn();
  r->render(stage, {});
  EXPECT_EQ(r->framesDrawn(), drawn);
  EXPECT_EQ(r->pictureTextures(), 1u);
  EXPECT_EQ(assets.pixelBytes(), 0u) << "the texture holds the pixels";

  // A screenshot decodes them again for its own texture, and lets them go too.
  auto shot = Renderer::offscreen(assets, fonts, 1);
  ASSERT_NE(shot, nullptr);
  shot->render(stage, {});
  EXPECT_EQ(shot->pictureTextures(), 1u);
  EXPECT_EQ(assets.pixelBytes(), 0u);

  // Left behind (its scene is gone), the texture goes after a while; frames the window skips
  // count too.
  pic->removeSelf();
  for (int i = 0; i < 400; ++i) r->render(stage, {});
  EXPECT_EQ(r->pictureTextures(), 0u);
  EXPECT_LT(r->framesDrawn(), drawn + 5);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A big level entered again after its textures went (a retry, the menu, a later visit): its
// pictures are decoded again on the workers, never on the main thread in the middle of a frame.
TEST_F(RenderTest, PicturesWhoseTexturesWentAreDecodedAgainOffTheMainThread) {
  assets.setBackgroundDecoding(true);
  auto r = Renderer::window(assets, fonts, 960, 640, "Lumidor test");
  if (!r) GTEST_SKIP() << "no video driver: " << SDL_GetError();
  const std::string file = "img/fase11/montanhasFrente.png";
  auto show = [&] {
    Ref<Image> pic(display.newImage(stage.sceneGroup(), file, 480, 320));
    pic->setPosition(240, 160);
    assets.waitForDecodes();
    for (int i = 0; i < 3; ++i) r->render(stage, {});
    EXPECT_EQ(r->pictureTextures(), 1u);
    return pic;
  };
  auto leaveFor = [&](int frames) {
    for (int i = 0; i < frames; ++i) r->render(stage, {});
    ASSERT_EQ(r->pictureTextures(), 0u);
    ASSERT_EQ(assets.pixelBytes(), 0u);
  };

  // Entered again: the decode starts as the scene is built, before any frame draws it.
  Ref<Image> first = show();
  first->removeSelf();
  leaveFor(400);
  Ref<Image> again(display.newImage(stage.sceneGroup(), file, 480, 320));
  assets.waitForDecodes();
  EXPECT_GT(assets.pixelBytes(), 0u) << "decoded aside on entry";
  r->render(stage, {});
  EXPECT_EQ(r->pictureTextures(), 1u);

  // Hidden that long within one scene, then shown: the frame that first wants it goes on
  // without it and it follows once decoded.
  again->setVisible(false);
  leaveFor(400);
  again->setVisible(true);
  r->render(stage, {});
  EXPECT_EQ(r->pictureTextures(), 0u) << "not decoded in the frame";
  assets.waitForDecodes();
  r->render(stage, {});
  EXPECT_EQ(r->pictureTextures(), 1u);
}

// A picture a scrolling level has left off screen for a while is still part of the scene: it
// keeps its texture, so it is there the frame it scrolls back in.
TEST_F(RenderTest, APictureOffScreenKeepsItsTexture) {
  auto r = Renderer::window(assets, fonts, 960, 640, "Lumidor test");
  if (!r) GTEST_SKIP() << "no video driver: " << SDL_GetError();
  Ref<Image> pic(display.newImage(stage.sceneGroup(), "img/fase11/montanhasFrente.png", 480, 320));
  pic->setPosition(240, 160);
  for (int i = 0; i < 3; ++i) r->render(stage, {});
  ASSERT_EQ(r->pictureTextures(), 1u);
  pic->setPosition(5000, 160);
  for (int i = 0; i < 400; ++i) r->render(stage, {});
  EXPECT_EQ(r->pictureTextures(), 1u);
  pic->setPosition(240, 160);
  r->render(stage, {});
  EXPECT_EQ(r->pictureTextures(), 1u);
}

}  // namespace
}  // namespace eng
