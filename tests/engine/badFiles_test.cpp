// The leaderboard file, the documents folder and the trace against hostile files: special files
// at their names, deep nesting, numbers past a long long, repeated damage, refused writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../support/Headless.h"
#include "../support/RefusedWrites.h"
#include "engine/display/Image.h"
#include "engine/system/Leaderboard.h"
#include "engine/system/SafeFile.h"
#include "engine/system/Trace.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Gathers the text of the trace's "log" events. The tests count the result, since a fault has to
// be reported once and not repeated on each save or load.
std::vector<std::string> logLines(const Engine& e) {
  std::vector<std::string> out;
  for (const auto& ev : e.trace.named("log")) out.push_back(ev["text"]);
  return out;
}

// The nesting sits under a spare key beside an empty but valid "categories", so the text is
// well-formed JSON and only its depth can be objected to. deepBoard(2) gives
// {"categories":{},"x":[[]]}, three levels with the outer object.
std::string deepBoard(int depth) {
  return R"({"categories":{},"x":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// One way to spoil the leaderboard path: make plants the bad entry at the path it is given, and
// reason is a fragment that the single log line must contain.
struct BadBoard {
  const char* what;
  std::function<void(const fs::path&)> make;
  const char* reason;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in BadBoard's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const BadBoard& c, std::ostream* os) { *os << c.what; }

// Opening a FIFO for plain reading blocks until a writer turns up, and /dev/zero never ends, so a
// loader that simply opened and read the path would hang here. The huge file is spaces followed by
// {}, which is still valid JSON, so only its size can rule it out.
const std::vector<BadBoard> kBadBoards = {
    {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "a FIFO"},
    {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "a device"},
    {"folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder"},
    {"huge", [](const fs::path& p) { test::writeFile(p, std::string(400 * 1024, ' ') + "{}"); },
     "larger than"},
    {"deep", [](const fs::path& p) { test::writeFile(p, deepBoard(100000)); }, "nested too deeply"},
    {"best past a long long",
     [](const fs::path& p) {
       // This is 2^64 - 1. It fits an unsigned 64-bit integer, so the JSON parser accepts it and
       // the range has to be checked on the parsed value.
       test::writeFile(p, R"({"categories":{"w":{"best":18446744073709551615,"history":[]}}})");
     },
     "not a leaderboard"},
    {"history past a long long",
     [](const fs::path& p) {
       // One more than the largest long long, 9223372036854775807. The best score beside it is
       // fine, so the history entries need a range check of their own.
       test::writeFile(p, R"({"categories":{"w":{"best":1,"history":[9223372036854775808]}}})");
     },
     "not a leaderboard"},
};

class BadLeaderboard : public ::testing::TestWithParam<BadBoard> {};

TEST_P(BadLeaderboard, IsMovedAsideWithOneLineAndTheNextWinSaves) {
  const BadBoard& c = GetParam();
  test::TempDir dir;
  // Planted before the engine exists, so the bad entry is already there whenever the leaderboard
  // is first read.
  c.make(dir / Leaderboard::kFile);
  Engine e(headlessOptions(dir.path()));
  e.leaderboard.init("google", nullptr);
  EXPECT_FALSE(e.leaderboard.hasScore("w"));
  e.leaderboard.setHighScore("w", 135);
  e.leaderboard.setHighScore("w", 140);
  const auto lines = logLines(e);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
  std::error_code ec;
  // symlink_status looks at the moved entry itself; plain status would follow the device case's
  // link to its target.
  EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "leaderboard.json.corrupt", ec)));
  EXPECT_EQ(json::parse(test::readFile(dir / Leaderboard::kFile))["categories"]["w"]["best"], 140);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadLeaderboard, ::testing::ValuesIn(kBadBoards),
                         [](const auto& info) {
                           std::string n = info.param.what;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "best past a long long" becomes best_past_a_long_long. The
                           // cast matters because isalnum is undefined for negative char values.
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(BadLeaderboardTest, EachDamagedCopyIsKeptUnderItsOwnNumber) {
  test::TempDir dir;
  for (const std::string bad : {"first", "second", "third"}) {
    test::writeFile(dir / Leaderboard::kFile, bad);
    // The engine is destroyed at the end of each pass, so the next one starts as the only game on
    // the folder.
    Engine e(headlessOptions(dir.path()));
    e.leaderboard.init("google", nullptr);
  }
  EXPECT_EQ(test::readFile(dir / "leaderboard.json.corrupt"), "first");
  EXPECT_EQ(test::readFile(dir / "leaderboard.json.corrupt2"), "second");
  EXPECT_EQ(test::readFile(dir / "leaderboard.json.corrupt3"), "third");
}

TEST(BadLeaderboardTest, ALinkAtTheOldTempNameIsNeverWrittenThrough) {
  test::TempDir dir;
  test::writeFile(dir / "victim.txt", "keep me");
  // A save that opened this name for writing would follow the link and overwrite victim.txt. The
  // score must still reach the real file.
  fs::create_symlink(dir / "victim.txt", dir / "leaderboard.json.tmp");
  Engine e(headlessOptions(dir.path()));
  e.leaderboard.setHighScore("w", 7);
  EXPECT_EQ(test::readFile(dir / "victim.txt"), "keep me");
  EXPECT_EQ(json::parse(test::readFile(dir / Leaderboard::kFile))["categories"]["w"]["best"], 7);
}

TEST(BadLeaderboardTest, ARefusedFolderIsSaidOnceForAllItsSaves) {
  test::TempDir dir;
  Engine e(headlessOptions(dir.path()));
  e.leaderboard.setHighScore("w", 1);
  {
    test::RefusedWrites refused;
    // The scores rise so that each call is a new best with something to save. Four refused saves,
    // 2 to 5, must add up to one line.
    for (int i = 2; i < 6; ++i) e.leaderboard.setHighScore("w", i);
  }
  EXPECT_EQ(logLines(e).size(), 1u);
  e.leaderboard.setHighScore("w", 9);  // works again, and a later fault is new
  {
    test::RefusedWrites refused;
    e.leaderboard.setHighScore("w", 10);
  }
  EXPECT_EQ(logLines(e).size(), 2u);
}

TEST(BadLeaderboardTest, ASecondGameOnTheFolderSaysSoOnceAndWritesNothing) {
  test::TempDir dir;
  Engine first(headlessOptions(dir.path()));
  first.leaderboard.setHighScore("w", 50);
  const std::string before = test::readFile(dir / Leaderboard::kFile);
  {
    Engine second(headlessOptions(dir.path()));
    const auto lines = logLines(second);
    // The line is already there after construction, before any score is touched.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("in use by another copy of the game"), std::string::npos);
    EXPECT_EQ(second.leaderboard.best("w"), 50);  // it reads what the first one saved
    second.leaderboard.setHighScore("w", 90);
    EXPECT_EQ(second.leaderboard.best("w"), 90);
    EXPECT_EQ(logLines(second).size(), 1u);
  }
  // The second game's 90 lived only in its own memory; the file is compared whole, not just its
  // best score.
  EXPECT_EQ(test::readFile(dir / Leaderboard::kFile), before);
  // Once the first game is gone the folder is free again.
  first.leaderboard.setHighScore("w", 60);
}

// ---- The helpers themselves

TEST(SafeFileTest, QuotedCutsAndEscapes) {
  EXPECT_EQ(files::quoted("abc"), "'abc'");
  // The explicit length 4 keeps the bytes after the embedded null, where a plain literal would end
  // at "a".
  EXPECT_EQ(files::quoted(std::string("a\0b\n", 4)), "'a\\x00b\\x0a'");
  EXPECT_EQ(files::quoted(std::string(1000000, 'w')), "'" + std::string(40, 'w') + "...'");
}

TEST(SafeFileTest, DepthIsCountedOutsideStringsOnly) {
  // The limit is inclusive: three real levels pass a limit of 3, and the four on the next line do
  // not.
  EXPECT_TRUE(files::jsonDepthWithin(R"([[["[[[[[[[[[[[[[[[[[[[["]]])", 3));
  EXPECT_FALSE(files::jsonDepthWithin("[[[[]]]]", 3));
  // The escaped quote does not end the key, so its brackets stay uncounted. The object and the one
  // array make exactly 2.
  EXPECT_TRUE(files::jsonDepthWithin(R"({"a\"[[[[":[1]})", 2));
}

// ---- Damaged sounds

TEST(BadSoundTest, ADamagedOggIsOneLine) {
  test::TempDir assets;
  fs::create_directories(assets / "sounds");
  // The text starts with the real Ogg marker, so a look at the first four bytes would not reveal
  // the damage.
  test::writeFile(assets / "sounds" / "bad.ogg", "OggS this is not a sound");
  auto backend = makeMixerBackend({});
  if (!backend) GTEST_SKIP() << "no audio device, not even the dummy one";
  std::vector<std::string> lines;
  Trace trace;
  Audio audio(std::move(backend), assets.path(), trace,
              [&](const std::string& l) { lines.push_back(l); });
  EXPECT_EQ(audio.loadSound("sounds/bad.ogg"), 0);
  // The second attempt fails the same way but must not add a second line.
  EXPECT_EQ(audio.loadSound("sounds/bad.ogg"), 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("sounds/bad.ogg"), std::string::npos);
}

// ---- The trace

TEST(TraceWriteTest, ATraceThatStopsTakingLinesSaysWhy) {
  Trace trace;
  // Linux lets /dev/full be opened but fails each write to it as if the disk were full, so the
  // fault can only show once an event is written.
  ASSERT_TRUE(trace.open("/dev/full"));
  EXPECT_TRUE(trace.writeError().empty());  // nothing written yet
  trace.event("a");
  // The error must be visible after a single short event, so the line cannot be left waiting in a
  // buffer.
  EXPECT_FALSE(trace.writeError().empty());
  trace.event("b");
  // Both events stay in memory although neither could be written out.
  EXPECT_EQ(trace.events().size(), 2u);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// ---- Pictures whose header asks for absurd sizes

std::string pngHeader(std::uint32_t w, std::uint32_t h) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  // PNG stores its integers with the high byte first: 30000 is 0x7530 and goes out as 00 00 75 30.
  auto be = [&](std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) png += static_cast<char>((v >> s) & 0xff);
  };
  // The length of the IHDR data alone: 4 bytes of width, 4 of height and the 5 added below.
  be(13);
  png += "IHDR";
  be(w);
  be(h);
  png += std::string("\x08\x06\x00\x00\x00", 5);
  be(0);                          // a CRC no decoder will get to check
  png += std::string(150, '\0');  // 196 bytes in all, like the file that asked for 3.5 GB
  return png;
}

TEST(BadPictureTest, AHeaderClaimingAHugePictureIsAPlaceholderAndOneLine) {
  test::TempDir dir;
  fs::create_directories(dir / "img");
  test::writeFile(dir / "img" / "bomb.png", pngHeader(30000, 30000));
  // Only 100000 pixels in total, so a limit on the area alone could let it through.
  test::writeFile(dir / "img" / "wide.png", pngHeader(100000, 1));
  test::writeFile(dir / "img" / "empty.png", pngHeader(0, 10));
  std::vector<std::string> lines;
  Assets assets(dir.path(), [&](const std::string& s) { lines.push_back(s); });
  Group root;
  // bomb.png comes twice, and each name is asked for both directly and through an Image. Eight
  // requests must still give only three lines, one per file.
  for (const char* name : {"img/bomb.png", "img/wide.png", "img/empty.png", "img/bomb.png"}) {
    EXPECT_EQ(assets.picture(name), nullptr) << name;
    EXPECT_TRUE(root.add<Image>(assets, name, 20, 20).isPlaceholder());
  }
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "unreadable image: img/bomb.png (its header claims 30000 x 30000 pixels)");
  EXPECT_NE(lines[1].find("100000 x 1"), std::string::npos) << lines[1];
  // The game's own pictures all pass.
  Assets real(LUMIDOR_ASSET_DIR, [&](const std::string& s) { lines.push_back(s); });
  for (const auto& e : fs::recursive_directory_iterator(fs::path(LUMIDOR_ASSET_DIR) / "img")) {
    if (e.path().extension() != ".png") continue;
    // Picture names are relative to the asset folder, so the absolute path from the iterator is
    // cut down first.
    EXPECT_NE(real.picture(fs::relative(e.path(), LUMIDOR_ASSET_DIR).string()), nullptr)
        << e.path();
  }
  // The second Assets reports into the same list, so an unchanged count means it had no complaint
  // about the game's pictures.
  EXPECT_EQ(lines.size(), 3u);
}

}  // namespace
}  // namespace eng
