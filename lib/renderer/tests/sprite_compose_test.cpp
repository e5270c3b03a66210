#include <kelvanor/renderer/effect/holder.hpp>
#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/renderer/sprite_projection.hpp>
#include <kelvanor/test_support/image_compare.hpp>
#include <kelvanor/test_support/sprite_lists.hpp>

#include "gl_fixture.hpp"
#include "sprite_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace kelvanor::renderer::sprite_compose_test {
namespace {

using kelvanor::effects::BodyCopy;
using kelvanor::formats::MapCoordinates;
using kelvanor::formats::act::ActFile;
using kelvanor::formats::act::Motion;
using kelvanor::formats::act::SpriteAnimationState;
using kelvanor::formats::gat::GatFile;
using kelvanor::formats::spr::RgbaImageData;
using kelvanor::renderer::Camera;
using kelvanor::renderer::EntitySprite;
using kelvanor::renderer::Float2;
using kelvanor::renderer::RenderDevice;
using kelvanor::renderer::SpriteBatch;
using kelvanor::renderer::SpriteLayer;
using kelvanor::renderer::SpriteRenderer;
using kelvanor::renderer::SpriteTextures;
using kelvanor::renderer::Vec3;
using kelvanor::renderer::effect::BodyChannels;
using kelvanor::renderer::testing::act_with_rows;
using kelvanor::renderer::testing::GlWindow;
using kelvanor::renderer::testing::image_layer;
using kelvanor::renderer::testing::motion;
using kelvanor::test_support::pixel_at;
using kelvanor::test_support::Rgba;
namespace gpu = kelvanor::renderer::gpu;
namespace projection = kelvanor::renderer::sprite_projection;
namespace sprite = kelvanor::renderer::sprite;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// ---- projection

MapCoordinates coords() {
  MapCoordinates c;
  c.tile_size = 10;
  c.cell_grid_width = c.cell_grid_height = 40;
  c.ground_width = c.ground_height = 20;  // world x = cell x × 5
  return c;
}

GatFile gat() {
  GatFile g;
  g.width = g.height = 40;
  g.cells.resize(40 * 40);
  g.cells[10 + 20 * 40].heights = {1, 2, 3, 4};
  g.cells[11 + 20 * 40].heights = {0, 4, 0, 4};
  return g;
}

TEST(SpriteProjection, CellPointsSectorsAndScale) {
  const auto map = coords();
  const auto walk = gat();
  // Corner heights 1, 2, 3, 4 blend to 2.5 at the cell's centre.
  const auto centre = projection::cell_world_pos(10, 20, &walk, map);
  EXPECT_FLOAT_EQ(centre.y, 2.5F);
  EXPECT_FLOAT_EQ(centre.x, 52.5F);
  EXPECT_FLOAT_EQ(centre.z, 102.5F);
  // x 10.75 is a quarter into cell 11: 4 × 0.25.
  EXPECT_FLOAT_EQ(projection::cell_world_pos(10.75F, 20, &walk, map).y, 1.0F);
  EXPECT_EQ(projection::cell_world_pos(10, 20, nullptr, map).y, 0.0F);
  EXPECT_EQ(projection::cell_world_pos(50, 20, &walk, map).y, 0.0F);
  EXPECT_EQ(projection::cell_world_pos(-3, 20, &walk, map).y, 0.0F);
  GatFile short_list = walk;
  short_list.cells.resize(100);
  EXPECT_EQ(projection::cell_world_pos(10, 20, &short_list, map).y, 0.0F);
  // NaN reads cell 0 (the index saturates to 0) and blends to NaN.
  EXPECT_TRUE(std::isnan(projection::cell_world_pos(kNaN, kNaN, &walk, map).y));
  EXPECT_EQ(projection::cell_world_pos(kNaN, kNaN, nullptr, map).y, 0.0F);

  struct SectorCase {
    float yaw;
    std::uint8_t sector;
  };
  for (const auto c : {SectorCase{-0.1F, 0},
                       {0.4F, 1},
                       {6.2F, 0},
                       {0.39F, 0},
                       {3.2F, 4},
                       {-0.8F, 7},
                       {kNaN, 0},
                       {1e30F, 0}}) {
    EXPECT_EQ(projection::camera_sector(c.yaw), c.sector) << c.yaw;
  }

  const Camera camera;
  const projection::BillboardProjector projector(camera, 640, 480);
  // On or behind the camera's plane the pixel scale is 1.
  EXPECT_EQ(projector.pixels_per_unit(0.0F), 1.0F);
  EXPECT_EQ(projector.pixels_per_unit(-3.0F), 1.0F);
  EXPECT_NEAR(projector.pixels_per_unit(100.0F), 1.0 / std::tan(camera.fov / 2) / 100 * 240, 1e-3);
}

TEST(SpriteProjection, ProjectionsAndDegenerateGradients) {
  const auto map = coords();
  Camera camera;
  camera.target = {100, 0, 100};
  const auto p = projection::project_world_screen({100, 0, 100}, map, camera, 640, 480);
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->screen[0], 320, 1e-2);
  EXPECT_NEAR(p->screen[1], 240, 1e-2);
  EXPECT_EQ(p->camera_sector, 0);
  // The tile size over 75 of the screen pixels per world unit at 200.
  EXPECT_NEAR(p->scale,
              projection::BillboardProjector(camera, 640, 480).pixels_per_unit(200) * 10 / 75,
              1e-3);
  const auto raw = camera.world_to_screen_with_depth(100, 0, 100, 640, 480);
  EXPECT_FLOAT_EQ(p->depth, raw->ndc_depth - 4 * camera.near / (raw->clip_w * raw->clip_w));
  const auto billboard = projection::BillboardProjector(camera, 640, 480).project({100, 0, 100});
  ASSERT_TRUE(billboard);
  EXPECT_NEAR(billboard->pixels_per_unit * 10 / 75, p->scale, 1e-4);

