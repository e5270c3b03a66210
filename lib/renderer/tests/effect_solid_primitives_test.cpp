// The solid effect shapes (frustum, cylinder, ground disc, quad horn,
// sphere): the meshes their renderers build from one draw, the record's
// bucket, order, texture and depth, and what a real frame over a map shows.
#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/effect_dispatch.hpp>
#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/renderer/texture.hpp>
#include <kelvanor/test_support/image_compare.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/map_writers.hpp>

#include "gl_fixture.hpp"
#include "map_fixture.hpp"
#include "test_archive.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kelvanor::renderer::effect_solid_primitives_test {
namespace {

using effects::Cylinder;
using effects::DrawBlend;
using effects::EffectDrawList;
using effects::EffectPrimitiveDraw;
using effects::Frustum;
using effects::GroundDisc;
using effects::QuadHorn;
using effects::Sphere;
using test_support::Rgba;
using testing::open_renderer;

constexpr float kNear = 1e-4F;

// The camera of the mesh tests: looking at the origin from 100 units, yaw 0
// (the eye on the -z side), 55 degrees above the ground.
Camera mesh_camera() {
  Camera camera;
  camera.target = {0.0F, 0.0F, 0.0F};
  camera.distance = 100.0F;
  camera.yaw = 0.0F;
  camera.pitch = radians(55.0F);
  return camera;
}

Vec3 position_of(const SpriteVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }

void expect_at(const SpriteVertex& v, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(v.position[0], expected.x, kNear) << what;
  EXPECT_NEAR(v.position[1], expected.y, kNear) << what;
  EXPECT_NEAR(v.position[2], expected.z, kNear) << what;
}

// Horizontal distance of a vertex from a point.
float across(const SpriteVertex& v, Vec3 centre) {
  return std::hypot(v.position[0] - centre.x, v.position[2] - centre.z);
}

Frustum upright_frustum() {
  Frustum f;
  f.color = {1.0F, 0.5F, 0.25F, 0.8F};
  f.position = {10.0F, -2.0F, 5.0F};
  f.bottom_radius = 2.0F;
  f.top_radius = 5.0F;
  f.height = 4.0F;
  f.segments = 8;
  f.arc_degrees = 360.0F;
  f.u_scale = 2.0F;
  f.u_offset = 0.5F;
  f.v_offset = 0.25F;
  f.top_alpha = 0.5F;
  return f;
}

Cylinder upright_cylinder() {
  Cylinder c;
  c.color = {1.0F, 1.0F, 1.0F, 0.9F};
  c.position = {0.0F, 0.0F, 0.0F};
  c.bottom_radius = 3.0F;
  c.top_radius = 1.0F;
  c.height = 6.0F;
  c.segments = 4;
  c.top_alpha = 0.3F;
  c.u_offset = 0.1F;
  c.v_offset = 0.2F;
  return c;
}

GroundDisc flat_disc() {
  GroundDisc d;
  d.color = {1.0F, 1.0F, 1.0F, 1.0F};
  d.center = {3.0F, -1.0F, 4.0F};
  d.radius = 6.0F;
  d.width = 2.0F;
  d.arc_degrees = 360.0F;
  d.u_repeat = 1.0F;
  return d;
}

QuadHorn horn() {
  QuadHorn h;
  h.color = {1.0F, 1.0F, 1.0F, 1.0F};
  h.position = {1.0F, 2.0F, 3.0F};
  h.half_width = 1.0F;
  h.height = 5.0F;
  return h;
}

Sphere ball() {
  Sphere s;
  s.color = {1.0F, 1.0F, 1.0F, 1.0F};
  s.center = {4.0F, -3.0F, 2.0F};
  s.radius = 2.0F;
  s.rings = 4;
  s.slices = 6;
  s.sweep = 2.0F * kPi;
  s.u_scale = 1.0F;
  s.v_scale = 1.0F;
  return s;
}

// `draw` changed by `edit`, for tables of variations on one shape.
template <typename Draw, typename Edit>
Draw edited(Draw draw, Edit edit) {
  edit(draw);
  return draw;
}

// `draw` with the blend and, for the shapes that carry one, the
// depth-test-off flag.
template <typename Draw>
Draw blended(Draw draw, DrawBlend blend, std::uint8_t flag = 0) {
  draw.blend = blend;
  if constexpr (requires { draw.bucket_flag; }) draw.bucket_flag = flag;
  return draw;
}

// The registry kind that draws each shape.
std::uint8_t kind_of(const EffectPrimitiveDraw& draw) {
  if (std::holds_alternative<Frustum>(draw)) return 0;
  if (std::holds_alternative<Cylinder>(draw)) return 1;
  if (std::holds_alternative<GroundDisc>(draw)) return 2;
  if (std::holds_alternative<QuadHorn>(draw)) return 3;
  return 4;
}

class EffectSolidPrimitivesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(renderer); }

  // The records the renderer of `kind` makes of the list.
  std::vector<DrawRecord> prepare(std::uint8_t kind, const EffectDrawList& list,
                                  const Camera& camera) const {
    const auto* solid = renderer->primitive_registry().renderer(kind);
    if (solid == nullptr) {
      ADD_FAILURE() << "no renderer of kind " << int{kind};
      return {};
    }
    const TextureLookup lookup = [this](std::string_view name) -> const gpu::BindGroup* {
      return name == "found.bmp" ? &found : nullptr;
    };
    return solid->prepare(list, camera, renderer->white_bind_group(), lookup);
  }
  // The records of one draw alone.
  std::vector<DrawRecord> prepare_one(const EffectPrimitiveDraw& draw,
                                      const Camera& camera = mesh_camera()) const {
    EffectDrawList list;
    list.push(draw);
    return prepare(kind_of(draw), list, camera);
  }

  std::unique_ptr<Renderer> renderer = open_renderer(32, 32);
  gpu::BindGroup found =
      renderer ? texture::create_texture_bind_group(renderer->device(), {1, 1, {1, 2, 3, 4}},
                                                    renderer->texture_cache().layout(), "found")
               : gpu::BindGroup{};
};

