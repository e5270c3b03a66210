#include <kelvanor/movement/movement.hpp>
#include <kelvanor/movement/position.hpp>

#include <gtest/gtest.h>

namespace movement_test {
namespace {

using kelvanor::movement::Movement;
using kelvanor::movement::MovementStart;
using kelvanor::movement::Position;
using kelvanor::movement::path::PathNode;

TEST(Position, TextFormIsCommaSeparatedDecimals) {
  EXPECT_EQ(to_string(Position{150, 180, 0}), "150,180,0");
  EXPECT_EQ(fmt::format("at {}", Position{65535, 0, 7}), "at 65535,0,7");
}

TEST(Movement, OneStepPerNodeGoalFirst) {
  const MovementStart start{0x0123456789ABCDEFull, 0xFEDCBA9876543210ull};
  std::vector<PathNode> path = {
      {11, 10, 1, 1, 14, 14, 1, 1},
      {12, 11, 2, 1, 24, 24, 1, 0},
      {22, 12, 2, 2, 34, 34, 1, 0},
  };
  const auto steps = Movement::from_path(std::move(path), start);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0], (Movement{start, Position{2, 2, 0}, 0}));
  EXPECT_EQ(steps[1], (Movement{start, Position{2, 1, 0}, 0}));
  EXPECT_EQ(steps[2], (Movement{start, Position{1, 1, 0}, 1}));
  EXPECT_TRUE(Movement::from_path({}, start).empty());
}

}  // namespace
}  // namespace movement_test
