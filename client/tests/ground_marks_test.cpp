// Arrows, graffiti and cast marks as effect draws, checked against corners
// and texture coordinates worked out by hand.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/scene.hpp>
#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/effects/effect_queue.hpp>
#include <kelvanor/test_support/fake_effects.hpp>

#include <gtest/gtest.h>

#include <numbers>
#include <set>
#include <string>
#include <utility>

#include "scene_fixture.hpp"

namespace kelvanor::client_core {
namespace {

using effects::DrawBlend;
using effects::EffectPrimitiveDraw;
using effects::SpriteParticle;
using effects::WorldQuadOwned;
using Float3 = std::array<float, 3>;
using Float2s = std::array<float, 2>;

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0F;

// A 20 × 20 walk grid under a 10 × 10 ground of tile 10: a cell is 5 wide.
formats::MapCoordinates coords() { return {10.0F, 20, 20, 10, 10}; }

formats::gat::GatFile flat_grid(float height = 0.0F) {
  formats::gat::GatFile gat;
  gat.width = gat.height = 20;
  formats::gat::GatCell cell;
  cell.heights = {height, height, height, height};
  gat.cells.assign(400, cell);
  return gat;
}

game::arrow::ArrowProjectile arrow(float age, float delay, float flight) {
  game::arrow::ArrowProjectile a;
  a.from = {0.0F, -10.0F, 0.0F};
  a.to = {40.0F, -10.0F, 20.0F};
  a.age = age;
  a.delay = delay;
  a.flight = flight;
  return a;
}

TEST(GroundMarks, ArrowsShowOnceTheyLeaveAndRestAtTheirTarget) {
  const struct {
    const char* name;
    float age;
    std::optional<Float3> at;
  } cases[] = {
      {"before its start", 0.1F, std::nullopt},
      {"half-way", 0.5F, Float3{20.0F, -10.0F, 10.0F}},
      {"past its flight", 5.0F, Float3{40.0F, -10.0F, 20.0F}},
  };
  for (const auto& c : cases) {
    std::vector<EffectPrimitiveDraw> out;
    const std::vector<game::arrow::ArrowProjectile> arrows{arrow(c.age, 0.25F, 0.5F)};
    append_arrow_draws(arrows, out);
    ASSERT_EQ(out.size(), c.at ? 1U : 0U) << c.name;
    if (!c.at) continue;
    const auto& draw = std::get<SpriteParticle>(out[0]);
    EXPECT_EQ(draw.sprite, "data/sprite/몬스터/skel_archer_arrow");
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(draw.position[k], (*c.at)[k], 1e-4) << c.name;
    EXPECT_EQ(draw.aim, 1U);
    EXPECT_EQ(draw.aim_target, (Float3{40.0F, -10.0F, 20.0F}));
    EXPECT_EQ(draw.action, 0U);
    EXPECT_EQ(draw.frame, 0U);
    EXPECT_EQ(draw.color, (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_EQ(draw.blend, DrawBlend{DrawBlend::Alpha{}});
    EXPECT_EQ(draw.scale, 1.0F);
    EXPECT_EQ(draw.bucket_flag, 0);
  }
}

void expect_corners(const WorldQuadOwned& quad, const std::array<Float3, 4>& expected,
                    const char* name) {
  for (std::size_t i = 0; i < 4; ++i) {
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(quad.corners[i][k], expected[i][k], 1e-3) << name << " corner " << i;
    }
  }
}

TEST(GroundMarks, GraffitiLiesOnTheGroundTurnedByItsAngle) {
  const struct {
    const char* name;
    std::uint16_t x, y;
    float angle;
    float ground;
    std::array<Float3, 4> corners;
  } cases[] = {
      // Centre (12.5, 17.5), half 18 × 0.5 × 5 = 45.
      {"unturned",
       2,
       3,
       0.0F,
       0.0F,
       {{{-32.5F, -0.3F, -27.5F},
         {57.5F, -0.3F, -27.5F},
         {57.5F, -0.3F, 62.5F},
         {-32.5F, -0.3F, 62.5F}}}},
      {"a quarter turn on raised ground",
       2,
       3,
       kHalfPi,
       -2.0F,
       {{{57.5F, -2.3F, -27.5F},
         {57.5F, -2.3F, 62.5F},
         {-32.5F, -2.3F, 62.5F},
         {-32.5F, -2.3F, -27.5F}}}},
      // Off the grid the centre is held at the ground's edge (100, 100).
      {"off the grid",
       30,
       30,
       0.0F,
       -2.0F,
       {{{55.0F, -0.3F, 55.0F},
         {145.0F, -0.3F, 55.0F},
         {145.0F, -0.3F, 145.0F},
         {55.0F, -0.3F, 145.0F}}}},
  };
  for (const auto& c : cases) {
    common::ServerKeyedMap<std::uint32_t, Graffiti> graffiti;
    graffiti[77] = Graffiti{"hi", c.x, c.y, c.angle, true};
    // One whose picture could not be made draws nothing (not a white quad).
    graffiti[78] = Graffiti{"hi", c.x, c.y, c.angle, false};
    std::vector<EffectPrimitiveDraw> out;
    append_graffiti_draws(graffiti, flat_grid(c.ground), coords(), out);
    ASSERT_EQ(out.size(), 1U);
    const auto& quad = std::get<WorldQuadOwned>(out[0]);
    EXPECT_EQ(quad.texture, "graffiti/77");
    expect_corners(quad, c.corners, c.name);
    EXPECT_EQ(quad.uv, (std::array<Float2s, 4>{{{1, 0}, {0, 0}, {0, 1}, {1, 1}}}));
    EXPECT_EQ(quad.color, (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_EQ(quad.blend, DrawBlend{DrawBlend::Alpha{}});
    EXPECT_EQ(quad.bucket_flag, 0);
  }
}

CastMark area_mark(std::uint16_t x, std::uint16_t y, std::uint16_t side, float angle) {
  CastMark mark;
  mark.angle = angle;
  mark.area = CastMark::Area{{1.0F, 0.5F, 0.25F}, x, y, side};
  return mark;
}

// The cells the quads cover, by their first corner.
std::set<std::pair<int, int>> cells_of(const std::vector<EffectPrimitiveDraw>& draws) {
  std::set<std::pair<int, int>> out;
  for (const auto& d : draws) {
    const auto& q = std::get<WorldQuadOwned>(d);
    out.insert(
        {static_cast<int>(q.corners[0][0] / 5.0F), static_cast<int>(q.corners[0][2] / 5.0F)});
  }
  return out;
}

std::set<std::pair<int, int>> square(int first_col, int last_col, int first_row, int last_row) {
  std::set<std::pair<int, int>> out;
  for (int c = first_col; c <= last_col; ++c) {
    for (int r = first_row; r <= last_row; ++r) out.insert({c, r});
  }
  return out;
}

TEST(GroundMarks, CastMarksCoverTheirCellsOnTheMap) {
  const struct {
    const char* name;
    CastMark mark;
    std::set<std::pair<int, int>> cells;
  } cases[] = {
      {"side 5 at (10, 10)", area_mark(10, 10, 5, 0.0F), square(8, 12, 8, 12)},
      {"side 4 at (10, 10)", area_mark(10, 10, 4, 0.0F), square(8, 11, 8, 11)},
      {"at the map's corner", area_mark(19, 0, 5, 0.0F), square(17, 19, 0, 2)},
      {"side 0", area_mark(10, 10, 0, 0.0F), {}},
      {"on a unit", CastMark{}, {}},
  };
  for (const auto& c : cases) {
    common::ServerKeyedMap<std::uint32_t, CastMark> marks{{1, c.mark}};
    std::vector<EffectPrimitiveDraw> out;
    append_cast_mark_draws(marks, flat_grid(), coords(), out);
    EXPECT_EQ(cells_of(out), c.cells) << c.name;
    for (const auto& d : out) {
      const auto& q = std::get<WorldQuadOwned>(d);
      EXPECT_EQ(q.texture, "magic_target.tga");
      EXPECT_EQ((Float3{q.color[0], q.color[1], q.color[2]}), (Float3{1.0F, 0.5F, 0.25F}));
      EXPECT_EQ(q.blend, DrawBlend{DrawBlend::Alpha{}});
    }
  }
}

TEST(GroundMarks, CastMarkPictureTurnsAndPulses) {
  const struct {
    const char* name;
    float angle;
    float alpha;
    std::array<Float2s, 4> tex;  // of cell (8, 8)
  } cases[] = {
      {"unturned", 0.0F, 0.5019608F, {{{0.0F, 0.0F}, {0.2F, 0.0F}, {0.2F, 0.2F}, {0.0F, 0.2F}}}},
      {"a quarter turn",
       kHalfPi,
       0.65882355F,
       {{{0.0F, 0.8F}, {0.0F, 0.6F}, {0.2F, 0.6F}, {0.2F, 0.8F}}}},
  };
  for (const auto& c : cases) {
    common::ServerKeyedMap<std::uint32_t, CastMark> marks{{1, area_mark(10, 10, 5, c.angle)}};
    std::vector<EffectPrimitiveDraw> out;
    append_cast_mark_draws(marks, flat_grid(), coords(), out);
    const WorldQuadOwned* cell = nullptr;
    for (const auto& d : out) {
      const auto& q = std::get<WorldQuadOwned>(d);
      if (q.corners[0][0] == 40.0F && q.corners[0][2] == 40.0F) cell = &q;
    }
    ASSERT_NE(cell, nullptr) << c.name;
    // Corners (8, 8), (9, 8), (9, 9), (8, 9), lifted 0.2 off the ground.
    expect_corners(*cell,
                   {{{40.0F, -0.2F, 40.0F},
                     {45.0F, -0.2F, 40.0F},
                     {45.0F, -0.2F, 45.0F},
                     {40.0F, -0.2F, 45.0F}}},
                   c.name);
    EXPECT_NEAR(cell->color[3], c.alpha, 1e-6) << c.name;
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(cell->uv[i][0], c.tex[i][0], 1e-6) << c.name << " " << i;
      EXPECT_NEAR(cell->uv[i][1], c.tex[i][1], 1e-6) << c.name << " " << i;
    }
  }
}

TEST(GroundMarks, WithoutAMapOnlyArrowsAreDrawn) {
  auto app = App::create(client::config::Config::default_(), audio::SoundManager::disabled());
  auto& state = app->game.game_state;
  state.world.arrows.push_back(arrow(1.0F, 0.0F, 0.5F));
  state.world.graffiti.insert_or_assign(5, Graffiti{"x", 1, 1, 0.0F, true});
  state.world.cast_marks.insert_or_assign(6, area_mark(3, 3, 1, 0.0F));
  // 'a' an arrow's sprite particle, 'q' a world quad.
  auto kinds = [&] {
    std::string out;
    for (const auto& d : app->extra_primitives()) {
      out += std::holds_alternative<SpriteParticle>(d)   ? 'a'
             : std::holds_alternative<WorldQuadOwned>(d) ? 'q'
                                                         : '?';
    }
    return out;
  };
  EXPECT_EQ(kinds(), "a");
  state.session.walk_grid = flat_grid();
  state.session.coordinates = coords();
  state.session.map_loaded = true;
  // Arrows, then graffiti, then cast marks.
  EXPECT_EQ(kinds(), "aqq");
  EXPECT_EQ(std::get<WorldQuadOwned>(app->extra_primitives()[2]).texture, "magic_target.tga");
}

TEST(GroundMarks, EffectFrameHoldsTheEffectDrawsThenTheGroundMarks) {
  auto app = testing::windowed_app(160, 120);
  ASSERT_TRUE(app->view.renderer);
  auto source = std::make_shared<test_support::FakeEffectSource>();
  source->add_code_kind(models::enums::EffectId::Hit1);
  app->assets.effect_holder = renderer::effect::EffectHolder(source, renderer::effect::BurstRng(1));
  effects::EffectQueue queue;
  queue.spawn_at(models::enums::EffectId::Hit1, {0, 0, 0});
  app->assets.effect_holder.drain_queue(
      queue, [](std::uint32_t) -> std::optional<std::array<float, 3>> { return std::nullopt; });
  effects::Sphere sphere;
  sphere.radius = 3.0F;
  source->states(models::enums::EffectId::Hit1).at(0)->front_draws = {sphere};

  auto& state = app->game.game_state;
  state.world.arrows.push_back(arrow(1.0F, 0.0F, 0.5F));
  state.world.graffiti.insert_or_assign(5, Graffiti{"x", 1, 1, 0.0F, true});
  state.world.cast_marks.insert_or_assign(6, area_mark(3, 3, 1, 0.0F));
  state.session.walk_grid = flat_grid();
  state.session.coordinates = coords();
  state.session.map_loaded = true;

  ComposedFrame frame;
  app->compose_effects(frame);
  ASSERT_TRUE(frame.effects);
  const auto& front = frame.effects->draw_list.front;
  ASSERT_EQ(front.size(), 4U);
  EXPECT_EQ(front[0], EffectPrimitiveDraw{sphere});
  EXPECT_TRUE(std::holds_alternative<SpriteParticle>(front[1]));
  EXPECT_TRUE(std::holds_alternative<WorldQuadOwned>(front[2]));
  EXPECT_EQ(std::get<WorldQuadOwned>(front[3]).texture, "magic_target.tga");
  EXPECT_TRUE(frame.effects->draw_list.behind.empty());
}

}  // namespace
}  // namespace kelvanor::client_core
