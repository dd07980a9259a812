#include "engine/input/InputRecorder.h"

#include <charconv>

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
  entries_.push_back(e);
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
  entries_.push_back(e);
}

void InputRecorder::control(std::uint64_t frame, std::string_view name, bool press) {
  Entry e;
  if (!room() || !setName(e, name)) return;
  e.frame = frame;
  e.kind = press ? Kind::Press : Kind::Release;
  entries_.push_back(e);
}

std::string InputRecorder::write(std::size_t from, std::uint64_t base) const {
  std::string out;
  for (std::size_t i = from; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.frame <= base) continue;
    out += std::to_string(e.frame - base);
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
  return out;
}

}  // namespace eng
