/*
 * Draws whole numbers from a Mersenne Twister, so that the same seed and the same calls repeat the
 * same draws.
 */
#include "engine/system/Random.h"

#include <random>
#include <utility>

namespace eng {

struct Random::Generator {
  std::mt19937 engine;
};

Random::Random(std::uint32_t seed)
    : gen_(std::make_unique<Generator>(Generator{std::mt19937(seed)})) {}
Random::~Random() = default;

void Random::reseed(std::uint32_t seed) { gen_->engine.seed(seed); }

// An n below 1 counts as 1.
int Random::upTo(int n) { return between(1, n < 1 ? 1 : n); }

int Random::between(int a, int b) {
  if (a > b) std::swap(a, b);
  return std::uniform_int_distribution<int>(a, b)(gen_->engine);
}

}  // namespace eng
