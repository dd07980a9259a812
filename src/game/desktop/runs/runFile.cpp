/*
 * Writes a kept run as text and reads it back: `# key: value` comment lines, the replay's input
 * lines, then the ghost's points. runHeader and formatRun produce the layout parseRun reads, so
 * the marks for empty slots and the order of the slots must change on both sides together.
 * parseRun goes over the text twice, first for the comment lines and then through eng::parseReplay
 * for the steps, and hands over a result only when both succeed. recordingHeader and recordedLevel
 * are a separate pair, joined by the `# level: ` prefix.
 */
#include "game/desktop/runs/runFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/system/SafeFile.h"
#include "lumidor/version.h"

namespace lumidor {

namespace {

constexpr std::size_t kGhostPerLine = 30;
constexpr std::string_view kNoKey = "none";  // a key slot with nothing: no key has that name
constexpr std::size_t kVersionMax = 40;
constexpr float kGhostLimit = 1e6f;  // points: far past any level's world

template <class T>
bool parseUnsigned(std::string_view s, T& out) {
  // from_chars would take a minus sign when T is signed, as it is for sec and speed, so signs are
  // refused first. The whole text must also be used up: "12x" stops at the x and fails, as does a
  // number too large for T.
  if (s.empty() || s[0] == '+' || s[0] == '-') return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool parseFloat(std::string_view s, float& out) {
  // from_chars also reads "inf" and "nan", hence the isfinite test. The limit itself is refused:
  // 1000000 fails, 999999 passes.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out) &&
         std::fabs(out) < kGhostLimit;
}

std::string_view trim(std::string_view s) {
  // Carriage returns count as blanks, so a file with CRLF line ends reads the same.
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

bool printableWord(std::string_view s, std::size_t max) {
  if (s.empty() || s.size() > max) return false;
  for (char c : s) {
    // Only bytes 0x21 to 0x7e pass: a value with a space inside or a non-ASCII letter is refused.
    if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f) return false;
  }
  return true;
}

void appendCoord(std::string& out, float v) {
  char buf[32];
  // 10 goes out as 10.0 and 10.26 as 10.3, so a ghost read back is within about 0.05 of where the
  // hero was.
  const int n = std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  if (n > 0) out.append(buf, static_cast<std::size_t>(n));
}

}  // namespace

std::string runHeader(const RunInfo& info) {
  std::string out;
  out += "# scene: " + info.scene + "\n";
  out += std::string("# expect: ") + (info.win ? "win" : "defeat") + "\n";
  out += "# frames: " + std::to_string(info.frames) + "\n";
  out += "# version: " + info.version + "\n";
  out += "# seed: " + std::to_string(info.seed) + "\n";
  out += "# time: " + std::to_string(info.time) + "\n";
  if (info.keys) {
    out += "# keys:";
    // Empty slots need a word of their own, since parseRun finds a slot by its place in the line.
    // It cannot be "-" here, which names the minus key; no pad input has that name, so the pad
    // line uses it.
    for (const auto& slots : *info.keys)
      for (const std::string& k : slots) out += " " + (k.empty() ? std::string(kNoKey) : k);
    out += "\n";
  }
  if (info.pad) {
    out += "# pad:";
    for (const auto& slots : *info.pad)
      for (const std::string& in : slots) out += " " + (in.empty() ? std::string("-") : in);
    out += "\n";
  }
  if (info.sec) out += "# sec: " + std::to_string(*info.sec) + "\n";
  out += "# speed: " + std::to_string(info.speed) + "\n";
  if (info.stale) out += "# stale: yes\n";
  return out;
}

std::string formatRun(const RunInfo& info, const std::string& inputLines, const eng::Vec2* ghost,
                      std::size_t ghostCount) {
  // Nothing is put between the parts, so inputLines has to end in a newline or the first ghost
  // line would run on from the last input.
  std::string out = runHeader(info) + inputLines;
  for (std::size_t i = 0; i < ghostCount; ++i) {
    out += i % kGhostPerLine == 0 ? "# ghost:" : "";
    out += ' ';
    appendCoord(out, ghost[i].x);
    out += ' ';
    appendCoord(out, ghost[i].y);
    // A line closes after its 30th point or after the last one: 65 points make lines of 30, 30 and
    // 5, and no points make no ghost line.
    if (i % kGhostPerLine == kGhostPerLine - 1 || i + 1 == ghostCount) out += '\n';
  }
  return out;
}

namespace {
constexpr std::string_view kLevelLine = "# level: ";
}  // namespace

std::string recordingHeader(const std::string& scene, std::uint32_t seed, std::uint64_t frames,
                            const std::filesystem::path& level) {
  std::string header = "# scene: " + scene + "\n# version: " + LUMIDOR_VERSION +
                       "\n# seed: " + std::to_string(seed) +
                       "\n# frames: " + std::to_string(frames) + "\n";
  // A name that would break the line is left out: the recording still plays with --level.
  const std::string name = level.string();
  if (!name.empty() && name.find_first_of("\r\n") == std::string::npos)
    header += std::string(kLevelLine) + name + "\n";
  return header;
}

std::optional<std::filesystem::path> recordedLevel(const std::filesystem::path& recording) {
  // Only the header is read, and only from a plain file: never a wait on a FIFO.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(recording, ec)) return std::nullopt;
  std::ifstream in(recording);
  std::string line;
  // The search ends at the first line without a leading #, or after 16 lines. The prefix must
  // match to the space, as nothing is trimmed here.
  for (int n = 0; n < 16 && std::getline(in, line) && line.starts_with('#'); ++n)
    if (line.starts_with(kLevelLine) && line.size() > kLevelLine.size())
      return std::filesystem::path(line.substr(kLevelLine.size()));
  return std::nullopt;
}

bool parseRun(std::string_view text, RunFile& out, std::string& error) {
  // Emptied first, so after a failure `out` holds a default RunFile and not an earlier run.
  out = RunFile{};
  RunFile run;
  int lineNo = 0;
  bool inHeader = true;
  bool haveScene = false, haveExpect = false, haveVersion = false, haveTime = false;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNo;
    const std::string_view body = trim(line);
    if (body.empty()) continue;
    if (body[0] != '#') {
      // From the first input line on, only ghost comments count: a later `# seed: 7` is skipped.
      inHeader = false;
      continue;
    }
    const std::string_view comment = trim(body.substr(1));
    const std::size_t colon = comment.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view key = trim(comment.substr(0, colon));
    const std::string_view value = trim(comment.substr(colon + 1));
    if (key == "ghost") {
      const auto w = words(value);
      if (w.size() % 2 != 0) return fail("a ghost line takes x y pairs");
      for (std::size_t i = 0; i < w.size(); i += 2) {
        eng::Vec2 p;
        if (!parseFloat(w[i], p.x) || !parseFloat(w[i + 1], p.y))
          return fail("bad ghost point " + eng::files::quoted(w[i]));
        if (run.ghost.size() >= kMaxGhostFrames) return fail("the ghost is too long");
        run.ghost.push_back(p);
      }
      continue;
    }
    if (!inHeader) continue;
    RunInfo& info = run.info;
    // A repeated key overwrites the earlier value, and a key not listed below is passed over
    // without an error.
    if (key == "scene") {
      if (!printableWord(value, 64)) return fail("bad scene " + eng::files::quoted(value));
      info.scene = std::string(value);
      haveScene = true;
    } else if (key == "expect") {
      if (value != "win" && value != "defeat")
        return fail("bad expect " + eng::files::quoted(value));
      info.win = value == "win";
      haveExpect = true;
    } else if (key == "frames") {
      // The bound allows for the tail a replay may run past its last frame of play; time below
      // counts play only and gets no tail.
      if (!parseUnsigned(value, info.frames) || info.frames > eng::kMaxReplayFrame + kRunTailFrames)
        return fail("bad frames " + eng::files::quoted(value));
    } else if (key == "version") {
      if (!printableWord(value, kVersionMax))
        return fail("bad version " + eng::files::quoted(value));
      info.version = std::string(value);
      haveVersion = true;
    } else if (key == "seed") {
      if (!parseUnsigned(value, info.seed)) return fail("bad seed " + eng::files::quoted(value));
    } else if (key == "time") {
      if (!parseUnsigned(value, info.time) || info.time > eng::kMaxReplayFrame)
        return fail("bad time " + eng::files::quoted(value));
      haveTime = true;
    } else if (key == "keys") {
      // Older runs have one key an action (left right jump back retry); newer ones two for
      // every action, as the pad's line.
      const auto w = words(value);
      constexpr std::size_t kPrimaries = 5, kAll = kKeyActions * kKeySlots;
      if (w.size() != kPrimaries && w.size() != kAll)
        return fail("keys takes " + std::to_string(kAll) + " names");
      for (std::string_view k : w)
        if (k != kNoKey && !Settings::bindable(std::string(k)))
          return fail("bad key " + eng::files::quoted(k));
      std::optional<KeyMap> keys;
      if (w.size() == kPrimaries) {  // no slot empty then, and "-" is the minus key
        std::array<std::string, kPrimaries> primaries;
        for (std::size_t i = 0; i < kPrimaries; ++i) primaries[i] = std::string(w[i]);
        // The slots not named in the line get their default keys, except where a named key has
        // taken one: with jump on "a", left loses its default second key "a".
        keys = Settings::keysFromPrimaries(primaries);
      } else {
        keys.emplace();
        // With two slots an action, word 5 lands in action 2, slot 1, the order runHeader writes.
        for (std::size_t i = 0; i < kAll; ++i)
          (*keys)[i / kKeySlots][i % kKeySlots] = w[i] == kNoKey ? "" : std::string(w[i]);
        // Single names passed above; this checks the table as a whole, such as one key on both
        // left and right.
        if (!Settings::keysFit(*keys)) keys.reset();
      }
      if (!keys) return fail("two actions on one key");
      info.keys = keys;
    } else if (key == "pad") {
      const auto w = words(value);
      if (w.size() != static_cast<std::size_t>(kPadActions * kPadSlots))
        return fail("pad takes " + std::to_string(kPadActions * kPadSlots) + " names");
      PadMap pad;
      for (std::size_t i = 0; i < w.size(); ++i) {
        const std::string in(w[i]);
        if (in != "-" && !Settings::padBindable(in))
          return fail("bad pad button " + eng::files::quoted(w[i]));
        pad[i / kPadSlots][i % kPadSlots] = in == "-" ? "" : in;
      }
      if (!Settings::padFits(pad)) return fail("two pad actions on one button");
      info.pad = pad;
    } else if (key == "sec") {
      int sec = 0;
      if (!parseUnsigned(value, sec) || sec > 24 * 60 * 60)
        return fail("bad sec " + eng::files::quoted(value));
      info.sec = sec;
    } else if (key == "speed") {
      int speed = 0;
      // Any whole percent from 1 to 100 passes; the steps the settings offer are not asked for
      // here.
      if (!parseUnsigned(value, speed) || speed < 1 || speed > 100)
        return fail("bad speed " + eng::files::quoted(value));
      info.speed = speed;
    } else if (key == "stale") {
      // Anything but "yes" reads as not stale, without an error.
      info.stale = value == "yes";
    }
  }
  // Only these four must be there; without a frames line the count stays 0, and without a seed
  // line the seed stays 1. The first one absent, in this order, is named.
  for (const auto& [have, field] :
       {std::pair{haveScene, "scene"}, std::pair{haveExpect, "expect"},
        std::pair{haveVersion, "version"}, std::pair{haveTime, "time"}}) {
    if (!have) {
      error = std::string("no ") + field + " line at the top";
      return false;
    }
  }
  std::istringstream in{std::string(text)};
  if (!eng::parseReplay(in, run.steps, error)) return false;
  out = std::move(run);
  error.clear();
  return true;
}

}  // namespace lumidor
