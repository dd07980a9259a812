/*
 * Turns replay text into a list of timed lines, finds where its moves begin, and builds retimed
 * copies. Reading comes first: it refuses a line without an action word, and the later functions
 * index that word unchecked. The shifting functions take indexes into the list and return a
 * changed copy, leaving the original for comparison. No state is kept between calls.
 */
#include "routeMoves.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>
#include <sstream>

namespace lumidor::route {

namespace {

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

/// The first word of a header value ("900  (optional)" is 900).
std::string firstWord(const std::string& s) {
  std::istringstream in(s);
  std::string word;
  in >> word;
  return word;
}

// A touch or a tap never counts as holding; a key line counts only when its third word is "down".
bool holds(const Line& line) {
  const std::string& action = line.words[0];
  return action == "press" || (action == "key" && line.words.size() > 2 && line.words[2] == "down");
}

bool letsGo(const Line& line) {
  const std::string& action = line.words[0];
  return action == "release" || (action == "key" && line.words.size() > 2 && line.words[2] == "up");
}

}  // namespace

// Starts by clearing `route`; on failure, the lines read before the bad one stay in it.
bool readRoute(std::istream& in, Route& route, std::string& error) {
  route = Route{};
  std::set<std::string> seen;  // the first of a key counts
  std::string text;
  int lineNo = 0;
  while (std::getline(in, text)) {
    ++lineNo;
    if (!text.empty() && text[0] == '#') {
      const auto colon = text.find(':');
      // Once an action line has been read, later `#` lines are plain comments, even if they
      // contain a colon.
      if (!route.lines.empty() || colon == std::string::npos) continue;
      const std::string key = trimmed(text.substr(1, colon - 1));
      if (!seen.insert(key).second) continue;
      // With no second `#`, find gives npos and the count stays huge, so substr runs to the end of
      // the line.
      const std::string value =
          firstWord(text.substr(colon + 1, text.find('#', colon) - colon - 1));
      if (key == "scene") route.scene = value;
      if (key == "data") route.data = value;
      if (key == "frames") std::from_chars(value.data(), value.data() + value.size(), route.frames);
      continue;
    }
    std::istringstream words(text.substr(0, text.find('#')));
    Line line;
    std::string frame;
    if (!(words >> frame)) continue;
    const auto [end, ec] = std::from_chars(frame.data(), frame.data() + frame.size(), line.frame);
    // The whole word must be a number: "12x" parses as 12 but stops short of the end, so it is
    // refused.
    if (ec != std::errc() || end != frame.data() + frame.size() || line.frame < 1) {
      error = "line " + std::to_string(lineNo) + ": no frame";
      return false;
    }
    for (std::string w; words >> w;) line.words.push_back(w);
    if (line.words.empty()) {
      error = "line " + std::to_string(lineNo) + ": no action";
      return false;
    }
    route.lines.push_back(std::move(line));
  }
  return true;
}

std::string replayText(const Lines& lines) {
  std::string text;
  for (const Line& line : lines) {
    text += std::to_string(line.frame);
    for (const std::string& w : line.words) text += ' ' + w;
    text += '\n';
  }
  return text;
}

std::string controlOf(const Line& line) {
  const std::string& action = line.words[0];
  const auto word = [&](std::size_t n, const char* otherwise) {
    return n < line.words.size() ? line.words[n] : std::string(otherwise);
  };
  if (action == "press" || action == "release") return "c:" + word(1, "");
  if (action == "key") return "k:" + word(1, "");
  if (action == "touch") return "t:" + word(4, "1");
  return "";
}

std::vector<std::size_t> moveStarts(const Lines& lines, int gap) {
  std::vector<std::size_t> starts{0};
  std::set<std::string> held;
  std::optional<int> lastFree;  // the last frame the hero was left with nothing held
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    // With a gap of 3, a release on 20 and a press on 23 start a new move; a press on 22 does not.
    if (i > 0 && held.empty() && lastFree && line.frame - *lastFree >= gap) starts.push_back(i);
    if (holds(line)) held.insert(controlOf(line));
    if (letsGo(line)) held.erase(controlOf(line));
    // A tap or touch with nothing held also lands here and restarts the wait.
    if (held.empty()) lastFree = line.frame;
  }
  if (lines.empty()) starts.clear();
  return starts;
}

std::optional<Lines> shiftedFrom(const Lines& lines, std::size_t i, int d) {
  if (i >= lines.size()) return std::nullopt;
  Lines out = lines;
  for (std::size_t k = i; k < out.size(); ++k) out[k].frame += d;
  // Later lines all shift equally, so only this border needs checking: with lines on 20 and 23, -2
  // gives 21 and passes, -3 gives 20 and is refused.
  if (i > 0 && out[i].frame <= out[i - 1].frame) return std::nullopt;
  if (out[i].frame < 1) return std::nullopt;
  return out;
}

std::optional<Lines> shiftedAlone(const Lines& lines, std::size_t i, int d) {
  if (i >= lines.size()) return std::nullopt;
  const std::string control = controlOf(lines[i]);
  const int frame = lines[i].frame + d;
  // These limits are exclusive, so a press and its release can never share a frame or swap. Taps
  // share the empty control and so bound each other.
  int lo = 0, hi = std::numeric_limits<int>::max();
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k == i || controlOf(lines[k]) != control) continue;
    if (k < i) lo = std::max(lo, lines[k].frame);
    if (k > i) hi = std::min(hi, lines[k].frame);
  }
  if (frame <= lo || frame >= hi || frame < 1) return std::nullopt;
  Lines out = lines;
  out[i].frame = frame;
  // The moved line may pass lines of other controls, so order by frame must be restored; stability
  // keeps the written order within a frame.
  std::stable_sort(out.begin(), out.end(),
                   [](const Line& a, const Line& b) { return a.frame < b.frame; });
  return out;
}

std::optional<int> firstDifference(const Lines& a, const Lines& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t k = 0; k < n; ++k) {
    // The earlier frame counts, since one replay already acts there: 20 against 22 gives 20.
    if (!(a[k] == b[k])) return std::min(a[k].frame, b[k].frame);
  }
  // One list is the start of the other, so they part at the first extra line.
  if (a.size() > n) return a[n].frame;
  if (b.size() > n) return b[n].frame;
  return std::nullopt;
}

}  // namespace lumidor::route