TEST_F(EffectSolidPrimitivesTest, CountsOfVerticesAndIndices) {
  struct Row {
    const char* name;
    EffectPrimitiveDraw draw;
    std::size_t vertices;
    std::size_t indices;
  };
  const Row rows[] = {
      {"frustum of 2 segments draws 3", edited(upright_frustum(), [](auto& f) { f.segments = 2; }),
       8, 18},
      {"frustum of 0 segments draws 3", edited(upright_frustum(), [](auto& f) { f.segments = 0; }),
       8, 18},
      {"frustum of 8 segments", upright_frustum(), 18, 48},
      {"cylinder of 1 segment draws 3", edited(upright_cylinder(), [](auto& c) { c.segments = 1; }),
       8, 18},
      {"cylinder of 12 segments", edited(upright_cylinder(), [](auto& c) { c.segments = 12; }), 26,
       72},
      {"ground disc, full turn: 32 segments", flat_disc(), 66, 192},
      {"ground disc, 90 degrees: 8 segments",
       edited(flat_disc(), [](auto& d) { d.arc_degrees = 90; }), 18, 48},
      {"ground disc, 1 degree: 3 segments", edited(flat_disc(), [](auto& d) { d.arc_degrees = 1; }),
       8, 18},
      {"ground disc, over a turn: 32 segments",
       edited(flat_disc(), [](auto& d) { d.arc_degrees = 720; }), 66, 192},
      {"quad horn", horn(), 12, 12},
      {"sphere of 1 ring and 1 slice: 2 and 3",
       edited(ball(), [](auto& s) { s.rings = s.slices = 1; }), 12, 36},
      {"sphere of 4 rings and 6 slices", ball(), 35, 144},
  };
  for (const auto& row : rows) {
    const auto records = prepare_one(row.draw);
    ASSERT_EQ(records.size(), 1U) << row.name;
    EXPECT_EQ(records[0].vertices.size(), row.vertices) << row.name;
    EXPECT_EQ(records[0].indices.size(), row.indices) << row.name;
    for (const auto index : records[0].indices) {
      ASSERT_LT(index, records[0].vertices.size()) << row.name;
    }
  }
}

TEST_F(EffectSolidPrimitivesTest, StripsPairTheColumnsAndSpheresTheirCells) {
  auto f = upright_frustum();
  f.segments = 2;
  EXPECT_EQ(prepare_one(f)[0].indices,
            (std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4, 4, 5, 6, 5, 7, 6}));
  auto s = ball();
  s.rings = 2;
  s.slices = 3;
  const auto sphere = prepare_one(s)[0];
  // The first and the last cell: b = 0 and b = 1 × 4 + 2.
  EXPECT_EQ(std::vector<std::uint32_t>(sphere.indices.begin(), sphere.indices.begin() + 6),
            (std::vector<std::uint32_t>{0, 4, 1, 1, 4, 5}));
  EXPECT_EQ(std::vector<std::uint32_t>(sphere.indices.end() - 6, sphere.indices.end()),
            (std::vector<std::uint32_t>{6, 10, 7, 7, 10, 11}));
}