  // Behind the camera: nothing.
  const Vec3 eye = camera.eye();
  const Vec3 behind = eye + (eye - camera.target);
  EXPECT_FALSE(projection::project_world_screen(behind, map, camera, 640, 480));
  EXPECT_FALSE(projection::BillboardProjector(camera, 640, 480).project(behind));

  // Looking straight down world y, the upright probe collapses.
  Camera down = camera;
  down.pitch = kelvanor::renderer::radians(90.0F);
  const auto s = projection::project_world_screen({100, 0, 100}, map, down, 640, 480);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->depth_gradient, (Float2{0, 0}));

  const auto offset =
      projection::project_cell_offset(19.5F, 19.5F, {0, -10, 0}, nullptr, map, camera, 640, 480);
  ASSERT_TRUE(offset);
  const auto lifted = projection::project_world_screen({100, -10, 100}, map, camera, 640, 480);
  EXPECT_FLOAT_EQ(offset->screen[1], lifted->screen[1]);
  EXPECT_LT(offset->screen[1], 240);  // up is up on the screen
}

TEST(SpriteProjection, GradientsReproduceTheirProbes) {
  const auto map = coords();
  Camera camera;
  camera.target = {100, 0, 100};
  camera.yaw = 0.7F;
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spread(-15.0F, 15.0F);
  const auto depth_at = [&](Vec3 q) {
    return camera.world_to_screen_with_depth(q.x, q.y, q.z, 640, 480);
  };
  for (int i = 0; i < 200; ++i) {
    const Vec3 p{100 + spread(random), spread(random) * 0.3F, 100 + spread(random)};
    const auto s = depth_at(p);
    ASSERT_TRUE(s);
    const auto projected = projection::BillboardProjector(camera, 640, 480).project(p);
    ASSERT_TRUE(projected);
    const auto g = projected->depth_gradient;
    for (const Vec3 q : {p + Vec3{0, -1, 0}, p + camera.right_vector()}) {
      const auto t = depth_at(q);
      const double predicted = s->ndc_depth + (t->x - s->x) * g[0] + (t->y - s->y) * g[1];
      EXPECT_NEAR(predicted, t->ndc_depth, 1e-6 * std::abs(t->ndc_depth)) << i;
    }

    // The ground plane at a cell: probes across the view and to the right.
    const float cx = (p.x / 5) - 0.5F;
    const float cy = (p.z / 5) - 0.5F;
    const Vec3 ground = projection::cell_world_pos(cx, cy, nullptr, map);
    const auto gs = depth_at(ground);
    const auto gg = projection::entity_ground_gradient(cx, cy, nullptr, map, camera, 640, 480);
    const Vec3 r = camera.right_vector();
    for (const Vec3 q : {ground + Vec3{r.z, 0, -r.x}, ground + r}) {
      const auto t = depth_at(q);
      const double predicted = gs->ndc_depth + (t->x - gs->x) * gg[0] + (t->y - gs->y) * gg[1];
      EXPECT_NEAR(predicted, t->ndc_depth, 1e-6 * std::abs(t->ndc_depth)) << i;
    }
  }
}

