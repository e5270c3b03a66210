// A critical blow's petal burst, queued at its unit through the client's
// own hit path (the effect queue, the factory, the holder) and composed
// into a real frame over a loaded map under Xvfb on llvmpipe.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/game_updates.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include "support/town_frame_app.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kelvanor::client_core::petal_burst_frame_test {
namespace {

using game::Entity;
using game::EntityType;

TEST(PetalBurstFrame, ACriticalBlowShowsPetalsAroundItsUnit) {
  test_support::TempDir dir;
  auto app = testing::town_frame_app(dir.path());
  ASSERT_TRUE(app);
  auto& state = app->game.game_state;

  constexpr std::uint32_t kTarget = 7;
  constexpr std::uint32_t kAttacker = 8;
  state.world.entities.insert(
      Entity::new_(kTarget, EntityType::Player, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 0, 150));
  state.world.entities.insert(
      Entity::new_(kAttacker, EntityType::Monster, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 4, 0, 150));
  const auto at_unit = game_updates::unit_world_position(*app, kTarget);
  ASSERT_TRUE(at_unit.has_value());
  auto& camera = app->view.renderer->camera();
  camera.target = camera.goal_target = {(*at_unit)[0], (*at_unit)[1], (*at_unit)[2]};
  camera.distance = camera.goal_distance = 200.0F;

  const auto& surface = app->view.renderer->device().config();
  const auto frame = [&] {
    ComposeInputs inputs;
    app->compose_and_render(std::move(inputs));
    return app->view.renderer->device().read_pixels();
  };
  const auto before = frame();

  game::scheduled_hit::ScheduledHit hit;
  hit.damage = 10;
  hit.attacker = kAttacker;
  hit.damage_motion = 0.288F;
  hit.critical = true;
  app->spawn_hit_effect(kTarget, hit);
  // The petals are laid out at the burst's first update, then fly out.
  for (int i = 0; i < 3; ++i) app->run_game_updates(1.0F / 60.0F, 0.2F + 0.016F * i);
  const auto after = frame();

  // The petals (white, with no picture of their own in this archive) fly
  // out around the unit's point on the screen: pixels brighten on both
  // sides of it, their middle near it, and the screen's corners stay as
  // they were.
  const auto units = app->compute_render_list();
  const auto* target = [&]() -> const RenderEntry* {
    for (const auto& u : units) {
      if (u.id == kTarget) return &u;
    }
    return nullptr;
  }();
  ASSERT_NE(target, nullptr);
  const auto brightness = [&](const std::vector<std::uint8_t>& pixels, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * surface.width + x) * 4;
    return pixels.at(i) + pixels.at(i + 1) + pixels.at(i + 2);
  };
  const int w = static_cast<int>(surface.width);
  const int h = static_cast<int>(surface.height);
  int left = 0;
  int right = 0;
  double sum_x = 0.0;
  int corners_changed = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int gain = brightness(after, x, y) - brightness(before, x, y);
      if (gain > 30) {
        (static_cast<float>(x) < target->x ? left : right) += 1;
        sum_x += x;
      }
      const bool corner = (x < 8 || x >= w - 8) && (y < 8 || y >= h - 8);
      if (corner && std::abs(gain) > 3) ++corners_changed;
    }
  }
  EXPECT_GT(left, 10);
  EXPECT_GT(right, 10);
  EXPECT_NEAR(sum_x / std::max(left + right, 1), target->x, 25.0);
  EXPECT_EQ(corners_changed, 0);
}

}  // namespace
}  // namespace kelvanor::client_core::petal_burst_frame_test
