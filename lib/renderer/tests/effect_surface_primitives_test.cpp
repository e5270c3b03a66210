// The thin effect shapes (world quads, flat and upright rectangles, rings
// of walls, ribbons, clip-space overlays): which renderer takes a draw, the
// meshes they build, and what a real frame shows.
#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/effect/ribbon.hpp>
#include <kelvanor/renderer/effect_dispatch.hpp>
#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/renderer/texture.hpp>
#include <kelvanor/test_support/image_compare.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/map_writers.hpp>

#include "effect_primitive_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace kelvanor::renderer::effect_surface_primitives_test {
namespace {

// The curve's samples as a list of their own.
std::vector<kelvanor::effects::Float3> tessellated(
    std::span<const kelvanor::effects::Float3> points, std::uint32_t samples) {
  std::vector<kelvanor::effects::Float3> out;
  kelvanor::renderer::effect::tessellate_catmull_rom(points, samples, out);
  return out;
}

using effects::DrawBlend;
using effects::EffectDrawList;
using effects::EffectPrimitiveDraw;
using effects::Float3;
using effects::Float4;
using effects::LineStrip;
using effects::RadialRing;
using effects::ScreenMesh;
using effects::ScreenQuad;
using effects::SplineStrip;
using effects::Texture3D;
using effects::WorldQuad;
using effects::WorldQuadOwned;
using test_support::Rgba;
using testing::effect_mesh_camera;
using testing::expect_color;
using testing::vertex_position;

constexpr float kClose = 1e-5F;

Float4 color_of(const SpriteVertex& v) { return {v.color[0], v.color[1], v.color[2], v.color[3]}; }
effects::Float2 uv_of(const SpriteVertex& v) { return {v.tex_coord[0], v.tex_coord[1]}; }

void expect_near(Vec3 actual, Vec3 expected, const std::string& what, float tolerance = kClose) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

bool same_bits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

WorldQuad ground_quad(DrawBlend blend, std::uint8_t flag) {
  WorldQuad q;
  q.corners = {{{0, 0, 0}, {4, 0, 0}, {4, -2, 6}, {0, -2, 6}}};
  q.uv = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  q.color = {1.0F, 0.5F, 0.25F, 0.75F};
  q.blend = blend;
  q.bucket_flag = flag;
  return q;
}

RadialRing even_ring(std::uint32_t segments, float sweep) {
  RadialRing r;
  r.color = {1, 1, 1, 1};
  r.center = {10.0F, -1.0F, 5.0F};
  r.radius = 4.0F;
  r.tilt = kPi / 2.0F;
  r.sweep = sweep;
  r.segments = segments;
  r.height = 2.0F;
  r.height_profile.fill(1.0F);
  return r;
}

LineStrip strip(std::vector<Float3> points) {
  LineStrip s;
  s.points = std::move(points);
  s.color = {0.5F, 0.5F, 0.5F, 1.0F};
  s.uv_scale = 0.5F;
  s.width = 1.0F;
  return s;
}

using EffectSurfacePrimitivesTest = testing::EffectMeshTest;

TEST_F(EffectSurfacePrimitivesTest, WorldQuadsGoToOneRendererByTheirBlend) {
  struct Row {
    const char* name;
    DrawBlend blend;
    std::uint8_t flag;
    std::uint8_t kind;
    BlendBucket bucket;
  };
  const Row rows[] = {
      {"plain alpha", DrawBlend::AlphaPlain{}, 0, 6, BlendBucket::AlphaDepth},
      {"plain alpha, depth test off", DrawBlend::AlphaPlain{}, 1, 6, BlendBucket::AlphaOnTop},
      {"additive, depth test off", DrawBlend::Additive{}, 1, 5, BlendBucket::AdditiveOnTop},
      {"alpha", DrawBlend::Alpha{}, 0, 5, BlendBucket::AlphaDepth},
      {"additive last", DrawBlend::AdditiveLast{}, 1, 5, BlendBucket::AdditiveLast},
      {"inverse source alpha factors", DrawBlend::Factors{5, 6}, 0, 5, BlendBucket::AlphaDepth},
  };
  for (const auto& row : rows) {
    const auto quad = ground_quad(row.blend, row.flag);
    WorldQuadOwned owned{"found.bmp", quad.corners, quad.uv,
                         quad.color,  quad.blend,   quad.bucket_flag};
    EffectDrawList list;
    list.push(quad);
    list.push(owned);
    const auto shaped = prepare(5, list);
    const auto plain = prepare(6, list);
    const auto& taken = row.kind == 5 ? shaped : plain;
    EXPECT_TRUE((row.kind == 5 ? plain : shaped).empty()) << row.name;
    ASSERT_EQ(taken.size(), 2U) << row.name;
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(taken[i].kind, row.kind) << row.name;
      EXPECT_EQ(taken[i].bucket, row.bucket) << row.name;
      EXPECT_EQ(taken[i].order, i) << row.name;
    }
    EXPECT_EQ(taken[1].texture.label(), "found") << row.name;
    EXPECT_EQ(taken[0].texture.label(), renderer->white_bind_group().label()) << row.name;
  }
}