// ---- composition

// Eight rows; row r's only layer shows image 0 at x = r × 100, so that a
// batch's position tells its row.
ActFile row_numbered_act() {
  std::vector<std::vector<Motion>> rows(8);
  for (int r = 0; r < 8; ++r) {
    auto layer = image_layer(0);
    layer.x = r * 100;
    rows[r].push_back(motion({layer}));
  }
  return act_with_rows(std::move(rows));
}

// A body 40 wide and 100 tall centred on its anchor.
EntitySprite body_40_by_100(ActFile act) {
  EntitySprite s;
  s.body_textures = kelvanor::test_support::textures_of_sizes({{40, 100}}, 1);
  s.body_animation = std::move(act);
  return s;
}

SpriteAnimationState facing(std::uint32_t direction) {
  SpriteAnimationState state;
  state.direction = direction;
  return state;
}

constexpr Float2 kAnchor{200, 300};
constexpr Float2 kGradient{0.001F, 0.002F};
constexpr float kDepth = 0.5F;

std::vector<SpriteBatch> compose(const EntitySprite& s, const BodyChannels& channels,
                                 std::uint8_t view = 0) {
  return kelvanor::test_support::actor_batches(s, facing(4), view, 0, kAnchor, kDepth, 1, kGradient,
                                               channels);
}

struct Box {
  float left, top, right, bottom;
};
Box box_of(const SpriteBatch& b) {
  Box out{1e9F, 1e9F, -1e9F, -1e9F};
  for (const auto& v : b.vertices) {
    out.left = std::min(out.left, v.position[0]);
    out.right = std::max(out.right, v.position[0]);
    out.top = std::min(out.top, v.position[1]);
    out.bottom = std::max(out.bottom, v.position[1]);
  }
  return out;
}

TEST(ActorComposition, YawTurnsTheViewBySectors) {
  const auto s = body_40_by_100(row_numbered_act());
  struct Case {
    float yaw;
    int row;  // facing 4 from view 0 is row 0
  };
  for (const auto c : {Case{0.0F, 0},
                       {0.8F, 1},
                       {-0.8F, 7},
                       {kNaN, 0},
                       {0.39F, 0},
                       {2.0F * 0.7853982F, 2},
                       {1e30F, 7}}) {
    BodyChannels channels;
    channels.yaw = c.yaw;
    const auto out = compose(s, channels);
    ASSERT_EQ(out.size(), 1U) << c.yaw;
    const auto b = box_of(out[0]);
    EXPECT_FLOAT_EQ((b.left + b.right) / 2, kAnchor[0] + c.row * 100.0F) << c.yaw;
  }
}

TEST(ActorComposition, CopiesTintLightAndOrder) {
  const auto s = body_40_by_100(row_numbered_act());
  BodyChannels channels;
  BodyCopy front;
  front.behind = 0;
  front.color = {0, 255, 0};
  BodyCopy grown;  // behind, listed after the front copy
  grown.scale = {1.2F, 1.2F};
  grown.color = {255, 0, 0};
  grown.alpha = 0.5F;
  grown.additive = 1;
  channels.copies = {front, grown};
  auto out = compose(s, channels);
  ASSERT_EQ(out.size(), 3U);
  // The behind copy first: red, half alpha, additive, widened like its height
  // grows: (1.5, 1.2) about the unit's centre.
  EXPECT_EQ(out[0].vertices[0].color[0], 1.0F);
  EXPECT_EQ(out[0].vertices[0].color[1], 0.0F);
  EXPECT_EQ(out[0].vertices[0].color[3], 0.5F);
  EXPECT_TRUE(out[0].additive);
  const auto copy = box_of(out[0]);
  EXPECT_FLOAT_EQ(copy.right - copy.left, 60);
  EXPECT_FLOAT_EQ(copy.bottom - copy.top, 120);
  EXPECT_FLOAT_EQ((copy.left + copy.right) / 2, 200);
  // Then the unit itself, its colours untouched to the bit.
  const auto plain = s.build_layers(facing(4), true, 0, 0, kAnchor, kDepth, 1, kGradient, 0, false);
  EXPECT_EQ(std::memcmp(out[1].vertices.data(), plain[0].vertices.data(),
                        4 * sizeof(kelvanor::renderer::SpriteVertex)),
            0);
  EXPECT_FALSE(out[1].additive);
  // Then the front copy.
  EXPECT_EQ(out[2].vertices[0].color[0], 0.0F);
  EXPECT_EQ(out[2].vertices[0].color[1], 1.0F);

  // The light darkens every batch, copies included; the unit's own tint,
  // alpha and additive flag stay off the copies.
  channels.light = {0.5F, 0.5F, 0.5F};
  channels.tint = std::array<std::uint8_t, 3>{255, 255, 0};
  channels.vertical_factor = 0.25F;
  channels.additive = true;
  out = compose(s, channels);
  EXPECT_EQ(out[0].vertices[0].color[0], 0.5F);
  EXPECT_EQ(out[0].vertices[0].color[3], 0.5F);
  EXPECT_EQ(out[1].vertices[0].color[0], 0.5F);
  EXPECT_EQ(out[1].vertices[0].color[2], 0.0F);
  EXPECT_EQ(out[1].vertices[0].color[3], 0.25F);
  EXPECT_TRUE(out[1].additive);
  EXPECT_EQ(out[2].vertices[0].color[1], 0.5F);
  EXPECT_FALSE(out[2].additive);
}

