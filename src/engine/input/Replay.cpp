/*
 * Turns replay text into a list of input steps, each tied to a frame. loadReplayFile reads a
 * size-limited regular file into memory and passes the text to parseReplay, which splits each line
 * into words, checks them with the small parsers before it and adds one or two steps. The steps
 * gather in a local list that reaches the caller only after the last line has passed and the list
 * is sorted by frame. The first bad line ends the parse, and the caller's list, cleared at the
 * start, stays empty.
 */
#include "engine/input/Replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <system_error>

#include "engine/system/SafeFile.h"

namespace eng {

namespace {

// The whole word must be the number: from_chars stops at the first character it cannot use, so
// "12px" fails the end check. It also accepts "inf" and "nan", which isfinite turns away.
bool parseFloat(const std::string& s, float& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

// Serves both the 64-bit frame and the int touch id. The sign check matters for the int, where
// from_chars would accept "-3"; a value too large for T comes back as an error, not wrapped.
template <class T>
bool parseUnsigned(const std::string& s, T& out) {
  if (s.empty() || s[0] == '+' || s[0] == '-') return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

bool parsePhase(const std::string& s, TouchPhase& out) {
  static constexpr std::pair<const char*, TouchPhase> kPhases[] = {
      {"began", TouchPhase::Began},
      {"moved", TouchPhase::Moved},
      {"ended", TouchPhase::Ended},
      {"cancelled", TouchPhase::Cancelled}};
  for (const auto& [name, phase] : kPhases) {
    if (s == name) {
      out = phase;
      return true;
    }
  }
  return false;
}

}  // namespace

bool parseReplay(std::istream& in, std::vector<ReplayStep>& out, std::string& error) {
  out.clear();
  std::vector<ReplayStep> steps;
  std::uint64_t lastFrame = 0;
  std::string text;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    error = "replay:" + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(in, text)) {
    // Counted before blank and comment-only lines are skipped, so an error names the line's real
    // position in the text.
    ++lineNo;
    // A # cuts the line even inside a word: "5 press jump#x" presses "jump".
    if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;

    ReplayStep step{};
    if (!parseUnsigned(w[0], step.frame))
      return fail("expected a frame number, got " + files::quoted(w[0]));
    if (step.frame == 0) return fail("frames count from 1");
    // The limit works out as 108000: that frame passes, 108001 is refused.
    if (step.frame > kMaxReplayFrame) {
      // All digits, but maybe thousands of them: cut what the line echoes.
      const std::string shown = w[0].size() > 24 ? w[0].substr(0, 24) + "..." : w[0];
      return fail("frame " + shown + " is past the last one a replay may name (" +
                  std::to_string(kMaxReplayFrame) + ", an hour)");
    }
    // Equal frames are allowed. lastFrame holds the frame as written, not the later end of a tap,
    // so "10 tap 5 5" may be followed by another line for frame 10.
    if (step.frame < lastFrame) {
      return fail("frame " + std::to_string(step.frame) + " comes after frame " +
                  std::to_string(lastFrame));
    }
    lastFrame = step.frame;
    if (w.size() < 2) return fail("missing action after the frame");
    const std::string& action = w[1];
    const std::size_t args = w.size() - 2;

    if (action == "press" || action == "release") {
      if (args != 1) return fail(action + " takes one control name");
      step.kind = action == "press" ? ReplayStep::Kind::Press : ReplayStep::Kind::Release;
      step.name = w[2];
      steps.push_back(step);
    } else if (action == "touch") {
      if (args != 3 && args != 4) return fail("touch takes a phase, x, y and an optional id");
      step.kind = ReplayStep::Kind::Touch;
      if (!parsePhase(w[2], step.phase)) {
        return fail("bad touch phase " + files::quoted(w[2]) +
                    " (began, moved, ended or cancelled)");
      }
      if (!parseFloat(w[3], step.x)) return fail("bad x " + files::quoted(w[3]));
      if (!parseFloat(w[4], step.y)) return fail("bad y " + files::quoted(w[4]));
      // Without the fourth argument the id keeps the step's default of 1.
      if (args == 4 && (!parseUnsigned(w[5], step.id) || step.id < 1)) {
        return fail("bad touch id " + files::quoted(w[5]) + " (a whole number from 1)");
      }
      steps.push_back(step);
    } else if (action == "tap") {
      if (args != 2) return fail("tap takes x and y");
      step.kind = ReplayStep::Kind::Touch;
      if (!parseFloat(w[2], step.x)) return fail("bad x " + files::quoted(w[2]));
      if (!parseFloat(w[3], step.y)) return fail("bad y " + files::quoted(w[3]));
      step.phase = TouchPhase::Began;
      steps.push_back(step);
      // The same step is changed and pushed again, so both halves share point and id: "10 tap 5 5"
      // gives Began at 10 and Ended at 11. If a line for frame 10 follows, the sort below moves
      // its steps ahead of that Ended.
      step.phase = TouchPhase::Ended;
      step.frame += 1;
      steps.push_back(step);
    } else if (action == "key") {
      if (args != 1 && args != 2) return fail("key takes a name and an optional down or up");
      step.kind = ReplayStep::Kind::Key;
      step.name = w[2];
      // Both halves fall on the same frame, so only their order in the list puts the down before
      // the up.
      if (args == 1) {
        step.keyPhase = KeyPhase::Down;
        steps.push_back(step);
        step.keyPhase = KeyPhase::Up;
        steps.push_back(step);
      } else if (w[3] == "down" || w[3] == "up") {
        step.keyPhase = w[3] == "down" ? KeyPhase::Down : KeyPhase::Up;
        steps.push_back(step);
      } else {
        return fail("key phase must be down or up, got " + files::quoted(w[3]));
      }
    } else {
      return fail("unknown action " + files::quoted(action) +
                  " (press, release, touch, tap or key)");
    }
  }
  // A tap's end lands on the next frame: keep every frame's steps in the order written.
  std::stable_sort(steps.begin(), steps.end(),
                   [](const ReplayStep& a, const ReplayStep& b) { return a.frame < b.frame; });
  out = std::move(steps);
  error.clear();
  return true;
}

bool loadReplayFile(const std::filesystem::path& file, std::vector<ReplayStep>& steps,
                    std::string& error) {
  // Needed here as well, because a file that cannot be read never gets as far as parseReplay.
  steps.clear();
  files::ReadResult read = files::readRegular(file, kReplayFileLimit);
  if (read.status != files::ReadStatus::Read) {
    const std::string why = read.status == files::ReadStatus::Missing ? "no such file" : read.why;
    error = "replay: cannot open " + files::quoted(file.string(), 200) + " (" + why + ")";
    return false;
  }
  std::istringstream in(std::move(read.text));
  return parseReplay(in, steps, error);
}

}  // namespace eng
