// A hidden window with its render device, for tests that draw and read the
// pixels back (under Xvfb on Mesa's llvmpipe).
#pragma once

#include <kelvanor/renderer/device.hpp>

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kelvanor::renderer::testing {

// Holds SDL's video (and with it the X connection and the GL driver) for the
// whole test binary: a driver unloaded between tests costs a second to load
// again, and its allocations would then show up from an unknown module.
inline void keep_video_loaded() {
  static const bool loaded = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  (void)loaded;
}

struct GlWindow {
  std::shared_ptr<SDL_Window> window;
  std::unique_ptr<RenderDevice> device;

  // Fails the test (and leaves both empty) when there is no display or GL.
  static GlWindow open(int width, int height) {
    keep_video_loaded();
    GlWindow out;
    auto window = device::create_window({"kelvanor test", width, height, true, true});
    if (!window) {
      ADD_FAILURE() << window.error().message;
      return out;
    }
    out.window = *window;
    auto created = RenderDevice::create(out.window);
    if (!created) {
      ADD_FAILURE() << created.error().message;
      return out;
    }
    out.device = std::move(*created);
    return out;
  }

  // Resizes the window and waits until its framebuffer has the new size.
  void resize_window(int width, int height) const {
    SDL_SetWindowSize(window.get(), width, height);
    SDL_PumpEvents();
  }
};

// Names of the passes as they begin.
class PassRecorder : public gpu::PassObserver {
 public:
  void pass_begun(std::string_view label) override { passes.emplace_back(label); }
  std::vector<std::string> passes;
};

}  // namespace kelvanor::renderer::testing
