// The night light on a real frame in the client's window, under Xvfb on
// llvmpipe.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include "support/centre_pixel.hpp"
#include "support/map_archive.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

namespace kelvanor::client_core {
namespace {

TEST(MapLightFrame, NightDimsTheLitGroundByTheNightLight) {
  static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  (void)video;
  test_support::TempDir dir;
  EventLoop loop;
  auto files = testing::base_files();
  testing::add_map(files, "town");
  auto config = client::config::Config::default_();
  config.grf_paths.clear();
  config.screen_width = 160;
  config.screen_height = 120;
  auto app = App::create(std::move(config), audio::SoundManager::disabled());
  app->network.body = [](NetworkStart) {};
  app->resumed(loop);
  ASSERT_FALSE(loop.error().has_value()) << *loop.error();
  app->assets.archive = testing::write_archive(dir.path() / "data.grf", files);
  ASSERT_TRUE(app->view.renderer && app->assets.archive);
  app->load_map("town");
  ASSERT_TRUE(app->game.game_state.session.map_loaded);

  // White sunlight straight down on the flat ground and ambient 0.3; at
  // night red and green sink to 0.5 in 1.67 s, blue stays 1.
  app->game.game_state.schedulers.light.night = true;
  float t = 0.0F;
  for (int i = 0; i < 20; ++i) {
    t += 0.1F;
    app->run_game_updates(0.1F, t);
  }
  EXPECT_EQ(app->game.game_state.schedulers.light.red, 0.5F);

  auto& r = *app->view.renderer;
  const auto centre = testing::render_centre_pixel(r);
  // Lit = clamp(diffuse × 1 + ambient 0.3): 0.8 for red and green, 1 for
  // blue, times the texture colour (200, 100, 50).
  EXPECT_NEAR(centre[0], 160, 1);
  EXPECT_NEAR(centre[1], 80, 1);
  EXPECT_NEAR(centre[2], 50, 1);
}

}  // namespace
}  // namespace kelvanor::client_core
