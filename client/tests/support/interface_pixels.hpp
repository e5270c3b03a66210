// Interface draw calls rendered through the renderer's interface pass on
// the client's own window, 800 x 600 without archives, and read back, for
// the pixel tests of single windows. Runs under Xvfb on llvmpipe.
// Test-only.
#pragma once

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/ui_core/draw_data.hpp>

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace kelvanor::client_core::testing {

// The read-back: RGBA bytes, row by row from the top.
struct InterfacePixels {
  std::vector<std::uint8_t> rgba;
  std::uint32_t width = 0;

  // Red, green and blue at (x, y).
  [[nodiscard]] std::array<int, 3> at(std::size_t x, std::size_t y) const {
    const std::size_t i = (y * width + x) * 4;
    return {rgba.at(i), rgba.at(i + 1), rgba.at(i + 2)};
  }
};

// Draws `calls` as the interface of one frame of a fresh client; fails when
// the client cannot start or its surface is not 800 x 600.
inline ::testing::AssertionResult render_interface(std::vector<ui_core::UiDrawCall> calls,
                                                   InterfacePixels& out) {
  static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!video) return ::testing::AssertionFailure() << SDL_GetError();
  auto config = client::config::Config::default_();
  config.grf_paths.clear();
  config.screen_width = 800;
  config.screen_height = 600;
  config.dpi_scale = 100.0F;
  auto app = App::create(std::move(config));
  app->network.body = [](NetworkStart) {};
  EventLoop loop;
  app->resumed(loop);
  if (loop.error()) return ::testing::AssertionFailure() << *loop.error();
  auto& r = *app->view.renderer;
  const auto& surface = r.device().config();
  if (surface.width != 800 || surface.height != 600) {
    return ::testing::AssertionFailure()
           << "a surface of " << surface.width << " x " << surface.height;
  }
  renderer::FrameInputs inputs;
  inputs.interface_calls = std::move(calls);
  r.render_into(renderer::gpu::View::surface(), renderer::gpu::View::surface(),
                renderer::RenderDevice::depth_view(), surface.width, surface.height,
                r.clear_color(), std::move(inputs));
  out = {r.device().read_pixels(), surface.width};
  return ::testing::AssertionSuccess();
}

}  // namespace kelvanor::client_core::testing
