// A client with its window and renderer (under Xvfb) and an archive made by
// the archive writer, for the sprite and scene tests.
#pragma once

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/ui/in_game.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/test_support/sprite_writers.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include "support/map_archive.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core::testing {

using Files = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

// SDL's video stays loaded for the whole binary.
inline void keep_scene_video_loaded() {
  static const bool loaded = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  (void)loaded;
}

// A client after its first resume, `width` × `height`, with the archive at
// `grf_path` or without one.
inline std::unique_ptr<App> windowed_app(std::uint32_t width = 160, std::uint32_t height = 120,
                                         std::optional<std::string> grf_path = std::nullopt) {
  keep_scene_video_loaded();
  auto config = client::config::Config::default_();
  config.grf_paths.clear();
  if (grf_path) config.grf_paths.push_back(*grf_path);
  config.screen_width = width;
  config.screen_height = height;
  config.dpi_scale = 100.0F;
  auto app = App::create(std::move(config), audio::SoundManager::disabled());
  app->network.body = [](NetworkStart) {};
  EventLoop loop;
  app->resumed(loop);
  EXPECT_FALSE(loop.error().has_value());
  EXPECT_TRUE(app->view.renderer);
  return app;
}

// A flat walk map of `side` × `side` cells, ten world units a cell, loaded
// into the session.
inline void load_flat_map(GameState& state, std::uint16_t side) {
  auto& session = state.session;
  session.map_loaded = true;
  session.coordinates = formats::MapCoordinates{10.0F, side, side, side, side};
  formats::gat::GatFile gat;
  gat.width = side;
  gat.height = side;
  gat.cells.resize(static_cast<std::size_t>(side) * side);
  session.walk_grid = gat;
}

// Draws a finished interface frame as the client's frame does (over the
// clear colour) and reads the picture back; `rgb` then answers a pixel.
struct UiPicture {
  std::vector<std::uint8_t> pixels;  // RGBA, from the top row
  std::size_t width = 0;

  [[nodiscard]] std::array<int, 3> rgb(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4;
    if (pixels.size() <= i + 2) {
      ADD_FAILURE() << "read-back of " << pixels.size() << " bytes";
      return {-1, -1, -1};
    }
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
};
// A read-back pixel within 1 per channel of `want`, as llvmpipe rounds.
inline void expect_rgb(std::array<int, 3> got, std::array<int, 3> want) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 1) << "channel " << c;
}
inline UiPicture render_ui_frame(App& app, ui_core::UiFrame&& frame) {
  auto out = std::move(frame).finish();
  ComposeInputs inputs;
  inputs.window_calls = std::move(out.draw_calls);
  inputs.top_calls = std::move(out.overlay_calls);
  app.compose_and_render(std::move(inputs));
  const auto& surface = app.view.renderer->device().config();
  return {app.view.renderer->device().read_pixels(), static_cast<std::size_t>(surface.width)};
}

// The game screen's interface as the client builds it each frame, without
// archive textures or their sizes, drawn and read back.
inline UiPicture render_in_game_ui(App& app) {
  ui_core::UiFrame frame(*app.screens.ui_context, app.view.renderer->font_atlas(),
                         app.screens.ui_state, 1.0F, false, std::nullopt,
                         app.screens.saved_window_positions);
  const ui_core::TextureSizeLookup no_sizes = [](const std::string&) {
    return std::optional<ui_core::TextureSize>{};
  };
  (void)ui::in_game::build_in_game_ui(app.game.game_state, app.event_handling, app.world.windows,
                                      frame, no_sizes);
  return render_ui_frame(app, std::move(frame));
}

// One interface quad over the whole screen drawing the cached texture
// `key` (or nothing without a key), composed as a frame, read back.
inline UiPicture render_texture_quad(App& app, std::optional<std::string> key) {
  const auto& surface = app.view.renderer->device().config();
  const auto w = static_cast<float>(surface.width);
  const auto h = static_cast<float>(surface.height);
  ComposeInputs inputs;
  if (key) {
    ui_core::UiDrawCall quad;
    quad.vertices = {{{0.0F, 0.0F}, {0.0F, 0.0F}, {1, 1, 1, 1}},
                     {{w, 0.0F}, {1.0F, 0.0F}, {1, 1, 1, 1}},
                     {{0.0F, h}, {0.0F, 1.0F}, {1, 1, 1, 1}},
                     {{w, h}, {1.0F, 1.0F}, {1, 1, 1, 1}}};
    quad.indices = {0, 1, 2, 2, 1, 3};
    quad.texture = ui_core::texture_ref::Path{std::move(*key)};
    inputs.window_calls.push_back(std::move(quad));
  }
  app.compose_and_render(std::move(inputs));
  return {app.view.renderer->device().read_pixels(), static_cast<std::size_t>(surface.width)};
}

// Writes the files into an archive and opens it again.
inline std::shared_ptr<const formats::GrfArchive> archive_of(const test_support::TempDir& dir,
                                                             const Files& files) {
  const auto path = dir.path() / "data.grf";
  {
    auto created = formats::GrfArchive::create(path);
    if (!created) {
      ADD_FAILURE() << created.error().to_string();
      return nullptr;
    }
    for (const auto& [name, bytes] : files) {
      if (!created->add_file(name, bytes)) ADD_FAILURE() << "cannot add " << name;
    }
    if (!created->save()) ADD_FAILURE() << "cannot save the archive";
  }
  auto opened = formats::GrfArchive::open(path);
  if (!opened) {
    ADD_FAILURE() << opened.error().to_string();
    return nullptr;
  }
  return std::make_shared<const formats::GrfArchive>(std::move(*opened));
}

// Plants a sprite at `base` (its path without the extension): its pictures
// and an animation of `actions` actions, by which a test tells files apart.
inline void plant_sprite(Files& files, const std::string& base, std::uint16_t actions = 1) {
  files.emplace_back(base + ".spr", test_support::spr_file());
  files.emplace_back(base + ".act", test_support::act_file(actions));
}

// A client in game on the flat 4 × 4 test map "town", with `extra` files
// beside the map's in its archive; `pixel` reads the last frame.
struct MapScene {
  test_support::TempDir dir;
  std::unique_ptr<App> app = windowed_app(160, 120);
  GameState& state = app->game.game_state;

  explicit MapScene(const ArchiveFiles& extra = {}) {
    auto files = base_files();
    add_map(files, "town");
    files.insert(extra.begin(), extra.end());
    app->assets.archive = write_archive(dir.path() / "data.grf", files);
    app->load_map("town");
    EXPECT_TRUE(state.session.map_loaded);
    state.session.screen = screen::kInGame;
  }
  [[nodiscard]] std::array<int, 3> pixel(float x, float y) const {
    auto& device = app->view.renderer->device();
    const auto pixels = device.read_pixels();
    const auto& surface = device.config();
    const auto px = static_cast<std::size_t>(x);
    const auto py = static_cast<std::size_t>(y);
    const std::size_t i = (py * surface.width + px) * 4;
    return {pixels.at(i), pixels.at(i + 1), pixels.at(i + 2)};
  }
};

}  // namespace kelvanor::client_core::testing
