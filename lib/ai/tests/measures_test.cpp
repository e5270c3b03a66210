#include <kelvanor/ai/measures.hpp>

#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace kelvanor::ai::measures_test {
namespace {

TEST(Measures, ThreeDistancesOfOneOffset) {
  struct Case {
    Cell a, b;
    std::int32_t cell;
    std::int64_t square, steps;
  };
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  const std::vector<Case> cases = {
      {{0, 0}, {3, 4}, 5, 4, 7},
      {{3, 4}, {0, 0}, 5, 4, 7},
      {{5, 5}, {6, 6}, 1, 1, 2},  // floor of 1.41
      {{0, 0}, {3, -3}, 4, 3, 6},
      {{-2, 7}, {-2, 7}, 0, 0, 0},
      // Differences beyond 32 bits: the cell distance saturates, the other
      // two stay exact.
      {{kMin, kMin}, {kMax, kMax}, kMax, 4294967295LL, 8589934590LL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " - " << c.b.x << "," << c.b.y);
    EXPECT_EQ(cell_distance(c.a, c.b), c.cell);
    EXPECT_EQ(square_distance(c.a, c.b), c.square);
    EXPECT_EQ(step_sum(c.a, c.b), c.steps);
  }
}

TEST(Measures, PercentageRoundsAndIsZeroWithoutMaximum) {
  EXPECT_EQ(percentage(1, 3), 33);
  EXPECT_EQ(percentage(2, 3), 67);
  EXPECT_EQ(percentage(1, 2), 50);
  EXPECT_EQ(percentage(100, 100), 100);
  EXPECT_EQ(percentage(5, 0), 0);
  EXPECT_EQ(percentage(0xFFFFFFFFU, 1), std::numeric_limits<std::int32_t>::max());
}

TEST(Measures, MidpointHalvesTowardsZero) {
  EXPECT_EQ(midpoint({40, 10}, {0, 0}), (Cell{20, 5}));
  EXPECT_EQ(midpoint({7, 3}, {0, 0}), (Cell{3, 1}));
  // -7 / 2 is -3, not -4.
  EXPECT_EQ(midpoint({-7, -3}, {0, 0}), (Cell{-3, -1}));
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(midpoint({kMax, kMax}, {kMax, kMax}), (Cell{kMax, kMax}));
}

TEST(Measures, HomunculusFamilyOnlyForTypesOneToSixteen) {
  EXPECT_EQ(homunculus_family(0), std::nullopt);
  EXPECT_EQ(homunculus_family(1), 1);
  EXPECT_EQ(homunculus_family(4), 0);
  EXPECT_EQ(homunculus_family(7), 3);
  EXPECT_EQ(homunculus_family(16), 0);
  EXPECT_EQ(homunculus_family(17), std::nullopt);
}

TEST(Measures, AdjustStepsOffTheTargetThenWalksRoundIt) {
  EXPECT_EQ(adjust_cw({5, 5}, {5, 5}), (Cell{6, 5}));
  EXPECT_EQ(adjust_ccw({5, 5}, {5, 5}), (Cell{4, 5}));
  // The ring of eight cells around (5, 5), each way, back to the start.
  const std::vector<Cell> clockwise = {{6, 5}, {6, 4}, {5, 4}, {4, 4}, {4, 5},
                                       {4, 6}, {5, 6}, {6, 6}, {6, 5}};
  for (std::size_t i = 0; i + 1 < clockwise.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(adjust_cw(clockwise[i], {5, 5}), clockwise[i + 1]);
    EXPECT_EQ(adjust_ccw(clockwise[i + 1], {5, 5}), clockwise[i]);
  }
}

}  // namespace
}  // namespace kelvanor::ai::measures_test
