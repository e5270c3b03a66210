// The system menu drawn through the renderer's interface pass on the
// client's own window: where it lies on an 800 x 600 screen and the colour
// of its border. Runs under Xvfb on llvmpipe.
#include <kelvanor/ui_component/game/system_menu.hpp>

#include "support/interface_pixels.hpp"

#include <gtest/gtest.h>

namespace kelvanor::client_core::system_menu_pixel_test {
namespace {

TEST(SystemMenuPixels, TexturelessMenuIsCentredWithItsBorderColour) {
  testing::InterfacePixels screen;
  ASSERT_TRUE(screen.start());
  ui_component::game::SystemMenu menu;
  menu.visible = true;
  screen.draw([&](ui_core::UiFrame& frame) { (void)menu.build(frame); });
  // Seven entries: 210 x 216 at (295, 192); the top border row, then the
  // body just inside it, and the clear colour just above.
  const auto border = screen.at(400, 192);
  EXPECT_NEAR(border[0], 128, 1);
  EXPECT_NEAR(border[1], 128, 1);
  EXPECT_NEAR(border[2], 153, 1);
  const auto left_edge = screen.at(295, 300);
  EXPECT_NEAR(left_edge[2], 153, 1);
  EXPECT_NE(screen.at(400, 191), border);
  EXPECT_NE(screen.at(294, 300), left_edge);
}

}  // namespace
}  // namespace kelvanor::client_core::system_menu_pixel_test
