// The chat-room form drawn through the renderer under Xvfb on llvmpipe in
// the game screen's interface pass, and read back.
#include "scene_fixture.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/ui_component/game/chat_room_create_window.hpp>

#include <gtest/gtest.h>

namespace kelvanor::client_core {
namespace {

TEST(ChatRoomFrame, ThePublicMarkOfTheFormIsBlue) {
  auto app = testing::windowed_app(800, 600);
  if (!app->view.renderer || !app->screens.ui_context) GTEST_SKIP() << "no GL context";
  // Without textures, at its first place (220, 120), a public room chosen.
  auto& form = app->world.windows.chat_room_create;
  form.has_textures = false;
  form.open_create();

  const auto picture = testing::render_in_game_ui(*app);
  // The Public mark is a flat 10 x 10 square at (294, 193) in (0.3, 0.6, 0.9).
  testing::expect_rgb(picture.rgb(298, 197), {77, 153, 230});
  // The Private mark beside it is the unchosen grey (0.3, 0.3, 0.35).
  testing::expect_rgb(picture.rgb(348, 197), {77, 77, 89});
}

}  // namespace
}  // namespace kelvanor::client_core
