// A unit's HP bar and name plate over the ground of a loaded map, drawn
// through the renderer under Xvfb on llvmpipe and read back.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/game_updates.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include "support/town_frame_app.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvanor::client_core {
namespace {

using game::Entity;
using game::EntityType;

TEST(OverlayFrame, PlateAndHpBarOverTheGround) {
  test_support::TempDir dir;
  auto app = testing::town_frame_app(dir.path());
  ASSERT_TRUE(app);
  auto& state = app->game.game_state;

  auto unit = Entity::new_(7, EntityType::Player, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 0, 150);
  unit.name = "Alma";
  unit.hp = 90;
  unit.max_hp = 90;
  state.world.entities.insert(std::move(unit));
  // The camera looks down at the unit from close by.
  const auto at_unit = game_updates::unit_world_position(*app, 7);
  ASSERT_TRUE(at_unit.has_value());
  auto& camera = app->view.renderer->camera();
  camera.target = camera.goal_target = {(*at_unit)[0], (*at_unit)[1], (*at_unit)[2]};
  camera.distance = camera.goal_distance = 80.0F;
  auto units = app->compute_render_list();
  ASSERT_EQ(units.size(), 1U);
  // Whole pixels, so that the bar's edges fall between pixel centres.
  auto& entry = units[0];
  entry.x = std::round(entry.x);
  entry.y1 = std::round(entry.y1);
  const auto& surface = app->view.renderer->device().config();
  ASSERT_GT(entry.x, 40.0F);
  ASSERT_LT(entry.x + 40.0F, static_cast<float>(surface.width));
  ASSERT_GT(entry.y1, 10.0F);
  ASSERT_LT(entry.y1 + 40.0F, static_cast<float>(surface.height));

  app->hover.record.focus_unit = 7;
  ComposeInputs inputs;
  inputs.units = units;
  inputs.overlays = app->build_overlays(units, {});
  app->compose_and_render(std::move(inputs));

  const auto pixels = app->view.renderer->device().read_pixels();
  const auto at = [&](float x, float y) {
    const std::size_t i =
        (static_cast<std::size_t>(y) * surface.width + static_cast<std::size_t>(x)) * 4;
    return std::array<int, 3>{pixels.at(i), pixels.at(i + 1), pixels.at(i + 2)};
  };
  const auto expect_rgb = [](std::array<int, 3> got, std::array<int, 3> want, const char* what) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 1) << what << " channel " << c;
  };
  // The 60 × 5 bar: its left border column, then the middle of its fill.
  expect_rgb(at(entry.x - 30.0F, entry.y1 + 2.0F), {0x10, 0x18, 0x9C}, "border");
  expect_rgb(at(entry.x, entry.y1 + 2.0F), {0x10, 0xEF, 0x21}, "fill");
  // The white name, its baseline 5 + 13 below the bar's top edge.
  const float width = app->view.renderer->font_atlas().measure_text("Alma");
  const float baseline = entry.y1 + 18.0F;
  bool white = false;
  for (float y = baseline - 12.0F; y < baseline; y += 1.0F) {
    for (float x = entry.x - width / 2.0F; x < entry.x + width / 2.0F; x += 1.0F) {
      const auto p = at(x, y);
      white = white || (p[0] > 240 && p[1] > 240 && p[2] > 240);
    }
  }
  EXPECT_TRUE(white);
}

}  // namespace
}  // namespace kelvanor::client_core
