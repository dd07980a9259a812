#include <utility>

#include "engine/system/Platform.h"

namespace eng {

int Random::upTo(int n) { return between(1, n < 1 ? 1 : n); }

int Random::between(int a, int b) {
  if (a > b) std::swap(a, b);
  return std::uniform_int_distribution<int>(a, b)(gen_);
}

}  // namespace eng
