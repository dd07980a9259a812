// A long session, windowed or headless, keeps nothing in memory unless a test asks; what is still
// asked for (a trace file, the sound log) must get every call, and a sound must play whoever
// listens.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "../support/Headless.h"
#include "engine/App.h"
#include "engine/audio/Audio.h"
#include "engine/system/Trace.h"

namespace eng {
namespace {

// Says which listeners are on; keeping trace events in memory is off in every case.
struct QuietCase {
  const char* name;
  bool traceFile;
  bool keepLog;
};

class QuietRunTest : public ::testing::TestWithParam<QuietCase> {};

// Makes the same three calls (load, play, volume) in each case, then checks that each listener got
// all of them or none.
TEST_P(QuietRunTest, SoundsPlayAndGoWhereverSomethingStillListens) {
  const QuietCase& c = GetParam();
  // Declared first so that the folder outlives the trace writing into it.
  test::TempDir dir;
  { std::ofstream(dir / "jump.ogg") << "not decoded by the silent backend"; }
  Trace trace;
  trace.setKeepInMemory(false);
  if (c.traceFile) {
    ASSERT_TRUE(trace.open(dir / "t.jsonl"));
  }
  // With memory off, an open file is the only reason left to record.
  EXPECT_EQ(trace.recording(), c.traceFile);

  Audio audio(makeSilentBackend(), dir.path(), trace, nullptr);
  audio.setKeepLog(c.keepLog);
  const Channel ch = audio.play(audio.loadSound("jump.ogg"), 0);
  // The sound must play even when nobody records it.
  EXPECT_GT(ch, 0);
  EXPECT_TRUE(audio.isPlaying(ch));
  audio.setVolume(0.5f, ch);

  EXPECT_TRUE(trace.events().empty());
  // Stops the test on a wrong size, so the indexing below stays in range.
  ASSERT_EQ(audio.log().size(), c.keepLog ? 3u : 0u);
  if (c.keepLog) {
    EXPECT_EQ(audio.log()[0].op, "load");
    EXPECT_EQ(audio.log()[1].op, "play");
    EXPECT_EQ(audio.log()[1].file, "jump.ogg");
    EXPECT_EQ(audio.log()[2].op, "volume");
  }
  // Read while the trace is still open, so its lines must already be on disk. Without a trace file
  // the text must hold none of the calls.
  const std::string written = test::readFile(dir / "t.jsonl");
  for (const char* op : {"\"op\":\"load\"", "\"op\":\"play\"", "\"op\":\"volume\""}) {
    EXPECT_EQ(written.find(op) != std::string::npos, c.traceFile) << op;
  }
}

INSTANTIATE_TEST_SUITE_P(Listeners, QuietRunTest,
                         ::testing::Values(QuietCase{"NothingListens", false, false},
                                           QuietCase{"OnlyTheTraceFile", true, false},
                                           QuietCase{"OnlyTheSoundLog", false, true}),
                         [](const ::testing::TestParamInfo<QuietCase>& info) {
                           return std::string(info.param.name);
                         });

struct HeadlessCase {
  const char* name;
  bool keepEvents;  ///< what a test asks for
  bool traceFile;
};

class HeadlessMemoryTest : public ::testing::TestWithParam<HeadlessCase> {};

// A headless run keeps events in memory only when asked, as a windowed one: an hour of play must
// not grow. The trace file still gets everything, the start of the run included.
TEST_P(HeadlessMemoryTest, KeepsEventsInMemoryOnlyWhenATestAsks) {
  const HeadlessCase& c = GetParam();
  test::TempDir dir;
  EngineOptions o;
  o.headless = true;
  o.silentAudio = true;
  o.dataDir = dir / "docs";
  if (c.keepEvents) o.keepEvents = true;
  if (c.traceFile) o.trace = dir / "t.jsonl";
  Engine engine(o);
  engine.audio->play(engine.audio->loadSound("sounds/jump.ogg"), 0);
  engine.log("a line");
  engine.runFrames(3);
  EXPECT_EQ(engine.trace.events().empty(), !c.keepEvents);
  EXPECT_EQ(engine.audio->log().empty(), !c.keepEvents);
  if (c.keepEvents) {
    EXPECT_EQ(engine.trace.named("start").size(), 1u);
  }
  const std::string written = test::readFile(dir / "t.jsonl");
  for (const char* part : {"\"event\":\"start\"", "\"op\":\"play\"", "a line"}) {
    EXPECT_EQ(written.find(part) != std::string::npos, c.traceFile) << part;
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, HeadlessMemoryTest,
                         ::testing::Values(HeadlessCase{"Plain", false, false},
                                           HeadlessCase{"TraceFile", false, true},
                                           HeadlessCase{"TestAsks", true, false},
                                           HeadlessCase{"TestAsksWithFile", true, true}),
                         [](const ::testing::TestParamInfo<HeadlessCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace eng
