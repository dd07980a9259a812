#pragma once

#include <initializer_list>
#include <optional>
#include <vector>

namespace lumidor {

class Score2;

/// The score list, as "serviceGoogleScore.json" keeps it: empty until the first goal, then
/// element 0 is the accumulated score (zero or negative allowed). Other elements are kept as
/// they were found.
class ScoreList {
 public:
  ScoreList() = default;
  ScoreList(std::initializer_list<long long> values) : values_(values) {}

  /// The saved list (created empty when there is none yet).
  static ScoreList load(Score2& tables);
  /// True when written.
  bool save(Score2& tables) const;

  /// The accumulated score; nothing before the first goal.
  std::optional<long long> total() const;
  void setTotal(long long value);

  bool operator==(const ScoreList&) const = default;

 private:
  std::vector<long long> values_;
};

}  // namespace lumidor
