#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/sdl_input.hpp>

#include <kelvanor/common/log.hpp>
#include <kelvanor/common/text.hpp>
#include <kelvanor/game/sprite_loader.hpp>
#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/font_atlas_cache.hpp>
#include <kelvanor/ui_component/game/item_info_window.hpp>

#include <SDL.h>

#include <utility>

namespace kelvanor::client_core {

namespace {

auto& app_log() {
  static const auto logger = common::logger("kelvanor_client::app");
  return logger;
}

}  // namespace

std::optional<std::string> pick_login_background(std::span<const std::string> backgrounds,
                                                 std::chrono::system_clock::time_point now) {
  if (backgrounds.empty()) return std::nullopt;
  const auto since_epoch = now.time_since_epoch();
  std::uint64_t subsec = 0;
  if (since_epoch.count() > 0) {
    const auto whole = std::chrono::floor<std::chrono::seconds>(since_epoch);
    subsec = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - whole).count());
  }
  return backgrounds[subsec % backgrounds.size()];
}

float interface_scale(float dpi_scale, float window_scale_factor) {
  return dpi_scale > 0.0F ? dpi_scale / 100.0F : window_scale_factor;
}

float window_scale_factor(SDL_Window* window) {
  if (window == nullptr) return 1.0F;
  int logical_w = 0;
  int logical_h = 0;
  SDL_GetWindowSize(window, &logical_w, &logical_h);
  int pixel_w = 0;
  int pixel_h = 0;
  SDL_GL_GetDrawableSize(window, &pixel_w, &pixel_h);
  return logical_w > 0 && pixel_w > 0 ? static_cast<float>(pixel_w) / logical_w : 1.0F;
}

audio::SoundManager open_sound_manager(const client::config::Config& config,
                                       audio::output::AudioHost& host) {
  auto sound = audio::SoundManager::open(host, config.bgm_enabled ? config.bgm_volume : 0.0F,
                                         config.sfx_enabled ? config.sfx_volume : 0.0F);
  sound.set_stereo(config.custom.sound.stereo);
  return sound;
}

App::App(client::config::Config config, audio::SoundManager sound, MonotonicNow now,
         WallNow wall_now)
    : assets(std::move(sound)) {
  for (const auto& [id, entry] : config.window_state) {
    screens.saved_window_positions.emplace(id, ui_core::Vec2{entry.position[0], entry.position[1]});
  }
  game.game_state = GameState::create(config.refuse_party_invite);
  world.effect_queue.enabled = config.show_skill_effects;
  // Read once: a changed list takes effect at the next start.
  world.windows.escape.set_excluded(config.custom.window.exclude_close_via_esc);
  world.windows.item_info.wrap_title = config.custom.window.wrap_item_info_title;
  screens.config = std::move(config);
  time.now = std::move(now);
  time.wall_now = std::move(wall_now);
  time.start = time.now();
  time.last_frame = time.now();
  time.next_frame = time.now();
}

std::unique_ptr<App> App::create(client::config::Config config, audio::SoundManager sound,
                                 MonotonicNow now, WallNow wall_now) {
  return std::unique_ptr<App>(
      new App(std::move(config), std::move(sound), std::move(now), std::move(wall_now)));
}

void App::resumed(EventLoop& loop) {
  if (view.window) return;
  const auto& config = screens.config;
  auto window =
      renderer::device::create_window({"Kelvanor Online", static_cast<int>(config.screen_width),
                                       static_cast<int>(config.screen_height), true, false});
  if (!window) {
    loop.fail(window.error().message);
    return;
  }
  if (config.fullscreen) SDL_SetWindowFullscreen(window->get(), SDL_WINDOW_FULLSCREEN_DESKTOP);

  const float scale = interface_scale(config.dpi_scale, window_scale_factor(window->get()));

  auto renderer = renderer::Renderer::create(*window, 15.0F, scale);
  if (!renderer) {
    loop.fail(renderer.error().message);
    return;
  }
  {
    auto& r = **renderer;
    const auto& custom = config.custom;
    r.set_fog_scale(custom.fog_scale);
    r.texture_cache().set_world_filtering(custom.filtering.world, nullptr);
    r.set_effect_filtering(custom.filtering.effects, nullptr);
    assets.str_effect_cache.set_filtering(custom.filtering.effects);
    assets.effect_sprite_cache.filtering = custom.filtering.effects;
    renderer::sprite::set_filtering(r.device(), custom.filtering.sprites);
    r.set_sprite_upscale(custom.filtering.sprites && custom.filtering.sprite_upscale);
  }
  // Read after the renderer: creating the context may settle the size. The
  // size the window has, not the one SDL asked for: a full screen that no
  // window manager grants leaves the window as it was.
  const auto pixels = renderer::device::window_pixel_size(window->get());
  view.renderer = std::move(*renderer);
  view.texture_preloader = view.renderer.get();
  view.window = std::move(*window);

  auto& ui = screens.ui_context.emplace(static_cast<float>(pixels.width) / scale,
                                        static_cast<float>(pixels.height) / scale);
  ui.scale_factor = scale;
  ui.fixed_account_windows = true;
  ui.clipboard = std::make_shared<SdlClipboard>();

  load_archive_data();
  if (assets.archive) {
    auto loader = Gr2Loader::spawn(assets.archive);
    if (!loader) {
      loop.fail(loader.error());
      return;
    }
    assets.model_loader.emplace(std::move(*loader));
  }
  setup_initial_screen();
  spawn_network(loop);
  play_bgm_track("01.mp3");
}

