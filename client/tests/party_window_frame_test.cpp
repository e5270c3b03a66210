// The party window drawn through the renderer under Xvfb on llvmpipe as
// part of the game screen's interface, and read back.
#include "scene_fixture.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/ui_component/game/basic_info_window.hpp>
#include <kelvanor/ui_component/game/party_friends_window.hpp>

#include <gtest/gtest.h>

namespace kelvanor::client_core {
namespace {

TEST(PartyWindowFrame, LowHitPointsFillTheBarRed) {
  auto app = testing::windowed_app(800, 600);
  if (!app->view.renderer || !app->screens.ui_context) GTEST_SKIP() << "no GL context";
  auto& state = app->game.game_state;
  game::party::PartyMember ana;
  ana.name = "Ana";
  ana.map_name = "mapa01.gat";
  ana.account_id = 2000002;
  ana.status = 1;
  ana.hp = 10;
  ana.max_hp = 100;
  state.party.emplace("Aventura");
  state.party->members = {ana};
  app->world.windows.party_friends.open_on(ui_component::game::PartyFriendsTab::Party);
  app->world.windows.basic_info.hidden = true;

  const auto picture = testing::render_in_game_ui(*app);
  // The window stands right of the left column under the hotkey bar at
  // its four rows, at (281, 136); Ana's bar at (303, 171), 60 x 5, filled
  // red over its first 6 pixels, the dark background after them over the
  // list's body.
  testing::expect_rgb(picture.rgb(305, 173), {204, 51, 51});
  testing::expect_rgb(picture.rgb(316, 173), {59, 60, 60});
}

}  // namespace
}  // namespace kelvanor::client_core
