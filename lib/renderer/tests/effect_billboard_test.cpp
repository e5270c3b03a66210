// Billboard records: camera-facing quads, discs, fans and rings in screen
// pixels with a depth, with the default orbit camera (target at the
// origin, 200 units away, pitch 55°, vertical field of view 15°).
#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/effect_dispatch.hpp>
#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/renderer/sprite_projection.hpp>
#include <kelvanor/test_support/image_compare.hpp>
#include <kelvanor/test_support/map_writers.hpp>

#include "effect/primitive_renderers.hpp"
#include "effect_primitive_fixture.hpp"
#include "gl_fixture.hpp"
#include "map_fixture.hpp"
#include "test_archive.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kelvanor::renderer::effect_billboard_test {
namespace {

using effects::DrawBlend;
using effects::EffectDrawList;
using effects::EffectPrimitiveDraw;

constexpr float kBbWidth = 320.0F;
constexpr float kBbHeight = 240.0F;
// Pixels per world unit 200 units in front of the camera:
// cot(7.5°) / 200 × 240 / 2.
constexpr float kPixelsAtTarget = 4.5574524F;
constexpr effects::CornerUvs kQuadUvs{{{0.1F, 0.2F}, {0.9F, 0.2F}, {0.1F, 0.8F}, {0.9F, 0.8F}}};

Camera billboard_camera() {
  Camera camera;
  camera.aspect = kBbWidth / kBbHeight;
  return camera;
}

std::vector<DrawRecord> records_of(const EffectDrawList& list) {
  const gpu::BindGroup white;
  const TextureLookup lookup = [](std::string_view) -> const gpu::BindGroup* { return nullptr; };
  return effect::primitives::prepare_billboard_records(list, billboard_camera(), kBbWidth,
                                                       kBbHeight, white, lookup);
}

std::vector<DrawRecord> records_of(const EffectPrimitiveDraw& draw) {
  EffectDrawList list;
  list.push(draw);
  return records_of(list);
}

effects::Billboard quad_at(effects::Float3 position, float rotation = 0.0F) {
  effects::Billboard draw;
  draw.uv = kQuadUvs;
  draw.color = {1.0F, 0.5F, 0.25F, 0.75F};
  draw.width = 2.0F;
  draw.height = 4.0F;
  draw.position = position;
  draw.rotation = rotation;
  return draw;
}

TEST(BillboardRecords, QuadCornersRotatedAboutTheScreenPointWithTheirUvs) {
  const float hx = 1.0F * kPixelsAtTarget;
  const float hy = 2.0F * kPixelsAtTarget;
  struct Case {
    float rotation;
    std::array<std::array<float, 2>, 4> corners;
  };
  const Case cases[] = {
      {0.0F,
       {{{160 - hx, 120 - hy}, {160 + hx, 120 - hy}, {160 - hx, 120 + hy}, {160 + hx, 120 + hy}}}},
      // A quarter turn takes (dx, dy) to (-dy, dx).
      {kPi / 2,
       {{{160 + hy, 120 - hx}, {160 + hy, 120 + hx}, {160 - hy, 120 - hx}, {160 - hy, 120 + hx}}}},
  };
  const auto target = billboard_camera().world_to_screen_with_depth(0, 0, 0, kBbWidth, kBbHeight);
  ASSERT_TRUE(target);
  const float nearer = target->ndc_depth - 10.0F / (target->clip_w * target->clip_w);
  for (const auto& c : cases) {
    const auto records = records_of(quad_at({0, 0, 0}, c.rotation));
    ASSERT_EQ(records.size(), 1U);
    const auto& r = records[0];
    EXPECT_EQ(r.kind, kBillboardKind);
    EXPECT_EQ(r.indices, (std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2}));
    EXPECT_NEAR(r.view_z, -200.0F, 1e-3F);
    ASSERT_EQ(r.vertices.size(), 4U);
    for (std::size_t i = 0; i < 4; ++i) {
      const auto& v = r.vertices[i];
      EXPECT_NEAR(v.position[0], c.corners[i][0], 1e-3F) << c.rotation << " corner " << i;
      EXPECT_NEAR(v.position[1], c.corners[i][1], 1e-3F) << c.rotation << " corner " << i;
      EXPECT_FLOAT_EQ(v.position[2], nearer);
      EXPECT_EQ(v.tex_coord[0], kQuadUvs[i][0]);
      EXPECT_EQ(v.tex_coord[1], kQuadUvs[i][1]);
      EXPECT_EQ(v.color[3], 0.75F);
    }
  }
}

