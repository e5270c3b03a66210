// The renderer's connection to the GPU: an OpenGL 4.5 core context on an
// SDL2 window, the surface configuration (size, colour formats, present
// mode) and the depth texture of offscreen passes.
//
// The colour convention: the surface is drawn through a plain (non-sRGB)
// view, so shader outputs are stored as they are and shaders that want the
// sRGB curve apply it themselves. In GL terms GL_FRAMEBUFFER_SRGB stays off.
// The window's passes use the window's own depth buffer (a driver may grant
// more than 16 bits); the Depth16 texture serves offscreen targets.
//
// Threads: main thread only; the context is current on it from creation on.
// Failure: no window, no context or no GL 4.5 is a `DeviceError` carrying
// SDL's or GL's text: start-up cannot go on without a GPU.
#pragma once

#include <kelvanor/renderer/gpu.hpp>

#include <tl/expected.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct SDL_Window;

namespace kelvanor::renderer {

class SpriteAtlas;

enum class PresentMode : std::uint8_t { Fifo, FifoRelaxed, Immediate, Mailbox };

struct SurfaceConfiguration {
  gpu::TextureFormat format = gpu::TextureFormat::Rgba8Unorm;
  // The view format, listed only when it differs from `format`.
  std::vector<gpu::TextureFormat> view_formats;
  std::uint32_t width = 1;
  std::uint32_t height = 1;
  PresentMode present_mode = PresentMode::Fifo;
};

struct DeviceError {
  std::string message;
};

struct WindowOptions {
  std::string title;
  int width = 800;  // logical pixels
  int height = 600;
  bool resizable = true;
  bool hidden = false;
};

namespace device {

// The surface format: the first sRGB format listed, else the first format,
// else Bgra8UnormSrgb when nothing is listed.
[[nodiscard]] gpu::TextureFormat choose_surface_format(std::span<const gpu::TextureFormat> formats);
// The format without its sRGB encoding; any other format is its own.
[[nodiscard]] gpu::TextureFormat view_format_of(gpu::TextureFormat format);
// Mailbox when listed, else Fifo.
[[nodiscard]] PresentMode choose_present_mode(std::span<const PresentMode> modes);
// A client area of 0 in either direction counts as 1.
[[nodiscard]] SurfaceConfiguration configure_surface(std::span<const gpu::TextureFormat> formats,
                                                     std::span<const PresentMode> modes, int width,
                                                     int height);

// A window ready for the device: the GL attributes the device needs (double
// buffer, 16-bit depth, no stencil) must be set before the window exists.
// Initialises SDL's video subsystem for the window's lifetime.
[[nodiscard]] tl::expected<std::shared_ptr<SDL_Window>, DeviceError> create_window(
    const WindowOptions& options);

// A drawing area's size in physical pixels.
struct PixelSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The window's drawable size in physical pixels as the window system
// reports it. SDL keeps the size it asked for: a full-screen request that
// no window manager grants (none runs) leaves it believing in the whole
// screen while the window keeps its size. Under X11 the server is asked;
// elsewhere SDL's drawable size is the window's.
[[nodiscard]] PixelSize window_pixel_size(SDL_Window* window);

}  // namespace device

class RenderDevice {
 public:
  // Creates the context for the window (which must have been made with
  // `device::create_window`); logs "GPU: {} ({})". With KELVANOR_GL_DEBUG=1
  // in the environment the context is a debug context whose messages are
  // logged at warning level.
  [[nodiscard]] static tl::expected<std::unique_ptr<RenderDevice>, DeviceError> create(
      std::shared_ptr<SDL_Window> window);
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  // A new Depth16 texture of the size, labelled "depth".
  [[nodiscard]] static std::shared_ptr<gpu::Texture> create_depth_texture(std::uint32_t width,
                                                                          std::uint32_t height);
  // Nothing when either size is 0; otherwise the configuration takes the
  // size and a new depth texture replaces the old one.
  void resize(std::uint32_t width, std::uint32_t height);
  // Applies the stored configuration again (the present mode; the window's
  // framebuffer follows the window by itself).
  void reconfigure_surface();
  // Shows the drawn frame.
  void present();

  // The surface's drawn pixels before `present`, RGBA8, top row first. For
  // tests and diagnostics.
  [[nodiscard]] std::vector<std::uint8_t> read_pixels() const;

  [[nodiscard]] const SurfaceConfiguration& config() const { return config_; }
  [[nodiscard]] gpu::TextureFormat surface_format() const { return config_.format; }
  [[nodiscard]] gpu::TextureFormat view_format() const { return view_format_; }
  [[nodiscard]] const std::shared_ptr<gpu::Texture>& depth_texture() const { return depth_; }
  // The depth every world pass attaches (see the header comment).
  [[nodiscard]] static gpu::View depth_view() { return gpu::View::surface(); }
  [[nodiscard]] const std::string& adapter_name() const { return adapter_name_; }
  [[nodiscard]] SDL_Window* window() const { return window_.get(); }

  // The pipeline of `desc`, made at the first request and shared by every
  // later request of an equal description for the device's lifetime: a new
  // program makes the driver compile its shaders again at its first draws,
  // and each map load asks for the same few. Users set their own buffers
  // after `set_pipeline`, so sharing the vertex array is safe. A failure is
  // not kept (the next request tries again).
  [[nodiscard]] tl::expected<std::shared_ptr<const gpu::Pipeline>, std::string> pipeline(
      const gpu::PipelineDesc& desc);

  // The pages unit sprites are packed on, made at the first request and
  // kept for the device's lifetime.
  [[nodiscard]] SpriteAtlas& sprite_atlas();

  // Whether sprite images uploaded without a filter of their own are
  // sampled linearly (the start value) or with nearest filtering
  // (`sprite::set_filtering`).
  void set_sprite_filtering(bool linear) { sprite_filtering_ = linear; }
  [[nodiscard]] bool sprite_filtering() const { return sprite_filtering_; }

  void set_pass_observer(gpu::PassObserver* observer) { pass_observer_ = observer; }
  [[nodiscard]] gpu::PassObserver* pass_observer() const { return pass_observer_; }

 private:
  RenderDevice() = default;

  std::shared_ptr<SDL_Window> window_;
  void* context_ = nullptr;  // SDL_GLContext
  SurfaceConfiguration config_;
  gpu::TextureFormat view_format_ = gpu::TextureFormat::Rgba8Unorm;
  std::shared_ptr<gpu::Texture> depth_;
  std::string adapter_name_;
  gpu::PassObserver* pass_observer_ = nullptr;
  bool sprite_filtering_ = true;
  // Few (one per kind of draw): a linear search finds one.
  std::vector<std::shared_ptr<const gpu::Pipeline>> pipelines_;
  std::unique_ptr<SpriteAtlas> sprite_atlas_;
};

}  // namespace kelvanor::renderer