void App::load_archive_data() {
  const auto& config = screens.config;
  std::vector<std::filesystem::path> paths(config.grf_paths.begin(), config.grf_paths.end());
  std::optional<std::filesystem::path> data_dir;
  if (config.data_dir) data_dir = *config.data_dir;
  auto opened = formats::GrfArchive::open_layered(paths, data_dir);
  if (!opened) {
    // Without a path the archive's own error says the list is empty.
    if (config.grf_paths.empty()) {
      app_log()->error("Failed to open GRF: {}", opened.error().message());
    } else {
      app_log()->error("Failed to open GRF {}: {}", config.grf_paths.front(),
                       opened.error().message());
    }
    return;
  }
  auto archive = std::make_shared<const formats::GrfArchive>(std::move(*opened));
  app_log()->info("GRF loaded: {} ({} files, {} overlay archive(s), data_dir: {})",
                  config.grf_paths.front(), archive->entries().size(), config.grf_paths.size() - 1,
                  config.data_dir ? *config.data_dir : std::string("none"));

  // Drawing the Korean character set takes most of a second: the atlas is
  // kept beside the settings and read back on later starts.
  view.renderer->try_load_grf_font(
      *archive, screens.config_path.parent_path() / renderer::font_atlas_cache::kFileName);
  auto& login = screens.login_window;
  if (!login.has_grf_textures) {
    // The login window draws itself without pictures of the archive: its
    // list is empty, so the look switches on.
    login.has_grf_textures = view.renderer->preload_textures({}, *archive);
  }
  if (auto background = pick_login_background(config.account_backgrounds, time.wall_now())) {
    if (view.renderer->preload_textures(std::span(&*background, 1), *archive)) {
      screens.login_background = std::move(background);
    }
  }
  login.show_kept_login(config.keep_login_id, config.saved_username);
  load_fixed_sprites(*archive);
  auto& tables = game.game_state.tables;
  tables = game::data_table::DataTables::load(*archive);
  if (config.custom.skill.al_teleport.separate_lvl) {
    tables.skill_use_levels.force_level_select(models::enums::SkillEnum::AlTeleport);
  }
  // Tables an archive may lack: a missing file leaves them empty, silently.
  if (auto bytes = archive->read_file("data/pettalktable.xml")) {
    game.game_state.pet_talk = formats::PetTalkTable::parse(*bytes);
  }
  if (auto bytes = archive->read_file("data/mp3nametable.txt")) {
    assets.music_names =
        game::sound::bgm_table::parse_mp3_name_table(common::text::utf8_lossy(*bytes));
  }
  assets.archive = std::move(archive);
}

