// The toasts and the banner of the game screen drawn through the renderer
// under Xvfb on llvmpipe over the clear colour, and read back.
#include "scene_fixture.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/ui/in_game.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace kelvanor::client_core {
namespace {

TEST(InGameUiFrame, ToastBoxAndBannerBoxDarkenTheClearColour) {
  auto app = testing::windowed_app(800, 600);
  if (!app->view.renderer || !app->screens.ui_context) GTEST_SKIP() << "no GL context";
  auto& state = app->game.game_state;
  state.poptips.push("Hi");
  state.banner.current = "Hello";
  state.banner.clock = game::banner::BannerClock{game::banner::BannerPhase::Scrolling, 500.0F};
  // Without the basic information panel the clear colour shows round the
  // boxes.
  app->world.windows.basic_info.hidden = true;

  const auto& font = app->view.renderer->font_atlas();
  const auto picture = testing::render_in_game_ui(*app);
  // The toast's box left of its text: black at 0.8 over (100, 149, 237).
  const float toast_x = 400.0F - font.measure_text("Hi") / 2.0F;
  testing::expect_rgb(picture.rgb(static_cast<int>(std::floor(toast_x - 2.0F)), 90), {20, 30, 47});
  // The banner's box, its text still outside it: black at 0.7.
  testing::expect_rgb(picture.rgb(151, 42), {30, 45, 71});
  // Beside the banner the clear colour stays.
  testing::expect_rgb(picture.rgb(140, 42), {100, 149, 237});
}

}  // namespace
}  // namespace kelvanor::client_core