TEST_F(EffectSolidPrimitivesTest, DegenerateDrawsMakeNoRecordAndLogNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    const char* name;
    EffectPrimitiveDraw draw;
  };
  const Row rows[] = {
      {"frustum of height 0", edited(upright_frustum(), [](auto& f) { f.height = 0; })},
      {"frustum of equal radii and height 0 (no slant)", edited(upright_frustum(),
                                                                [](auto& f) {
                                                                  f.top_radius = 2;
                                                                  f.height = 0;
                                                                })},
      {"frustum without a radius", edited(upright_frustum(),
                                          [](auto& f) {
                                            f.bottom_radius = 0;
                                            f.top_radius = -1;
                                          })},
      {"cylinder of height 0", edited(upright_cylinder(), [](auto& c) { c.height = 0; })},
      {"cylinder without a radius",
       edited(upright_cylinder(), [](auto& c) { c.bottom_radius = c.top_radius = 0; })},
      {"ground disc of radius 0", edited(flat_disc(), [](auto& d) { d.radius = 0; })},
      {"ground disc of no sweep", edited(flat_disc(), [](auto& d) { d.arc_degrees = 0; })},
      {"ground disc of a negative sweep",
       edited(flat_disc(), [](auto& d) { d.arc_degrees = -90; })},
      {"ground disc of a NaN sweep", edited(flat_disc(), [nan](auto& d) { d.arc_degrees = nan; })},
      {"quad horn of half size 0", edited(horn(), [](auto& h) { h.half_width = 0; })},
      {"quad horn of height 0", edited(horn(), [](auto& h) { h.height = 0; })},
      {"sphere of radius 0", edited(ball(), [](auto& s) { s.radius = 0; })},
      {"sphere of NaN radius", edited(ball(), [nan](auto& s) { s.radius = nan; })},
  };
  test_support::LogCapture logs;
  for (const auto& row : rows) {
    EXPECT_TRUE(prepare_one(row.draw).empty()) << row.name;
  }
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(EffectSolidPrimitivesTest, FrustumTopRingFollowsTheWaveMode) {
  const auto base = upright_frustum();
  const Vec3 centre{base.position[0], base.position[1], base.position[2]};
  struct Row {
    const char* name;
    std::uint8_t wave_mode;
    float amplitude;
    // The top ring's distance from the axis and its lift at column j of n.
    float (*top_radius)(std::uint32_t j, std::uint32_t n);
    float (*lift)(std::uint32_t j, std::uint32_t n);
  };
  // Radii 2 and 5 over a height of 4: a slant of 5.
  const Row rows[] = {
      {"mode 0, no amplitude: the top ring", 0, 0.0F,
       [](std::uint32_t, std::uint32_t) { return 5.0F; },
       [](std::uint32_t, std::uint32_t) { return 4.0F; }},
      {"mode 1, no amplitude: the top ring", 1, 0.0F,
       [](std::uint32_t, std::uint32_t) { return 5.0F; },
       [](std::uint32_t, std::uint32_t) { return 4.0F; }},
      {"mode 2, no amplitude: sin(t pi) of the slant", 2, 0.0F,
       [](std::uint32_t j, std::uint32_t n) {
         return 2.0F + 3.0F * std::sin(static_cast<float>(j) / static_cast<float>(n) * kPi);
       },
       [](std::uint32_t j, std::uint32_t n) {
         return 4.0F * std::sin(static_cast<float>(j) / static_cast<float>(n) * kPi);
       }},
      {"mode 2, amplitude 5: a slant of 10 times sin(t pi)", 2, 5.0F,
       [](std::uint32_t j, std::uint32_t n) {
         return 2.0F + 6.0F * std::sin(static_cast<float>(j) / static_cast<float>(n) * kPi);
       },
       [](std::uint32_t j, std::uint32_t n) {
         return 8.0F * std::sin(static_cast<float>(j) / static_cast<float>(n) * kPi);
       }},
  };
  for (const auto& row : rows) {
    auto f = base;
    f.wave_mode = row.wave_mode;
    f.wave_amplitude = row.amplitude;
    const auto record = prepare_one(f)[0];
    const std::uint32_t n = f.segments;
    for (std::uint32_t j = 0; j <= n; ++j) {
      const auto& bottom = record.vertices[2 * j];
      const auto& top = record.vertices[2 * j + 1];
      const auto where = std::string(row.name) + ", column " + std::to_string(j);
      EXPECT_NEAR(across(bottom, centre), 2.0F, kNear) << where;
      EXPECT_NEAR(bottom.position[1], centre.y, kNear) << where;
      EXPECT_NEAR(across(top, centre), row.top_radius(j, n), kNear) << where;
      EXPECT_NEAR(centre.y - top.position[1], row.lift(j, n), kNear) << where;
    }
  }
  // Mode 2 with no amplitude: the first and the last top vertex lie on the
  // bottom ring.
  auto f = base;
  f.wave_mode = 2;
  const auto record = prepare_one(f)[0];
  const auto n = static_cast<std::size_t>(f.segments);
  expect_at(record.vertices[1], position_of(record.vertices[0]), "first column");
  expect_at(record.vertices[2 * n + 1], position_of(record.vertices[2 * n]), "last column");
}