TEST(ActorComposition, ShapeChannelsMoveVerticesOnTheDepthPlane) {
  const auto s = body_40_by_100(row_numbered_act());
  // Edge jitter (top, bottom, left, right) moves each edge by its amount.
  BodyChannels jitter;
  jitter.edge_jitter = {-5, 5, -3, 3};
  auto b = box_of(compose(s, jitter)[0]);
  EXPECT_FLOAT_EQ(b.left, 177);
  EXPECT_FLOAT_EQ(b.right, 223);
  EXPECT_FLOAT_EQ(b.top, 245);
  EXPECT_FLOAT_EQ(b.bottom, 355);

  // A quarter turn about the bounds' centre.
  BodyChannels turned;
  turned.angle = std::acos(-1.0F) / 2;
  b = box_of(compose(s, turned)[0]);
  EXPECT_NEAR(b.left, 150, 1e-3);
  EXPECT_NEAR(b.right, 250, 1e-3);
  EXPECT_NEAR(b.top, 280, 1e-3);
  EXPECT_NEAR(b.bottom, 320, 1e-3);

  // The vertical third about the anchor line, raised by the vertical offset.
  BodyChannels squashed;
  squashed.vertical_third = 0.5F;
  squashed.vertical_offset = 10;
  b = box_of(compose(s, squashed)[0]);
  EXPECT_FLOAT_EQ(b.top, 290 - 25);
  EXPECT_FLOAT_EQ(b.bottom, 290 + 25);

  // Every vertex of every batch keeps z = depth + offset from the (raised)
  // anchor · gradient, however it was moved.
  BodyChannels all;
  all.edge_jitter = {-2, 4, -6, 1};
  all.angle = 0.3F;
  all.vertical_third = 1.3F;
  all.vertical_offset = 7;
  BodyCopy outlined;
  outlined.outline = 3;
  BodyCopy shifted;
  shifted.behind = 0;
  shifted.offset = {12, -4};
  shifted.scale = {1.1F, 0.9F};
  all.copies = {outlined, shifted};
  const auto out = compose(s, all);
  ASSERT_EQ(out.size(), 3U);
  for (const auto& batch : out) {
    for (const auto& v : batch.vertices) {
      const float expected = kDepth + (v.position[0] - kAnchor[0]) * kGradient[0] +
                             (v.position[1] - (kAnchor[1] - 7)) * kGradient[1];
      EXPECT_NEAR(v.position[2], expected, 1e-6);
    }
  }
  // The outline grows the copy's quad by 3 pixels (× the extra factor) on
  // every side.
  b = box_of(out[0]);
  EXPECT_FLOAT_EQ(b.right - b.left, 46);
  all.extra_factor = 2;
  b = box_of(compose(s, all)[0]);
  EXPECT_FLOAT_EQ(b.right - b.left, 52);
}

