#include <kelvanor/effects/draw_fields.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

namespace fields = kelvanor::effects;

TEST(EffectDrawCounts, SegmentFloorsApplyBelowTheirLimitOnly) {
  struct Row {
    std::uint32_t (*floor)(std::uint32_t);
    std::uint32_t given;
    std::uint32_t drawn;
  };
  const Row rows[] = {
      {fields::drawn_disc_segments, 0, 8},    {fields::drawn_disc_segments, 8, 8},
      {fields::drawn_disc_segments, 9, 9},    {fields::drawn_disc_segments, 64, 64},
      {fields::drawn_sphere_rings, 0, 2},     {fields::drawn_sphere_rings, 2, 2},
      {fields::drawn_sphere_rings, 3, 3},     {fields::drawn_sphere_slices, 0, 3},
      {fields::drawn_sphere_slices, 3, 3},    {fields::drawn_sphere_slices, 4, 4},
      {fields::drawn_frustum_segments, 0, 3}, {fields::drawn_frustum_segments, 3, 3},
      {fields::drawn_frustum_segments, 4, 4},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.floor(row.given), row.drawn) << "given " << row.given;
  }
}

TEST(EffectDrawCounts, GroundDiscSegmentsFollowTheClampedArc) {
  struct Row {
    float arc;
    std::uint32_t segments;
    float clamped;
  };
  const Row rows[] = {
      {90.0F, 8, 90.0F},    // ceil(8) = 8
      {5.0F, 3, 5.0F},      // ceil(0.44) = 1, raised to 3
      {100.0F, 9, 100.0F},  // ceil(8.9) = 9
      {360.0F, 32, 360.0F},
      {720.0F, 32, 360.0F},
      {0.0F, 3, 0.0F},
      {-45.0F, 3, 0.0F},
      {std::numeric_limits<float>::quiet_NaN(), 3, 0.0F},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(fields::ground_disc_segments(row.arc), row.segments) << "arc " << row.arc;
    EXPECT_EQ(fields::ground_disc_arc(row.arc), row.clamped) << "arc " << row.arc;
  }
}

}  // namespace