TEST_F(EffectSolidPrimitivesTest, FrustumSweepsFromItsStartAngleAndMapsTheTexture) {
  auto f = upright_frustum();
  f.segments = 4;
  f.arc_degrees = 90.0F;
  f.start_angle = kPi / 2.0F;
  const auto record = prepare_one(f)[0];
  const Vec3 c{f.position[0], f.position[1], f.position[2]};
  // Columns from +z (start π/2) to -x (π): radius 2 below, 5 above.
  expect_at(record.vertices[0], c + Vec3{0, 0, 2}, "first bottom");
  expect_at(record.vertices[1], c + Vec3{0, -4, 5}, "first top");
  expect_at(record.vertices[8], c + Vec3{-2, 0, 0}, "last bottom");
  expect_at(record.vertices[9], c + Vec3{-5, -4, 0}, "last top");
  // u = u scale × t + u offset; v offset at the top, one more at the bottom.
  for (std::size_t j = 0; j <= 4; ++j) {
    const float u = 2.0F * static_cast<float>(j) / 4.0F + 0.5F;
    EXPECT_FLOAT_EQ(record.vertices[2 * j].tex_coord[0], u);
    EXPECT_FLOAT_EQ(record.vertices[2 * j].tex_coord[1], 1.25F);
    EXPECT_FLOAT_EQ(record.vertices[2 * j + 1].tex_coord[0], u);
    EXPECT_FLOAT_EQ(record.vertices[2 * j + 1].tex_coord[1], 0.25F);
  }
  // A sweep beyond a turn is one turn: the last column meets the first.
  f.arc_degrees = 500.0F;
  const auto full = prepare_one(f)[0];
  expect_at(full.vertices[8], position_of(full.vertices[0]), "closed turn");
}

TEST_F(EffectSolidPrimitivesTest, FrustumEdgeFadeDimsTheWallSeenEdgeOn) {
  // The mesh camera's eye lies on the -z side of the frustum, so the column
  // at 3π/2 faces it, the one at π/2 faces away and the one at 0 is seen
  // side-on.
  struct Row {
    const char* name;
    float bottom_radius;
    float top_radius;
    float height;
    bool fade;
    std::array<float, 5> column_alpha;  // columns at 0, π/2, π, 3π/2, 2π
  };
  // A wall leaning by |dr| / (|h| + |dr|) = 0.9 fades fully (strength 1):
  // 1 − (1 − f²); an upright tube never fades (strength clamped from
  // −0.6 to 0), whatever its height.
  const Row rows[] = {
      {"leaning wall", 1.0F, 10.0F, 1.0F, true, {0.25F, 0.0F, 0.25F, 1.0F, 0.25F}},
      {"leaning wall without the flag", 1.0F, 10.0F, 1.0F, false, {1, 1, 1, 1, 1}},
      {"upright tube, short", 1.0F, 1.0F, 0.5F, true, {1, 1, 1, 1, 1}},
      {"upright tube, tall", 1.0F, 1.0F, 50.0F, true, {1, 1, 1, 1, 1}},
  };
  for (const auto& row : rows) {
    auto f = upright_frustum();
    f.position = {0.0F, 0.0F, 0.0F};
    f.bottom_radius = row.bottom_radius;
    f.top_radius = row.top_radius;
    f.height = row.height;
    f.fade_edge_on = row.fade;
    f.segments = 4;
    f.color[3] = 0.8F;
    f.top_alpha = 0.5F;
    const auto record = prepare_one(f)[0];
    for (std::size_t j = 0; j < 5; ++j) {
      const float alpha = row.column_alpha[j] * 0.8F;
      // The extra factor lies on the bottom vertices only.
      EXPECT_NEAR(record.vertices[2 * j].color[3], 0.5F * alpha, 1e-5F) << row.name << " " << j;
      EXPECT_NEAR(record.vertices[2 * j + 1].color[3], alpha, 1e-5F) << row.name << " " << j;
      EXPECT_EQ(record.vertices[2 * j].color[0], 1.0F);
      EXPECT_EQ(record.vertices[2 * j + 1].color[2], 0.25F);
    }
  }
}

