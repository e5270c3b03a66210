// Reads what the map alone draws at the middle of the window, for the frame
// tests over the small test map. Test-only.
#pragma once

#include <kelvanor/renderer/renderer.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

namespace kelvanor::client_core::testing {

// Renders one frame without sprites or interface and returns the red, green
// and blue bytes at the centre of the surface; -1 each (after a failure) when
// the read-back is too short.
inline std::array<int, 3> render_centre_pixel(renderer::Renderer& r) {
  const auto& surface = r.device().config();
  r.render_into(renderer::gpu::View::surface(), renderer::gpu::View::surface(),
                renderer::RenderDevice::depth_view(), surface.width, surface.height,
                r.clear_color(), {});
  const auto pixels = r.device().read_pixels();
  const std::size_t middle = (surface.height / 2 * surface.width + surface.width / 2) * 4;
  if (pixels.size() <= middle + 2) {
    ADD_FAILURE() << "read-back of " << pixels.size() << " bytes";
    return {-1, -1, -1};
  }
  return {pixels[middle + 0], pixels[middle + 1], pixels[middle + 2]};
}

}  // namespace kelvanor::client_core::testing
