// A hidden window with its render device (or the whole renderer), for tests
// that draw and read the pixels back (under Xvfb on Mesa's llvmpipe).
#pragma once

#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/renderer.hpp>

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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

// A renderer on a hidden window; fails the test (and is null) when there
// is no display or GL.
inline std::unique_ptr<Renderer> open_renderer(int width, int height, float scale = 1.0F) {
  keep_video_loaded();
  auto window = device::create_window({"kelvanor test", width, height, true, true});
  if (!window) {
    ADD_FAILURE() << window.error().message;
    return nullptr;
  }
  auto renderer = Renderer::create(*window, 15.0F, scale);
  if (!renderer) {
    ADD_FAILURE() << renderer.error().message;
    return nullptr;
  }
  return std::move(*renderer);
}

// The first bytes of a buffer as a record.
template <typename T>
T read_as(const gpu::Buffer& buffer, std::size_t offset = 0) {
  const auto bytes = buffer.read_back(offset, sizeof(T));
  T value{};
  std::memcpy(&value, bytes.data(), std::min(bytes.size(), sizeof(T)));
  return value;
}

// Names of the passes as they begin, and of the pipelines they bind, and
// how many draws they issue.
class PassRecorder : public gpu::PassObserver {
 public:
  void pass_begun(std::string_view label) override { passes.emplace_back(label); }
  void pipeline_set(std::string_view label) override { pipelines.emplace_back(label); }
  void draw_issued() override { ++draws; }
  std::vector<std::string> passes;
  std::vector<std::string> pipelines;
  std::size_t draws = 0;
};

}  // namespace kelvanor::renderer::testing
