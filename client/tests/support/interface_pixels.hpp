// The client's own window on an 800 x 600 screen at scale 1, for the tests
// that draw one interface draw list through the renderer's interface pass
// and read its pixels back (under Xvfb on llvmpipe). Test-only.
#pragma once

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <kelvanor/test_support/fake_font_atlas.hpp>

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kelvanor::client_core::testing {

class InterfacePixels {
 public:
  // The window with its renderer, texture-less (no archive).
  ::testing::AssertionResult start() {
    static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!video) return ::testing::AssertionFailure() << SDL_GetError();
    auto config = client::config::Config::default_();
    config.grf_paths.clear();
    config.screen_width = 800;
    config.screen_height = 600;
    config.dpi_scale = 100.0F;
    app = App::create(std::move(config), audio::SoundManager::disabled());
    app->network.body = [](NetworkStart) {};
    app->resumed(loop_);
    if (loop_.error()) return ::testing::AssertionFailure() << *loop_.error();
    const auto& surface = app->view.renderer->device().config();
    if (surface.width != 800 || surface.height != 600) {
      return ::testing::AssertionFailure()
             << "surface " << surface.width << " x " << surface.height;
    }
    return ::testing::AssertionSuccess();
  }

  // One interface frame on an 800 x 600 context, drawn alone; its pixels
  // are kept for `at`.
  void draw(const std::function<void(ui_core::UiFrame&)>& build) {
    ui_core::UiContext ctx(800, 600);
    const test_support::FakeFontAtlas font;
    ui_core::StateCache cache;
    const ui_core::WindowPositions positions;
    ui_core::UiFrame frame(ctx, font, cache, 1.0F, false, std::nullopt, positions);
    build(frame);
    auto out = std::move(frame).finish();
    auto& r = *app->view.renderer;
    const auto& surface = r.device().config();
    renderer::FrameInputs inputs;
    inputs.interface_calls = out.draw_calls;  // viewed, not copied: `out` outlives the frame
    r.render_into(renderer::gpu::View::surface(), renderer::gpu::View::surface(),
                  renderer::RenderDevice::depth_view(), surface.width, surface.height,
                  r.clear_color(), std::move(inputs));
    pixels_ = r.device().read_pixels();
  }

  // Red, green and blue at (x, y) of the last drawing.
  [[nodiscard]] std::array<int, 3> at(std::size_t x, std::size_t y) const {
    const std::size_t index = (y * 800 + x) * 4;
    return {pixels_.at(index), pixels_.at(index + 1), pixels_.at(index + 2)};
  }

  std::unique_ptr<App> app;

 private:
  EventLoop loop_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace kelvanor::client_core::testing