TEST_F(EffectSurfacePrimitivesTest, WorldQuadMeshesItsCornersAndSortsByTheirAverage) {
  const auto quad = ground_quad(DrawBlend::Alpha{}, 0);
  const auto record = prepare(5, [&] {
    EffectDrawList list;
    list.push(quad);
    return list;
  }())[0];
  ASSERT_EQ(record.vertices.size(), 4U);
  for (std::size_t k = 0; k < 4; ++k) {
    const auto& c = quad.corners[k];
    expect_near(vertex_position(record.vertices[k]), {c[0], c[1], c[2]},
                "corner " + std::to_string(k));
    EXPECT_EQ(record.vertices[k].tex_coord[0], quad.uv[k][0]);
    EXPECT_EQ(record.vertices[k].tex_coord[1], quad.uv[k][1]);
    EXPECT_EQ(record.vertices[k].color[3], 0.75F);
    EXPECT_EQ(record.vertices[k].color[1], 0.5F);
  }
  EXPECT_EQ(record.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_FLOAT_EQ(record.view_z, view_z(effect_mesh_camera(), {2, -1, 3}));
}

TEST_F(EffectSurfacePrimitivesTest, TextureRectangleLiesFlatTurnsOrStandsUpright) {
  struct Row {
    const char* name;
    std::uint32_t orientation;
    float angle;
    std::array<Vec3, 4> corners;  // from the centre
  };
  // Half width 2, half height 1.
  const Row rows[] = {
      {"flat", 0, kPi / 2.0F, {{{-2, 0, -1}, {2, 0, -1}, {2, 0, 1}, {-2, 0, 1}}}},
      {"flat, turned a quarter", 1, kPi / 2.0F, {{{1, 0, -2}, {1, 0, 2}, {-1, 0, 2}, {-1, 0, -2}}}},
      // Upright, bottom edge first (y grows downward).
      {"upright (7)", 7, 0.0F, {{{-2, 1, 0}, {2, 1, 0}, {2, -1, 0}, {-2, -1, 0}}}},
      {"upright along +z", 2, kPi / 2.0F, {{{0, 1, -2}, {0, 1, 2}, {0, -1, 2}, {0, -1, -2}}}},
  };
  for (const auto& row : rows) {
    Texture3D t;
    t.orientation = row.orientation;
    t.angle = row.angle;
    t.half_width = 2.0F;
    t.half_height = 1.0F;
    t.center = {5.0F, -3.0F, 7.0F};
    t.uv = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    t.color = {1, 1, 1, 1};
    const auto records = prepare_one(t);
    ASSERT_EQ(records.size(), 1U) << row.name;
    const auto& record = records[0];
    EXPECT_EQ(record.kind, 7);
    for (std::size_t k = 0; k < 4; ++k) {
      expect_near(vertex_position(record.vertices[k]), Vec3{5, -3, 7} + row.corners[k],
                  std::string(row.name) + " corner " + std::to_string(k));
      EXPECT_EQ(record.vertices[k].tex_coord[0], t.uv[k][0]);
    }
    EXPECT_EQ(record.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_FLOAT_EQ(record.view_z, view_z(effect_mesh_camera(), {5, -3, 7})) << row.name;
  }
}

// The ring's bottom points in order: the first base of every segment, then
// the last segment's second base.
std::vector<Vec3> ring_bases(const DrawRecord& record) {
  std::vector<Vec3> out;
  for (std::size_t b = 0; b < record.vertices.size(); b += 4)
    out.push_back(vertex_position(record.vertices[b]));
  if (!record.vertices.empty())
    out.push_back(vertex_position(record.vertices[record.vertices.size() - 3]));
  return out;
}

TEST_F(EffectSurfacePrimitivesTest, RadialRingClosesAFullTurnExactly) {
  const auto full = prepare_one(even_ring(8, 0.0F));
  ASSERT_EQ(full.size(), 1U);
  const auto bases = ring_bases(full[0]);
  ASSERT_EQ(bases.size(), 9U);
  EXPECT_TRUE(same_bits(bases.front(), bases.back()));
  // The top of the last segment's end is the first segment's top too.
  EXPECT_TRUE(same_bits(vertex_position(full[0].vertices[3]),
                        vertex_position(full[0].vertices[full[0].vertices.size() - 2])));

  const auto half = prepare_one(even_ring(8, kPi));
  const auto half_bases = ring_bases(half[0]);
  ASSERT_EQ(half_bases.size(), 9U);
  for (std::size_t i = 0; i < 9; ++i) {
    for (std::size_t j = i + 1; j < 9; ++j) {
      EXPECT_GT(length(half_bases[i] - half_bases[j]), 0.1F) << i << " and " << j;
    }
  }
  // From angle 0 (+x) round to π (−x), radius 4 about (10, −1, 5).
  expect_near(half_bases.front(), {14, -1, 5}, "half turn start");
  expect_near(half_bases.back(), {6, -1, 5}, "half turn end");
}

TEST_F(EffectSurfacePrimitivesTest, RadialRingWallsStandByTiltWithTheirProfileHeights) {
  auto r = even_ring(4, 0.0F);
  r.height_profile[1] = 3.0F;
  const Vec3 c{10, -1, 5};
  struct Row {
    const char* name;
    float tilt;
    Vec3 rise_at_1;  // the top of point 1 (angle π/2, +z) above its base
  };
  // Height 2 × profile 3 = 6.
  const Row rows[] = {{"upright", kPi / 2.0F, {0, -6, 0}}, {"flat outwards", 0.0F, {0, 0, 6}}};
  for (const auto& row : rows) {
    r.tilt = row.tilt;
    const auto record = prepare_one(r)[0];
    ASSERT_EQ(record.vertices.size(), 16U) << row.name;
    // Segment 0: base 0, base 1, top 1, top 0; uvs (i / n, 1) below, 0 above.
    expect_near(vertex_position(record.vertices[1]), c + Vec3{0, 0, 4}, row.name);
    expect_near(vertex_position(record.vertices[2]), c + Vec3{0, 0, 4} + row.rise_at_1, row.name);
    EXPECT_FLOAT_EQ(record.vertices[0].tex_coord[0], 0.0F);
    EXPECT_FLOAT_EQ(record.vertices[1].tex_coord[0], 0.25F);
    EXPECT_FLOAT_EQ(record.vertices[1].tex_coord[1], 1.0F);
    EXPECT_FLOAT_EQ(record.vertices[2].tex_coord[1], 0.0F);
    EXPECT_EQ(std::vector<std::uint32_t>(record.indices.begin() + 6, record.indices.begin() + 12),
              (std::vector<std::uint32_t>{4, 5, 6, 4, 6, 7}));
    EXPECT_FLOAT_EQ(record.view_z, view_z(effect_mesh_camera(), c));
  }
}

TEST_F(EffectSurfacePrimitivesTest, RadialRingLeavesOutFlatSegments) {
  struct Row {
    const char* name;
    RadialRing ring;
    std::size_t kept_segments;
  };
  auto gapped = even_ring(8, 0.0F);
  gapped.height_profile[2] = gapped.height_profile[3] = gapped.height_profile[4] = 0.0F;
  auto below = even_ring(8, 0.0F);
  below.height_profile[0] = -1.0F;  // segment 7 keeps its other end
  below.height_profile[1] = 0.0F;
  // 30 segments over a profile of 21: point 21 reuses height 0.
  auto wrapped = even_ring(30, 0.0F);
  wrapped.height_profile.fill(0.0F);
  wrapped.height_profile[0] = 1.0F;
  auto open = even_ring(8, kPi);
  open.height_profile.fill(0.0F);
  open.height_profile[8] = 1.0F;  // only the open ring's last point stands
  const Row rows[] = {
      {"points 2 to 4 flat: segments 2 and 3 go", gapped, 6},
      {"points 0 and 1 not positive: segment 0 goes", below, 7},
      {"the profile repeats past 21 points", wrapped, 4},
      {"an open ring's last point", open, 1},
      {"all flat: an empty record",
       [] {
         auto r = even_ring(8, 0.0F);
         r.height_profile.fill(0.0F);
         return r;
       }(),
       0},
  };
  for (const auto& row : rows) {
    const auto records = prepare_one(row.ring);
    ASSERT_EQ(records.size(), 1U) << row.name;
    EXPECT_EQ(records[0].vertices.size(), 4 * row.kept_segments) << row.name;
    EXPECT_EQ(records[0].indices.size(), 6 * row.kept_segments) << row.name;
  }
}

TEST_F(EffectSurfacePrimitivesTest, RingOfFlatSegmentsDrawsNothing) {
  auto flat = even_ring(8, 0.0F);
  flat.height_profile.fill(0.0F);
  const auto records = prepare_one(flat);
  EffectDispatcher dispatcher(renderer->device());
  testing::PassRecorder recorder;
  {
    gpu::CommandEncoder encoder(renderer->device(), "test");
    renderer->device().set_pass_observer(&recorder);
    dispatcher.dispatch(records, encoder, gpu::View::surface(), RenderDevice::depth_view(),
                        renderer->global_uniforms().bind_group(), renderer->overlay_sprites(),
                        renderer->primitive_registry());
    renderer->device().set_pass_observer(nullptr);
  }
  EXPECT_TRUE(recorder.passes.empty());
}

TEST_F(EffectSurfacePrimitivesTest, DegenerateSurfacesMakeNoRecord) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto no_segments = even_ring(0, 0.0F);
  auto no_radius = even_ring(8, 0.0F);
  no_radius.radius = 0.0F;
  auto nan_radius = even_ring(8, 0.0F);
  nan_radius.radius = nan;
  auto one_point = strip({{0, 0, 0}});
  auto no_width = strip({{0, 0, 0}, {1, 0, 0}});
  no_width.width = 0.0F;
  SplineStrip one_control;
  one_control.points = {{0, 0, 0}};
  one_control.segments = 8;
  one_control.width = 1.0F;
  SplineStrip spline_no_width;
  spline_no_width.points = {{0, 0, 0}, {1, 0, 0}};
  spline_no_width.segments = 8;
  struct Row {
    const char* name;
    EffectPrimitiveDraw draw;
  };
  const Row rows[] = {
      {"ring of no segments", no_segments},   {"ring of radius 0", no_radius},
      {"ring of NaN radius", nan_radius},     {"strip of one point", one_point},
      {"strip of width 0", no_width},         {"spline of one point", one_control},
      {"spline of width 0", spline_no_width},
  };
  for (const auto& row : rows) EXPECT_TRUE(prepare_one(row.draw).empty()) << row.name;
}

TEST(EffectRibbon, CatmullRomPassesThroughItsControlPointsAndEndsOnTheLast) {
  // Whole steps of s land on the control points; the last exactly.
  const std::vector<Float3> curve{
      {0.1F, 0.2F, 0.3F}, {1.7F, -2.3F, 0.9F}, {3.3F, 0.7F, -1.1F}, {4.1F, 2.9F, 0.3F}};
  const auto samples = tessellated(curve, 6);
  ASSERT_EQ(samples.size(), 7U);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(samples[2 * i], curve[i]) << i;
  // Odd sample counts never land on the inner points, but always on the ends.
  const auto odd = tessellated(curve, 7);
  ASSERT_EQ(odd.size(), 8U);
  EXPECT_EQ(odd.front(), curve.front());
  EXPECT_EQ(odd.back(), curve.back());

  // Two points and 8 samples: 9 points on the segment, in order, from the
  // first point exactly to the last exactly.
  const std::vector<Float3> line{{0.25F, 0.5F, -0.25F}, {0.75F, 0.0F, 0.75F}};
  const auto straight = tessellated(line, 8);
  ASSERT_EQ(straight.size(), 9U);
  float previous = 0.0F;
  for (std::size_t i = 0; i <= 8; ++i) {
    // The segment is (0.25, 0.5, -0.25) + t (0.5, -0.5, 1).
    const float t = (straight[i][0] - 0.25F) / 0.5F;
    EXPECT_NEAR(straight[i][1], 0.5F - 0.5F * t, 1e-6F) << i;
    EXPECT_NEAR(straight[i][2], -0.25F + t, 1e-6F) << i;
    EXPECT_GE(t, previous) << i;
    EXPECT_LE(t, 1.0F) << i;
    previous = t;
  }
  EXPECT_EQ(straight.front(), line.front());
  EXPECT_EQ(straight.back(), line.back());

  // Too few points or no samples: the points themselves.
  EXPECT_EQ(tessellated(line, 0), line);
  const std::vector<Float3> lone{{1, 1, 1}};
  EXPECT_EQ(tessellated(lone, 8), lone);
}

TEST_F(EffectSurfacePrimitivesTest, SplineStripIsDrawnThroughItsSamplesWithVAlong) {
  SplineStrip s;
  s.points = {{0, 0, 0}, {8, 0, 0}};
  s.segments = 8;
  s.width = 0.5F;
  s.color = {0.2F, 0.4F, 0.6F, 0.8F};
  const auto records = prepare_one(s);
  ASSERT_EQ(records.size(), 1U);
  const auto& record = records[0];
  EXPECT_EQ(record.kind, 9);
  ASSERT_EQ(record.vertices.size(), 18U);
  float previous = 0.0F;
  for (std::size_t i = 0; i <= 8; ++i) {
    // On the segment, in order, from one end to the other.
    const Vec3 middle =
        (vertex_position(record.vertices[2 * i]) + vertex_position(record.vertices[2 * i + 1])) *
        0.5F;
    EXPECT_NEAR(middle.y, 0.0F, 1e-6F) << i;
    EXPECT_NEAR(middle.z, 0.0F, 1e-6F) << i;
    EXPECT_GE(middle.x, previous) << i;
    previous = middle.x;
    // u scale 1, v along: (0, d) and (1, d), d the length so far.
    EXPECT_NEAR(record.vertices[2 * i].tex_coord[1], middle.x, 1e-5F) << i;
    EXPECT_EQ(record.vertices[2 * i].tex_coord[0], 0.0F);
    EXPECT_EQ(record.vertices[2 * i + 1].tex_coord[0], 1.0F);
    EXPECT_EQ(record.vertices[2 * i + 1].color[3], 0.8F);
  }
  EXPECT_NEAR(previous, 8.0F, 1e-6F);
  EXPECT_EQ(record.indices.size(), 48U);
  // Sorted by the middle sample, half way by symmetry.
  EXPECT_FLOAT_EQ(record.view_z, view_z(effect_mesh_camera(), {4, 0, 0}));
}

TEST(EffectRibbon, SideVectorFacesTheEyeWithFallbacks) {
  const Vec3 eye{0.0F, -50.0F, -50.0F};
  struct Row {
    const char* name;
    std::vector<Float3> points;
    Vec3 side;  // of the first point: vertex 1 minus the point
  };
  // Width 2. Towards the eye from the x axis: T × V with T = +x.
  const float r = 1.0F / std::sqrt(2.0F);
  const Row rows[] = {
      {"across the view", {{-5, 0, 0}, {5, 0, 0}}, Vec3{0, r, -r} * 2.0F},
      // Along the view ray: T × (0, 1, 0) with T along (0, 1, 1).
      {"seen along its tangent", {{0, -40, -40}, {0, -30, -30}}, Vec3{-2, 0, 0}},
      // Straight below the eye, vertical: (1, 0, 0).
      {"vertical below the eye", {{0, 0, -50}, {0, 10, -50}}, Vec3{2, 0, 0}},
  };
  for (const auto& row : rows) {
    std::vector<SpriteVertex> vertices;
    std::vector<std::uint32_t> indices;
    effect::build_ribbon(row.points, {2.0F, 1.0F, 0, {1, 1, 1, 1}, {}}, eye, vertices, indices);
    ASSERT_EQ(vertices.size(), 4U) << row.name;
    const Vec3 p{row.points[0][0], row.points[0][1], row.points[0][2]};
    expect_near(vertex_position(vertices[1]) - p, row.side, row.name);
    expect_near(p - vertex_position(vertices[0]), row.side, row.name);
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2})) << row.name;
  }
}

