#include <kelvanor/effects/projectile.hpp>
#include <kelvanor/effects/radial_emitter.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

namespace projectile_test {
namespace {

using kelvanor::effects::ProjectileCursor;

TEST(ProjectileCursor, EndsSharingXAndZHaveArrivedFromTheStart) {
  const std::array<float, 3> from{4, 0, 7};
  const std::array<float, 3> to{4, -10, 7};
  const auto cursor = ProjectileCursor::create(from, to, 2.0F);
  EXPECT_EQ(cursor.dir_x, 0.0F);
  EXPECT_EQ(cursor.dir_z, 1.0F);
  EXPECT_EQ(cursor.progress(), 1.0F);
  EXPECT_EQ(cursor.pos(), to);
}

TEST(ProjectileCursor, TravelsAThreeFourFiveLegStepByStep) {
  // Horizontal leg (3, 4): distance 5, direction (0.6, 0.8); the height
  // (0 to -10) follows the share travelled.
  auto cursor = ProjectileCursor::create({1, 0, 1}, {4, -10, 5}, 2.0F);
  EXPECT_FLOAT_EQ(cursor.distance, 5.0F);
  EXPECT_NEAR(cursor.dir_x, 0.6F, 1e-6F);
  EXPECT_NEAR(cursor.dir_z, 0.8F, 1e-6F);

  cursor.step();  // 2 of 5
  EXPECT_FLOAT_EQ(cursor.progress(), 0.4F);
  const auto mid = cursor.pos();
  EXPECT_NEAR(mid[0], 1.0F + 1.2F, 1e-5F);
  EXPECT_NEAR(mid[1], -4.0F, 1e-5F);
  EXPECT_NEAR(mid[2], 1.0F + 1.6F, 1e-5F);

  cursor.step();
  cursor.step();  // 6 is kept at 5
  EXPECT_EQ(cursor.travelled, 5.0F);
  EXPECT_EQ(cursor.progress(), 1.0F);
  EXPECT_EQ(cursor.pos(), (std::array<float, 3>{4, -10, 5}));
}

TEST(ProjectileCursor, SpeedsNotAboveTheFloorMoveAThousandthPerStep) {
  for (const float speed : {0.0F, -3.0F, std::numeric_limits<float>::quiet_NaN()}) {
    auto cursor = ProjectileCursor::create({0, 0, 0}, {0, 0, 10}, speed);
    cursor.step();
    EXPECT_FLOAT_EQ(cursor.travelled, 0.001F) << "speed " << speed;
  }
}

TEST(RadialEmitter, ActiveListsTheActiveSlotsInOrderWithTheirIndex) {
  kelvanor::effects::RadialEmitter emitter;
  emitter.slots[1].active = true;
  emitter.slots[1].radius = 3.0F;
  emitter.slots[3].active = true;
  const auto active = emitter.active();
  ASSERT_EQ(active.size(), 2u);
  EXPECT_EQ(active[0].index, 1u);
  EXPECT_EQ(active[0].slot.get().radius, 3.0F);
  EXPECT_EQ(active[1].index, 3u);

  auto& slot = emitter.slots[0];
  slot.age = std::numeric_limits<std::uint32_t>::max() - 1;
  slot.age_one_frame();
  slot.age_one_frame();
  EXPECT_EQ(slot.age, std::numeric_limits<std::uint32_t>::max());
}

}  // namespace
}  // namespace projectile_test
