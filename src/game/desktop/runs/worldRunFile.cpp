/*
 * Keeps the best run through a world as JSON text and reads it back. The totals are worked out
 * from the splits and segments on each call, not held; formatWorldRecord still writes the total
 * time, and parseWorldRecord compares it with the sum. bestSegments runs parallel to splits, index
 * by index. Parsing fills a local record and moves it to the caller at the end, so a refused text
 * leaves `out` as it was.
 */
#include "game/desktop/runs/worldRunFile.h"

#include <nlohmann/json.hpp>
#include <numeric>

namespace lumidor {

namespace {

constexpr std::size_t kNameMax = 32;

bool plainName(const std::string& s) {
  if (s.empty() || s.size() > kNameMax) return false;
  for (char c : s) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// A count of frames a kept run can hold: a whole number, more than none.
bool frames(const nlohmann::json& j, std::uint64_t& out) {
  // Parsed JSON counts as unsigned only when written as a whole number without a minus sign: 472
  // passes, 472.0 and -1 do not. The ceiling is 30 * 60 * 60 * 100 = 10800000.
  if (!j.is_number_unsigned()) return false;
  out = j.get<std::uint64_t>();
  return out > 0 && out <= kMaxWorldFrames;
}

}  // namespace

std::uint64_t WorldRecord::time() const {
  // The starting value sets the type of the sum; a plain 0 would add up in int.
  return std::accumulate(splits.begin(), splits.end(), std::uint64_t{0},
                         [](std::uint64_t sum, const WorldSplit& s) { return sum + s.time; });
}

std::uint64_t WorldRecord::sumOfBest() const {
  // For a parsed record this is at most time(), since no segment may exceed its split: segments
  // 470 and 500 against splits 472 and 500 give 970 against 972.
  return std::accumulate(bestSegments.begin(), bestSegments.end(), std::uint64_t{0});
}

bool WorldRecord::sameRoute(const std::vector<WorldSplit>& other) const {
  if (other.size() != splits.size()) return false;
  for (std::size_t i = 0; i < splits.size(); ++i) {
    if (other[i].scene != splits[i].scene) return false;
  }
  return true;
}

std::string formatWorldRecord(const WorldRecord& record) {
  nlohmann::ordered_json splits = nlohmann::ordered_json::array();
  for (const WorldSplit& s : record.splits)
    splits.push_back({{"scene", s.scene}, {"time", s.time}});
  // ordered_json keeps the fields in the order given here, where plain json would sort them by
  // name.
  const nlohmann::ordered_json j = {{"world", record.world},
                                    {"version", record.version},
                                    {"time", record.time()},
                                    {"splits", std::move(splits)},
                                    {"bestSegments", record.bestSegments}};
  return j.dump(1) + "\n";
}

bool parseWorldRecord(std::string_view text, WorldRecord& out, std::string& error) {
  // With exceptions turned off, malformed text comes back as a discarded value.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  WorldRecord r;
  const auto world = j.find("world");
  const auto version = j.find("version");
  if (world == j.end() || !world->is_string() || !plainName(world->get<std::string>())) {
    error = "bad world";
    return false;
  }
  r.world = world->get<std::string>();
  // The version is optional: without a usable one it stays empty and the record still loads.
  if (version != j.end() && version->is_string() && plainName(version->get<std::string>()))
    r.version = version->get<std::string>();
  const auto splits = j.find("splits");
  if (splits == j.end() || !splits->is_array() || splits->empty() ||
      splits->size() > kMaxWorldSplits) {
    error = "bad splits";
    return false;
  }
  for (const nlohmann::json& s : *splits) {
    WorldSplit split;
    const auto scene = s.is_object() ? s.find("scene") : s.end();
    const auto time = s.is_object() ? s.find("time") : s.end();
    if (!s.is_object() || scene == s.end() || !scene->is_string() ||
        !plainName(scene->get<std::string>()) || time == s.end() || !frames(*time, split.time)) {
      error = "bad split " + std::to_string(r.splits.size() + 1);
      return false;
    }
    split.scene = scene->get<std::string>();
    r.splits.push_back(std::move(split));
  }
  const auto best = j.find("bestSegments");
  // Equal sizes keep r.splits[i] in the loop below in range.
  if (best == j.end() || !best->is_array() || best->size() != r.splits.size()) {
    error = "bad bestSegments";
    return false;
  }
  for (std::size_t i = 0; i < best->size(); ++i) {
    std::uint64_t segment = 0;
    // No level's best segment is slower than the best run's own.
    if (!frames((*best)[i], segment) || segment > r.splits[i].time) {
      error = "bad best segment " + std::to_string(i + 1);
      return false;
    }
    r.bestSegments.push_back(segment);
  }
  const auto time = j.find("time");
  if (time == j.end() || !time->is_number_unsigned() || time->get<std::uint64_t>() != r.time()) {
    error = "its time is not the sum of its splits";
    return false;
  }
  out = std::move(r);
  return true;
}

}  // namespace lumidor
