#include <kelvanor/common/log.hpp>
#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/sprite_atlas.hpp>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

namespace kelvanor::renderer {
namespace {

auto device_log() { return common::logger("kelvanor_renderer::device"); }

constexpr const char* kDebugVariable = "KELVANOR_GL_DEBUG";

bool debug_requested() {
  const char* value = std::getenv(kDebugVariable);
  return value != nullptr && std::string_view(value) == "1";
}

void set_context_attributes(bool debug) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, debug ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
}

void GLAPIENTRY log_debug_message(GLenum /*source*/, GLenum /*type*/, GLuint /*id*/,
                                  GLenum severity, GLsizei length, const GLchar* message,
                                  const void* /*user*/) {
  if (severity == GL_DEBUG_SEVERITY_NOTIFICATION) return;
  device_log()->warn("GL: {}", std::string_view(message, static_cast<std::size_t>(length)));
}

// Whether the debug context was asked for and whether the driver gave one:
// a driver may refuse it without a word, and its messages then may not come.
void log_debug_context(bool asked) {
  GLint flags = 0;
  glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
  const bool given = (static_cast<GLuint>(flags) & GL_CONTEXT_FLAG_DEBUG_BIT) != 0;
  if (!asked) {
    device_log()->info("GL debug context: not asked for ({} is not 1)", kDebugVariable);
  } else if (given) {
    device_log()->info("GL debug context: asked for ({}=1) and given", kDebugVariable);
  } else {
    device_log()->warn("GL debug context: asked for ({}=1) but not given by the driver",
                       kDebugVariable);
  }
}

// What the window's framebuffer offers: its one colour format, and the
// swap intervals GL knows. GL has no mailbox presentation.
gpu::TextureFormat window_format() {
  GLint encoding = GL_LINEAR;
  glGetNamedFramebufferAttachmentParameteriv(0, GL_BACK_LEFT,
                                             GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, &encoding);
  return encoding == GL_SRGB ? gpu::TextureFormat::Rgba8UnormSrgb : gpu::TextureFormat::Rgba8Unorm;
}

constexpr PresentMode kWindowPresentModes[] = {PresentMode::Fifo, PresentMode::Immediate};

int swap_interval(PresentMode mode) {
  switch (mode) {
    case PresentMode::Immediate:
      return 0;
    case PresentMode::FifoRelaxed:
      return -1;
    default:
      return 1;
  }
}

}  // namespace

tl::expected<std::shared_ptr<SDL_Window>, DeviceError> device::create_window(
    const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return tl::make_unexpected(
        DeviceError{std::string("Failed to start SDL video: ") + SDL_GetError()});
  }
  // The visual is chosen when the window is made: the framebuffer's
  // attributes must be set before.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  set_context_attributes(debug_requested());
  Uint32 flags = SDL_WINDOW_OPENGL | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                       options.width, options.height, flags);
  if (window == nullptr) {
    std::string message = std::string("Failed to create the window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return tl::make_unexpected(DeviceError{std::move(message)});
  }
  return std::shared_ptr<SDL_Window>(window, [](SDL_Window* w) {
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  });
}