TEST_F(EffectSolidPrimitivesTest, FrustumOfATinyHeightStaysFinite) {
  auto f = upright_frustum();
  f.bottom_radius = f.top_radius = 3.0F;
  f.height = 1e-6F;
  f.fade_edge_on = true;
  const auto records = prepare_one(f);
  ASSERT_EQ(records.size(), 1U);
  for (const auto& v : records[0].vertices) {
    for (const float x : v.position) ASSERT_TRUE(std::isfinite(x));
    ASSERT_TRUE(std::isfinite(v.color[3]));
  }
}

TEST_F(EffectSolidPrimitivesTest, TiltThenDirectionTurnsFrustumAndCylinder) {
  struct Row {
    const char* name;
    float tilt;
    float direction;
    Vec3 top_centre;  // the middle of the top ring, from the base centre
  };
  // Height 6: upright the top is 6 up (−y); tilted a quarter turn it lies
  // along +z; then turned a quarter turn, along −x.
  const Row rows[] = {
      {"upright", 0.0F, 0.0F, {0, -6, 0}},
      {"tilted", kPi / 2.0F, 0.0F, {0, 0, 6}},
      {"tilted and turned", kPi / 2.0F, kPi / 2.0F, {-6, 0, 0}},
      {"turned only", 0.0F, kPi / 2.0F, {0, -6, 0}},
  };
  for (const auto& row : rows) {
    auto c = upright_cylinder();
    c.position = {1.0F, 2.0F, 3.0F};
    c.tilt_x = row.tilt;
    c.tilt_z = row.direction;
    c.segments = 4;
    auto f = upright_frustum();
    f.position = c.position;
    f.bottom_radius = 3.0F;
    f.top_radius = 1.0F;
    f.height = 6.0F;
    f.segments = 4;
    f.tilt_x = row.tilt;
    f.tilt_z = row.direction;
    for (const auto& record : {prepare_one(c)[0], prepare_one(f)[0]}) {
      const auto name = std::string(row.name) + (record.kind == 0 ? " frustum" : " cylinder");
      Vec3 sum;
      for (std::size_t j = 0; j < 4; ++j) sum = sum + position_of(record.vertices[2 * j + 1]);
      const Vec3 expected = Vec3{1, 2, 3} + row.top_centre;
      EXPECT_NEAR(sum.x / 4, expected.x, 1e-4F) << name;
      EXPECT_NEAR(sum.y / 4, expected.y, 1e-4F) << name;
      EXPECT_NEAR(sum.z / 4, expected.z, 1e-4F) << name;
    }
  }
}

TEST_F(EffectSolidPrimitivesTest, CylinderColumnsAlphasAndTexture) {
  const auto c = upright_cylinder();
  const auto record = prepare_one(c)[0];
  for (std::size_t j = 0; j <= 4; ++j) {
    const auto& bottom = record.vertices[2 * j];
    const auto& top = record.vertices[2 * j + 1];
    const float phi = static_cast<float>(j) / 4.0F * 2.0F * kPi;
    expect_at(bottom, {3 * std::cos(phi), 0, 3 * std::sin(phi)}, "bottom");
    expect_at(top, {std::cos(phi), -6, std::sin(phi)}, "top");
    // The texture repeats every four segments.
    EXPECT_FLOAT_EQ(bottom.tex_coord[0], static_cast<float>(j) * 0.25F + 0.1F);
    EXPECT_FLOAT_EQ(bottom.tex_coord[1], 1.2F);
    EXPECT_FLOAT_EQ(top.tex_coord[1], 0.2F);
    // The colour's alpha lights the top edge, `top_alpha` the bottom.
    EXPECT_FLOAT_EQ(bottom.color[3], 0.3F);
    EXPECT_FLOAT_EQ(top.color[3], 0.9F);
  }
}

