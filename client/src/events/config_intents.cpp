#include "events/config.hpp"

#include <kelvanor/game/events/items.hpp>

#include <string>
#include <vector>

namespace kelvanor::client_core::events::config {

namespace {
namespace ev = game::event;
}  // namespace

void on_set_shortcut_commands(App& app, EventLoop& /*loop*/, ev::SetShortcutCommands& p) {
  app.screens.config.shortcut_commands.assign(std::make_move_iterator(p.commands.begin()),
                                              std::make_move_iterator(p.commands.end()));
}

void on_apply_sound_settings(App& app, EventLoop& /*loop*/, const ev::ApplySoundSettings& p) {
  auto& config = app.screens.config;
  config.bgm_volume = p.music_volume;
  config.sfx_volume = p.effect_volume;
  config.bgm_enabled = p.music_on;
  config.sfx_enabled = p.effects_on;
  config.custom.sound.stereo = p.stereo;
  config.custom.sound.play_when_unfocused = p.play_when_unfocused;
  auto& sound = app.assets.sound;
  sound.set_stereo(p.stereo);
  sound.set_volumes(p.music_on ? p.music_volume : 0.0F, p.effects_on ? p.effect_volume : 0.0F);
  sound.set_paused(!p.play_when_unfocused && !app.screens.window_focused);
  if (p.save) config.save(app.screens.config_path);
}

void on_apply_graphics_settings(App& app, EventLoop& /*loop*/, const ev::ApplyGraphicsSettings& p) {
  game::display::DisplayOptions display;
  display.show_other_damage = p.show_other_damage;
  display.show_other_cast_bars = p.show_other_cast_bars;
  display.hide_name_player = p.hide_name_player;
  display.hide_name_monster = p.hide_name_monster;
  display.hide_name_npc = p.hide_name_npc;
  display.show_level_aura = p.show_level_aura;
  game::cursor::MouseSnapPrefs snap;
  snap.monster_no_skill = p.snap_monster_no_skill;
  snap.monster_skill = p.snap_monster_skill;
  snap.item = p.snap_item;
  app.apply_graphics_settings(p.scale_percent, p.fullscreen, p.fog, p.show_skill_effects, display,
                              snap, p.refuse_trade, p.refuse_party_invite, p.bold_name_plates,
                              p.filter_world, p.filter_effects, p.filter_sprites, p.sprite_upscale,
                              p.save);
}

}  // namespace kelvanor::client_core::events::config
