// The SDL2 window, its OpenGL context and the Dear ImGui frame. SDL, GL and
// ImGui stay in this folder.
#include <merovance/window.hpp>

#include <merovance/log.hpp>

#include "fonts.hpp"
#include "icon.hpp"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <stb_image.h>

#include <filesystem>

namespace merovance {
namespace {

constexpr int kWidth = 620;
constexpr int kHeight = 390;
constexpr int kMinWidth = 520;
constexpr int kMinHeight = 340;
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Latin-1, the ellipsis of the status texts (ImGui's own font has neither
// "ã" nor "…"); the middle dot of the subtitle lies in Latin-1.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2026, 0x2026, 0};

void load_fonts() {
  auto& atlas = *ImGui::GetIO().Fonts;
  const bool have_file = std::filesystem::exists(kFontFile);
  if (!have_file) log_error(fmt::format("font {} missing; using the built-in font", kFontFile));
  for (const float size : fonts::kSizes) {
    ImFont* loaded = nullptr;
    if (have_file) loaded = atlas.AddFontFromFileTTF(kFontFile, size, nullptr, kGlyphRanges);
    if (loaded == nullptr) {
      ImFontConfig config;
      config.SizePixels = size;
      atlas.AddFontDefault(&config);
    }
  }
}

Error sdl_error(const char* what) { return Error(fmt::format("{}: {}", what, SDL_GetError())); }

}  // namespace

Result<Image> decode_icon() {
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(kIconPng, static_cast<int>(kIconPngSize), &width, &height,
                                          &channels, 4);
  if (pixels == nullptr) return fail("ícone inválido");
  Image image{
      width, height,
      std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(width) * height * 4)};
  stbi_image_free(pixels);
  return image;
}

struct LauncherWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool video = false;
  bool imgui = false;
  bool sdl_backend = false;
  bool gl_backend = false;
  bool first_frame = true;
  // The toolkit sees a press and a release that came in one batch in two
  // frames: after input, one more frame follows without waiting.
  bool handled_input = false;
  bool closed = false;

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    if (gl_backend) ImGui_ImplOpenGL3_Shutdown();
    if (sdl_backend) ImGui_ImplSDL2_Shutdown();
    if (imgui) ImGui::DestroyContext();
    if (context != nullptr) SDL_GL_DeleteContext(context);
    if (window != nullptr) SDL_DestroyWindow(window);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void handle(const SDL_Event& event, LauncherApp& app) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (event.type == SDL_KEYDOWN) key(event.key, app);
    if (event.type == SDL_QUIT) closed = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
        event.window.windowID == SDL_GetWindowID(window)) {
      closed = true;
    }
  }

  // The keyboard's focus is the app's own: the toolkit's keyboard navigation
  // does not move between buttons with Tab, and it would miss a key pressed
  // and released between two frames.
  void key(const SDL_KeyboardEvent& key, LauncherApp& app) {
    switch (key.keysym.sym) {
      case SDLK_TAB:
        app.key((key.keysym.mod & KMOD_SHIFT) != 0 ? LauncherApp::Key::kPrevious
                                                   : LauncherApp::Key::kNext);
        break;
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
      case SDLK_SPACE:
        // A key held down presses once.
        if (key.repeat == 0) app.key(LauncherApp::Key::kPress);
        break;
      case SDLK_ESCAPE:
        closed = true;  // as the close box
        break;
      default:
        break;
    }
  }
};

LauncherWindow::LauncherWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
LauncherWindow::~LauncherWindow() = default;

Result<std::unique_ptr<LauncherWindow>> LauncherWindow::create() {
  auto icon = decode_icon();
  if (!icon) return fail(std::move(icon.error()));

  auto impl = std::make_unique<Impl>();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(sdl_error("SDL video"));
  impl->video = true;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
  impl->window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  kWidth, kHeight, flags);
  if (impl->window == nullptr) return fail(sdl_error("window"));
  SDL_SetWindowMinimumSize(impl->window, kMinWidth, kMinHeight);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon->rgba.data(), icon->width, icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface != nullptr) {
    SDL_SetWindowIcon(impl->window, surface);
    SDL_FreeSurface(surface);
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (impl->context == nullptr) return fail(sdl_error("OpenGL context"));
  SDL_GL_MakeCurrent(impl->window, impl->context);
  SDL_GL_SetSwapInterval(1);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  impl->imgui = true;
  ImGui::GetIO().IniFilename = nullptr;  // nothing written to the game folder
  load_fonts();
  impl->sdl_backend = ImGui_ImplSDL2_InitForOpenGL(impl->window, impl->context);
  if (!impl->sdl_backend) return fail("ImGui SDL2 back end");
  impl->gl_backend = ImGui_ImplOpenGL3_Init("#version 330 core");
  if (!impl->gl_backend) return fail("ImGui OpenGL 3 back end");
  return std::unique_ptr<LauncherWindow>(new LauncherWindow(std::move(impl)));
}

bool LauncherWindow::run_frame(LauncherApp& app) {
  auto& s = *impl_;
  SDL_Event event;
  bool handled = false;
  const int wait = s.first_frame || s.handled_input ? 0 : app.event_wait_ms();
  if (wait != 0) {
    const int got = wait < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, wait);
    if (got != 0) {
      s.handle(event, app);
      handled = true;
    }
  }
  s.first_frame = false;
  while (SDL_PollEvent(&event) != 0) {
    s.handle(event, app);
    handled = true;
  }
  s.handled_input = handled;
  if (s.closed) return false;

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  app.update();
  // The whole window in the theme's panel colour, behind every ImGui
  // window: the backend sets the viewport itself, and this fill stands in
  // for a clear, so the launcher makes no GL call of its own.
  ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0.0F, 0.0F), ImGui::GetIO().DisplaySize,
                                                ImGui::GetColorU32(ImGuiCol_WindowBg));
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  SDL_GL_SwapWindow(s.window);
  return true;
}

int run_launcher_window(LauncherApp::Worker worker) {
  auto window = LauncherWindow::create();
  if (!window) {
    log_error(to_string(window.error()));
    return 1;
  }
  LauncherApp app(std::move(worker));
  while ((*window)->run_frame(app)) {
  }
  return 0;
}

}  // namespace merovance