TEST_F(EffectSolidPrimitivesTest, GroundDiscRingsTiltAndTexture) {
  auto d = flat_disc();
  d.arc_degrees = 90.0F;
  d.u_phase = kPi;  // u starts at a half
  d.u_repeat = 2.0F;
  const Vec3 c{d.center[0], d.center[1], d.center[2]};
  const auto flat = prepare_one(d)[0];
  // Flat at the centre's height; a quarter turn from +x (α 0) to +z.
  expect_at(flat.vertices[0], c + Vec3{6, 0, 0}, "first outer");
  expect_at(flat.vertices[1], c + Vec3{4, 0, 0}, "first inner");
  expect_at(flat.vertices[16], c + Vec3{0, 0, 6}, "last outer");
  expect_at(flat.vertices[17], c + Vec3{0, 0, 4}, "last inner");
  for (std::size_t j = 0; j <= 8; ++j) {
    const float u = 0.5F + static_cast<float>(j) / 8.0F * 0.25F * 2.0F;
    EXPECT_NEAR(flat.vertices[2 * j].tex_coord[0], u, 1e-6F);
    EXPECT_EQ(flat.vertices[2 * j].tex_coord[1], 0.0F);
    EXPECT_EQ(flat.vertices[2 * j + 1].tex_coord[1], 1.0F);
  }

  // Tilted a quarter turn the +z edge turns to +y (below the centre);
  // turned a quarter turn, +x goes to −z.
  d.tilt = kPi / 2.0F;
  d.yaw = kPi / 2.0F;
  const auto turned = prepare_one(d)[0];
  expect_at(turned.vertices[0], c + Vec3{0, 0, -6}, "turned first outer");
  expect_at(turned.vertices[16], c + Vec3{0, 6, 0}, "tilted last outer");

  // A band thicker than the radius is a full disc: inner vertices at the
  // centre.
  d = flat_disc();
  d.width = 10.0F;
  const auto full = prepare_one(d)[0];
  for (std::size_t j = 0; j < full.vertices.size(); j += 2) {
    expect_at(full.vertices[j + 1], c, "inner at the centre");
    EXPECT_NEAR(across(full.vertices[j], c), 6.0F, kNear);
  }
}

