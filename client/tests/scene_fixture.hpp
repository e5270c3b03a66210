// A client with its window and renderer (under Xvfb) and an archive made by
// the archive writer, for the sprite and scene tests.
#pragma once

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include <gtest/gtest.h>

#include <SDL.h>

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
  auto app = App::create(std::move(config));
  app->network.body = [](NetworkStart) {};
  EventLoop loop;
  app->resumed(loop);
  EXPECT_FALSE(loop.error().has_value());
  EXPECT_TRUE(app->view.renderer);
  return app;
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

}  // namespace kelvanor::client_core::testing
