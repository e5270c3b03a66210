#include "events/character.hpp"

#include "events/intents.hpp"
#include "events/preload.hpp"
#include "events/waits.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/network/sender/session_requests.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace kelvanor::client_core::events::character {

namespace {

namespace ev = game::event;
namespace sender = network::sender;

void button_sound(App& app) { app.world.sound_queue.ui(std::string(intents::kButtonSound)); }

auto& character_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::character");
  return logger;
}

}  // namespace

void on_select_character(App& app, EventLoop& /*loop*/, const ev::SelectCharacter& p) {
  std::optional<ev::CharacterInfo> chosen;
  if (const auto& window = app.account.char_select_window) {
    const auto& list = window->characters;
    const auto found =
        std::ranges::find_if(list, [slot = p.slot](const auto& c) { return c.char_num == slot; });
    if (found != list.end()) chosen = *found;
  }
  // An empty slot holds nobody to play: the server would refuse it, or
  // worse, enter a character the list does not show.
  if (!chosen) {
    character_log()->info("No character in slot {}: the choice is not sent", p.slot);
    return;
  }
  // The zone server's address names the character chosen again.
  if (!waits::request(app, sender::build_select_char_packet(p.slot, app.network.packet_version),
                      {.slot = p.slot, .character_id = chosen->gid})) {
    return;
  }
  button_sound(app);
  app.account.selected_character = std::move(chosen);
  auto& config = app.screens.config;
  if (config.last_char_slot != p.slot) {
    config.last_char_slot = p.slot;
    config.save(app.screens.config_path);
  }
}

void on_open_char_create(App& app, EventLoop& /*loop*/, const ev::OpenCharCreate& p) {
  button_sound(app);
  auto& window = app.account.char_create_window.emplace();
  window.slot = p.slot;
  window.with_stats = app.network.packet_version < kCreationWithoutStats;
  // Loads nothing without an archive and a renderer.
  app.preload_window(kCharacterCreation);
  app.game.creation_preview_key = {};
  app.game.game_state.session.screen = screen::kCharCreate;
}

void on_create_character(App& app, EventLoop& /*loop*/, const ev::CreateCharacter& p) {
  // Its answer is taken once, for this slot alone.
  const auto version = app.network.packet_version;
  auto creation =
      version >= kCreationWithoutStats
          ? sender::build_make_char_packet(p.name, p.slot, p.hair_style, p.hair_color, version)
          : sender::build_make_char_with_stats_packet(p.name, p.str, p.agi, p.vit, p.int_, p.dex,
                                                      p.luk, p.slot, p.hair_style, p.hair_color,
                                                      version);
  if (!waits::request(app, std::move(creation), {.slot = p.slot})) {
    return;
  }
  button_sound(app);
}

void on_cancel_char_create(App& app, EventLoop& /*loop*/) {
  waits::asker_closed(app, waits::Asker::kCharacterCreationScreen);
  app.account.char_create_window.reset();
  app.game.game_state.session.screen = screen::kCharSelect;
}

void on_reserve_deletion(App& app, EventLoop& /*loop*/, const ev::ReserveCharacterDeletion& p) {
  if (!waits::request(
          app, sender::build_delete_char_reserve_packet(p.character_id, app.network.packet_version),
          {.character_id = p.character_id})) {
    return;
  }
  button_sound(app);
}

void on_confirm_deletion(App& app, EventLoop& /*loop*/, const ev::ConfirmCharacterDeletion& p) {
  if (!waits::request(app,
                      sender::build_delete_char_confirm_packet(p.character_id, p.birth_date,
                                                               app.network.packet_version),
                      {.character_id = p.character_id})) {
    return;
  }
  button_sound(app);
}

void on_cancel_deletion(App& app, EventLoop& /*loop*/, const ev::CancelCharacterDeletion& p) {
  if (!waits::request(
          app, sender::build_delete_char_cancel_packet(p.character_id, app.network.packet_version),
          {.character_id = p.character_id})) {
    return;
  }
  button_sound(app);
}

}  // namespace kelvanor::client_core::events::character
