// Apart from the other sources: Xlib's macros (None, Bool, Status) clash
// with names of the project in a batched build.
#include <kelvanor/renderer/device.hpp>

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>

namespace kelvanor::renderer::device {

PixelSize window_pixel_size(SDL_Window* window) {
  if (window == nullptr) return {};
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0) {
      return {static_cast<std::uint32_t>(std::max(attributes.width, 0)),
              static_cast<std::uint32_t>(std::max(attributes.height, 0))};
    }
  }
#endif
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  return {static_cast<std::uint32_t>(std::max(width, 0)),
          static_cast<std::uint32_t>(std::max(height, 0))};
}

}  // namespace kelvanor::renderer::device
