// The trade window drawn through the renderer under Xvfb on llvmpipe as
// part of the game screen's interface, and read back.
#include "scene_fixture.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/ui_component/game/basic_info_window.hpp>

#include <gtest/gtest.h>

namespace kelvanor::client_core {
namespace {

TEST(TradeWindowFrame, LockedOwnColumnIsGrey) {
  auto app = testing::windowed_app(800, 600);
  if (!app->view.renderer || !app->screens.ui_context) GTEST_SKIP() << "no GL context";
  auto& state = app->game.game_state;
  state.character.trade.begin("Ana", 150001, 99, 50);
  state.character.trade.my_locked = true;
  app->world.windows.basic_info.hidden = true;

  const auto picture = testing::render_in_game_ui(*app);
  // The window stands at (300, 51), above the chat window and under the
  // hotkey bar's first row; its player's column, locked, is filled with
  // (0.78, 0.78, 0.78) from (302, 70).
  testing::expect_rgb(picture.rgb(310, 81), {199, 199, 199});
  // The partner's column, not locked, keeps the window's body there.
  testing::expect_rgb(picture.rgb(590, 81), {250, 251, 255});
}

}  // namespace
}  // namespace kelvanor::client_core
