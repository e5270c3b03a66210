#include <kelvanor/game/movement.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace movement_test {
namespace {

using kelvanor::game::movement::CellPoint;
using kelvanor::game::movement::direction_from_positions;
using kelvanor::game::movement::MovementState;
using kelvanor::game::movement::PathNode;

constexpr float kTolerance = 1e-5f;

PathNode node(std::uint16_t x, std::uint16_t y, bool diagonal = false) {
  PathNode n;
  n.x = x;
  n.y = y;
  n.diagonal = diagonal ? 1 : 0;
  return n;
}

void expect_near(CellPoint actual, CellPoint expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

TEST(MovementState, NewStateStandsOnItsCell) {
  const MovementState state({12, 34}, 150);
  EXPECT_TRUE(state.path.empty());
  EXPECT_TRUE(state.arrival_times.empty());
  EXPECT_FALSE(state.server_start_tick);
  EXPECT_EQ(state.segment, 0u);
  EXPECT_EQ(state.correction_offset, (CellPoint{0, 0}));
  EXPECT_EQ(state.position_, (CellPoint{12, 34}));
  EXPECT_EQ(state.source_position, (CellPoint{12, 34}));
  EXPECT_EQ(state.source_time, 0);
  EXPECT_EQ(state.correction_left, 0);
  EXPECT_EQ(state.ms_per_cell, 150);
  EXPECT_FALSE(state.moving);
}

TEST(MovementState, ArrivalTimesOfStraightDiagonalAndPartSteps) {
  struct Case {
    const char* name;
    CellPoint start;
    std::vector<PathNode> path;
    std::vector<float> arrivals;
  };
  const Case cases[] = {
      {"straight", {10, 10}, {node(11, 10)}, {10.15f}},
      {"diagonal at 1.4 steps", {10, 10}, {node(11, 11, true)}, {10.21f}},
      {"from between cells", {10.5f, 10}, {node(11, 10), node(12, 10)}, {10.075f, 10.225f}},
      {"mixed",
       {10, 10},
       {node(11, 11, true), node(12, 11), node(13, 10, true)},
       {10.21f, 10.36f, 10.57f}},
      // Already on the first node: a whole step all the same.
      {"no length", {10, 10}, {node(10, 10), node(11, 10)}, {10.15f, 10.30f}},
  };
  for (const auto& c : cases) {
    MovementState state(c.start, 150);
    state.start_move(c.path, 10.0f);
    ASSERT_EQ(state.arrival_times.size(), c.arrivals.size()) << c.name;
    for (std::size_t i = 0; i < c.arrivals.size(); ++i) {
      EXPECT_NEAR(state.arrival_times[i], c.arrivals[i], kTolerance) << c.name << " node " << i;
    }
    EXPECT_TRUE(state.moving) << c.name;
    EXPECT_EQ(state.source_time, 10.0f) << c.name;
    EXPECT_EQ(state.source_position, c.start) << c.name;
  }
}

TEST(MovementState, WalksByInterpolationAndStopsAtTheEnd) {
  MovementState state({10, 10}, 150);
  state.start_move({node(11, 10), node(12, 11, true)}, 10.0f);
  expect_near(state.update(10.075f), {10.5f, 10});
  EXPECT_EQ(state.segment, 0u);
  EXPECT_EQ(state.movement_direction(), std::optional<std::uint8_t>(6));
  // Half of the diagonal (0.105 s after 10.15).
  expect_near(state.update(10.255f), {11.5f, 10.5f});
  EXPECT_EQ(state.segment, 1u);
  EXPECT_EQ(state.movement_direction(), std::optional<std::uint8_t>(7));
  EXPECT_TRUE(state.moving);
  EXPECT_EQ(state.update(10.36f), (CellPoint{12, 11}));
  EXPECT_FALSE(state.moving);
  EXPECT_EQ(state.segment, 1u);
  EXPECT_FALSE(state.movement_direction());
  // A finished walk no longer moves.
  EXPECT_EQ(state.update(99.0f), (CellPoint{12, 11}));
}

TEST(MovementState, UpdateBeforeTheSourceTimeHoldsTheStart) {
  MovementState state({10.5f, 10}, 150);
  state.start_move({node(11, 10), node(12, 10)}, 10.0f);
  (void)state.update(10.2f);
  EXPECT_EQ(state.segment, 1u);
  EXPECT_EQ(state.update(9.0f), (CellPoint{10.5f, 10}));
  EXPECT_EQ(state.segment, 0u);
  EXPECT_TRUE(state.moving);
  EXPECT_EQ(state.update(10.0f), (CellPoint{10.5f, 10}));
}

TEST(MovementState, NodesArrivingTogetherAreTakenWhole) {
  // Two times within 1e-6 of each other: no division by their difference.
  MovementState state({10, 10}, 150);
  state.start_move({node(11, 10), node(12, 10)}, 10.0f);
  state.arrival_times = {10.1f, std::nextafter(10.1f, 11.0f)};
  EXPECT_EQ(state.update(10.1f), (CellPoint{12, 10}));
  EXPECT_EQ(state.segment, 1u);
}

TEST(MovementState, EmptyPathLeavesAWalkUntouched) {
  MovementState state({10, 10}, 150);
  state.start_move({node(11, 10)}, 10.0f);
  state.server_start_tick = 1234;
  const auto before_times = state.arrival_times;
  state.start_move({}, 20.0f);
  EXPECT_TRUE(state.moving);
  EXPECT_EQ(state.path.size(), 1u);
  EXPECT_EQ(state.arrival_times, before_times);
  EXPECT_EQ(state.source_time, 10.0f);
  EXPECT_EQ(state.server_start_tick, 1234u);
  // A new walk clears the tick.
  state.start_move({node(12, 10)}, 20.0f);
  EXPECT_FALSE(state.server_start_tick);
}

TEST(MovementState, RebaseKeepsSegmentMovingAndTick) {
  MovementState state({10, 10}, 150);
  state.start_move({node(11, 10), node(12, 10)}, 10.0f);
  state.server_start_tick = 77;
  (void)state.update(10.2f);
  ASSERT_EQ(state.segment, 1u);
  state.rebase_source_time(11.0f);
  EXPECT_EQ(state.segment, 1u);
  EXPECT_TRUE(state.moving);
  EXPECT_EQ(state.server_start_tick, 77u);
  ASSERT_EQ(state.arrival_times.size(), 2u);
  EXPECT_NEAR(state.arrival_times[0], 11.15f, kTolerance);
  EXPECT_NEAR(state.arrival_times[1], 11.30f, kTolerance);
  // Still from the source position, though the unit stood at 11.33.
  expect_near(state.update(11.075f), {10.5f, 10});
}

TEST(MovementState, CorrectionSlidesFromWhereTheUnitWasSeen) {
  MovementState state({10, 10}, 150);
  state.start_move({node(11, 10)}, 10.0f);
  (void)state.update(10.075f);  // seen at (10.5, 10)
  EXPECT_TRUE(state.correct_to_cell(12, 10));
  EXPECT_FALSE(state.moving);
  EXPECT_TRUE(state.path.empty());
  EXPECT_TRUE(state.arrival_times.empty());
  EXPECT_EQ(state.segment, 0u);
  EXPECT_EQ(state.position_, (CellPoint{12, 10}));
  EXPECT_EQ(state.source_position, (CellPoint{12, 10}));
  EXPECT_EQ(state.correction_left, 0.15f);
  expect_near(state.correction_offset, {-1.5f, 0});
  // Drawn where it was, then sliding: a third of the fade gone.
  expect_near(state.position(), {10.5f, 10});
  state.correction_left = 0.10f;
  expect_near(state.position(), {11.0f, 10});
  state.correction_left = 0;
  EXPECT_EQ(state.position(), (CellPoint{12, 10}));
  // A fade value beyond the full length is clamped.
  state.correction_left = 0.3f;
  expect_near(state.position(), {10.5f, 10});
}

TEST(MovementState, NegligibleCorrectionDuringAFadeLandsOnTheCell) {
  MovementState state({10, 10}, 150);
  EXPECT_TRUE(state.correct_to_cell(11, 10));  // offset (-1, 0) starts fading
  state.correction_left = 0.075f;              // drawn at (10.5, 10)
  EXPECT_FALSE(state.correct_to_cell(10.5f, 10.0005f));
  EXPECT_EQ(state.position(), (CellPoint{10.5f, 10.0005f}));
  EXPECT_EQ(state.correction_left, 0);
  EXPECT_EQ(state.correction_offset, (CellPoint{0, 0}));
}

TEST(MovementState, MovementDirectionBySignsAndDeadZone) {
  struct Case {
    CellPoint at;
    PathNode to;
    std::optional<std::uint8_t> expected;
  };
  const Case cases[] = {
      {{10, 10}, node(10, 11), 0},
      {{10, 10}, node(9, 11), 1},
      {{10, 10}, node(9, 10), 2},
      {{10, 10}, node(9, 9), 3},
      {{10, 10}, node(10, 9), 4},
      {{10, 10}, node(11, 9), 5},
      {{10, 10}, node(11, 10), 6},
      {{10, 10}, node(11, 11), 7},
      // No dead zone per axis: a tiny dx still counts once dy is large.
      {{9.999f, 10}, node(10, 11), 7},
      {{10.005f, 10.005f}, node(10, 10), std::nullopt},
      {{10.02f, 10}, node(10, 10), 2},
  };
  for (const auto& c : cases) {
    MovementState state(c.at, 150);
    state.path = {c.to};
    state.moving = true;
    EXPECT_EQ(state.movement_direction(), c.expected) << c.at.x << "," << c.at.y;
  }
  MovementState idle({10, 10}, 150);
  idle.path = {node(11, 10)};
  EXPECT_FALSE(idle.movement_direction());  // not moving
  idle.moving = true;
  idle.segment = 1;
  EXPECT_FALSE(idle.movement_direction());  // past the path's end
}

TEST(Direction, FromPositions) {
  EXPECT_EQ(direction_from_positions(5, 5, 5, 5), std::nullopt);
  EXPECT_EQ(direction_from_positions(5, 5, 6, 6), std::optional<std::uint8_t>(7));
  EXPECT_EQ(direction_from_positions(5, 5, 4, 5), std::optional<std::uint8_t>(2));
  EXPECT_EQ(direction_from_positions(0, 65535, 65535, 0), std::optional<std::uint8_t>(5));
  EXPECT_EQ(direction_from_positions(7, 0, 7, 1), std::optional<std::uint8_t>(0));
}

}  // namespace
}  // namespace movement_test
