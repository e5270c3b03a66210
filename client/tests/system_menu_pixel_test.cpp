// The system menu drawn through the renderer's interface pass on the
// client's own window: where it lies on an 800 x 600 screen and the colour
// of its border. Runs under Xvfb on llvmpipe.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/ui_component/game/system_menu.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <kelvanor/test_support/fake_font_atlas.hpp>

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstddef>
#include <vector>

namespace kelvanor::client_core::system_menu_pixel_test {
namespace {

std::array<int, 3> menu_pixel(const std::vector<std::uint8_t>& pixels, std::uint32_t width,
                              std::size_t x, std::size_t y) {
  const std::size_t at = (y * width + x) * 4;
  return {pixels.at(at), pixels.at(at + 1), pixels.at(at + 2)};
}

TEST(SystemMenuPixels, TexturelessMenuIsCentredWithItsBorderColour) {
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

  ui_component::game::SystemMenu menu;
  menu.visible = true;
  ui_core::UiContext ctx(800, 600);
  const test_support::FakeFontAtlas font;
  ui_core::StateCache cache;
  const ui_core::WindowPositions positions;
  ui_core::UiFrame frame(ctx, font, cache, 1.0F, false, std::nullopt, positions);
  (void)menu.build(frame);
  auto out = std::move(frame).finish();

  renderer::FrameInputs inputs;
  inputs.interface_calls = std::move(out.draw_calls);
  r.render_into(renderer::gpu::View::surface(), renderer::gpu::View::surface(),
                renderer::RenderDevice::depth_view(), surface.width, surface.height,
                r.clear_color(), std::move(inputs));
  const auto pixels = r.device().read_pixels();
  // Seven entries: 210 x 216 at (295, 192); the top border row, then the
  // body just inside it, and the clear colour just above.
  const auto border = menu_pixel(pixels, surface.width, 400, 192);
  EXPECT_NEAR(border[0], 128, 1);
  EXPECT_NEAR(border[1], 128, 1);
  EXPECT_NEAR(border[2], 153, 1);
  const auto left_edge = menu_pixel(pixels, surface.width, 295, 300);
  EXPECT_NEAR(left_edge[2], 153, 1);
  EXPECT_NE(menu_pixel(pixels, surface.width, 400, 191), border);
  EXPECT_NE(menu_pixel(pixels, surface.width, 294, 300), left_edge);
}

}  // namespace
}  // namespace kelvanor::client_core::system_menu_pixel_test
