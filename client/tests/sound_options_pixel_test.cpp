// The sound options window drawn through the renderer's interface pass on
// the client's own window: its texture-less body where an 800 x 600 screen
// puts it. Runs under Xvfb on llvmpipe.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/ui_component/game/sound_options_window.hpp>
#include <kelvanor/ui_component/helper/fallback.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <kelvanor/test_support/fake_font_atlas.hpp>
#include <kelvanor/test_support/game_records.hpp>

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace kelvanor::client_core::sound_options_pixel_test {
namespace {

std::array<int, 3> sound_pixel(const std::vector<std::uint8_t>& pixels, std::uint32_t width,
                               std::size_t x, std::size_t y) {
  const std::size_t at = (y * width + x) * 4;
  return {pixels.at(at), pixels.at(at + 1), pixels.at(at + 2)};
}

TEST(SoundOptionsPixels, TexturelessBodyBelowTheLastRow) {
  static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  ASSERT_TRUE(video) << SDL_GetError();
  auto config = client::config::Config::default_();
  config.grf_paths.clear();
  config.screen_width = 800;
  config.screen_height = 600;
  config.dpi_scale = 100.0F;
  auto app = App::create(std::move(config));
  app->network.body = [](NetworkStart) {};
  EventLoop loop;
  app->resumed(loop);
  ASSERT_FALSE(loop.error().has_value()) << *loop.error();
  auto& r = *app->view.renderer;
  const auto& surface = r.device().config();
  ASSERT_EQ(surface.width, 800U);
  ASSERT_EQ(surface.height, 600U);

  ui_component::game::SoundOptionsWindow window;
  window.open = true;
  test_support::GameRecords records;
  ui_core::UiContext ctx(800, 600);
  const test_support::FakeFontAtlas font;
  ui_core::StateCache cache;
  const ui_core::WindowPositions positions;
  ui_core::UiFrame frame(ctx, font, cache, 1.0F, false, std::nullopt, positions);
  (void)window.build(frame, records.data());
  auto out = std::move(frame).finish();

  renderer::FrameInputs inputs;
  inputs.interface_calls = std::move(out.draw_calls);
  r.render_into(renderer::gpu::View::surface(), renderer::gpu::View::surface(),
                renderer::RenderDevice::depth_view(), surface.width, surface.height,
                r.clear_color(), std::move(inputs));
  const auto pixels = r.device().read_pixels();
  // The window stands at (270, 210), 260 x 180; its last row ends near
  // y 360, the body goes on to 390.
  const auto body = ui_component::helper::fallback::palette::kBody;
  const auto at = sound_pixel(pixels, surface.width, 400, 375);
  EXPECT_NEAR(at[0], std::lround(body[0] * 255), 1);
  EXPECT_NEAR(at[1], std::lround(body[1] * 255), 1);
  EXPECT_NEAR(at[2], std::lround(body[2] * 255), 1);
  // Outside the window the clear colour shows.
  EXPECT_NE(sound_pixel(pixels, surface.width, 400, 395), at);
}

}  // namespace
}  // namespace kelvanor::client_core::sound_options_pixel_test