tl::expected<std::unique_ptr<RenderDevice>, DeviceError> RenderDevice::create(
    std::shared_ptr<SDL_Window> window) {
  if (!window) return tl::make_unexpected(DeviceError{"No window to draw into"});
  if ((SDL_GetWindowFlags(window.get()) & SDL_WINDOW_OPENGL) == 0) {
    return tl::make_unexpected(DeviceError{"The window was not made for OpenGL"});
  }
  const bool debug = debug_requested();
  set_context_attributes(debug);
  SDL_GLContext context = SDL_GL_CreateContext(window.get());
  if (context == nullptr) {
    return tl::make_unexpected(
        DeviceError{std::string("Failed to create an OpenGL 4.5 core context: ") + SDL_GetError()});
  }
  std::unique_ptr<RenderDevice> device(new RenderDevice());
  device->window_ = std::move(window);
  device->context_ = context;
  if (epoxy_gl_version() < 45) {
    return tl::make_unexpected(DeviceError{"OpenGL 4.5 is required; the driver offers " +
                                           std::to_string(epoxy_gl_version() / 10) + "." +
                                           std::to_string(epoxy_gl_version() % 10)});
  }

  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  device->adapter_name_ = renderer != nullptr ? renderer : "";
  device_log()->info("GPU: {} ({})", device->adapter_name_, "OpenGL");
  log_debug_context(debug);
  if (debug) {
    glEnable(GL_DEBUG_OUTPUT);
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(log_debug_message, nullptr);
  }

  const auto size = device::window_pixel_size(device->window_.get());
  const gpu::TextureFormat formats[] = {window_format()};
  device->config_ = device::configure_surface(
      formats, kWindowPresentModes, static_cast<int>(size.width), static_cast<int>(size.height));
  device->view_format_ = device::view_format_of(device->config_.format);
  device->reconfigure_surface();
  // Depth 0..1 and the lower-left origin, so projections and the depth clear
  // to 1.0 hold as written; the shaders encode sRGB themselves.
  glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
  glDisable(GL_FRAMEBUFFER_SRGB);
  glDisable(GL_DITHER);
  device->depth_ = create_depth_texture(device->config_.width, device->config_.height);
  return device;
}

RenderDevice::~RenderDevice() {
  // GL objects go while their context lives.
  pipelines_.clear();
  sprite_atlas_.reset();
  depth_.reset();
  if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
}

SpriteAtlas& RenderDevice::sprite_atlas() {
  if (!sprite_atlas_) sprite_atlas_ = std::make_unique<SpriteAtlas>();
  return *sprite_atlas_;
}

std::shared_ptr<gpu::Texture> RenderDevice::create_depth_texture(std::uint32_t width,
                                                                 std::uint32_t height) {
  return std::make_shared<gpu::Texture>(
      gpu::TextureDesc{"depth", gpu::TextureFormat::Depth16Unorm, width, height, 1});
}

void RenderDevice::resize(std::uint32_t width, std::uint32_t height) {
  gpu::detail::DriverScope driver_scope;
  if (width == 0 || height == 0) return;
  config_.width = width;
  config_.height = height;
  reconfigure_surface();
  // A driver may look at the window's size only when buffers are swapped:
  // one swap now lets the next frame draw at the new size.
  SDL_GL_SwapWindow(window_.get());
  depth_ = create_depth_texture(width, height);
}

void RenderDevice::reconfigure_surface() {
  // A driver without swap control keeps its own pacing; nothing to report.
  (void)SDL_GL_SetSwapInterval(swap_interval(config_.present_mode));
}

void RenderDevice::present() {
  gpu::detail::DriverScope driver_scope;
  SDL_GL_SwapWindow(window_.get());
}

tl::expected<std::shared_ptr<const gpu::Pipeline>, std::string> RenderDevice::pipeline(
    const gpu::PipelineDesc& desc) {
  const auto found = std::find_if(pipelines_.begin(), pipelines_.end(),
                                  [&desc](const auto& made) { return made->desc() == desc; });
  if (found != pipelines_.end()) return *found;
  auto made = gpu::Pipeline::create(desc);
  if (!made) return tl::make_unexpected(std::move(made.error()));
  return pipelines_.emplace_back(std::make_shared<const gpu::Pipeline>(std::move(*made)));
}

std::vector<std::uint8_t> RenderDevice::read_pixels() const {
  gpu::detail::DriverScope driver_scope;
  const std::size_t row = std::size_t{config_.width} * 4;
  std::vector<std::uint8_t> pixels(row * config_.height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadnPixels(0, 0, static_cast<GLsizei>(config_.width), static_cast<GLsizei>(config_.height),
                GL_RGBA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(pixels.size()), pixels.data());
  // GL's rows run bottom-up.
  for (std::size_t top = 0, bottom = config_.height; top + 1 < bottom; ++top, --bottom) {
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((bottom - 1) * row));
  }
  return pixels;
}

}  // namespace kelvanor::renderer
