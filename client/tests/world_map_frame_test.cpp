// The world map drawn through the renderer under Xvfb on llvmpipe in the
// game screen's interface pass, and read back.
#include "scene_fixture.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/ui_component/game/world_map_window.hpp>

#include <gtest/gtest.h>

namespace kelvanor::client_core {
namespace {

TEST(WorldMapFrame, WithoutItsPictureTheImageAreaIsTheDarkFill) {
  auto app = testing::windowed_app(1024, 768);
  if (!app->view.renderer || !app->screens.ui_context) GTEST_SKIP() << "no GL context";
  app->world.windows.world_map.open = true;
  const auto picture = testing::render_in_game_ui(*app);
  // The window stands at (64, 16), its image area 895 x 716 from (64, 36):
  // (0.05, 0.06, 0.09) there.
  testing::expect_rgb(picture.rgb(500, 400), {13, 15, 23});
  // Left of the window, the clear colour shows.
  EXPECT_NE(picture.rgb(30, 400), (std::array<int, 3>{13, 15, 23}));
}

}  // namespace
}  // namespace kelvanor::client_core
