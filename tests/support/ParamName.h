#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace eng::test {

/// Names a parameterized case after what its PrintTo prints (its own name), cut down to what a
/// test name may hold: letters and digits stay, '-' and '_' become '_', the rest goes.
struct PrintedName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    std::string name;
    for (char c : ::testing::PrintToString(info.param)) {
      if (std::isalnum(static_cast<unsigned char>(c))) {
        name += c;
      } else if (c == '-' || c == '_') {
        name += '_';
      }
    }
    return name;
  }
};

}  // namespace eng::test