TEST(BillboardRecords, OnTopAndAnchoredQuadsTakeTheirOwnDepth) {
  effects::BillboardOnTop on_top;
  on_top.width = 2.0F;
  on_top.height = 2.0F;
  const auto top = records_of(on_top);
  ASSERT_EQ(top.size(), 1U);
  for (const auto& v : top[0].vertices) EXPECT_EQ(v.position[2], 0.0F);

  effects::BillboardAnchored anchored;
  anchored.width = 2.0F;
  anchored.height = 2.0F;
  anchored.position = {0, 0, 0};
  anchored.depth_anchor = {0, -30, 0};
  const auto expected =
      sprite_projection::BillboardProjector(billboard_camera(), kBbWidth, kBbHeight)
          .depth_anchored({0, 0, 0}, {0, -30, 0});
  ASSERT_TRUE(expected);
  const auto records = records_of(anchored);
  ASSERT_EQ(records.size(), 1U);
  EXPECT_EQ(records[0].view_z, expected->view_z);
  for (const auto& v : records[0].vertices) EXPECT_EQ(v.position[2], expected->depth);
  EXPECT_NEAR(records[0].vertices[3].position[0], 160.0F + kPixelsAtTarget, 1e-3F);
}

TEST(BillboardRecords, BehindTheCameraNothingFarToTheSideARecord) {
  const Vec3 eye = billboard_camera().eye();
  // Twice as far from the target as the eye, on the same side.
  const effects::Float3 behind{2 * eye.x, 2 * eye.y, 2 * eye.z};
  effects::BillboardAnchored anchored_behind;
  anchored_behind.depth_anchor = behind;
  effects::BillboardRing ring_behind;
  ring_behind.radius = 5.0F;
  ring_behind.position = behind;
  const EffectPrimitiveDraw nothing_cases[] = {quad_at(behind), anchored_behind, ring_behind};
  for (const auto& draw : nothing_cases) {
    EXPECT_TRUE(records_of(draw).empty()) << "alternative " << draw.index();
  }
  EXPECT_EQ(records_of(quad_at({3000, 0, 0})).size(), 1U);
}

TEST(BillboardRecords, DiscAndFanHaveAtLeastEightSegments) {
  struct Case {
    std::uint32_t segments;
    std::size_t vertices;
    std::size_t indices;
  };
  const Case cases[] = {{0, 10, 24}, {3, 10, 24}, {8, 10, 24}, {12, 14, 36}};
  for (const auto& c : cases) {
    effects::BillboardDisc disc;
    disc.radius = 4.0F;
    disc.segments = c.segments;
    effects::BillboardFan fan;
    fan.radius = 4.0F;
    fan.segments = c.segments;
    fan.u_repeat = 2.0F;
    for (const auto& r : {records_of(disc), records_of(fan)}) {
      ASSERT_EQ(r.size(), 1U);
      EXPECT_EQ(r[0].vertices.size(), c.vertices) << c.segments;
      ASSERT_EQ(r[0].indices.size(), c.indices) << c.segments;
      EXPECT_EQ(r[0].indices[0], 0U);
      EXPECT_EQ(r[0].indices.back(), c.vertices - 1);
    }
  }
}

