// A winning replay seen as a person plays it: moves that start from a stop, and the timing
// changes that test how much slack each move and each input has (see routeCheck.h).

#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace lumidor::route {

/// One action line of a replay: its frame and its words after the frame ("press right").
struct Line {
  int frame = 0;
  std::vector<std::string> words;
  bool operator==(const Line&) const = default;
};
using Lines = std::vector<Line>;

struct Route {
  std::string scene;  ///< `# scene:`
  std::string data;   ///< `# data:` (a folder under tests/replays/data), or empty
  int frames = 0;     ///< `# frames:`, or 0
  Lines lines;
};

/// Reads the header lines before the first action and every action line. False with the
/// reason in `error` for a line without a frame or an action.
bool readRoute(std::istream& in, Route& route, std::string& error);

/// The replay text of `lines`, one per line, as the game reads it.
std::string replayText(const Lines& lines);

/// What an action acts on: "c:NAME" for press and release, "k:NAME" for a key, "t:ID" for a
/// touch, "" for a tap. Two lines of one control keep their order when shifted.
std::string controlOf(const Line& line);

/// Indexes of the lines that start a move: the first, and each that comes `gap` frames or more
/// after the hero was last left with no control held (a press or a key held down holds it).
std::vector<std::size_t> moveStarts(const Lines& lines, int gap);

/// Line `i` and everything after it `d` frames later (earlier when negative); nothing when
/// that would take it to or before the line before it, or before frame 1.
std::optional<Lines> shiftedFrom(const Lines& lines, std::size_t i, int d);

/// Line `i` alone moved by `d` frames, staying strictly between the lines of its own control
/// around it and on frame 1 or later (else nothing); lines of one frame keep the order written.
std::optional<Lines> shiftedAlone(const Lines& lines, std::size_t i, int d);

/// The frame of the first input where `a` and `b` differ (both played from frame 1), or
/// nothing when they are the same.
std::optional<int> firstDifference(const Lines& a, const Lines& b);

}  // namespace lumidor::route