TEST(EffectRibbon, TextureRunsByTheFlagAndPointColoursReuseTheLast) {
  // Points 0, 3, 7 units along: lengths 0, 3, 7 × u scale 0.5.
  const std::vector<Float3> points{{0, 0, 0}, {3, 0, 0}, {7, 0, 0}};
  const std::vector<Float4> colors{{1, 0, 0, 1}, {0, 1, 0, 0.5F}};
  struct Row {
    const char* name;
    std::uint8_t flag;
    std::array<float, 2> first;  // uv of the first vertex of a point at d
    std::array<float, 2> second;
  };
  const float kD = -1.0F;  // stands for k·d
  const Row rows[] = {{"flag 0: v along", 0, {0, kD}, {1, kD}},
                      {"flag 1: u along", 1, {kD, 0}, {kD, 1}}};
  for (const auto& row : rows) {
    std::vector<SpriteVertex> vertices;
    std::vector<std::uint32_t> indices;
    effect::build_ribbon(points, {1.0F, 0.5F, row.flag, {0, 0, 1, 1}, colors}, {0, -10, -10},
                         vertices, indices);
    ASSERT_EQ(vertices.size(), 6U);
    const float along[] = {0.0F, 1.5F, 3.5F};
    for (std::size_t i = 0; i < 3; ++i) {
      for (std::size_t c = 0; c < 2; ++c) {
        const float want_first = row.first[c] == kD ? along[i] : row.first[c];
        const float want_second = row.second[c] == kD ? along[i] : row.second[c];
        EXPECT_FLOAT_EQ(vertices[2 * i].tex_coord[c], want_first) << row.name << " " << i;
        EXPECT_FLOAT_EQ(vertices[2 * i + 1].tex_coord[c], want_second) << row.name << " " << i;
      }
    }
    // The third point reuses the second colour.
    EXPECT_EQ(color_of(vertices[0]), (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_EQ(color_of(vertices[3]), (std::array<float, 4>{0, 1, 0, 0.5F}));
    EXPECT_EQ(color_of(vertices[5]), (std::array<float, 4>{0, 1, 0, 0.5F}));
    EXPECT_EQ(indices.size(), 12U);
  }
}

TEST_F(EffectSurfacePrimitivesTest, LineStripKeepsItsDrawsPointColoursAndMiddlePoint) {
  auto s = strip({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}});
  s.point_colors = std::vector<Float4>{{1, 0, 0, 1}};
  s.texture = "found.bmp";
  s.blend = DrawBlend::Additive{};
  const auto records = prepare_one(s);
  ASSERT_EQ(records.size(), 1U);
  EXPECT_EQ(records[0].texture.label(), "found");
  EXPECT_EQ(records[0].bucket, BlendBucket::AdditiveDepth);
  for (const auto& v : records[0].vertices)
    EXPECT_EQ(color_of(v), (std::array<float, 4>{1, 0, 0, 1}));
  // c div 2 = point 2.
  EXPECT_FLOAT_EQ(records[0].view_z, view_z(effect_mesh_camera(), {4, 0, 0}));
  // No colours, or an empty list of them: the draw's colour throughout.
  for (const bool empty_list : {false, true}) {
    s.point_colors.reset();
    if (empty_list) s.point_colors.emplace();
    const auto plain = prepare_one(s);
    ASSERT_EQ(plain.size(), 1U);
    for (const auto& v : plain[0].vertices) EXPECT_EQ(color_of(v), s.color) << empty_list;
  }
}

TEST_F(EffectSurfacePrimitivesTest, OverlaysTakeClipPositionsAndSortLast) {
  ScreenQuad quad;
  quad.corners = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
  quad.uv = {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
  quad.color = {1, 0, 0, 0.5F};
  quad.blend = DrawBlend::Alpha{};
  ScreenMesh mesh;
  mesh.vertices = {{{-0.5F, 0.0F}, {1, 1, 0, 1}},
                   {{0.5F, 0.0F}, {0, 1, 1, 1}},
                   {{0.0F, 0.5F}, {1, 0, 1, 0.25F}}};
  mesh.indices = {2, 1, 0, 7};  // kept as they are; the dispatcher drops the mesh
  mesh.blend = DrawBlend::Alpha{};
  effects::Sphere near_sphere;
  near_sphere.color = {1, 1, 1, 1};
  near_sphere.radius = 1.0F;
  near_sphere.rings = near_sphere.slices = 4;
  near_sphere.sweep = 2.0F * kPi;
  EffectDrawList list;
  list.push(mesh);
  list.push(near_sphere);
  list.push(quad);

  const auto overlays = prepare(11, list);
  ASSERT_EQ(overlays.size(), 2U);
  const auto& m = overlays[0];
  EXPECT_EQ(m.order, 0U);
  EXPECT_EQ(m.indices, mesh.indices);
  ASSERT_EQ(m.vertices.size(), 3U);
  expect_near(vertex_position(m.vertices[2]), {0.0F, 0.5F, 0.0F}, "mesh vertex");
  EXPECT_EQ(uv_of(m.vertices[2]), (std::array<float, 2>{0.5F, 0.5F}));
  EXPECT_EQ(color_of(m.vertices[2]), (std::array<float, 4>{1, 0, 1, 0.25F}));
  const auto& q = overlays[1];
  EXPECT_EQ(q.order, 2U);
  EXPECT_EQ(q.kind, 11);
  expect_near(vertex_position(q.vertices[1]), {1, -1, 0}, "quad corner");
  EXPECT_EQ(uv_of(q.vertices[2]), (std::array<float, 2>{1, 0}));
  EXPECT_EQ(q.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(q.view_z, std::numeric_limits<float>::max());

  // A sphere of the same bucket, near or far, draws before the overlay.
  for (const float z : {-1e30F, -1.0F, 0.0F, 1e30F}) {
    auto sphere = prepare(4, list)[0];
    sphere.view_z = z;
    const std::vector<DrawRecord> records{overlays[1], sphere};
    const auto sorted = partition_and_sort(records);
    EXPECT_EQ(sorted[0], (std::vector<std::uint32_t>{1, 0})) << z;
  }
}

// The bytes of a record's mesh and the fields it sorts and draws by.
std::string record_signature(const DrawRecord& r) {
  std::string out(reinterpret_cast<const char*>(r.vertices.data()),
                  r.vertices.size() * sizeof(SpriteVertex));
  out.append(reinterpret_cast<const char*>(r.indices.data()),
             r.indices.size() * sizeof(std::uint32_t));
  return out + "|" + std::to_string(r.view_z) + "|" + std::to_string(r.order) + "|" +
         std::to_string(static_cast<int>(r.bucket)) + "|" + std::to_string(r.kind) + "|" +
         r.texture.label();
}

TEST_F(EffectSurfacePrimitivesTest, RecordListTakenAgainKeepsStorageButNoStaleState) {
  EffectDrawList busy;
  effects::Sphere sphere;
  sphere.color = {1, 1, 1, 1};
  sphere.radius = 2.0F;
  sphere.rings = 16;
  sphere.slices = 24;
  sphere.sweep = 2.0F * kPi;
  sphere.blend = DrawBlend::AdditiveLast{};
  busy.push(sphere);
  busy.push(even_ring(40, 0.0F));
  busy.push(ground_quad(DrawBlend::AlphaPlain{}, 1));
  auto coloured = strip({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}});
  coloured.point_colors = std::vector<Float4>{{1, 0, 0, 1}};
  busy.push(coloured);

  EffectDrawList quiet;
  auto flat = even_ring(8, 0.0F);
  flat.height_profile.fill(0.0F);
  quiet.push(flat);  // a record with an empty mesh
  quiet.push(strip({{0, 0, 0}, {0, 0, 3}}));
  Texture3D upright;
  upright.orientation = 2;
  upright.half_width = upright.half_height = 1.0F;
  quiet.push(upright);

  const auto build = [&](const EffectDrawList& list, DrawRecordList& out) {
    build_effect_records(list, effect_mesh_camera(), renderer->texture_cache(),
                         renderer->white_bind_group(), renderer->primitive_registry(), 320.0F,
                         240.0F, out);
  };
  DrawRecordList kept;
  build(busy, kept);
  ASSERT_EQ(kept.size(), 4U);
  const auto sphere_vertices = kept.records()[0].vertices.size();
  build(quiet, kept);
  DrawRecordList fresh;
  build(quiet, fresh);
  ASSERT_EQ(kept.size(), fresh.size());
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    EXPECT_EQ(record_signature(kept.records()[i]), record_signature(fresh.records()[i])) << i;
  }
  // The sphere's record was taken again by the first record of the quieter
  // frame, with the sphere's storage.
  EXPECT_GE(kept.records()[0].vertices.capacity(), sphere_vertices);
}

// ---- Real frames.

using EffectSurfaceFrameTest = testing::EffectFrameTest;

ScreenQuad whole_screen(DrawBlend blend) {
  ScreenQuad q;
  q.corners = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
  q.color = {1.0F, 0.0F, 0.0F, 0.5F};
  q.blend = blend;
  return q;
}

TEST_F(EffectSurfaceFrameTest, ScreenQuadBlendsOverTheWholeFrame) {
  struct Row {
    const char* name;
    DrawBlend blend;
    Rgba expected;
  };
  // Over the clear colour (100, 149, 237): alpha gives half of each, with
  // 255 × 0.5 added in red; additive adds 127.5 in red.
  const Row rows[] = {{"alpha", DrawBlend::Alpha{}, {178, 75, 118, 255}},
                      {"additive", DrawBlend::Additive{}, {228, 149, 237, 255}}};
  for (const auto& row : rows) {
    const auto pixels = draw_one(whole_screen(row.blend));
    const std::array<std::pair<int, int>, 4> corners_and_middle{
        {{0, 0},
         {kFrameWidth - 1, kFrameHeight - 1},
         {kFrameWidth / 2, kFrameHeight / 2},
         {5, kFrameHeight - 3}}};
    for (const auto& [x, y] : corners_and_middle) {
      expect_color(test_support::pixel_at(pixels, kFrameWidth, x, y), row.expected,
                   std::string(row.name) + " at " + std::to_string(x) + "," + std::to_string(y));
    }
  }
}

TEST_F(EffectSurfaceFrameTest, ScreenMeshWithABadIndexIsDroppedAndTheRestDraws) {
  ScreenMesh bad;
  bad.vertices = {{{-1, -1}, {0, 1, 0, 1}},
                  {{0, -1}, {0, 1, 0, 1}},
                  {{0, 1}, {0, 1, 0, 1}},
                  {{-1, 1}, {0, 1, 0, 1}}};
  bad.indices = {0, 1, 2, 0, 2, 4};
  bad.blend = DrawBlend::Alpha{};
  ScreenMesh good = bad;
  for (auto& v : good.vertices) {
    v.position[0] += 1.0F;
    v.color = {0, 0, 1, 1};
  }
  good.indices = {0, 1, 2, 0, 2, 3};
  EffectDrawList list;
  list.push(bad);
  list.push(good);
  test_support::LogCapture logs;
  const auto pixels = draw(&list);
  const auto clear = renderer->clear_color();
  const Rgba background{static_cast<std::uint8_t>(std::lround(clear[0] * 255)),
                        static_cast<std::uint8_t>(std::lround(clear[1] * 255)),
                        static_cast<std::uint8_t>(std::lround(clear[2] * 255)), 255};
  expect_color(test_support::pixel_at(pixels, kFrameWidth, kFrameWidth / 4, kFrameHeight / 2),
               background, "the dropped mesh");
  expect_color(test_support::pixel_at(pixels, kFrameWidth, 3 * kFrameWidth / 4, kFrameHeight / 2),
               Rgba{0, 0, 255, 255}, "the good mesh");
  EXPECT_FALSE(logs.texts(spdlog::level::err).empty());
}

TEST_F(EffectSurfaceFrameTest, UprightRingStandsOverTheGroundAndOpensAtItsGaps) {
  load_small_map();
  const Vec3 centre{20.0F, 0.0F, 20.0F};
  // From low down, looking at the middle of the wall's height.
  look_at(centre + Vec3{0, -3.0F, 0}, 80.0F, 20.0F);
  // 21 points round, 6 high; points 14 to 17 flat, so the wall opens from
  // 240 to 291 degrees, the side facing the camera (−z).
  auto ring = even_ring(21, 0.0F);
  ring.center = {centre.x, centre.y, centre.z};
  ring.radius = 8.0F;
  ring.height = 6.0F;
  for (std::size_t k = 14; k <= 17; ++k) ring.height_profile[k] = 0.0F;
  ring.blend = DrawBlend::Alpha{};
  const auto bare = draw(nullptr);
  const auto pixels = draw_one(ring);
  const auto wall_at = [&](float degrees) {
    const float a = radians(degrees);
    return centre + Vec3{8.0F * std::cos(a), -3.0F, 8.0F * std::sin(a)};
  };
  const Vec3 standing = wall_at(212.0F);                  // point 12.4, half way up
  const Vec3 gap = wall_at(266.0F);                       // point 15.5
  const Vec3 over = wall_at(212.0F) + Vec3{0, -8.0F, 0};  // 5 above the wall's top
  ASSERT_NE(pixel_under(bare, standing), (Rgba{255, 255, 255, 255}));
  expect_color(pixel_under(pixels, standing), Rgba{255, 255, 255, 255}, "the standing wall");
  expect_color(pixel_under(pixels, gap), pixel_under(bare, gap), "the gap");
  expect_color(pixel_under(pixels, over), pixel_under(bare, over), "over the wall");
}

TEST_F(EffectSurfaceFrameTest, RibbonCoversTheScreenBetweenItsEnds) {
  load_small_map();
  const Vec3 target{20.0F, 0.0F, 20.0F};
  look_at(target, 150.0F, 80.0F);
  auto ribbon = strip({{10.0F, -1.0F, 20.0F}, {30.0F, -1.0F, 20.0F}});
  ribbon.color = {1, 1, 1, 1};
  ribbon.width = 1.5F;
  ribbon.blend = DrawBlend::Alpha{};
  const auto pixels = draw_one(ribbon);
  const auto left = screen_of({10.0F, -1.0F, 20.0F});
  const auto right = screen_of({30.0F, -1.0F, 20.0F});
  ASSERT_TRUE(left && right);
  ASSERT_GT(right->x - left->x, 20.0F) << "the ends lie apart on the screen";
  for (int i = 1; i < 10; ++i) {
    const float t = static_cast<float>(i) / 10.0F;
    const ScreenPoint s{left->x + t * (right->x - left->x), left->y + t * (right->y - left->y)};
    expect_color(pixel(pixels, s), Rgba{255, 255, 255, 255}, "at " + std::to_string(t));
  }
  // Well beside the ribbon the ground shows.
  EXPECT_NE(pixel_under(pixels, {20.0F, 0.0F, 28.0F}), (Rgba{255, 255, 255, 255}));
}

}  // namespace
}  // namespace kelvanor::renderer::effect_surface_primitives_test
