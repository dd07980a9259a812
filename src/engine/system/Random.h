#pragma once

#include <cstdint>
#include <memory>

namespace eng {

/// Random whole numbers from a seeded generator (the seed is in the trace, so runs repeat).
class Random {
 public:
  explicit Random(std::uint32_t seed);
  ~Random();
  Random(const Random&) = delete;
  Random& operator=(const Random&) = delete;
  /// 1..n inclusive (n >= 1; a smaller n gives 1).
  int upTo(int n);
  /// a..b inclusive (either order).
  int between(int a, int b);
  /// Starts the sequence again from `seed` (a level starts from the run's seed).
  void reseed(std::uint32_t seed);

 private:
  // Behind a pointer so that <random> stays out of every file that sees the engine.
  struct Generator;
  std::unique_ptr<Generator> gen_;
};

}  // namespace eng
