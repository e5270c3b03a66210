// The homunculus window drawn through the renderer under Xvfb on llvmpipe
// as part of the game screen's interface, and read back.
#include "scene_fixture.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/game/companion.hpp>
#include <kelvanor/ui_component/game/basic_info_window.hpp>
#include <kelvanor/ui_component/game/homun_window.hpp>

#include <gtest/gtest.h>

namespace kelvanor::client_core {
namespace {

TEST(HomunWindowFrame, HungryHomunculusHasARedHungerBar) {
  auto app = testing::windowed_app(800, 600);
  if (!app->view.renderer || !app->screens.ui_context) GTEST_SKIP() << "no GL context";
  auto& companions = app->game.game_state.companions;
  companions.homunculus = game::companion::HomunculusState::new_(110001);
  companions.homunculus->hunger = 24;
  app->world.windows.homunculus.open = true;
  app->world.windows.basic_info.hidden = true;

  const auto picture = testing::render_in_game_ui(*app);
  // The window stands at (200, 120); its hunger bar's fill is the red
  // 24 x 4 quad at (302, 266), beside the bar's dark frame.
  testing::expect_rgb(picture.rgb(310, 267), {255, 0, 0});
  // Past the fill, the empty part of the bar is not red.
  EXPECT_GT(picture.rgb(330, 267)[1], 50);
}

}  // namespace
}  // namespace kelvanor::client_core
