// The mouse cursor drawn by a real frame under Xvfb, from a cursor sprite
// read out of the archive at start-up.
#include "scene_fixture.hpp"

#include <kelvanor/test_support/sprite_writers.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include <gtest/gtest.h>

namespace kelvanor::client_core {
namespace {

TEST(MouseCursor, IsDrawnAtThePointerInInterfaceSpace) {
  test_support::TempDir dir;
  const auto archive = testing::archive_of(
      dir, {{"data/sprite/cursors.spr", test_support::spr_file(200, 120, 40, 8, 8)},
            {"data/sprite/cursors.act", test_support::one_layer_act_file()}});
  ASSERT_TRUE(archive);
  auto app = testing::windowed_app(160, 120, (dir.path() / "data.grf").string());
  EventLoop loop;
  ASSERT_TRUE(app->game.game_state.assets.cursor);
  app->game.game_state.session.screen = screen::kInGame;
  app->input.cursor = {50.0, 70.0};
  app->run_frame(loop);

  auto& device = app->view.renderer->device();
  const auto pixels = device.read_pixels();
  const auto width = device.config().width;
  const auto at = [&](std::uint32_t x, std::uint32_t y) {
    const std::size_t i = (std::size_t{y} * width + x) * 4;
    return std::array<int, 3>{pixels.at(i), pixels.at(i + 1), pixels.at(i + 2)};
  };
  const auto under = at(50, 70);
  EXPECT_NEAR(under[0], 200, 1);
  EXPECT_NEAR(under[1], 120, 1);
  EXPECT_NEAR(under[2], 40, 1);
  // Beyond the 8 × 8 picture the cursor is not drawn.
  EXPECT_NE(at(60, 70), under);
}

// The centre of a quad's corners, in screen pixels.
std::array<float, 2> centre(const SpriteQuad& quad) {
  float x = 0.0F;
  float y = 0.0F;
  for (const auto& v : quad.vertices) {
    x += v.position[0];
    y += v.position[1];
  }
  const auto n = static_cast<float>(quad.vertices.size());
  return {x / n, y / n};
}

TEST(TargetCursors, MarkThePlayersTargetAndTheCompanionsTargetsAboveTheirHeads) {
  test_support::TempDir dir;
  const auto archive = testing::archive_of(
      dir, {{"data/sprite/cursors.spr", test_support::spr_file(200, 120, 40, 8, 8)},
            {"data/sprite/cursors.act", test_support::one_layer_act_file(11)}});
  ASSERT_TRUE(archive);
  auto app = testing::windowed_app(160, 120, (dir.path() / "data.grf").string());
  ASSERT_TRUE(app->game.game_state.assets.cursor);
  auto& state = app->game.game_state;
  for (const std::uint32_t id : {9u, 10u, 11u}) {
    state.world.entities.insert(game::Entity::new_(id, game::EntityType::Monster, 1002, 0, 0, 0, 0,
                                                   0, 0, 0, 0, 10, 10, 0, 150));
  }
  state.companions.homunculus = game::companion::HomunculusState::new_(500);
  state.actions.attack_target = 9;
  app->hover.companion_targets.homunculus_attack = 10;
  // Unit 11 has no entry this frame: its cursor is not drawn.
  app->hover.companion_targets.mercenary_attack = 11;

  RenderEntry target;
  target.id = 9;
  target.x = 100.0F;
  target.y = 80.0F;
  target.scale = 1.0F;
  RenderEntry companion_target = target;
  companion_target.id = 10;
  companion_target.x = 30.0F;
  companion_target.y = 60.0F;
  companion_target.scale = 2.0F;
  const auto quads = app->update_hover(std::nullopt, {target, companion_target}, {}, {}, 0.0F);

  ASSERT_EQ(quads.target.size(), 2u);
  EXPECT_EQ(centre(quads.target[0]), (std::array<float, 2>{100.0F, 80.0F}));
  // Raised by 20 pixels times the entry's scale.
  EXPECT_EQ(centre(quads.target[1]), (std::array<float, 2>{30.0F, 20.0F}));
}

}  // namespace
}  // namespace kelvanor::client_core
