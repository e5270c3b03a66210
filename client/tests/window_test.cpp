// Tests that open the client's window; they run under Xvfb on llvmpipe.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/temp_dir.hpp>

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

namespace kelvanor::client_core {
namespace {

using client::config::Config;

// SDL's video stays loaded for the whole binary: loading the GL driver again
// per test costs a second.
void keep_video_loaded() {
  static const bool loaded = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  (void)loaded;
}

std::unique_ptr<App> resumed_app(Config config, EventLoop& loop) {
  keep_video_loaded();
  config.screen_width = 160;
  config.screen_height = 120;
  auto app = App::create(std::move(config));
  app->network.body = [](NetworkStart) {};
  app->resumed(loop);
  return app;
}

TEST(AppResume, BuildsTheWindowOnceAndShowsTheClearColour) {
  Config config = Config::default_();
  config.grf_paths.clear();
  config.dpi_scale = 150.0F;
  EventLoop loop;
  auto app = resumed_app(config, loop);
  ASSERT_FALSE(loop.error().has_value()) << *loop.error();
  ASSERT_TRUE(app->view.window && app->view.renderer && app->screens.ui_context);
  EXPECT_STREQ(SDL_GetWindowTitle(app->view.window.get()), "Kelvanor Online");
  EXPECT_FLOAT_EQ(app->screens.ui_context->scale_factor, 1.5F);
  EXPECT_TRUE(app->screens.ui_context->fixed_account_windows);
  EXPECT_TRUE(app->network.thread.has_value());
  EXPECT_EQ(app->view.renderer->fog_scale(), config.custom.fog_scale);

  // A second resume changes nothing.
  const auto* window = app->view.window.get();
  const auto* renderer = app->view.renderer.get();
  app->resumed(loop);
  EXPECT_EQ(app->view.window.get(), window);
  EXPECT_EQ(app->view.renderer.get(), renderer);

  // Once the window exists a due frame requests a redraw.
  app->time.next_frame = Clock::now();
  app->about_to_wait(loop);
  EXPECT_TRUE(app->view.redraw_requested);

  auto& r = *app->view.renderer;
  const auto& surface = r.device().config();
  r.render_into(renderer::gpu::View::surface(), renderer::gpu::View::surface(),
                renderer::RenderDevice::depth_view(), surface.width, surface.height,
                r.clear_color(), {});
  const auto pixels = r.device().read_pixels();
  ASSERT_GE(pixels.size(), 4U);
  const std::size_t middle = (surface.height / 2 * surface.width + surface.width / 2) * 4;
  EXPECT_NEAR(pixels[middle + 0], 100, 1);
  EXPECT_NEAR(pixels[middle + 1], 149, 1);
  EXPECT_NEAR(pixels[middle + 2], 237, 1);
}

// The remembered user name is filled in with the archive's data only; an
// archive that does not open leaves the client without it.
TEST(AppResume, KeepLoginIdWithoutArchiveLeavesTheUserNameEmpty) {
  for (const bool archive_configured : {false, true}) {
    Config config = Config::default_();
    config.keep_login_id = true;
    config.saved_username = "ana";
    config.grf_paths.clear();
    if (archive_configured) {
      config.grf_paths = {
          (std::filesystem::temp_directory_path() / "no-such-archive.grf").string()};
    }
    EventLoop loop;
    auto app = resumed_app(config, loop);
    ASSERT_FALSE(loop.error().has_value());
    EXPECT_EQ(app->screens.login_window.username.text, "");
    EXPECT_FALSE(app->assets.archive);
    EXPECT_EQ(app->game.game_state.session.screen, screen::kLogin);
  }
}

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

// An archive written by our writer, with or without the music-name table.
TEST(AppResume, OpenedArchiveFillsTheUserNameAndTheMusicNames) {
  for (const bool with_music_names : {true, false}) {
    test_support::TempDir dir;
    const auto path = dir.path() / "data.grf";
    {
      auto writer = formats::GrfArchive::create(path);
      ASSERT_TRUE(writer.has_value());
      ASSERT_TRUE(writer->add_file("data/other.txt", bytes("unrelated")));
      if (with_music_names) {
        const std::string table = "Aldebaran.rsw#bgm\\39.mp3#\n";
        ASSERT_TRUE(writer->add_file("data/mp3nametable.txt", bytes(table)));
      }
      ASSERT_TRUE(writer->save());
    }
    Config config = Config::default_();
    config.grf_paths = {path.string()};
    config.keep_login_id = true;
    config.saved_username = "ana";
    EventLoop loop;
    ::testing::internal::CaptureStdout();
    auto app = resumed_app(config, loop);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_FALSE(loop.error().has_value());
    ASSERT_TRUE(app->assets.archive);
    const std::size_t files = with_music_names ? 2 : 1;
    EXPECT_NE(out.find("GRF loaded: " + path.string() + " (" + std::to_string(files) +
                       " files, 0 overlay archive(s), data_dir: none)"),
              std::string::npos)
        << out;
    EXPECT_EQ(app->screens.login_window.username.text, "ana");
    EXPECT_TRUE(app->screens.login_window.remember);
    EXPECT_EQ(app->screens.login_window.focus_index, 1);
    if (with_music_names) {
      EXPECT_EQ(app->assets.music_names,
                (game::sound::bgm_table::Mp3NameTable{{"aldebaran.rsw", "39.mp3"}}));
    } else {
      EXPECT_TRUE(app->assets.music_names.empty());
    }
    // The background pictures are not in this archive: none is chosen.
    EXPECT_FALSE(app->screens.login_background.has_value());
  }
}

// SPR version 2.0 with one 2 x 1 indexed picture and a grey palette.
std::vector<std::uint8_t> small_spr() {
  test_support::FixtureWriter w;
  w.text("SP").u8(0).u8(2).u16(1).u16(0);
  w.u16(2).u16(1).u8(1).u8(1);
  for (int i = 0; i < 256; ++i) w.u8(90).u8(90).u8(90).u8(0);
  return w.take();
}

// ACT version 2.0 with one action of no frames.
std::vector<std::uint8_t> small_act() {
  test_support::FixtureWriter w;
  w.text("AC").u8(0).u8(2).u16(1).zeros(10).u32(0);
  return w.take();
}

// With the archive's cursor the client draws its own and hides the system's;
// without an archive the system cursor stays.
TEST(AppResume, FixedSpritesAreUploadedAndTheCursorSpriteHidesTheSystemCursor) {
  keep_video_loaded();
  SDL_ShowCursor(SDL_ENABLE);
  {
    Config config = Config::default_();
    config.grf_paths.clear();
    EventLoop loop;
    auto app = resumed_app(config, loop);
    EXPECT_FALSE(app->game.game_state.assets.cursor.has_value());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  }
  test_support::TempDir dir;
  const auto path = dir.path() / "data.grf";
  {
    auto writer = formats::GrfArchive::create(path);
    ASSERT_TRUE(writer.has_value());
    for (const std::string base :
         {"data/sprite/cursors", "data/sprite/이팩트/숫자", "data/sprite/이팩트/status-sleep"}) {
      ASSERT_TRUE(writer->add_file(base + ".spr", small_spr()));
      ASSERT_TRUE(writer->add_file(base + ".act", small_act()));
    }
    ASSERT_TRUE(writer->save());
  }
  Config config = Config::default_();
  config.grf_paths = {path.string()};
  EventLoop loop;
  ::testing::internal::CaptureStdout();
  auto app = resumed_app(config, loop);
  (void)::testing::internal::GetCapturedStdout();
  ASSERT_FALSE(loop.error().has_value());
  const auto& assets = app->game.game_state.assets;
  ASSERT_TRUE(assets.cursor.has_value());
  EXPECT_EQ(assets.cursor->textures.sizes, (std::vector<std::array<std::uint32_t, 2>>{{2, 1}}));
  EXPECT_EQ(assets.cursor->act.actions.size(), 1U);
  EXPECT_TRUE(assets.damage_number.has_value());
  EXPECT_EQ(assets.status_overlays.size(), 1U);
  EXPECT_TRUE(assets.status_overlays.contains(1));
  EXPECT_FALSE(assets.emotion.has_value());
  EXPECT_FALSE(assets.time_font.has_value());
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  EXPECT_TRUE(app->screens.login_window.has_grf_textures);
  EXPECT_TRUE(app->assets.model_loader.has_value());
  SDL_ShowCursor(SDL_ENABLE);
}

TEST(AppClose, CloseRequestSavesTheSettingsAndEndsTheLoop) {
  const auto folder =
      std::filesystem::temp_directory_path() /
      ("kelvanor-close-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
       std::to_string(SDL_GetTicks64()));
  std::filesystem::create_directories(folder);
  Config config = Config::default_();
  config.grf_paths.clear();
  config.window_state[300] = {{5.0F, 6.0F}, true, false};
  auto app = App::create(config);
  app->screens.config_path = folder / "config.json";
  EventLoop loop;
  app->window_event(loop, window_event::CloseRequested{});
  EXPECT_TRUE(loop.exiting());
  EXPECT_FALSE(loop.error().has_value());
  const auto saved = Config::load_or_default(folder / "config.json");
  EXPECT_EQ(saved.window_state, config.window_state);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kelvanor::client_core
