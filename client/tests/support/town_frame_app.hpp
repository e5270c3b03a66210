// An App drawing real frames: SDL's video under the test's X server, a
// 160 × 120 window at scale 1, no archive of its own settings, the map
// "town" of `map_archive.hpp` loaded from an archive written into `dir`,
// and the game screen shown. Test-only.
#pragma once

#include <kelvanor/client_core/app.hpp>

#include "support/map_archive.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>

namespace kelvanor::client_core::testing {

// Null (with the reason reported) when the window, the renderer or the map
// could not be made.
inline std::unique_ptr<App> town_frame_app(const std::filesystem::path& dir) {
  static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  (void)video;
  auto files = base_files();
  add_map(files, "town");
  auto config = client::config::Config::default_();
  config.grf_paths.clear();
  config.screen_width = 160;
  config.screen_height = 120;
  config.dpi_scale = 100.0F;
  auto app = App::create(std::move(config), audio::SoundManager::disabled());
  app->network.body = [](NetworkStart) {};
  EventLoop loop;
  app->resumed(loop);
  if (loop.error().has_value() || !app->view.renderer) {
    ADD_FAILURE() << "no renderer: " << loop.error().value_or("");
    return nullptr;
  }
  app->assets.archive = write_archive(dir / "data.grf", files);
  app->load_map("town");
  if (!app->game.game_state.session.map_loaded) {
    ADD_FAILURE() << "the town map did not load";
    return nullptr;
  }
  app->game.game_state.session.screen = screen::kInGame;
  return app;
}

}  // namespace kelvanor::client_core::testing