TEST(BillboardRecords, DiscHalvesItsSizeAndTurnsItsRimFanDoesNeither) {
  effects::BillboardDisc disc;
  disc.radius = 4.0F;  // a diameter
  disc.rotation = kPi / 2;
  const auto d = records_of(disc);
  ASSERT_EQ(d.size(), 1U);
  const auto& rim0 = d[0].vertices[1];
  EXPECT_NEAR(rim0.position[0], 160.0F, 1e-3F);
  EXPECT_NEAR(rim0.position[1], 120.0F + 2.0F * kPixelsAtTarget, 1e-3F);
  EXPECT_EQ(rim0.tex_coord[0], 1.0F);  // the texture does not turn
  EXPECT_EQ(d[0].vertices[0].tex_coord[1], 0.5F);
  EXPECT_GT(d[0].vertices[0].position[2], 0.0F);

  effects::BillboardFan fan;
  fan.radius = 4.0F;
  fan.u_repeat = 2.0F;
  const auto f = records_of(fan);
  ASSERT_EQ(f.size(), 1U);
  const auto& v = f[0].vertices;
  EXPECT_EQ(v[0].tex_coord[0], 0.5F);
  EXPECT_EQ(v[0].tex_coord[1], 1.0F);
  EXPECT_NEAR(v[1].position[0], 160.0F + 4.0F * kPixelsAtTarget, 1e-3F);
  EXPECT_NEAR(v[3].tex_coord[0], 0.5F, 1e-6F);  // 2 / 8 of a span of 2
  EXPECT_EQ(v.back().tex_coord[0], 2.0F);
  for (const auto& vertex : v) EXPECT_EQ(vertex.position[2], 0.0F);
}

TEST(BillboardRecords, RingBand) {
  effects::BillboardRing ring;
  ring.radius = 0.0F;
  ring.width = 1.0F;
  EXPECT_TRUE(records_of(ring).empty());

  ring.radius = 3.0F;
  ring.width = 5.0F;  // wider than the ring: the inner edge is the centre
  ring.u_repeat = 1.0F;
  const auto r = records_of(ring);
  ASSERT_EQ(r.size(), 1U);
  ASSERT_EQ(r[0].vertices.size(), 18U);
  EXPECT_EQ(r[0].indices.size(), 48U);
  for (std::size_t j = 0; j < r[0].vertices.size(); j += 2) {
    const auto& outer = r[0].vertices[j];
    const auto& inner = r[0].vertices[j + 1];
    EXPECT_NEAR(inner.position[0], 160.0F, 1e-3F) << j;
    EXPECT_NEAR(inner.position[1], 120.0F, 1e-3F) << j;
    EXPECT_NEAR(std::hypot(outer.position[0] - 160.0F, outer.position[1] - 120.0F),
                3.0F * kPixelsAtTarget, 1e-3F);
    EXPECT_EQ(outer.tex_coord[1], 0.0F);
    EXPECT_EQ(inner.tex_coord[1], 1.0F);
    EXPECT_EQ(outer.position[2], 0.0F);
  }
  EXPECT_EQ((std::vector<std::uint32_t>(r[0].indices.begin(), r[0].indices.begin() + 6)),
            (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3}));
}

TEST(BillboardRecords, BucketFromTheBlend) {
  struct Case {
    DrawBlend blend;
    BlendBucket bucket;
  };
  const Case cases[] = {
      {DrawBlend::Alpha{}, BlendBucket::AlphaDepth},
      {DrawBlend::AlphaPlain{}, BlendBucket::AlphaDepth},
      {DrawBlend::Additive{}, BlendBucket::AdditiveDepth},
      {DrawBlend::AdditiveLast{}, BlendBucket::AdditiveLast},
      {DrawBlend::Factors{2, 6}, BlendBucket::AlphaDepth},
      {DrawBlend::Factors{5, 2}, BlendBucket::AdditiveDepth},
  };
  for (const auto& c : cases) {
    auto draw = quad_at({0, 0, 0});
    draw.blend = c.blend;
    const auto records = records_of(draw);
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].bucket, c.bucket) << "mode " << c.blend.mode();
  }
}

