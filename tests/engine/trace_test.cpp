#include "engine/system/Trace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../support/Headless.h"

namespace eng {
namespace {

std::vector<std::string> lines(const std::filesystem::path& file) {
  std::istringstream in(test::readFile(file));
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(TraceTest, EveryLineIsJsonWithFrameThenEventAndIsOnDiskAtOnce) {
  test::TempDir dir;
  Trace trace;
  trace.event("start");  // before the file is named: written when it opens
  ASSERT_TRUE(trace.open(dir / "t.jsonl"));
  trace.setFrame(7);
  trace.event("sound", {{"op", "play"}, {"file", "sounds/jump.ogg"}, {"channel", 1}});
  trace.event("scene", {{"name", "splash"}, {"frame", 99}, {"event", "not this"}});
  trace.event("log", {{"text", std::string("bad \xff utf-8")}});  // replaced, never thrown

  // Still open: each line was flushed as it came.
  const auto written = lines(dir / "t.jsonl");
  ASSERT_EQ(written.size(), 4u);
  for (const auto& l : written) {
    EXPECT_EQ(l.rfind("{\"frame\":", 0), 0u) << l;
    const auto j = nlohmann::json::parse(l);  // throws on anything but one valid object
    ASSERT_TRUE(j.is_object());
    EXPECT_TRUE(j.contains("event"));
    EXPECT_EQ(l.find("\"event\""), l.find(',') + 1) << "event comes right after frame: " << l;
  }
  const auto sound = nlohmann::json::parse(written[1]);
  EXPECT_EQ(sound["frame"], 7);
  EXPECT_EQ(sound["event"], "sound");
  EXPECT_EQ(sound["file"], "sounds/jump.ogg");
  const auto scene = nlohmann::json::parse(written[2]);
  EXPECT_EQ(scene["frame"], 7);  // a field cannot pose as the frame or the event
  EXPECT_EQ(scene["event"], "scene");
  EXPECT_EQ(nlohmann::json::parse(written[0])["frame"], 0);

  EXPECT_EQ(trace.named("scene").size(), 1u);
  EXPECT_EQ(trace.named("scene")[0]["name"], "splash");
  EXPECT_EQ(trace.events().size(), 4u);
}

TEST(TraceTest, OpenFailsCleanlyAndMemoryCanBeTurnedOff) {
  test::TempDir dir;
  Trace trace;
  EXPECT_FALSE(trace.open(dir / "no-such-folder" / "t.jsonl"));
  trace.event("a");
  trace.setKeepInMemory(false);
  trace.event("b");
  EXPECT_EQ(trace.events().size(), 1u);
}

TEST(TraceTest, AFifoIsWrittenOnlyWhileSomeoneReadsItAndNeverWaitedOn) {
  test::TempDir dir;
  const std::filesystem::path fifo = dir / "t.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Trace trace;
  // Nobody reads it: refused at once (a blocking open would hang the test here).
  EXPECT_FALSE(trace.open(fifo));

  // Someone reads it: the lines reach them.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(trace.open(fifo));
  trace.event("start");
  char buf[256] = {};
  const ssize_t got = ::read(reader, buf, sizeof buf - 1);
  ::close(reader);
  ASSERT_GT(got, 0);
  EXPECT_EQ(std::string(buf).rfind("{\"frame\":0,\"event\":\"start\"}", 0), 0u) << buf;
}

}  // namespace
}  // namespace eng
