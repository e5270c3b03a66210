// Tests that open the client's window; they run under Xvfb on llvmpipe.
#include "support/graphics_settings.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/sdl_input.hpp>
#include <kelvanor/common/channel.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/network/sender/session_requests.hpp>
#include <kelvanor/renderer/device.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/temp_dir.hpp>
#include <kelvanor/ui_core/draw.hpp>

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

namespace kelvanor::client_core {
namespace {

using client::config::Config;

// SDL's video stays loaded for the whole binary: loading the GL driver again
// per test costs a second.
void keep_video_loaded() {
  static const bool loaded = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  (void)loaded;
}

std::unique_ptr<App> resumed_app(Config config, EventLoop& loop, std::uint32_t width = 160,
                                 std::uint32_t height = 120) {
  keep_video_loaded();
  config.screen_width = width;
  config.screen_height = height;
  auto app = App::create(std::move(config), audio::SoundManager::disabled());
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
// archive that does not open leaves the client without it. The login that
// follows keeps the switch and the name in "config.json" as they were: the
// player never saw them.
TEST(AppResume, KeepLoginIdWithoutArchiveLeavesTheUserNameEmptyAndKept) {
  for (const bool archive_configured : {false, true}) {
    SCOPED_TRACE(archive_configured);
    test_support::TempDir dir;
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
    EXPECT_EQ(app->screens.login_window.focus_index, 0);
    EXPECT_FALSE(app->assets.archive);
    EXPECT_EQ(app->game.game_state.session.screen, screen::kLogin);

    app->screens.config_path = dir.path() / "config.json";
    std::vector<GameEvent> login;
    login.push_back(GameEvent::make(game::event::SubmitLogin{"bruno", "pw"}));
    app->handle_ui_events(std::move(login), loop);
    const auto saved = Config::load_or_default(app->screens.config_path);
    EXPECT_TRUE(saved.keep_login_id);
    EXPECT_EQ(saved.saved_username, "ana");
  }
}

// Full screen that no window manager grants (the tests' X server runs
// none): SDL takes the window for the whole screen while it keeps its size;
// the interface and the surface are laid out for the size it has, at start
// and at each change SDL reports.
TEST(AppResume, FullScreenNotGrantedIsLaidOutAtTheWindowsRealSize) {
  Config config = Config::default_();
  config.grf_paths.clear();
  config.fullscreen = true;
  config.dpi_scale = 100.0F;
  EventLoop loop;
  auto app = resumed_app(config, loop, 160, 120);
  ASSERT_FALSE(loop.error().has_value());
  const auto laid_out_at_window_size = [&] {
    EXPECT_EQ(renderer::device::window_pixel_size(app->view.window.get()),
              (renderer::device::PixelSize{160, 120}));
    EXPECT_EQ(app->screens.ui_context->screen_size, (ui_core::Vec2{160, 120}));
    EXPECT_EQ(app->view.renderer->device().config().width, 160U);
    EXPECT_EQ(app->view.renderer->device().config().height, 120U);
  };
  laid_out_at_window_size();
  int sdl_w = 0;
  int sdl_h = 0;
  SDL_GetWindowSize(app->view.window.get(), &sdl_w, &sdl_h);
  EXPECT_GT(sdl_w, 160);  // what SDL believes: the screen's size

  bool size_reported = false;
  for (int i = 0; i < 50 && !size_reported; ++i) {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
      // Only this window's: earlier tests' windows may have left theirs.
      if (e.type != SDL_WINDOWEVENT ||
          e.window.windowID != SDL_GetWindowID(app->view.window.get())) {
        continue;
      }
      size_reported = size_reported ||
                      (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
      for (const auto& event : translate_sdl_event(e)) app->window_event(loop, event);
    }
    SDL_Delay(10);
  }
  EXPECT_TRUE(size_reported);
  laid_out_at_window_size();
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
    test_support::LogCapture log(spdlog::level::info);
    auto app = resumed_app(config, loop);
    ASSERT_FALSE(loop.error().has_value());
    ASSERT_TRUE(app->assets.archive);
    const std::size_t files = with_music_names ? 2 : 1;
    // A line of the log like any other, filtered with it.
    const auto lines = log.lines();
    const auto loaded = std::ranges::find_if(
        lines, [](const auto& line) { return line.text.starts_with("GRF loaded: "); });
    ASSERT_NE(loaded, lines.end());
    EXPECT_EQ(loaded->level, spdlog::level::info);
    EXPECT_EQ(loaded->target, "kelvanor_client::app");
    EXPECT_EQ(loaded->text, "GRF loaded: " + path.string() + " (" + std::to_string(files) +
                                " files, 0 overlay archive(s), data_dir: none)");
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

// The pixel at (x, y) of the surface, RGB.
std::array<int, 3> pixel_at(const std::vector<std::uint8_t>& pixels, std::uint32_t width, float x,
                            float y) {
  const std::size_t at = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4;
  return {pixels.at(at), pixels.at(at + 1), pixels.at(at + 2)};
}

// A few frames of the login screen, then the screen's interface drawn once
// more and read back: the login window's body and border over the clear
// colour, where its own placement put it.
TEST(AppFrame, LoginScreenShowsTheLoginWindow) {
  keep_video_loaded();
  Config config = Config::default_();
  config.grf_paths.clear();
  config.screen_width = 640;
  config.screen_height = 480;
  config.dpi_scale = 100.0F;
  auto app = App::create(std::move(config), audio::SoundManager::disabled());
  app->network.body = [](NetworkStart) {};
  EventLoop loop;
  app->resumed(loop);
  ASSERT_FALSE(loop.error().has_value());
  ASSERT_EQ(app->game.game_state.session.screen, screen::kLogin);
  for (int i = 0; i < 3; ++i) app->run_frame(loop);
  EXPECT_FALSE(loop.exiting());
  EXPECT_GT(app->time.fps, 0.0F);

  const auto* rects =
      app->screens.ui_state.get<ui_core::WindowRects>(ui_core::state_id::kWindowRects);
  ASSERT_NE(rects, nullptr);
  ASSERT_TRUE(rects->rects.contains(10));
  const auto window = rects->rects.at(10);
  EXPECT_FLOAT_EQ(window.width, 360.0F);
  EXPECT_FLOAT_EQ(window.height, 190.0F);

  auto ui = app->build_screen_ui(1.0F);
  auto& r = *app->view.renderer;
  const auto& surface = r.device().config();
  renderer::FrameInputs inputs;
  inputs.interface_calls = ui.draw_calls;
  inputs.top_interface_calls = ui.top_calls;
  r.render_into(renderer::gpu::View::surface(), renderer::gpu::View::surface(),
                renderer::RenderDevice::depth_view(), surface.width, surface.height,
                r.clear_color(), std::move(inputs));
  const auto pixels = r.device().read_pixels();
  const auto body = pixel_at(pixels, surface.width, window.x + 300.0F, window.y + 130.0F);
  EXPECT_NEAR(body[0], 17, 1);
  EXPECT_NEAR(body[1], 24, 1);
  EXPECT_NEAR(body[2], 39, 1);
  const auto border = pixel_at(pixels, surface.width, window.x + 1.0F, window.y + 95.0F);
  EXPECT_NEAR(border[0], 199, 1);
  EXPECT_NEAR(border[1], 148, 1);
  EXPECT_NEAR(border[2], 56, 1);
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
  auto app = App::create(config, audio::SoundManager::disabled());
  app->screens.config_path = folder / "config.json";
  EventLoop loop;
  app->window_event(loop, window_event::CloseRequested{});
  EXPECT_TRUE(loop.exiting());
  EXPECT_FALSE(loop.error().has_value());
  const auto saved = Config::load_or_default(folder / "config.json");
  EXPECT_EQ(saved.window_state, config.window_state);
  std::filesystem::remove_all(folder);
}

// The frame builds the character select and creation windows on their
// screens, and what they return reaches the intent handling: Enter plays the
// selected character, then creates the typed one.
TEST(AppFrame, CharacterScreensBuildTheirWindowsAndTheirIntentsAreHandled) {
  Config config = Config::default_();
  config.grf_paths.clear();
  config.dpi_scale = 100.0F;
  EventLoop loop;
  auto app = resumed_app(config, loop);
  ASSERT_FALSE(loop.error().has_value());
  auto commands = common::make_channel<NetworkCommand>();
  auto events = common::make_channel<GameEvent>();
  app->network.game_channel.replace(std::move(commands.first), std::move(events.second));
  auto& command_rx = commands.second;
  app->network.packet_version = 20111102;
  const auto sent = [&] {
    std::vector<std::vector<std::uint8_t>> out;
    while (auto command = command_rx.try_recv()) {
      if (const auto* send = std::get_if<network::command::Send>(&*command)) {
        out.push_back(send->bytes);
      }
    }
    return out;
  };
  const auto window_built = [&](ui_core::WidgetId id) {
    const auto* rects =
        app->screens.ui_state.get<ui_core::WindowRects>(ui_core::state_id::kWindowRects);
    return rects != nullptr && rects->rects.contains(id);
  };
  app->screens.config_path = std::filesystem::temp_directory_path() /
                             ("kelvanor-screens-" + std::to_string(SDL_GetTicks64()) + ".json");

  game::event::CharacterInfo ana;
  ana.name = "Ana";
  ana.gid = 150001;
  ana.char_num = 0;
  app->account.char_select_window.emplace(std::vector<game::event::CharacterInfo>{ana});
  app->game.game_state.session.screen = screen::kCharSelect;
  app->screens.ui_context->enter_pressed = true;
  app->run_frame(loop);
  EXPECT_TRUE(window_built(ui_component::account::char_select_id::kWindow));
  EXPECT_EQ(sent(), (std::vector<std::vector<std::uint8_t>>{
                        network::sender::build_select_char_packet(0, 20111102)}));
  ASSERT_TRUE(app->account.selected_character);
  EXPECT_EQ(app->account.selected_character->name, "Ana");

  // The server refused the choice: a creation may be asked for.
  (void)events.first.send(GameEvent::make(game::event::CharacterChoiceRefused{0}));
  app->run_frame(loop);
  app->screens.screen_dialog.dismiss();
  app->account.char_create_window.emplace();
  app->account.char_create_window->name.text = "Nova";
  app->account.char_create_window->slot = 1;
  app->game.game_state.session.screen = screen::kCharCreate;
  app->screens.ui_context->enter_pressed = true;
  app->run_frame(loop);
  EXPECT_TRUE(window_built(ui_component::account::char_create_id::kWindow));
  EXPECT_EQ(
      sent(),
      (std::vector<std::vector<std::uint8_t>>{network::sender::build_make_char_with_stats_packet(
          "Nova", 5, 5, 5, 5, 5, 5, 1, 1, 0, 20111102)}));
  std::filesystem::remove(app->screens.config_path);
}

// A new scale reaches the renderer and the interface's input; a scale that
// is not positive, or not a number, follows the window's own factor.
TEST(AppGraphics, ScaleChangeReachesRendererAndInterface) {
  Config config = Config::default_();
  config.grf_paths.clear();
  config.dpi_scale = 100.0F;
  EventLoop loop;
  auto app = resumed_app(config, loop, 1920, 1080);
  ASSERT_FALSE(loop.error().has_value());
  const auto apply = [&](float scale) { testing::apply_scale(*app, scale); };
  const auto& surface = app->view.renderer->device().config();
  const auto& ui = *app->screens.ui_context;
  apply(125.0F);
  EXPECT_FLOAT_EQ(app->view.renderer->interface_scale(), 1.25F);
  EXPECT_FLOAT_EQ(ui.scale_factor, 1.25F);
  ASSERT_EQ(surface.width, 1920U);
  ASSERT_EQ(surface.height, 1080U);
  EXPECT_FLOAT_EQ(ui.screen_size.x, 1536.0F);
  EXPECT_FLOAT_EQ(ui.screen_size.y, 864.0F);

  const float own = window_scale_factor(app->view.window.get());
  for (const float scale : {0.0F, -50.0F, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(scale);
    apply(125.0F);
    apply(scale);
    EXPECT_FLOAT_EQ(app->view.renderer->interface_scale(), own);
    EXPECT_FLOAT_EQ(ui.scale_factor, own);
    EXPECT_FLOAT_EQ(ui.screen_size.x, static_cast<float>(surface.width) / own);
    // The setting keeps what was given.
    const float stored = app->screens.config.dpi_scale;
    EXPECT_TRUE(stored == scale || (std::isnan(stored) && std::isnan(scale)));
  }
}

// Fog is pushed on every call, even with nothing changed: the map's own
// while the switch is on, none while it is off.
TEST(AppGraphics, FogIsPushedOnEveryCall) {
  Config config = Config::default_();
  config.grf_paths.clear();
  config.fog = true;
  EventLoop loop;
  auto app = resumed_app(config, loop);
  ASSERT_FALSE(loop.error().has_value());
  const formats::FogEntry fog{10.0F, 90.0F, {0.5F, 0.5F, 0.5F}, 0.3F};
  app->world.map_fog = fog;
  auto values = testing::GraphicsValues::of(app->screens.config);
  values.apply(*app);
  EXPECT_EQ(app->view.renderer->fog(), fog);
  values.fog = false;
  values.apply(*app);
  EXPECT_FALSE(app->view.renderer->fog());
}

// Scale 100 to 200: a flat interface quad at logical (100, 100) size 10
// covers the physical pixels 200 to 220.
TEST(AppGraphics, DoubledScaleDrawsTheInterfaceTwiceAsLarge) {
  Config config = Config::default_();
  config.grf_paths.clear();
  config.dpi_scale = 100.0F;
  config.screen_width = 320;
  config.screen_height = 240;
  keep_video_loaded();
  auto app = App::create(config, audio::SoundManager::disabled());
  app->network.body = [](NetworkStart) {};
  EventLoop loop;
  app->resumed(loop);
  ASSERT_FALSE(loop.error().has_value());
  const auto& c = app->screens.config;
  const auto& f = c.custom.filtering;
  app->apply_graphics_settings(200.0F, c.fullscreen, c.fog, c.show_skill_effects, c.display, c.snap,
                               c.refuse_trade, c.refuse_party_invite,
                               c.accessibility.bold_name_plates, f.world, f.effects, f.sprites,
                               f.sprite_upscale, false);
  auto& r = *app->view.renderer;
  std::vector<ui_core::UiDrawCall> calls;
  ui_core::draw::push_flat_quad(calls, 100.0F, 100.0F, 10.0F, 10.0F, {1.0F, 0.0F, 0.0F, 1.0F});
  renderer::FrameInputs inputs;
  inputs.interface_calls = calls;
  const auto& surface = r.device().config();
  r.render_into(renderer::gpu::View::surface(), renderer::gpu::View::surface(),
                renderer::RenderDevice::depth_view(), surface.width, surface.height,
                r.clear_color(), std::move(inputs));
  const auto pixels = r.device().read_pixels();
  const auto quad = pixel_at(pixels, surface.width, 210.0F, 210.0F);
  EXPECT_NEAR(quad[0], 255, 1);
  EXPECT_NEAR(quad[1], 0, 1);
  EXPECT_NEAR(quad[2], 0, 1);
  const auto clear = pixel_at(pixels, surface.width, 195.0F, 195.0F);
  const auto& cc = r.clear_color();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(clear[i], std::lround(cc[i] * 255.0), 1) << i;
  }
}

}  // namespace
}  // namespace kelvanor::client_core
