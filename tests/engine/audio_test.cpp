/*
 * Checks sound playback from the game's calls down to the device. A call goes into Audio, which
 * records it in its log, writes a "sound" event to the Trace and passes the work to an
 * AudioBackend; the tests read these records back. The fixture starts on the silent backend, and a
 * test that needs the mixer or a device opening in the background assigns a new Audio over it. The
 * background tests hold the device back with a promise, make calls meanwhile, then let it open and
 * compare what reached a recording fake. A sound or channel of 0 stands for nothing throughout.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "../support/Headless.h"
#include "engine/system/Trace.h"

namespace eng {
namespace {

// A short PCM WAV that SDL_mixer can decode (the silent backend never reads it).
void writeWav(const std::filesystem::path& file, int samples = 22050) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  // Numbers are written as they lie in memory, which gives the little-endian fields of a WAV on a
  // little-endian machine.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // Two bytes a sample: the default 22050 samples make 44100 bytes, one second at the rate written
  // below.
  const std::uint32_t bytes = static_cast<std::uint32_t>(samples) * 2;
  out.write("RIFF", 4);
  // The size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk with its
  // header, and 8 of the data chunk's header make 36, then the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  // Samples a second, then bytes a second (22050 * 2), bytes for one sample (2) and bits in it
  // (16). These have to agree, or the length a decoder works out is wrong.
  u32(22050);
  u32(22050 * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  const std::vector<char> silence(bytes, 0);
  out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// Gives a test two sound files in a temporary folder and an Audio whose trace and log lines it can
// read.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    // The content is WAV in spite of the name: SDL_mixer goes by the leading bytes of a file when
    // it picks a decoder.
    writeWav(assets.path() / "sounds/jump.ogg");
    writeWav(assets.path() / "sounds/theme.ogg");
  }
  // Builds an Audio around the given backend on the same assets, trace and lines, so records made
  // before and after a swap end up in one place.
  std::unique_ptr<Audio> make(std::unique_ptr<AudioBackend> backend) {
    return std::make_unique<Audio>(std::move(backend), assets.path(), trace,
                                   [this](const std::string& s) { lines.push_back(s); });
  }
  // Picks the traced sound events of one kind, in the order they were made.
  std::vector<nlohmann::json> sounds(const std::string& op) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : trace.named("sound")) {
      if (e["op"] == op) out.push_back(e);
    }
    return out;
  }

  test::TempDir assets;
  Trace trace;
  std::vector<std::string> lines;
  // Declared last because make() uses the members above: they are built before it and destroyed
  // after it, so Audio can still log and trace while it goes away.
  std::unique_ptr<Audio> audio = make(makeSilentBackend());
};

TEST_F(AudioTest, TwoPlaysOfOneFileGetTwoChannelsAndAreLoggedAndTraced) {
  const int jump = audio->loadStream("sounds/jump.ogg");
  ASSERT_GT(jump, 0);
  EXPECT_EQ(audio->loadStream("sounds/jump.ogg"), jump);  // cached
  const Channel a = audio->play(jump);
  // A second play of a sound that is still going must not cut off the first; it takes the next
  // channel, 2, and loops of -1 means without end.
  const Channel b = audio->play(jump, -1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_TRUE(audio->isPlaying(a));
  EXPECT_TRUE(audio->isPlaying(b));

  const auto plays = test::soundCalls(*audio, "play");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].file, "sounds/jump.ogg");
  EXPECT_EQ(plays[0].loops, 0);
  EXPECT_EQ(plays[1].channel, 2);
  EXPECT_EQ(plays[1].loops, -1);
  EXPECT_EQ(test::soundCalls(*audio, "load").size(), 2u);  // every load request is recorded
  EXPECT_TRUE(test::soundCalls(*audio, "load")[0].stream);

  const auto traced = sounds("play");
  ASSERT_EQ(traced.size(), 2u);
  EXPECT_EQ(traced[1]["file"], "sounds/jump.ogg");
  EXPECT_EQ(traced[1]["channel"], 2);
  EXPECT_EQ(traced[1]["loops"], -1);
  EXPECT_TRUE(lines.empty());
}

TEST_F(AudioTest, StoppedChannelIsReusedAndPauseResumeKeepTheChannel) {
  const int theme = audio->loadSound("sounds/theme.ogg");
  const Channel a = audio->play(theme, -1);
  const Channel b = audio->play(theme, -1);
  // A paused channel counts as not playing but stays taken, so resume() finds the same sound on
  // it.
  audio->pause(b);
  EXPECT_TRUE(audio->isPaused(b));
  EXPECT_FALSE(audio->isPlaying(b));
  audio->resume(b);
  EXPECT_TRUE(audio->isPlaying(b));
  // Stopping frees channel a while b stays busy, so the next play shows whether the lowest free
  // number is used and not simply the next one up.
  audio->stop(a);
  EXPECT_FALSE(audio->isPlaying(a));
  EXPECT_EQ(audio->play(theme), a);  // the lowest free channel
  EXPECT_EQ(sounds("stop").at(0)["channel"], a);
  EXPECT_EQ(sounds("pause").at(0)["channel"], b);
  EXPECT_EQ(sounds("resume").at(0)["channel"], b);
}

// Both ways of loading give 0 for a missing file and share one log line between them. Playing 0
// returns channel 0 and leaves no record, so the game can pass on a failed load without testing
// for it.
TEST_F(AudioTest, MissingFileLogsOnceAndPlaysNothing) {
  EXPECT_EQ(audio->loadSound("sounds/x.ogg"), 0);
  EXPECT_EQ(audio->loadStream("sounds/x.ogg"), 0);
  EXPECT_EQ(audio->play(0), 0);
  EXPECT_EQ(audio->play(audio->loadSound("sounds/x.ogg"), -1), 0);
  EXPECT_EQ(lines, std::vector<std::string>{"missing sound: sounds/x.ogg"});
  EXPECT_TRUE(test::soundCalls(*audio, "play").empty());
  EXPECT_TRUE(sounds("play").empty());
  // A real file still plays afterwards, on the first channel.
  EXPECT_EQ(audio->play(audio->loadSound("sounds/jump.ogg")), 1);
}

TEST_F(AudioTest, MasterVolumeIsToldApartFromAChannelsVolume) {
  const Channel ch = audio->play(audio->loadSound("sounds/theme.ogg"), -1);
  // Without a channel the call sets the master volume, and with one just that channel's. The log
  // and the trace must keep the two apart: a master event has no channel field, a channel event no
  // master field.
  audio->setVolume(0.95f);
  audio->setVolume(0.25f, ch);
  EXPECT_FLOAT_EQ(audio->masterVolume(), 0.95f);
  EXPECT_FLOAT_EQ(audio->volume(ch), 0.25f);

  const auto calls = test::soundCalls(*audio, "volume");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0].master);
  EXPECT_FALSE(calls[1].master);
  EXPECT_EQ(calls[1].channel, ch);

  const auto traced = sounds("volume");
  ASSERT_EQ(traced.size(), 2u);
  EXPECT_EQ(traced[0]["master"], true);
  EXPECT_FALSE(traced[0].contains("channel"));
  EXPECT_EQ(traced[0]["volume"], 0.95);  // as asked, not 0.949999988
  EXPECT_EQ(traced[1]["channel"], ch);
  EXPECT_FALSE(traced[1].contains("master"));
  EXPECT_EQ(traced[1]["volume"], 0.25);

  // Out of range is clamped; a new play on a channel starts at full channel volume.
  audio->setVolume(3.0f, ch);
  EXPECT_FLOAT_EQ(audio->volume(ch), 1.0f);
  audio->setVolume(0.1f, ch);
  // The channel is left at 0.1 and freed. As it was the one in use, the next play gets it again
  // and must not inherit the low volume; the master volume stays as it was set.
  audio->stop(ch);
  EXPECT_EQ(audio->play(audio->loadSound("sounds/jump.ogg")), ch);
  EXPECT_FLOAT_EQ(audio->volume(ch), 1.0f);
  EXPECT_FLOAT_EQ(audio->masterVolume(), 0.95f);
}

TEST_F(AudioTest, ChannelZeroDoesNothingAndRecordsNothing) {
  const Channel ch = audio->play(audio->loadSound("sounds/theme.ogg"), -1);
  // Counting the records before and after shows that the calls on channel 0 are dropped before
  // they are logged or traced.
  const auto before = audio->log().size();
  const auto traced = trace.events().size();
  audio->stop(0);
  audio->pause(0);
  audio->resume(0);
  audio->setChannelVolume(0, 0.3f);
  EXPECT_EQ(audio->log().size(), before);
  EXPECT_EQ(trace.events().size(), traced);
  EXPECT_TRUE(audio->isPlaying(ch));
  // A channel volume for channel 0 must not turn into a change of the master volume.
  EXPECT_FLOAT_EQ(audio->masterVolume(), 1.0f);
}

// The real mixer on SDL's dummy driver: channel 0 must never reach SDL_mixer, where -1 means
// "every channel".
TEST_F(AudioTest, MixerBackendPlaysChunksAndNeverTreatsChannelZeroAsAll) {
  auto backend = makeMixerBackend([this](const std::string& s) { lines.push_back(s); });
  if (!backend) GTEST_SKIP() << "no audio device, not even the dummy driver";
  // Replaces the fixture's silent Audio; the sounds have to be loaded again, since handles belong
  // to the backend that gave them.
  audio = make(std::move(backend));
  const int theme = audio->loadStream("sounds/theme.ogg");
  ASSERT_GT(theme, 0);
  // Both copies loop without end, so neither can finish by itself and upset the checks below,
  // however slow the machine is.
  const Channel a = audio->play(theme, -1);
  const Channel b = audio->play(theme, -1);  // two copies of a theme overlap
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_NE(a, b);
  audio->stop(0);
  audio->pause(0);
  EXPECT_TRUE(audio->isPlaying(a));
  EXPECT_TRUE(audio->isPlaying(b));
  audio->pause(a);
  EXPECT_TRUE(audio->isPaused(a));
  audio->resume(a);
  audio->setVolume(0.95f);
  audio->setVolume(0.15f, a);
  audio->stop(b);
  EXPECT_FALSE(audio->isPlaying(b));
  EXPECT_TRUE(audio->isPlaying(a));
}

// A sound picked up part way (it started before the device opened) plays the rest of itself.
TEST_F(AudioTest, MixerBackendPlaysTheRestOfASoundAndNothingOfOneThatIsOver) {
  // Talks to the backend directly, without Audio, because the start position and the length are
  // asked for at this level.
  auto mixer = makeMixerBackend(nullptr);
  if (!mixer) GTEST_SKIP() << "no audio device, not even the dummy driver";
  const int jump = mixer->load(assets.path() / "sounds/jump.ogg", false);  // one second
  ASSERT_GT(jump, 0);
  // The file is converted to the device's format when it is loaded, so the length may be off by a
  // rounding.
  EXPECT_NEAR(mixer->lengthMs(jump), 1000, 2);
  // Starting at 400 of about 1000 ms leaves some 600 ms to hear, ample time for the check on the
  // next line.
  EXPECT_EQ(mixer->playOnceFrom(5, jump, 400), 5);
  EXPECT_TRUE(mixer->isPlaying(5));
  EXPECT_EQ(mixer->playOn(5, jump, 0), 5) << "a new sound takes the channel over";
  EXPECT_TRUE(mixer->isPlaying(5));
  // At 1000 ms nothing of the sound is left, so the answer is 0 and the channel stays free.
  EXPECT_EQ(mixer->playOnceFrom(6, jump, 1000), 0);
  EXPECT_FALSE(mixer->isPlaying(6));
}

TEST(EngineAudioTest, NoDeviceFallsBackToSilentWithOneLine) {
  // The driver is chosen when audio is first started, so the bogus name set below would have no
  // effect if another test still had it open.
  if (SDL_WasInit(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "audio already open in this process";
  const char* was = SDL_getenv("SDL_AUDIODRIVER");
  // Copied at once, because the pointer SDL_getenv returns may no longer hold this value after the
  // variable is set.
  const std::string saved = was ? was : "";
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  test::HeadlessEngine h([](EngineOptions& o) { o.silentAudio = false; });
  // The wait must come before the variable is put back, or the opening thread could read the
  // restored name and find a device after all.
  h.engine->audio->waitForDevice();  // it opens in the background
  SDL_setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  std::vector<std::string> lines;
  for (const auto& e : h.engine->trace.named("log")) lines.push_back(e["text"]);
  EXPECT_EQ(lines, std::vector<std::string>{"audio: no device, playing silently"});
  // The game goes on, every call still recorded.
  h.engine->audio->setVolume(0.95f);
  EXPECT_EQ(test::soundCalls(*h.engine->audio, "volume").size(), 1u);
  h.engine->runFrames(2);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A thousand plays in a row must each get a channel from 1 to kMaxChannels. No play is turned
// away, so older one-time sounds have to make room, but the looping theme must not be the one to
// go.
TEST_F(AudioTest, ASilentSessionKeepsAFixedTableOfChannels) {
  const Channel theme = audio->play(audio->loadSound("sounds/theme.ogg"), -1);
  const int jump = audio->loadSound("sounds/jump.ogg");
  Channel last = 0;
  for (int i = 0; i < 1000; ++i) {
    last = audio->play(jump);
    ASSERT_GE(last, 1);
    ASSERT_LE(last, kMaxChannels);
  }
  EXPECT_TRUE(audio->isPlaying(last));
  EXPECT_TRUE(audio->isPlaying(theme)) << "a looping sound keeps its channel";
  EXPECT_NE(last, theme);
}

/// A device that records what reaches it; opened when the test says so.
struct FakeDevice final : AudioBackend {
  std::vector<std::string> calls;
  // A handle is the number of calls so far plus 10, so two loads made first get 11 and 12. These
  // differ from the handles the game holds, which shows up any call that reaches the device
  // untranslated.
  int load(const std::filesystem::path& file, bool) override {
    calls.push_back("load " + file.filename().string());
    // A promise can be fulfilled once, so a test that sets this pointer may load a single sound.
    if (loaded) loaded->set_value();
    return static_cast<int>(calls.size()) + 10;  // handles of its own
  }
  Channel play(int sound, int loops) override {
    calls.push_back("play " + std::to_string(sound) + " " + std::to_string(loops));
    // A fixed number, so that a test can tell a channel given out by the device from one picked
    // while the game was still silent.
    return 7;
  }
  Channel playOn(Channel ch, int sound, int loops) override {
    calls.push_back("playOn " + std::to_string(ch) + " " + std::to_string(sound) + " " +
                    std::to_string(loops));
    return ch;
  }
  Channel playOnceFrom(Channel ch, int sound, int fromMs) override {
    calls.push_back("playFrom " + std::to_string(ch) + " " + std::to_string(sound) + " " +
                    std::to_string(fromMs));
    return ch;
  }
  int lengthMs(int) const override { return length; }
  // How long a sound claims to last, in milliseconds; the test that depends on it sets its own
  // value.
  int length = 0;
  std::promise<void>* loaded = nullptr;  // told after the first load (on the device's thread)
  void stop(Channel) override {}
  void pause(Channel ch) override { calls.push_back("pause " + std::to_string(ch)); }
  void resume(Channel) override {}
  void setVolume(Channel ch, float v) override {
    // std::to_string prints six decimals, hence "0.500000" in the expected calls.
    calls.push_back("volume " + std::to_string(ch) + " " + std::to_string(v));
  }
  void setMasterVolume(float v) override { calls.push_back("master " + std::to_string(v)); }
  bool isPlaying(Channel) const override { return true; }
  bool isPaused(Channel) const override { return false; }
};

// Makes calls while the opener is held at the gate, then lets the device open and compares the
// full list of calls that carry the silent session over to it.
TEST_F(AudioTest, ADeviceOpeningInTheBackgroundTakesOverWhatStillLoops) {
  std::promise<void> opened;
  FakeDevice* device = nullptr;
  std::uint64_t now = 0;
  // The three arguments are the opener, the log and the clock. The opener waits on its own thread
  // until the test lets it go, and share() keeps the lambda copyable, which a plain future would
  // not.
  auto backend = makeAsyncBackend(
      [&, gate = opened.get_future().share()](LogFn) -> std::unique_ptr<AudioBackend> {
        gate.wait();
        auto d = std::make_unique<FakeDevice>();
        // Just a view for the test: the backend owns the device, so the pointer is good while this
        // Audio lives.
        device = d.get();
        return d;
      },
      [this](const std::string& s) { lines.push_back(s); }, [&now] { return now; });
  audio = make(std::move(backend));
  // Before the device is there, everything works silently and nothing waits.
  const int theme = audio->loadSound("sounds/theme.ogg");
  const int jump = audio->loadSound("sounds/jump.ogg");
  const Channel music = audio->play(theme, -1);
  audio->setChannelVolume(music, 0.5f);
  const Channel once = audio->play(jump);
  const Channel paused = audio->play(theme, -1);
  audio->pause(paused);
  EXPECT_EQ(music, 1);
  EXPECT_EQ(once, 2);
  EXPECT_TRUE(audio->isPlaying(music));

  now = 5000;  // the device is slow to open: the jump is long over
  opened.set_value();
  // Returns after the handover as well as the opening, so the device's calls can be read straight
  // away.
  audio->waitForDevice();
  ASSERT_NE(device, nullptr);
  // Loads were made on the device's thread (handles 11, 12); the two themes go on, on their
  // channels, at their volumes; the jump played once is let go.
  const std::vector<std::string> expected = {
      "load theme.ogg",    "load jump.ogg",  "master 1.000000",   "playOn 1 11 -1",
      "volume 1 0.500000", "playOn 3 11 -1", "volume 3 1.000000", "pause 3"};
  EXPECT_EQ(device->calls, expected);
  device->calls.clear();
  // From now on plays go straight through: the game's handle for the jump becomes the device's 12,
  // and the device's channel 7 comes back as the answer.
  EXPECT_EQ(audio->play(jump), 7);
  EXPECT_EQ(device->calls, std::vector<std::string>{"play 12 0"});
  EXPECT_TRUE(lines.empty());
}

TEST_F(AudioTest, ASoundPlayedOnceJustBeforeTheDeviceOpensIsStillHeardWhileItLasts) {
  // The splash chime (a second long here) starts before the device is open.
  struct Case {
    std::uint64_t lateMs;
    std::vector<std::string> reaches;  // what the device is asked for the chime
  };
  // Up to kLateStartMs the sound starts from its beginning, as so small a delay is not worth a
  // cut. One millisecond more and it joins where it would have been, at 101. At 1000, its full
  // length, nothing is left to play. The volume set while silent follows the sound wherever it is
  // played.
  const std::vector<Case> cases = {
      {0, {"playOn 1 11 0", "volume 1 0.950000"}},
      {kLateStartMs, {"playOn 1 11 0", "volume 1 0.950000"}},
      {kLateStartMs + 1, {"playFrom 1 11 101", "volume 1 0.950000"}},
      {400, {"playFrom 1 11 400", "volume 1 0.950000"}},
      {1000, {}},  // over: not played late
      {5000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lateMs);
    std::promise<void> opened;
    std::promise<void> loaded;
    FakeDevice* device = nullptr;
    // The clock does not start at 0, so lateness has to come from a difference: a play at 2000 and
    // an opening at 2400 make 400.
    std::uint64_t now = 2000;
    audio = make(makeAsyncBackend(
        [&, gate = opened.get_future().share()](LogFn) -> std::unique_ptr<AudioBackend> {
          gate.wait();
          auto d = std::make_unique<FakeDevice>();
          d->length = 1000;
          d->loaded = &loaded;
          device = d.get();
          return d;
        },
        nullptr, [&now] { return now; }));
    const Channel chime = audio->play(audio->loadSound("sounds/jump.ogg"));
    audio->setChannelVolume(chime, 0.95f);
    now += c.lateMs;
    opened.set_value();
    // Waits for the load, which the device's thread makes; the handover itself is left to the
    // polling below.
    loaded.get_future().wait();
    // No call of the game's wakes it: the frame's poll hands over as soon as it can (the
    // overall volume is the first thing the device is told).
    for (int i = 0; i < 5000 && device->calls.size() < 2; ++i) {
      audio->poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    audio->poll();
    // Skips the load and the master volume, leaving what was asked for the chime itself.
    std::vector<std::string> reached(device->calls.begin() + 2, device->calls.end());
    EXPECT_EQ(device->calls[0], "load jump.ogg");
    EXPECT_EQ(reached, c.reaches);
    // The backend's opener and clock refer to locals of this round, so it has to be gone before
    // they are.
    audio.reset();
  }
}

TEST_F(AudioTest, ADeviceThatFailsInTheBackgroundLeavesTheGameSilentWithOneLine) {
  // An opener that returns null stands for a machine without a device.
  audio = make(makeAsyncBackend([](LogFn) { return std::unique_ptr<AudioBackend>(); },
                                [this](const std::string& s) { lines.push_back(s); }));
  const int jump = audio->loadSound("sounds/jump.ogg");
  audio->waitForDevice();
  EXPECT_EQ(lines, std::vector<std::string>{"audio: no device, playing silently"});
  // The handle was given out before the failure was known and still works; channels are counted
  // from 1 as in a session that was silent from the start.
  const Channel ch = audio->play(jump);
  EXPECT_EQ(ch, 1);
  EXPECT_TRUE(audio->isPlaying(ch));
  EXPECT_EQ(audio->play(audio->loadSound("sounds/theme.ogg"), -1), 2);
}

}  // namespace
}  // namespace eng