TEST_F(EffectSolidPrimitivesTest, QuadHornPointsAlongItsTiltAndYaw) {
  struct Row {
    const char* name;
    float tilt;
    float yaw;
    Vec3 apex;  // from the base point
  };
  const Row rows[] = {
      {"lying along +z", 0.0F, 0.0F, {0, 0, 5}},
      {"standing up", 90.0F, 0.0F, {0, -5, 0}},
      {"turned a quarter", 0.0F, 90.0F, {5, 0, 0}},
      {"half raised", 30.0F, 0.0F, {0, -2.5F, 5 * std::cos(radians(30.0F))}},
  };
  const auto h = horn();
  const Vec3 base{h.position[0], h.position[1], h.position[2]};
  for (const auto& row : rows) {
    auto draw = h;
    draw.elevation_degrees = row.tilt;
    draw.heading_degrees = row.yaw;
    const auto record = prepare_one(draw)[0];
    for (std::size_t side = 0; side < 4; ++side) {
      expect_at(record.vertices[3 * side + 1], base + row.apex, row.name);
    }
  }
  // Lying along +z, the base square stands across x and y.
  const auto record = prepare_one(h)[0];
  expect_at(record.vertices[0], base + Vec3{-1, -1, 0}, "side 0 first corner");
  expect_at(record.vertices[11], base + Vec3{1, -1, 0}, "side 3 last corner");
  EXPECT_EQ(record.indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  // Side 2's uvs.
  EXPECT_FLOAT_EQ(record.vertices[6].tex_coord[0], 0.4F);
  EXPECT_FLOAT_EQ(record.vertices[6].tex_coord[1], 1.0F);
  EXPECT_FLOAT_EQ(record.vertices[7].tex_coord[0], 0.4F);
  EXPECT_FLOAT_EQ(record.vertices[7].tex_coord[1], 0.0F);
  EXPECT_FLOAT_EQ(record.vertices[8].tex_coord[0], 0.6F);
  EXPECT_FLOAT_EQ(record.vertices[8].tex_coord[1], 1.0F);
}

TEST_F(EffectSolidPrimitivesTest, SphereRunsFromTheBottomPoleUp) {
  auto s = ball();
  s.rings = 2;
  s.slices = 4;
  s.start_angle = kPi / 2.0F;
  s.sweep = kPi;  // a half sphere from +z round to −z
  s.u_scale = 2.0F;
  s.v_scale = 3.0F;
  const auto record = prepare_one(s)[0];
  const Vec3 c{s.center[0], s.center[1], s.center[2]};
  // World y grows downward: ring 0 is the bottom at cy + r.
  for (std::size_t j = 0; j <= 4; ++j) {
    expect_at(record.vertices[j], c + Vec3{0, 2, 0}, "bottom pole");
    expect_at(record.vertices[10 + j], c + Vec3{0, -2, 0}, "top pole");
    EXPECT_FLOAT_EQ(record.vertices[j].tex_coord[0], static_cast<float>(j) / 4.0F * 2.0F);
    EXPECT_FLOAT_EQ(record.vertices[j].tex_coord[1], 0.0F);
    EXPECT_FLOAT_EQ(record.vertices[5 + j].tex_coord[1], 1.5F);
    EXPECT_FLOAT_EQ(record.vertices[10 + j].tex_coord[1], 3.0F);
  }
  // The equator from +z (start π/2) through −x to −z.
  expect_at(record.vertices[5], c + Vec3{0, 0, 2}, "equator start");
  expect_at(record.vertices[7], c + Vec3{-2, 0, 0}, "equator middle");
  expect_at(record.vertices[9], c + Vec3{0, 0, -2}, "equator end");
}

TEST_F(EffectSolidPrimitivesTest, BucketsFollowTheBlendAndTheDepthFlag) {
  struct Row {
    const char* name;
    EffectPrimitiveDraw draw;
    BlendBucket bucket;
  };
  const Row rows[] = {
      {"sphere, additive, depth test off", blended(ball(), DrawBlend::Additive{}, 1),
       BlendBucket::AdditiveOnTop},
      {"sphere, alpha", blended(ball(), DrawBlend::Alpha{}), BlendBucket::AlphaDepth},
      {"sphere, additive last, flag ignored", blended(ball(), DrawBlend::AdditiveLast{}, 1),
       BlendBucket::AdditiveLast},
      {"ground disc, plain alpha, depth test off", blended(flat_disc(), DrawBlend::AlphaPlain{}, 1),
       BlendBucket::AlphaOnTop},
      {"ground disc, inverse source alpha factors", blended(flat_disc(), DrawBlend::Factors{5, 6}),
       BlendBucket::AlphaDepth},
      {"cylinder, additive", blended(upright_cylinder(), DrawBlend::Additive{}),
       BlendBucket::AdditiveDepth},
      {"cylinder, additive last", blended(upright_cylinder(), DrawBlend::AdditiveLast{}),
       BlendBucket::AdditiveLast},
      {"frustum, other factors add", blended(upright_frustum(), DrawBlend::Factors{5, 2}),
       BlendBucket::AdditiveDepth},
      {"quad horn, alpha", blended(horn(), DrawBlend::Alpha{}), BlendBucket::AlphaDepth},
  };
  for (const auto& row : rows) {
    const auto records = prepare_one(row.draw);
    ASSERT_EQ(records.size(), 1U) << row.name;
    EXPECT_EQ(records[0].bucket, row.bucket) << row.name;
  }
}

TEST_F(EffectSolidPrimitivesTest, RecordsKeepTheirKindOrderTextureAndDepthPoint) {
  const auto camera = mesh_camera();
  EffectDrawList list;
  list.push(effects::Billboard{});
  auto f = upright_frustum();
  f.texture = "found.bmp";
  list.push(f);
  list.push(ball());
  auto g = upright_frustum();
  g.texture = "missing.bmp";
  g.height = -3.0F;  // hanging down: its middle lies below the centre
  list.push(g);
  list.push(upright_cylinder());
  list.push(flat_disc());
  list.push(horn());

  const auto frusta = prepare(0, list, camera);
  ASSERT_EQ(frusta.size(), 2U);
  EXPECT_EQ(frusta[0].order, 1U);
  EXPECT_EQ(frusta[1].order, 3U);
  EXPECT_EQ(frusta[0].kind, 0);
  EXPECT_EQ(frusta[0].texture.label(), "found");
  EXPECT_EQ(frusta[1].texture.label(), renderer->white_bind_group().label());
  // Sorted by the middle of the height: half the height above the centre.
  EXPECT_FLOAT_EQ(frusta[0].view_z, view_z(camera, {10, -4, 5}));
  EXPECT_FLOAT_EQ(frusta[1].view_z, view_z(camera, {10, -0.5F, 5}));

  struct Row {
    std::uint8_t kind;
    std::uint32_t order;
    Vec3 depth_point;
  };
  const Row rows[] = {
      {1, 4, {0, -3, 0}},  // cylinder: the middle of its height
      {2, 5, {3, -1, 4}},  // ground disc: the centre
      {3, 6, {1, 2, 3}},   // quad horn: the base point
      {4, 2, {4, -3, 2}},  // sphere: the centre
  };
  for (const auto& row : rows) {
    const auto records = prepare(row.kind, list, camera);
    ASSERT_EQ(records.size(), 1U) << int{row.kind};
    EXPECT_EQ(records[0].kind, row.kind);
    EXPECT_EQ(records[0].order, row.order) << int{row.kind};
    EXPECT_FLOAT_EQ(records[0].view_z, view_z(camera, row.depth_point)) << int{row.kind};
    EXPECT_EQ(records[0].texture.label(), renderer->white_bind_group().label());
  }
}

// ---- A real frame over a small map, the camera looking down.

constexpr int kFrameWidth = 128;
constexpr int kFrameHeight = 96;

class EffectSolidFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(archive.ok());
    ASSERT_TRUE(testing::load_plain_ground_looking_down(*renderer, *archive));
  }

  std::vector<std::uint8_t> draw(const EffectDrawList* effects) {
    FrameInputs inputs;
    inputs.effect_draw_list = effects;
    renderer->render_into(gpu::View::surface(), gpu::View::surface(), RenderDevice::depth_view(),
                          kFrameWidth, kFrameHeight, renderer->clear_color(), std::move(inputs));
    return renderer->device().read_pixels();
  }

  // The pixel under a world point.
  Rgba pixel_under(const std::vector<std::uint8_t>& pixels, Vec3 p) const {
    const auto s = renderer->camera().world_to_screen(p.x, p.y, p.z, kFrameWidth, kFrameHeight);
    EXPECT_TRUE(s.has_value());
    if (!s) return {};
    return test_support::pixel_at(pixels, kFrameWidth, static_cast<int>(s->x),
                                  static_cast<int>(s->y));
  }

  std::unique_ptr<Renderer> renderer = open_renderer(kFrameWidth, kFrameHeight);
  testing::TestArchive archive{{{"data/texture/ground.bmp",
                                 testing::encode(testing::solid_image(32, 32, {200, 100, 50, 255}),
                                                 testing::Encoding::Bmp, 3)}}};
};

