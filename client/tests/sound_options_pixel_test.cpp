// The sound options window drawn through the renderer's interface pass on
// the client's own window: its texture-less body where an 800 x 600 screen
// puts it. Runs under Xvfb on llvmpipe.
#include <kelvanor/ui_component/game/sound_options_window.hpp>
#include <kelvanor/ui_component/helper/fallback.hpp>

#include <kelvanor/test_support/game_records.hpp>

#include "support/interface_pixels.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvanor::client_core::sound_options_pixel_test {
namespace {

TEST(SoundOptionsPixels, TexturelessBodyBelowTheLastRow) {
  testing::InterfacePixels screen;
  ASSERT_TRUE(screen.start());
  ui_component::game::SoundOptionsWindow window;
  window.open = true;
  test_support::GameRecords records;
  screen.draw([&](ui_core::UiFrame& frame) { (void)window.build(frame, records.data()); });
  // The window stands at (270, 210), 260 x 180; its last row ends near
  // y 360, the body goes on to 390.
  const auto body = ui_component::helper::fallback::palette::kBody;
  const auto at = screen.at(400, 375);
  EXPECT_NEAR(at[0], std::lround(body[0] * 255), 1);
  EXPECT_NEAR(at[1], std::lround(body[1] * 255), 1);
  EXPECT_NEAR(at[2], std::lround(body[2] * 255), 1);
  // Below the window the clear colour shows.
  EXPECT_NE(screen.at(400, 395), at);
}

}  // namespace
}  // namespace kelvanor::client_core::sound_options_pixel_test
