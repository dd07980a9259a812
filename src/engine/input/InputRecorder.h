#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/input/Events.h"
#include "engine/input/Replay.h"

namespace eng {

/// Every input a run receives, kept so that it can be written back as a replay (format:
/// tests/replays/README.md) that plays the run again frame for frame.
///
/// The store is reserved once: recording never allocates. Past its capacity nothing more is
/// kept and overflowed() says so; a key name longer than kNameMax is never cut (the run could
/// not be played back), it marks the recording lossy() instead.
class InputRecorder {
 public:
  static constexpr std::size_t kDefaultCapacity = 1 << 16;
  static constexpr std::size_t kNameMax = 31;

  explicit InputRecorder(std::size_t capacity = kDefaultCapacity);

  /// `frame`: the frame whose input step delivers it (counted from 1).
  void key(std::uint64_t frame, std::string_view name, KeyPhase phase);
  void touch(std::uint64_t frame, TouchPhase phase, float x, float y, int id);
  void control(std::uint64_t frame, std::string_view name, bool press);

  std::size_t size() const { return entries_.size(); }
  std::size_t capacity() const { return capacity_; }
  bool overflowed() const { return overflowed_; }
  bool lossy() const { return lossy_; }
  /// Forgets everything (the store stays reserved).
  void clear();

  /// Asked of every input as it is recorded, before it reaches the game: whether it is play.
  /// Unset, everything is.
  using PlayTest = std::function<bool(const ReplayStep&)>;
  void setPlayTest(PlayTest test);

  /// A stretch of frames in which nothing of the level moved (a pause): `from` the first of
  /// them, counted as write() counts, `frames` how many.
  struct Still {
    std::uint64_t from = 0;
    std::uint64_t frames = 0;
  };

  /// The entries from index `from` on as replay lines, each frame less `base` (entries at or
  /// before `base` are left out: they came before the part being written).
  std::string write(std::size_t from = 0, std::uint64_t base = 0) const;
  /// The same, play only: the inputs that were not play are left out (the rest of a press, its
  /// moves and its end, goes as its start went), and so are the `still` frames, later frames
  /// moving up by as many.
  /// What the still frames delivered acts on the first frame that moves. `still` is in frame
  /// order.
  std::string writePlay(std::size_t from, std::uint64_t base, std::span<const Still> still) const;

 private:
  enum class Kind : std::uint8_t { Key, Touch, Press, Release };
  struct Entry {
    std::uint64_t frame = 0;
    float x = 0, y = 0;
    int id = 0;
    Kind kind = Kind::Key;
    std::uint8_t phase = 0;
    std::uint8_t nameLength = 0;
    bool play = true;
    std::array<char, kNameMax> name{};
  };
  /// False (and overflowed) once the store is full.
  bool room();
  bool setName(Entry& e, std::string_view name);
  /// Stores `e`, asking the play test first.
  void add(Entry& e);
  static void append(std::string& out, const Entry& e, std::uint64_t frame);

  std::size_t capacity_;
  std::vector<Entry> entries_;  // never grows past capacity_, so never reallocates
  bool overflowed_ = false;
  bool lossy_ = false;
  PlayTest playTest_;
  ReplayStep probe_;  // what the play test is shown; its name keeps its room
};

}  // namespace eng
