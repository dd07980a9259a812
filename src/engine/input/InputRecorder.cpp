#include "engine/input/InputRecorder.h"

#include <charconv>
#include <set>
#include <utility>

namespace eng {

namespace {

// Shortest text that reads back as the same float, so a replayed touch lands where it did.
void appendFloat(std::string& out, float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec == std::errc()) out.append(buf, end);
}

}  // namespace

// Reserved, not filled: the store's pages are only touched as a run uses them.
InputRecorder::InputRecorder(std::size_t capacity) : capacity_(capacity) {
  entries_.reserve(capacity);
  probe_.name.reserve(kNameMax);
}

void InputRecorder::setPlayTest(PlayTest test) { playTest_ = std::move(test); }

void InputRecorder::add(Entry& e) {
  if (playTest_) {
    probe_.frame = e.frame;
    probe_.name.assign(e.name.data(), e.nameLength);
    probe_.x = e.x;
    probe_.y = e.y;
    probe_.id = e.id;
    switch (e.kind) {
      case Kind::Key:
        probe_.kind = ReplayStep::Kind::Key;
        probe_.keyPhase = static_cast<KeyPhase>(e.phase);
        break;
      case Kind::Touch:
        probe_.kind = ReplayStep::Kind::Touch;
        probe_.phase = static_cast<TouchPhase>(e.phase);
        break;
      case Kind::Press:
        probe_.kind = ReplayStep::Kind::Press;
        break;
      case Kind::Release:
        probe_.kind = ReplayStep::Kind::Release;
        break;
    }
    e.play = playTest_(probe_);
  }
  entries_.push_back(e);
}

void InputRecorder::clear() {
  entries_.clear();  // keeps what was reserved
  overflowed_ = false;
  lossy_ = false;
}

bool InputRecorder::room() {
  if (entries_.size() < capacity_) return true;
  overflowed_ = true;
  return false;
}

bool InputRecorder::setName(Entry& e, std::string_view name) {
  // A name the replay format cannot hold as one word would replay as something else.
  bool word = !name.empty() && name.size() <= kNameMax;
  for (char c : name) word = word && c > ' ' && c != '#' && static_cast<unsigned char>(c) < 0x7f;
  if (!word) {
    lossy_ = true;
    return false;
  }
  name.copy(e.name.data(), name.size());
  e.nameLength = static_cast<std::uint8_t>(name.size());
  return true;
}

void InputRecorder::key(std::uint64_t frame, std::string_view name, KeyPhase phase) {
  Entry e;
  if (!room() || !setName(e, name)) return;
  e.frame = frame;
  e.kind = Kind::Key;
  e.phase = static_cast<std::uint8_t>(phase);
  add(e);
}

void InputRecorder::touch(std::uint64_t frame, TouchPhase phase, float x, float y, int id) {
  if (!room()) return;
  if (id < 1) {
    lossy_ = true;
    return;
  }
  Entry e;
  e.frame = frame;
  e.kind = Kind::Touch;
  e.phase = static_cast<std::uint8_t>(phase);
  e.x = x;
  e.y = y;
  e.id = id;
  add(e);
}

void InputRecorder::control(std::uint64_t frame, std::string_view name, bool press) {
  Entry e;
  if (!room() || !setName(e, name)) return;
  e.frame = frame;
  e.kind = press ? Kind::Press : Kind::Release;
  add(e);
}

void InputRecorder::append(std::string& out, const Entry& e, std::uint64_t frame) {
  out += std::to_string(frame);
  const std::string_view name(e.name.data(), e.nameLength);
  switch (e.kind) {
    case Kind::Key:
      out += " key ";
      out += name;
      out += static_cast<KeyPhase>(e.phase) == KeyPhase::Down ? " down" : " up";
      break;
    case Kind::Touch:
      out += " touch ";
      out += toString(static_cast<TouchPhase>(e.phase));  // the replay's own phase names
      out += ' ';
      appendFloat(out, e.x);
      out += ' ';
      appendFloat(out, e.y);
      out += ' ';
      out += std::to_string(e.id);
      break;
    case Kind::Press:
    case Kind::Release:
      out += e.kind == Kind::Press ? " press " : " release ";
      out += name;
      break;
  }
  out += '\n';
}

std::string InputRecorder::write(std::size_t from, std::uint64_t base) const {
  std::string out;
  for (std::size_t i = from; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.frame > base) append(out, e, e.frame - base);
  }
  return out;
}

std::string InputRecorder::writePlay(std::size_t from, std::uint64_t base,
                                     std::span<const Still> still) const {
  // What was pressed by the inputs kept, and by those left out: the rest of a press goes with
  // its start (an end kept alone would act where nothing began, one dropped would hold forever).
  std::set<std::pair<Kind, std::string>> kept, dropped;
  auto what = [](const Entry& e) {
    const Kind k = e.kind == Kind::Release ? Kind::Press : e.kind;
    if (e.kind == Kind::Touch) return std::pair(k, std::to_string(e.id));
    return std::pair(k, std::string(e.name.data(), e.nameLength));
  };
  auto starts = [](const Entry& e) {
    switch (e.kind) {
      case Kind::Key:
        return static_cast<KeyPhase>(e.phase) == KeyPhase::Down;
      case Kind::Touch:
        return static_cast<TouchPhase>(e.phase) == TouchPhase::Began;
      case Kind::Press:
        return true;
      case Kind::Release:
        return false;
    }
    return false;
  };
  auto ends = [](const Entry& e) {
    if (e.kind == Kind::Touch) {
      const auto phase = static_cast<TouchPhase>(e.phase);
      return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    }
    return e.kind == Kind::Release ||
           (e.kind == Kind::Key && static_cast<KeyPhase>(e.phase) == KeyPhase::Up);
  };
  auto keep = [&](const Entry& e) {
    const auto key = what(e);
    if (starts(e)) {
      (e.play ? dropped : kept).erase(key);
      (e.play ? kept : dropped).insert(key);
      return e.play;
    }
    // The rest of a press (a move, its end) goes as its start went; of one begun before the
    // part written, as it is.
    const bool keepIt = kept.count(key) ? true : dropped.count(key) ? false : e.play;
    if (ends(e)) {
      kept.erase(key);
      dropped.erase(key);
    }
    return keepIt;
  };

  std::string out;
  std::size_t next = 0;    // the first still stretch not wholly before the frame at hand
  std::uint64_t gone = 0;  // still frames before it
  for (std::size_t i = from; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.frame <= base) continue;
    const std::uint64_t f = e.frame - base;
    while (next < still.size() && still[next].from + still[next].frames <= f) {
      gone += still[next].frames;
      ++next;
    }
    // Inside a still stretch it acts on the first frame after it.
    const std::uint64_t inside =
        next < still.size() && still[next].from <= f ? f - still[next].from : 0;
    if (!keep(e)) continue;
    append(out, e, f - gone - inside);
  }
  return out;
}

}  // namespace eng