void expect_close(Rgba actual, Rgba expected, const std::string& what) {
  EXPECT_TRUE(test_support::colors_close(actual, expected))
      << what << ": " << actual << ", expected " << expected;
}

TEST_F(EffectSolidFrameTest, GroundDiscBlendsOverTheGroundAroundItsHole) {
  const Vec3 ring_point{26.0F, -0.5F, 20.0F};
  const Vec3 hole_point{20.0F, -0.5F, 20.0F};
  const Vec3 outside_point{20.0F, -0.5F, 31.0F};
  const auto bare = draw(nullptr);
  const Rgba ground = pixel_under(bare, ring_point);
  ASSERT_LT(ground.g, 200) << "the ground is drawn under the ring: " << ground;

  GroundDisc disc;
  disc.color = {1.0F, 1.0F, 1.0F, 0.5F};
  disc.center = {20.0F, -0.5F, 20.0F};  // just above the ground
  disc.radius = 8.0F;
  disc.width = 4.0F;
  disc.arc_degrees = 360.0F;
  disc.u_repeat = 1.0F;
  EffectDrawList list;
  list.push(disc);
  const auto pixels = draw(&list);

  // Half white over the ground, with the white fallback texture.
  const auto half = [](std::uint8_t g) {
    return static_cast<std::uint8_t>(std::lround((255.0 + g) / 2.0));
  };
  expect_close(pixel_under(pixels, ring_point),
               Rgba{half(ground.r), half(ground.g), half(ground.b), 255}, "in the ring");
  expect_close(pixel_under(pixels, hole_point), pixel_under(bare, hole_point), "in the hole");
  expect_close(pixel_under(pixels, outside_point), pixel_under(bare, outside_point), "outside");
}

TEST_F(EffectSolidFrameTest, SphereUnderTheGroundShowsOnlyWithTheDepthTestOff) {
  const Vec3 centre{20.0F, 6.0F, 20.0F};  // 6 below the ground, radius 4
  const auto bare = draw(nullptr);
  struct Row {
    const char* name;
    std::uint8_t flag;
    bool shown;
  };
  const Row rows[] = {{"depth test off", 1, true}, {"depth-tested", 0, false}};
  for (const auto& row : rows) {
    Sphere s;
    s.color = {1.0F, 0.0F, 0.0F, 1.0F};
    s.center = {centre.x, centre.y, centre.z};
    s.radius = 4.0F;
    s.rings = 8;
    s.slices = 12;
    s.sweep = 2.0F * kPi;
    s.bucket_flag = row.flag;
    EffectDrawList list;
    list.push(s);
    const auto pixels = draw(&list);
    const Rgba expected = row.shown ? Rgba{255, 0, 0, 255} : pixel_under(bare, centre);
    expect_close(pixel_under(pixels, centre), expected, row.name);
  }
}

}  // namespace
}  // namespace kelvanor::renderer::effect_solid_primitives_test
