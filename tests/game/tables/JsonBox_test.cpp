/*
 * Checks that a JsonBox copies its JSON deeply, and that moving from one leaves a null value that
 * can still be read.
 */
#include "game/tables/JsonBox.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <utility>

namespace lumidor {
namespace {

using nlohmann::json;

TEST(JsonBox, CopiesAreDeepAndAMovedFromBoxStillHoldsAValue) {
  JsonBox a = JsonBox::object();
  EXPECT_EQ(*a, json::object());
  (*a)["music"] = 40;

  JsonBox copy = a;
  JsonBox assigned;
  // `assigned` already exists, so this goes through copy assignment, where the line for `copy`
  // used the copy constructor.
  assigned = a;
  (*a)["music"] = 90;
  EXPECT_EQ(*copy, (json{{"music", 40}}));
  EXPECT_EQ(*assigned, (json{{"music", 40}}));

  JsonBox moved = std::move(a);
  EXPECT_EQ(*moved, (json{{"music", 90}}));
  EXPECT_TRUE(a->is_null());  // NOLINT(bugprone-use-after-move): a moved-from box is null
  assigned = std::move(moved);
  EXPECT_EQ(*assigned, (json{{"music", 90}}));
  EXPECT_TRUE(moved->is_null());  // NOLINT(bugprone-use-after-move)
}

}  // namespace
}  // namespace lumidor
