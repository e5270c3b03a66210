// The toasts and the banner of the game screen drawn through the renderer
// under Xvfb on llvmpipe over the clear colour, and read back.
#include "scene_fixture.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/ui/in_game.hpp>
#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/ui_component/game/basic_info_window.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace kelvanor::client_core {
namespace {

TEST(InGameUiFrame, ToastBoxAndBannerBoxDarkenTheClearColour) {
  auto app = testing::windowed_app(800, 600);
  if (!app->view.renderer || !app->screens.ui_context) GTEST_SKIP() << "no GL context";
  auto& state = app->game.game_state;
  state.poptips.push("Hi");
  state.banner.current = std::make_shared<const std::string>("Hello");
  state.banner.clock = game::banner::BannerClock{game::banner::BannerPhase::Scrolling, 500.0F};
  // Without the basic information panel the clear colour shows round the
  // boxes.
  app->world.windows.basic_info.hidden = true;

  const auto picture = testing::render_in_game_ui(*app);
  // The toast's box left of its text: black at 0.8 over (100, 149, 237).
  const float toast_x = 400.0F - app->view.renderer->font_atlas().measure_text("Hi") / 2.0F;
  testing::expect_rgb(picture.rgb(static_cast<int>(std::floor(toast_x - 2.0F)), 90), {20, 30, 47});
  // The banner's box, its text still outside it: black at 0.7.
  testing::expect_rgb(picture.rgb(151, 42), {30, 45, 71});
  // Beside the banner the clear colour stays.
  testing::expect_rgb(picture.rgb(140, 42), {100, 149, 237});
}

TEST(InGameUiFrame, ChatScrollArrowInItsTexturelessShade) {
  auto app = testing::windowed_app(800, 600);
  if (!app->view.renderer || !app->screens.ui_context) GTEST_SKIP() << "no GL context";
  app->screens.ui_context->pointer = {-100.0F, -100.0F};
  const auto& font = app->view.renderer->font_atlas();
  ui_core::UiFrame frame(*app->screens.ui_context, font, app->screens.ui_state, 1.0F, false,
                         std::nullopt, app->screens.saved_window_positions);
  test_support::GameRecords records;
  (void)app->world.windows.chat.build(frame, records.data());
  const auto picture = testing::render_ui_frame(*app, std::move(frame));
  // The up arrow stands at (540, 406): (0.3, 0.3, 0.4) of 255.
  testing::expect_rgb(picture.rgb(541, 407), {77, 77, 102});
}

}  // namespace
}  // namespace kelvanor::client_core
