#include <kelvanor/effects/draw_fields.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace draw_fields_test {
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

namespace {

// The renderer's reading of each field, applied to a value as the kinds
// state it.
TEST(EffectDrawFields, SettersWriteTheRenderersReading) {
  kelvanor::effects::BillboardDisc disc;
  kelvanor::effects::set_billboard_disc_radius(disc, 3.0F);
  EXPECT_EQ(disc.radius, 6.0F);  // drawn as the diameter
  EXPECT_EQ(disc.radius_copy, 6.0F);

  EXPECT_EQ(kelvanor::effects::line_strip_uv_along_v(true), 1);
  EXPECT_EQ(kelvanor::effects::line_strip_uv_along_v(false), 0);

  // Bottom edge 0.8, top edge half of it: the renderer lights the top with
  // the colour's alpha and the bottom with that times the extra field.
  kelvanor::effects::Frustum frustum;
  kelvanor::effects::set_frustum_alphas(frustum, 0.8F, 0.5F);
  EXPECT_FLOAT_EQ(frustum.color[3], 0.4F);
  EXPECT_FLOAT_EQ(frustum.color[3] * frustum.top_alpha, 0.8F);
  kelvanor::effects::set_frustum_alphas(frustum, 0.8F, 0.0F);
  EXPECT_EQ(frustum.color[3], 0.0F);
  EXPECT_EQ(frustum.top_alpha, 0.0F);

  kelvanor::effects::Cylinder cylinder;
  kelvanor::effects::set_cylinder_alphas(cylinder, 0.8F, 0.2F);
  EXPECT_EQ(cylinder.color[3], 0.2F);   // the top edge's
  EXPECT_EQ(cylinder.top_alpha, 0.8F);  // the bottom edge's
}

}  // namespace
}  // namespace draw_fields_test