TEST(ActorComposition, OutlineOfThinAndEmptyQuads) {
  auto s = body_40_by_100(row_numbered_act());
  BodyChannels channels;
  BodyCopy outlined;
  outlined.outline = 2;
  channels.copies = {outlined};
  // One pixel wide: grows to 5 × 104.
  s.body_textures = kelvanor::test_support::textures_of_sizes({{1, 100}}, 1);
  auto b = box_of(compose(s, channels)[0]);
  EXPECT_FLOAT_EQ(b.right - b.left, 5);
  EXPECT_FLOAT_EQ(b.bottom - b.top, 104);
  // No width: left as it is, nothing divided by 0.
  s.body_textures = kelvanor::test_support::textures_of_sizes({{0, 100}}, 1);
  b = box_of(compose(s, channels)[0]);
  EXPECT_EQ(b.right - b.left, 0);
  EXPECT_FLOAT_EQ(b.bottom - b.top, 100);
  // A uniform copy scale on a unit without width counts the width as 1.
  channels.copies[0].outline = 0;
  channels.copies[0].scale = {2, 2};
  const auto scaled = compose(s, channels);
  for (const auto& v : scaled[0].vertices) EXPECT_TRUE(std::isfinite(v.position[0]));
}

TEST(ActorComposition, ShadowsPortraitsHeadOffsetAndPicking) {
  // The shadow: action 0's frame 0, scaled about the anchor.
  const auto textures = kelvanor::test_support::textures_of_sizes({{20, 10}}, 1);
  const auto shadow =
      act_with_rows(std::vector<std::vector<Motion>>(1, {motion({image_layer(0)})}));
  auto out =
      kelvanor::test_support::shadow_batches(shadow, textures, kAnchor, kDepth, 2, kGradient);
  ASSERT_EQ(out.size(), 1U);
  auto b = box_of(out[0]);
  EXPECT_FLOAT_EQ(b.right - b.left, 40);
  EXPECT_FLOAT_EQ(out[0].vertices[0].position[2], kDepth - 20 * kGradient[0] - 10 * kGradient[1]);
  EXPECT_TRUE(
      kelvanor::test_support::shadow_batches(ActFile{}, textures, kAnchor, 0, 1, {}).empty());
  EXPECT_TRUE(kelvanor::test_support::shadow_batches(
                  act_with_rows(std::vector<std::vector<Motion>>(1)), textures, kAnchor, 0, 1, {})
                  .empty());
  EntitySprite with_shadow = body_40_by_100(row_numbered_act());
  EXPECT_TRUE(kelvanor::test_support::shadow_batches(with_shadow, kAnchor, 0, 1, {}).empty());
  with_shadow.shadow = SpriteLayer{textures, shadow};
  EXPECT_EQ(kelvanor::test_support::shadow_batches(with_shadow, kAnchor, 0, 1, {}).size(), 1U);

  // The portrait fits the head and headgear (larger side) into 26 pixels.
  auto s = body_40_by_100(row_numbered_act());
  s.head =
      SpriteLayer{kelvanor::test_support::textures_of_sizes({{30, 20}}, 1), row_numbered_act()};
  s.head_top =
      SpriteLayer{kelvanor::test_support::textures_of_sizes({{10, 50}}, 1), row_numbered_act()};
  out = s.build_head_batches(facing(0), false, 0, 0, {50, 60}, 26, 0.25F);
  ASSERT_EQ(out.size(), 2U);
  Box all{1e9F, 1e9F, -1e9F, -1e9F};
  for (const auto& batch : out) {
    const auto one = box_of(batch);
    all = {std::min(all.left, one.left), std::min(all.top, one.top), std::max(all.right, one.right),
           std::max(all.bottom, one.bottom)};
    EXPECT_EQ(batch.vertices[0].position[2], 0.25F);
  }
  EXPECT_FLOAT_EQ(all.bottom - all.top, 26);
  EXPECT_FLOAT_EQ(all.right - all.left, 26 * 30 / 50.0F);
  EXPECT_FLOAT_EQ((all.top + all.bottom) / 2, 60);

  // An empty frame: head offset 40 × scale, a pick box 40 × scale square
  // above the anchor.
  EntitySprite empty;
  empty.body_textures = kelvanor::test_support::textures_of_sizes({{10, 10}}, 1);
  EXPECT_EQ(empty.compute_head_offset(facing(0), true, 0, 0, kAnchor, 0, 1.5F), 60);
  kelvanor::renderer::SpriteComposition composed;
  const auto fallback = empty.measure(facing(0), true, 0, 0, kAnchor, 0, 1.5F, 768, composed);
  EXPECT_EQ(fallback.pick_bounds, (kelvanor::renderer::PickBounds{170, 240, 230, 300}));
  EXPECT_EQ(fallback.head_offset, 60);

  // The body's top, 50 above its centred anchor, scaled by 2.
  EXPECT_FLOAT_EQ(s.compute_head_offset(facing(0), false, 0, 0, kAnchor, 0, 2), 100);

  // Pick boxes: at most 200 × 250, ending at most 10 below the anchor, at
  // least 48 each way on a basis of 768.
  struct PickCase {
    std::uint32_t w, h;
    float scale;
    Box expected;
  };
  for (const auto c :
       {PickCase{40, 100, 1, {176, 210, 224, 310}}, PickCase{400, 600, 1, {100, 60, 300, 310}},
        PickCase{10, 10, 1, {176, 257, 224, 305}}}) {
    auto unit = body_40_by_100(row_numbered_act());
    unit.body_textures = kelvanor::test_support::textures_of_sizes({{c.w, c.h}}, 1);
    kelvanor::renderer::SpriteComposition frame;
    const auto r =
        unit.measure(facing(0), false, 0, 0, kAnchor, 0, c.scale, 768, frame).pick_bounds;
    EXPECT_EQ(r, (kelvanor::renderer::PickBounds{c.expected.left, c.expected.top, c.expected.right,
                                                 c.expected.bottom}))
        << c.w << " × " << c.h;
  }
}

