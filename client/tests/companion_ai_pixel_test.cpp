// The companion AI settings window drawn through the renderer's interface
// pass on the client's own window: the first section header of the
// homunculus' list, where it lies on an 800 x 600 screen and its colour.
// Runs under Xvfb on llvmpipe.
#include <kelvanor/ai/config.hpp>
#include <kelvanor/ui_component/game/companion_ai_config_window.hpp>

#include <kelvanor/test_support/game_records.hpp>

#include "support/interface_pixels.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdlib>

namespace kelvanor::client_core::companion_ai_pixel_test {
namespace {

TEST(CompanionAiWindowPixels, TexturelessBasicHeaderStripAndColour) {
  test_support::GameRecords records;
  records.companion_ai = ai::CompanionAiConfig::default_();
  ui_component::game::CompanionAiConfigWindow window;
  window.open_at_tab(0);
  testing::InterfacePixels pixels;
  ASSERT_TRUE(pixels.start());
  pixels.draw([&](ui_core::UiFrame& frame) { (void)window.build(frame, records.data()); });

  // The header strip (162, 127) 367 x 17: inside it, and its four edges
  // against the pixels just outside.
  const std::array<int, 3> header = {130, 148, 199};
  const auto inside = pixels.at(500, 135);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(inside[i], header[i], 1) << i;
  const auto near_header = [&](std::size_t x, std::size_t y) {
    const auto p = pixels.at(x, y);
    for (std::size_t i = 0; i < 3; ++i) {
      if (std::abs(p[i] - header[i]) > 1) return false;
    }
    return true;
  };
  EXPECT_TRUE(near_header(162, 127));
  EXPECT_TRUE(near_header(528, 143));
  EXPECT_FALSE(near_header(161, 135));
  EXPECT_FALSE(near_header(529, 135));
  EXPECT_FALSE(near_header(500, 126));
  EXPECT_FALSE(near_header(500, 144));
}

}  // namespace
}  // namespace kelvanor::client_core::companion_ai_pixel_test