void App::load_fixed_sprites(const formats::GrfArchive& archive) {
  namespace loader = game::sprite_loader;
  auto& device = view.renderer->device();
  const auto& layout = view.renderer->texture_cache().layout();
  using Upload =
      renderer::SpriteTextures (*)(std::span<const formats::spr::RgbaImageData>, std::uint64_t,
                                   renderer::RenderDevice&, const renderer::gpu::BindGroupLayout&);
  auto upload = [&](std::optional<formats::spr::SpriteData> data,
                    Upload how) -> std::optional<FixedSprite> {
    if (!data) return std::nullopt;
    auto textures = how(data->images, data->indexed_image_count, device, layout);
    return FixedSprite{std::move(textures), std::move(data->act)};
  };
  const Upload sprite = renderer::sprite::upload_sprite_textures;
  // Drawn with the units, from the units' sprite pages.
  const Upload packed = renderer::sprite::upload_packed_sprite_textures;
  const Upload glyph = renderer::sprite::upload_glyph_textures;
  auto& assets_out = game.game_state.assets;
  auto& reported = game.game_state.sprites.failed_files;
  assets_out.cursor = upload(loader::load_cursor_sprite(archive, reported), sprite);
  // The client draws its own cursor from now on.
  if (assets_out.cursor && view.window) SDL_ShowCursor(SDL_DISABLE);
  assets_out.emotion = upload(loader::load_emotion_sprite(archive, reported), packed);
  for (std::uint8_t kind = 0; kind < 4; ++kind) {
    if (auto overlay =
            upload(loader::load_status_overlay_sprite(archive, kind, reported), packed)) {
      assets_out.status_overlays.emplace(kind, std::move(*overlay));
    }
  }
  assets_out.damage_number = upload(loader::load_damage_number_sprite(archive, reported), glyph);
  assets_out.damage_miss_msg =
      upload(loader::load_damage_miss_msg_sprite(archive, reported), glyph);
  assets_out.rank_font = upload(loader::load_rank_font_sprite(archive, reported), glyph);
  assets_out.time_font = upload(loader::load_time_font_sprite(archive, reported), glyph);
}

void App::setup_initial_screen() {
  const auto& servers = screens.config.login_servers;
  auto& session = game.game_state.session;
  session.screen = screen::kLogin;
  if (servers.empty()) return;
  screens.selected_login_server = 0;
  network.packet_version = servers.front().packetver;
  network.game_channel.set_packet_version(network.packet_version);
  if (servers.size() < 2) return;
  std::vector<ui_component::account::LoginServerEntry> entries;
  entries.reserve(servers.size());
  for (const auto& server : servers) {
    entries.push_back({server.name, client::config::login_server_address(server)});
  }
  screens.login_server_list_window.emplace(0, std::move(entries));
  session.screen = screen::kLoginServerList;
}

void App::spawn_network(EventLoop& loop) {
  auto [command_tx, command_rx] = common::make_channel<NetworkCommand>();
  auto [event_tx, event_rx] = common::make_channel<GameEvent>();
  // The old thread (if any) ends with its channel: replace the channel first.
  network.game_channel.replace(std::move(command_tx), std::move(event_rx));
  // The stop is the thread's own, given when it starts.
  NetworkStart start{time.start,
                     std::move(command_rx),
                     std::move(event_tx),
                     network.packet_version,
                     screens.config.debug_network_delay_ms,
                     std::stop_token{}};
  auto thread = NetworkThread::spawn(std::move(start), network.body);
  if (!thread) {
    loop.fail(thread.error());
    return;
  }
  network.thread = std::move(*thread);
}

void App::save_settings() { screens.config.save(screens.config_path); }

void App::about_to_wait(EventLoop& loop) {
  const auto now = time.now();
  if (now < time.next_frame) {
    loop.set_wait_until(time.next_frame);
    return;
  }
  time.next_frame = now + kFramePeriod;
  if (view.window) view.redraw_requested = true;
  loop.set_wait_until(time.next_frame);
}

void App::window_event(EventLoop& loop, const WindowEvent& event) {
  if (std::holds_alternative<window_event::RedrawRequested>(event)) {
    run_frame(loop);
    return;
  }
  if (const auto* resized = std::get_if<window_event::Resized>(&event)) {
    if (screens.ui_context) {
      screens.ui_context->handle_event(ui_core::event::Resized{resized->width, resized->height});
    }
    if (view.renderer) view.renderer->resize(resized->width, resized->height);
  } else if (std::holds_alternative<window_event::CloseRequested>(event)) {
    capture_window_state();
    save_settings();
    loop.exit();
  } else if (const auto* focused = std::get_if<window_event::Focused>(&event)) {
    screens.window_focused = focused->focused;
    assets.sound.set_paused(!(focused->focused || screens.config.custom.sound.play_when_unfocused));
  } else if (const auto* input_event = std::get_if<window_event::Input>(&event)) {
    if (screens.ui_context) screens.ui_context->handle_event(input_event->event);
    route_input(input_event->event);
  } else if (const auto* removed = std::get_if<window_event::AudioDeviceRemoved>(&event)) {
    assets.sound.on_device_removed(removed->device);
  }
}

}  // namespace kelvanor::client_core