// A unit with a layer of every kind, in 16 rows (standing, walking) of two
// frames: each layer's image, place, turn and size differ by row and frame,
// and the body frames carry the attach point the others hang from.
EntitySprite every_layer_unit() {
  const auto layer_act = [](int shift, bool attach) {
    std::vector<std::vector<Motion>> rows(16);
    for (int r = 0; r < 16; ++r) {
      for (int f = 0; f < 2; ++f) {
        auto layer = image_layer(f);
        layer.x = r * 7 + f * 3 + shift;
        layer.y = -shift - f;
        layer.rotation = (r % 3) * 15;
        layer.scale_x = 1.0F + 0.1F * static_cast<float>(f);
        const auto point = attach ? std::optional(formats::act::AnchorPoint{0, r, -40 - f, 0})
                                  : std::optional(formats::act::AnchorPoint{0, 1, 2, 0});
        rows[r].push_back(motion({layer}, point));
      }
    }
    return act_with_rows(std::move(rows));
  };
  const auto textures = [](std::uint32_t w, std::uint32_t h) {
    return kelvanor::test_support::textures_of_sizes({{w, h}, {w + 4, h + 2}}, 2);
  };
  EntitySprite s;
  s.body_textures = textures(40, 100);
  s.body_animation = layer_act(0, true);
  s.head = SpriteLayer{textures(30, 30), layer_act(5, false)};
  s.head_top = SpriteLayer{textures(30, 12), layer_act(9, false)};
  s.weapon = SpriteLayer{textures(50, 20), layer_act(13, false)};
  s.shield = SpriteLayer{textures(24, 40), layer_act(17, false)};
  s.shadow = SpriteLayer{textures(40, 10), layer_act(0, false)};
  return s;
}

void expect_same_batches(std::span<const SpriteBatch> got, std::span<const SpriteBatch> expected,
                         const std::string& name) {
  ASSERT_EQ(got.size(), expected.size()) << name;
  for (std::size_t i = 0; i < got.size(); ++i) {
    const auto& a = got[i];
    const auto& b = expected[i];
    ASSERT_EQ(a.vertices.size(), b.vertices.size()) << name << " " << i;
    EXPECT_EQ(std::memcmp(a.vertices.data(), b.vertices.data(),
                          a.vertices.size() * sizeof(kelvanor::renderer::SpriteVertex)),
              0)
        << name << " " << i;
    EXPECT_EQ(a.indices, b.indices) << name << " " << i;
    EXPECT_EQ(a.texture, b.texture) << name << " " << i;
    EXPECT_EQ(a.additive, b.additive) << name << " " << i;
    EXPECT_EQ(a.on_top, b.on_top) << name << " " << i;
  }
}

