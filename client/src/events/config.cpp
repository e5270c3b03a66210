// Applying a changed set of display preferences: the settings take every
// value, and each consumer that holds an applied copy gets the changed ones.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/profiling/debug.hpp>
#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>

#include <SDL.h>

#include <string>
#include <vector>

namespace kelvanor::client_core {

namespace {

auto& config_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::config");
  return logger;
}

// The chat line of a changed sprite upscale.
std::string upscale_line(bool upscale, bool filtering) {
  if (!upscale) return "Sprite upscale: off";
  return filtering ? "Sprite upscale: on" : "Sprite upscale applies once sprite filtering is on.";
}

}  // namespace

void App::apply_graphics_settings(float dpi_scale, bool fullscreen, bool fog,
                                  bool show_skill_effects,
                                  const game::display::DisplayOptions& display,
                                  const game::cursor::MouseSnapPrefs& snap, bool refuse_trade,
                                  bool refuse_party_invite, bool bold_name_plates,
                                  bool world_filtering, bool effect_filtering,
                                  bool sprite_filtering, bool sprite_upscale, bool save) {
  auto& config = screens.config;
  auto& filtering = config.custom.filtering;
  const bool fullscreen_changed = config.fullscreen != fullscreen;
  const bool aura_changed = config.display.show_level_aura != display.show_level_aura;
  // A NaN on either side counts as a change.
  const bool scale_changed = !(config.dpi_scale == dpi_scale);
  const bool world_changed = filtering.world != world_filtering;
  const bool effects_changed = filtering.effects != effect_filtering;
  const bool sprites_changed = filtering.sprites != sprite_filtering;
  const bool upscale_changed = filtering.sprite_upscale != sprite_upscale;

  config.dpi_scale = dpi_scale;
  config.fullscreen = fullscreen;
  config.fog = fog;
  config.show_skill_effects = show_skill_effects;
  config.display = display;
  config.snap = snap;
  config.refuse_trade = refuse_trade;
  config.refuse_party_invite = refuse_party_invite;
  config.accessibility.bold_name_plates = bold_name_plates;
  filtering.world = world_filtering;
  filtering.effects = effect_filtering;
  filtering.sprites = sprite_filtering;
  filtering.sprite_upscale = sprite_upscale;
  game.game_state.prefs.refuse_party_invite = refuse_party_invite;

  if (fullscreen_changed && view.window) {
    SDL_SetWindowFullscreen(view.window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }

  if (scale_changed && view.renderer) {
    // A scale of 0 or less (or not a number) follows the window's own
    // factor, as at start-up: dividing by it would leave no usable size.
    const float factor = interface_scale(dpi_scale, window_scale_factor(view.window.get()));
    view.renderer->set_dpi_scale(factor);
    if (screens.ui_context) {
      const auto& surface = view.renderer->device().config();
      screens.ui_context->scale_factor = factor;
      screens.ui_context->screen_size = {static_cast<float>(surface.width) / factor,
                                         static_cast<float>(surface.height) / factor};
    }
  }

  const auto* archive = assets.archive.get();
  if (view.renderer) {
    auto& renderer = *view.renderer;
    renderer.set_fog(fog ? world.map_fog : std::nullopt);
    if (world_changed) {
      if (archive != nullptr) {
        renderer.set_world_filtering(world_filtering, *archive);
      } else {
        renderer.texture_cache().set_world_filtering(world_filtering, nullptr);
      }
    }
    if (effects_changed) renderer.set_effect_filtering(effect_filtering, archive);
  }

  if (effects_changed) {
    assets.str_effect_cache.set_filtering(effect_filtering);
    assets.effect_sprite_cache.filtering = effect_filtering;
    if (view.renderer && archive != nullptr) {
      assets.effect_sprite_cache.reload(*archive, view.renderer->device());
    }
  }

  if (sprites_changed || upscale_changed) {
    // Sharpening needs the filtered sprites it sharpens.
    const bool effective = sprite_upscale && sprite_filtering;
    if (view.renderer) view.renderer->set_sprite_upscale(effective);
    if (profiling::debug::trace_sprite_scale()) {
      config_log()->info("[sprite-scale] shader upscale={}", effective);
    }
  }

  if (sprites_changed) {
    if (view.renderer) renderer::sprite::set_filtering(view.renderer->device(), sprite_filtering);
    auto& sprites = game.game_state.sprites;
    sprites.unit_sprites.clear();
    sprites.guild_member_sprites.clear();
    sprites.by_name.clear();
    sprites.by_look.clear();
    if (const auto player = game.game_state.world.entities.player_id();
        player && game.game_state.world.entities.player() != nullptr) {
      reload_player_sprite(*player);
    }
  }

  if (upscale_changed)
    world.windows.chat.add_system(upscale_line(sprite_upscale, sprite_filtering));

  world.effect_queue.enabled = show_skill_effects;

  if (aura_changed) {
    std::vector<std::uint32_t> ids;
    for (const auto& unit : game.game_state.world.entities.iter()) ids.push_back(unit.id);
    for (const auto id : ids) refresh_level_aura(id);
  }

  if (save) config.save(screens.config_path);
}

}  // namespace kelvanor::client_core
