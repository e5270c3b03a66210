// A critical blow's petal burst and a plain blow's hit, queued at their unit
// through the client's own hit path (the effect queue, the factory, the
// holder) and composed into a real frame over a loaded map under Xvfb on
// llvmpipe.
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

// What a blow at a unit changes on the screen, three frames after it lands.
struct BurstPixels {
  int left = 0;   // brightened pixels left of the unit's point
  int right = 0;  // and right of it
  double mean_x = 0.0;
  float unit_x = 0.0F;
  int corners_changed = 0;
  int whitened = 0;  // pixels each of whose channels rose (white draws)
};

BurstPixels blow_at_unit(bool critical) {
  BurstPixels out;
  test_support::TempDir dir;
  auto app = testing::town_frame_app(dir.path());
  EXPECT_TRUE(app);
  if (!app) return out;
  auto& state = app->game.game_state;

  constexpr std::uint32_t kTarget = 7;
  constexpr std::uint32_t kAttacker = 8;
  state.world.entities.insert(
      Entity::new_(kTarget, EntityType::Player, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 0, 150));
  state.world.entities.insert(
      Entity::new_(kAttacker, EntityType::Monster, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 4, 0, 150));
  const auto at_unit = game_updates::unit_world_position(*app, kTarget);
  EXPECT_TRUE(at_unit.has_value());
  if (!at_unit) return out;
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
  hit.critical = critical;
  app->spawn_hit_effect(kTarget, hit);
  // Bursts are laid out at their first update, then fly out.
  for (int i = 0; i < 3; ++i) app->run_game_updates(1.0F / 60.0F, 0.2F + 0.016F * i);
  const auto after = frame();

  const auto units = app->compute_render_list();
  const auto* target = [&]() -> const RenderEntry* {
    for (const auto& u : units) {
      if (u.id == kTarget) return &u;
    }
    return nullptr;
  }();
  EXPECT_NE(target, nullptr);
  if (target == nullptr) return out;
  out.unit_x = target->x;
  const auto brightness = [&](const std::vector<std::uint8_t>& pixels, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * surface.width + x) * 4;
    return pixels.at(i) + pixels.at(i + 1) + pixels.at(i + 2);
  };
  const int w = static_cast<int>(surface.width);
  const int h = static_cast<int>(surface.height);
  double sum_x = 0.0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int gain = brightness(after, x, y) - brightness(before, x, y);
      if (gain > 30) {
        (static_cast<float>(x) < target->x ? out.left : out.right) += 1;
        sum_x += x;
      }
      const std::size_t i = (static_cast<std::size_t>(y) * surface.width + x) * 4;
      if (after.at(i) > before.at(i) + 15 && after.at(i + 1) > before.at(i + 1) + 15 &&
          after.at(i + 2) > before.at(i + 2) + 15) {
        ++out.whitened;
      }
      const bool corner = (x < 8 || x >= w - 8) && (y < 8 || y >= h - 8);
      if (corner && std::abs(gain) > 3) ++out.corners_changed;
    }
  }
  out.mean_x = sum_x / std::max(out.left + out.right, 1);
  return out;
}

// The petals (white, with no picture of their own in this archive) fly out
// around the unit's point on the screen: pixels brighten on both sides of
// it, their middle near it, and the screen's corners stay as they were.
TEST(PetalBurstFrame, ACriticalBlowShowsPetalsAroundItsUnit) {
  const auto burst = blow_at_unit(true);
  EXPECT_GT(burst.left, 10);
  EXPECT_GT(burst.right, 10);
  EXPECT_NEAR(burst.mean_x, burst.unit_x, 25.0);
  EXPECT_EQ(burst.corners_changed, 0);
}

// A plain blow's hit (its ring and sparks, white without their pictures)
// shows at the unit, not as the pink marker of an effect without a kind.
TEST(PetalBurstFrame, APlainBlowShowsItsHitRingAndSparksAtItsUnit) {
  const auto hit = blow_at_unit(false);
  EXPECT_GT(hit.left + hit.right, 20);
  EXPECT_GT(hit.whitened, 20);
  EXPECT_NEAR(hit.mean_x, hit.unit_x, 25.0);
  EXPECT_EQ(hit.corners_changed, 0);
}

}  // namespace
}  // namespace kelvanor::client_core::petal_burst_frame_test