TEST(ActorComposition, OneSharedCompositionAndReusedBatchesDrawWhatFreshOnesDraw) {
  const auto s = every_layer_unit();
  const auto walking = [](std::uint32_t direction, std::uint32_t frame) {
    SpriteAnimationState state;
    state.group = 1;
    state.direction = direction;
    state.frame = frame;
    return state;
  };
  BodyChannels ghosts;
  BodyCopy behind;
  behind.additive = 1;
  behind.color = {255, 0, 0};
  behind.alpha = 0.5F;
  behind.scale = {1.2F, 1.2F};
  BodyCopy front = behind;
  front.behind = 0;
  front.body_only = 1;
  front.outline = 2;
  ghosts.copies = {behind, front};
  ghosts.weapon_light = 1;
  ghosts.light = {0.5F, 0.75F, 1.0F};
  ghosts.angle = 0.3F;
  ghosts.edge_jitter = {-2, 4, -6, 1};
  BodyChannels turned_and_raised;
  turned_and_raised.yaw = 0.8F;
  turned_and_raised.vertical_offset = 12;
  turned_and_raised.scale = 1.5F;
  turned_and_raised.tint = std::array<std::uint8_t, 3>{255, 128, 0};
  // What changes the body of a frame laid out before without copies.
  BodyChannels lit;
  lit.light = {0.5F, 0.75F, 1.0F};
  BodyChannels tinted = lit;
  tinted.tint = std::array<std::uint8_t, 3>{0, 0, 0};
  BodyChannels squashed = tinted;
  squashed.vertical_third = 0.5F;
  squashed.weapon_light = 2;
  struct Case {
    const char* name;
    SpriteAnimationState state;
    std::uint8_t view;
    std::uint8_t head_direction;
    Float2 anchor;
    float scale;
    BodyChannels channels;
  };
  // In this order through one composition and one pool: each case follows
  // one that left other batches and clips behind, and the third composes
  // the frame the second left.
  const Case cases[] = {
      {"standing", facing(4), 0, 1, kAnchor, 1.0F, {}},
      {"standing, laid out again", facing(4), 0, 1, kAnchor, 1.0F, {}},
      {"standing, lit", facing(4), 0, 1, kAnchor, 1.0F, lit},
      {"standing, lit and tinted", facing(4), 0, 1, kAnchor, 1.0F, tinted},
      {"standing, squashed", facing(4), 0, 1, kAnchor, 1.0F, squashed},
      {"ghosts, weapon light", facing(4), 0, 1, kAnchor, 1.0F, ghosts},
      {"the same frame at another scale", facing(4), 0, 1, kAnchor, 2.0F, {}},
      {"walking", walking(2, 1), 3, 0, kAnchor, 1.0F, {}},
      {"walking, moved a little", walking(2, 1), 3, 0, {kAnchor[0] + 0.25F, kAnchor[1]}, 1.0F, {}},
      {"turned, raised and tinted", walking(5, 0), 1, 2, kAnchor, 0.75F, turned_and_raised},
      {"ghosts while walking", walking(6, 1), 7, 0, {17, 23}, 1.25F, ghosts},
      {"a frame that does not exist", walking(6, 5), 7, 0, {17, 23}, 1.0F, {}},
      {"standing again", facing(4), 0, 1, kAnchor, 1.0F, {}},
  };
  // One composition and one list of each, cleared from frame to frame, as
  // the scene keeps them; the bodies follow one another in one list, as
  // the units of a frame do.
  kelvanor::renderer::SpriteComposition composition;
  kelvanor::renderer::SpriteList silhouette;
  kelvanor::renderer::SpriteList bodies;
  kelvanor::renderer::SpriteList shadow;
  for (const auto& c : cases) {
    silhouette.clear();
    shadow.clear();
    s.compose(c.state, true, c.view, c.head_direction, c.anchor, kDepth, composition);
    s.append_layers(composition, c.scale, {0, 0}, 0, false, silhouette);
    const std::size_t first = bodies.runs.size();
    sprite::append_actor_batches(s, c.state, c.view, c.head_direction, c.anchor, kDepth, c.scale,
                                 kGradient, c.channels, composition, bodies);
    auto body = kelvanor::renderer::batches_of(bodies);
    body.erase(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(first));
    s.append_shadow_batches(c.anchor, kDepth, c.scale, kGradient, shadow);
    expect_same_batches(
        kelvanor::renderer::batches_of(silhouette),
        s.build_batches(c.state, true, c.view, c.head_direction, c.anchor, kDepth, c.scale, {0, 0}),
        std::string(c.name) + ", silhouette");
    expect_same_batches(
        body,
        kelvanor::test_support::actor_batches(s, c.state, c.view, c.head_direction, c.anchor,
                                              kDepth, c.scale, kGradient, c.channels),
        std::string(c.name) + ", body");
    expect_same_batches(
        kelvanor::renderer::batches_of(shadow),
        kelvanor::test_support::shadow_batches(s, c.anchor, kDepth, c.scale, kGradient),
        std::string(c.name) + ", shadow");
  }

  // The head offset measured with the pick box is the one measured alone,
  // whether they share the frame (standing, frame 0) or not; the frame
  // measured is the one drawn, and measuring one frame after another in one
  // composition (as the scene keeps it) gives the box a fresh composition
  // gives.
  kelvanor::renderer::SpriteComposition measured_frame;
  for (const auto& c : cases) {
    for (const bool view_relative : {true, false}) {
      const auto measured = s.measure(c.state, view_relative, c.view, c.head_direction, c.anchor,
                                      kDepth, c.scale, 768, measured_frame);
      if (view_relative) {
        kelvanor::renderer::SpriteList shared;
        kelvanor::renderer::SpriteList own;
        s.append_layers(measured_frame, c.scale, {0, 0}, 0, false, shared);
        s.compose(c.state, true, c.view, c.head_direction, c.anchor, kDepth, composition);
        s.append_layers(composition, c.scale, {0, 0}, 0, false, own);
        expect_same_batches(kelvanor::renderer::batches_of(shared),
                            kelvanor::renderer::batches_of(own),
                            std::string(c.name) + ", measured frame");
      }
      kelvanor::renderer::SpriteComposition fresh;
      EXPECT_EQ(measured.pick_bounds, s.measure(c.state, view_relative, c.view, c.head_direction,
                                                c.anchor, kDepth, c.scale, 768, fresh)
                                          .pick_bounds)
          << c.name;
      EXPECT_EQ(measured.head_offset,
                s.compute_head_offset(c.state, view_relative, c.view, c.head_direction, c.anchor,
                                      kDepth, c.scale))
          << c.name;
    }
  }
  // The frame measured again for a larger window: the box's least size
  // follows the window, not the measure kept.
  const auto& last = cases[std::size(cases) - 1];
  const auto wide = s.measure(last.state, false, last.view, last.head_direction, last.anchor,
                              kDepth, last.scale, 40000, measured_frame);
  kelvanor::renderer::SpriteComposition fresh;
  EXPECT_EQ(wide.pick_bounds, s.measure(last.state, false, last.view, last.head_direction,
                                        last.anchor, kDepth, last.scale, 40000, fresh)
                                  .pick_bounds);
}

