// The system menu drawn through the renderer's interface pass on the
// client's own window: where it lies on an 800 x 600 screen and the colour
// of its border. Runs under Xvfb on llvmpipe.
#include <kelvanor/ui_component/game/system_menu.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <kelvanor/test_support/fake_font_atlas.hpp>

#include "support/interface_pixels.hpp"

#include <gtest/gtest.h>

namespace kelvanor::client_core::system_menu_pixel_test {
namespace {

TEST(SystemMenuPixels, TexturelessMenuIsCentredWithItsBorderColour) {
  ui_component::game::SystemMenu menu;
  menu.visible = true;
  ui_core::UiContext ctx(800, 600);
  const test_support::FakeFontAtlas font;
  ui_core::StateCache cache;
  const ui_core::WindowPositions positions;
  ui_core::UiFrame frame(ctx, font, cache, 1.0F, false, std::nullopt, positions);
  (void)menu.build(frame);
  testing::InterfacePixels pixels;
  ASSERT_TRUE(testing::render_interface(std::move(frame).finish().draw_calls, pixels));

  // Seven entries: 210 x 216 at (295, 192); the top border row, then the
  // body just inside it, and the clear colour just above.
  const auto border = pixels.at(400, 192);
  EXPECT_NEAR(border[0], 128, 1);
  EXPECT_NEAR(border[1], 128, 1);
  EXPECT_NEAR(border[2], 153, 1);
  const auto left_edge = pixels.at(295, 300);
  EXPECT_NEAR(left_edge[2], 153, 1);
  EXPECT_NE(pixels.at(400, 191), border);
  EXPECT_NE(pixels.at(294, 300), left_edge);
}

}  // namespace
}  // namespace kelvanor::client_core::system_menu_pixel_test