TEST(BillboardRecords, OrderIsThePlaceAmongAllDrawsOfTheList) {
  EffectDrawList list;
  list.push(effects::Sphere{});
  list.push(effects::Sphere{});
  list.push(quad_at({0, 0, 0}));
  list.push(effects::GroundDisc{});
  effects::BillboardDisc disc;
  disc.radius = 1.0F;
  list.push(disc);
  list.push_behind(quad_at({0, 0, 0}));  // the behind list is not read
  const auto records = records_of(list);
  ASSERT_EQ(records.size(), 2U);
  EXPECT_EQ(records[0].order, 2U);
  EXPECT_EQ(records[1].order, 4U);
}

// ---- A real frame over a small map, the camera looking down.

using test_support::Rgba;

class BillboardFrameTest : public testing::EffectFrameTest {
 protected:
  void SetUp() override {
    EffectFrameTest::SetUp();
    load_small_map();
    look_at({20.0F, 0.0F, 20.0F}, 150.0F, 80.0F);
  }

  // The colour of the frame's centre pixel, under the camera's target.
  Rgba centre_of(const EffectDrawList* effects) {
    return pixel_under(draw(effects), {20.0F, 0.0F, 20.0F});
  }
};

void expect_colour(Rgba actual, Rgba expected, const std::string& what) {
  EXPECT_TRUE(test_support::colors_close(actual, expected))
      << what << ": " << actual << ", expected " << expected;
}

// A quad of the white fallback texture, 20 units square, `depth` below the
// ground under the camera's target.
template <typename Quad>
Quad green_quad_under_ground(float depth) {
  Quad quad;
  quad.uv = {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
  quad.color = {0.0F, 1.0F, 0.0F, 1.0F};
  quad.width = 20.0F;
  quad.height = 20.0F;
  quad.position = {20.0F, depth, 20.0F};
  return quad;
}

TEST_F(BillboardFrameTest, UnderTheGroundOnlyTheOnTopAndAnchoredQuadsShow) {
  const Rgba ground = centre_of(nullptr);
  ASSERT_LT(ground.g, 200) << ground;
  const Rgba green{0, 255, 0, 255};
  auto anchored = green_quad_under_ground<effects::BillboardAnchored>(30.0F);
  anchored.depth_anchor = {20.0F, -20.0F, 20.0F};
  struct Row {
    const char* name;
    EffectPrimitiveDraw draw;
    Rgba expected;
  };
  const Row rows[] = {
      {"depth-tested", green_quad_under_ground<effects::Billboard>(30.0F), ground},
      {"on top", green_quad_under_ground<effects::BillboardOnTop>(30.0F), green},
      {"anchored above the ground", anchored, green},
  };
  for (const auto& row : rows) {
    EffectDrawList list;
    list.push(row.draw);
    expect_colour(centre_of(&list), row.expected, row.name);
  }
}

TEST_F(BillboardFrameTest, AdditiveLastQuadIsDrawnLastAndAlphaBlended) {
  auto last = green_quad_under_ground<effects::Billboard>(-5.0F);
  last.color = {0.0F, 1.0F, 0.0F, 0.5F};
  last.blend = DrawBlend::AdditiveLast{};
  auto red = green_quad_under_ground<effects::Billboard>(-5.0F);
  red.color = {1.0F, 0.0F, 0.0F, 1.0F};
  EffectDrawList list;
  list.push(last);  // first in the list, drawn after the red quad
  list.push(red);
  // Half green over red; added it would keep the full red.
  expect_colour(centre_of(&list), Rgba{128, 128, 0, 255}, "additive-last over alpha");
}

}  // namespace
}  // namespace kelvanor::renderer::effect_billboard_test
