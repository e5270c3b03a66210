// The guild window drawn through the renderer under Xvfb on llvmpipe as
// part of the game screen's interface, and read back.
#include "scene_fixture.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/ui_component/game/basic_info_window.hpp>
#include <kelvanor/ui_component/game/guild_window.hpp>

#include <gtest/gtest.h>

namespace kelvanor::client_core {
namespace {

TEST(GuildWindowFrame, TabStripAndInactiveTabWithoutTextures) {
  auto app = testing::windowed_app(800, 600);
  if (!app->view.renderer || !app->screens.ui_context) GTEST_SKIP() << "no GL context";
  auto& state = app->game.game_state;
  state.guild.emplace();
  state.guild->name = "Lobos";
  app->world.windows.basic_info.hidden = true;
  auto& window = app->world.windows.guild;
  window.open = true;
  window.reset_view();

  const auto picture = testing::render_in_game_ui(*app);
  // The window stands at (80, 50) on its first tab: the strip under the
  // title bar from y 67, the inactive "Membros" tab from (140, 68).
  testing::expect_rgb(picture.rgb(81, 67), {181, 182, 181});
  testing::expect_rgb(picture.rgb(142, 70), {206, 206, 206});
  // The active tab and the content are white.
  testing::expect_rgb(picture.rgb(82, 70), {255, 255, 255});
  testing::expect_rgb(picture.rgb(300, 250), {255, 255, 255});
}

}  // namespace
}  // namespace kelvanor::client_core
