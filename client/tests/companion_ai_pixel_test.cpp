// The companion AI settings window drawn through the renderer's interface
// pass on the client's own window: the first section header of the
// homunculus' list, where it lies on an 800 x 600 screen and its colour.
// Runs under Xvfb on llvmpipe.
#include <kelvanor/ai/config.hpp>
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/ui_component/game/companion_ai_config_window.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <kelvanor/test_support/fake_font_atlas.hpp>
#include <kelvanor/test_support/game_records.hpp>

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace kelvanor::client_core::companion_ai_pixel_test {
namespace {

std::array<int, 3> ai_window_pixel(const std::vector<std::uint8_t>& pixels, std::uint32_t width,
                                   std::size_t x, std::size_t y) {
  const std::size_t at = (y * width + x) * 4;
  return {pixels.at(at), pixels.at(at + 1), pixels.at(at + 2)};
}

TEST(CompanionAiWindowPixels, TexturelessBasicHeaderStripAndColour) {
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

  test_support::GameRecords records;
  records.companion_ai = ai::CompanionAiConfig::default_();
  ui_component::game::CompanionAiConfigWindow window;
  window.open_at_tab(0);
  ui_core::UiContext ctx(800, 600);
  ctx.pointer = {-100, -100};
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
  // The header strip (162, 127) 367 x 17: inside it, and its four edges
  // against the pixels just outside.
  const std::array<int, 3> header = {130, 148, 199};
  const auto inside = ai_window_pixel(pixels, surface.width, 500, 135);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(inside[i], header[i], 1) << i;
  const auto near_header = [&](std::size_t x, std::size_t y) {
    const auto p = ai_window_pixel(pixels, surface.width, x, y);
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