TEST(ActorComposition, CopyBehindTheBodyDrawsRedOverTheClearColour) {
  auto gl = GlWindow::open(64, 48);
  ASSERT_TRUE(gl.device);
  gpu::BindGroupLayout layout{"sprite_texture", {{0, gpu::BindingKind::Texture}}};
  const auto white = [&](std::uint32_t w, std::uint32_t h) {
    RgbaImageData image{std::vector<std::uint8_t>(w * h * 4, 255), w, h};
    return sprite::upload_sprite_textures(std::span(&image, 1), 1, *gl.device, layout);
  };
  // A body of 10 × 20 and a head of 10 × 10 above it.
  EntitySprite s;
  s.body_textures = white(10, 20);
  s.body_animation = act_with_rows(std::vector<std::vector<Motion>>(8, {motion({image_layer(0)})}));
  auto head_layer = image_layer(0);
  head_layer.y = -15;
  s.head = SpriteLayer{white(10, 10),
                       act_with_rows(std::vector<std::vector<Motion>>(8, {motion({head_layer})}))};
  BodyChannels channels;
  BodyCopy copy;
  copy.color = {255, 0, 0};
  copy.offset = {12, 0};
  channels.copies = {copy};
  const auto batches = kelvanor::test_support::actor_batches(s, facing(4), 0, 0, {20, 30}, 0.5F, 1,
                                                             {0, 0}, channels);
  ASSERT_EQ(batches.size(), 4U);
  SpriteRenderer renderer(*gl.device, gl.device->view_format(), layout, 64, 48);
  {
    gpu::CommandEncoder encoder(*gl.device, "test");
    renderer.render(encoder, gpu::View::surface(), RenderDevice::depth_view(),
                    std::array<double, 4>{0, 0, 1, 1}, batches);
  }
  const auto pixels = gl.device->read_pixels();
  EXPECT_EQ(pixel_at(pixels, 64, 29, 30), (Rgba{255, 0, 0, 255}));      // the copy alone
  EXPECT_EQ(pixel_at(pixels, 64, 20, 30), (Rgba{255, 255, 255, 255}));  // the body
  EXPECT_EQ(pixel_at(pixels, 64, 40, 30), (Rgba{0, 0, 255, 255}));      // neither
}

}  // namespace
}  // namespace kelvanor::renderer::sprite_compose_test
