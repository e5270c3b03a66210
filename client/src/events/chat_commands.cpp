// The lines typed into the chat window: guild and party chat, public chat
// and the "/" commands with their replies, switches and requests.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/events/chat_help.hpp>
#include <kelvanor/formats/text.hpp>
#include <kelvanor/game/chat_command.hpp>
#include <kelvanor/network/sender/guild_requests.hpp>
#include <kelvanor/network/sender/mail_misc_requests.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/network/sender/social_requests.hpp>
#include <kelvanor/ui_component/game/chat_room_create_window.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/companion_ai_config_window.hpp>
#include <kelvanor/ui_component/game/emotion_window.hpp>
#include "core/unit_codes.hpp"
#include "events/social_intents.hpp"
#include "events/waits.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

namespace kelvanor::client_core {

namespace {

namespace cc = game::chat_command;
namespace sender = network::sender;

using unit_codes::kActionSitDown;
using unit_codes::kActionStandUp;
using unit_codes::kOptionHiding;
constexpr std::uint16_t kEmperiumItem = 714;
constexpr std::uint8_t kMaxVolume = 127;
constexpr std::uint32_t kMaxStatAmount = 255;

std::string on_off(std::string_view label, bool on) {
  return fmt::format("{}{}", label, on ? "ON" : "OFF");
}

// The length of the UTF-8 sequence at `at` and its code point; a malformed
// byte counts as one character that is not white space.
std::pair<std::size_t, char32_t> next_code_point(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 1;
  char32_t cp = lead;
  if (lead >= 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else if (lead >= 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else {
    return {1, lead < 0x80 ? cp : U'\uFFFD'};
  }
  if (at + length > text.size()) return {1, U'\uFFFD'};
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[at + i]);
    if ((byte & 0xC0) != 0x80) return {1, U'\uFFFD'};
    cp = (cp << 6) | (byte & 0x3F);
  }
  return {length, cp};
}

// The text up to the first white-space character.
std::string_view first_word(std::string_view line) {
  std::size_t end = 0;
  while (end < line.size()) {
    const auto [length, cp] = next_code_point(line, end);
    if (formats::is_unicode_white_space(cp)) break;
    end += length;
  }
  return line.substr(0, end);
}

std::uint16_t clamp_coordinate(float value) {
  const float rounded = std::round(value);
  if (!(rounded > 0.0F)) return 0;  // also NaN
  if (rounded > 65535.0F) return 65535;
  return static_cast<std::uint16_t>(rounded);
}

}  // namespace

void App::run_chat_command(std::string_view text) {
  if (text.empty()) return;
  auto& state = game.game_state;
  auto& chat = world.windows.chat;
  const std::string speaker =
      account.selected_character ? account.selected_character->name : std::string("Unknown");
  const char first = text.front();
  if (first == '$' || first == '%') {
    const bool guild_line = first == '$';
    if (guild_line && !state.guild) {
      chat.add_system("You are not in a guild.");
      return;
    }
    if (!guild_line && !state.party) {
      chat.add_system("You are not in a party.");
      return;
    }
    std::string_view rest = text.substr(1);
    const auto skip = rest.find_first_not_of(" \t\r\n\f\v");
    rest = skip == std::string_view::npos ? std::string_view{} : rest.substr(skip);
    // Unicode white space too: the line's own trimming rule.
    while (!rest.empty()) {
      const auto [length, cp] = next_code_point(rest, 0);
      if (!formats::is_unicode_white_space(cp)) break;
      rest.remove_prefix(length);
    }
    const std::string line = fmt::format("{} : {}", speaker, rest);
    send_request(guild_line ? sender::build_guild_chat_packet(line)
                            : sender::build_party_chat_packet(line));
    return;
  }
  if (first == '/') {
    handle_slash_command(text);
    return;
  }
  send_request(
      sender::build_chat_packet(fmt::format("{} : {}", speaker, text), network.packet_version));
}

void App::reply_unknown_command(std::string_view line) {
  line = formats::trim_unicode_white_space(line);
  world.windows.chat.add_system(fmt::format("Unknown command: {}", first_word(line)));
}

void App::turn_body(std::uint8_t eighths) {
  auto* player = game.game_state.world.entities.player_mut();
  if (player == nullptr) return;
  player->body_direction = static_cast<std::uint8_t>((player->body_direction + eighths) % 8);
  player->facing_angle = static_cast<float>((player->body_direction * 45 + 180) % 360);
  player->head_direction = 0;
  send_request(
      sender::build_change_direction_packet(0, player->body_direction, network.packet_version));
}

namespace chat_commands {

// What every family of "/" commands reaches.
struct CommandContext {
  App& app;
  std::string_view line;

  [[nodiscard]] GameState& state() const { return app.game.game_state; }
  [[nodiscard]] client::config::Config& config() const { return app.screens.config; }
  [[nodiscard]] ui_component::game::ChatWindow& chat() const { return app.world.windows.chat; }
  [[nodiscard]] game::Entity* player() const {
    return app.game.game_state.world.entities.player_mut();
  }
  void reply(std::string text) const { chat().add_system(std::move(text)); }
};

// The switches of the settings and the display: each flips one, says so and
// keeps it where it lives (the settings, the game state, the server).
struct SettingsCommands : CommandContext {
  // The graphics switches are stored, applied and saved together.
  template <class Change>
  void apply_graphics(Change change) const {
    auto& config = this->config();
    bool fog = config.fog;
    bool effects = config.show_skill_effects;
    auto display = config.display;
    bool refuse_trade = config.refuse_trade;
    bool refuse_party = config.refuse_party_invite;
    change(fog, effects, display, refuse_trade, refuse_party);
    const auto& filtering = config.custom.filtering;
    app.apply_graphics_settings(
        config.dpi_scale, config.fullscreen, fog, effects, display, config.snap, refuse_trade,
        refuse_party, config.accessibility.bold_name_plates, filtering.world, filtering.effects,
        filtering.sprites, filtering.sprite_upscale, true);
  }
  void apply_volumes() const {
    const auto& config = this->config();
    app.assets.sound.set_volumes(config.bgm_enabled ? config.bgm_volume : 0.0F,
                                 config.sfx_enabled ? config.sfx_volume : 0.0F);
  }
  void flip(bool& flag, std::string_view label) const {
    flag = !flag;
    reply(on_off(label, flag));
  }
  void flip_saved(bool& flag, std::string_view label) const {
    flag = !flag;
    app.save_settings();
    reply(on_off(label, flag));
  }

  void operator()(const cc::ToggleEffects&) const {
    apply_graphics([](bool&, bool& effects, auto&, bool&, bool&) { effects = !effects; });
    reply(on_off("Skill effects: ", config().show_skill_effects));
    app.send_request(sender::build_lesseffect_packet(!config().show_skill_effects));
  }
  void operator()(const cc::ToggleFog&) const {
    apply_graphics([](bool& fog, bool&, auto&, bool&, bool&) { fog = !fog; });
    reply(on_off("Fog: ", config().fog));
  }
  void operator()(const cc::ToggleLightmap&) const {
    if (app.view.renderer) reply(on_off("Lightmap: ", app.view.renderer->toggle_lightmap()));
  }
  void operator()(const cc::ToggleAura&) const {
    apply_graphics([](bool&, bool&, auto& display, bool&, bool&) {
      display.show_level_aura = !display.show_level_aura;
    });
    reply(on_off("Level aura: ", config().display.show_level_aura));
  }
  void operator()(const cc::ToggleNoTrade&) const {
    apply_graphics([](bool&, bool&, auto&, bool& refuse, bool&) { refuse = !refuse; });
    reply(on_off("Refuse trade requests: ", config().refuse_trade));
  }
  void operator()(const cc::RefuseParty& c) const {
    const bool refuse = c.refuse;
    apply_graphics([refuse](bool&, bool&, auto&, bool&, bool& party) { party = refuse; });
    state().prefs.refuse_party_invite = config().refuse_party_invite;
    reply(on_off("Refuse party invites: ", config().refuse_party_invite));
  }
  void operator()(const cc::ToggleNoShift&) const {
    flip(state().actions.no_shift, "No-shift mode: ");
  }
  void operator()(const cc::ToggleNoCtrl&) const {
    flip(state().actions.no_ctrl, "No-ctrl mode: ");
  }
  void operator()(const cc::ToggleShowExp&) const {
    flip(state().show_exp_messages, "Experience messages: ");
  }
  void operator()(const cc::TogglePublicChat&) const {
    auto& hide = state().prefs.hide_public_chat;
    hide = !hide;
    reply(on_off("Public chat: ", !hide));
  }
  void operator()(const cc::ToggleBattleMode&) const {
    flip(app.event_handling.battle_mode, "Battle Mode ");
  }
  void operator()(const cc::ToggleMissText&) const { flip(state().prefs.miss_text, "Miss text: "); }
  // The server's own switch: the one it reports is the one turned over.
  void operator()(const cc::ToggleEquipOpen&) const {
    auto& open = state().config_switches[GameState::kEquipmentOpenSwitch];
    const bool visible = open == 0;
    open = visible ? 1 : 0;
    reply(on_off("Equipment visible to others: ", visible));
    app.send_request(sender::build_config_packet(
        GameState::config_type_of(GameState::kEquipmentOpenSwitch), visible));
  }
  void operator()(const cc::ToggleMonsterSnap&) const {
    flip_saved(config().snap.monster_no_skill, "Monster cursor snap: ");
  }
  void operator()(const cc::ToggleSkillSnap&) const {
    flip_saved(config().snap.monster_skill, "Skill cursor snap: ");
  }
  void operator()(const cc::ToggleItemSnap&) const {
    flip_saved(config().snap.item, "Item cursor snap: ");
  }
  void operator()(const cc::ToggleSyncOverlay&) const { flip(state().show_ping, "Ping overlay: "); }
  void operator()(const cc::ToggleFpsOverlay&) const { flip(state().show_fps, "FPS overlay: "); }

  // Music and sound: switched and set in the settings, applied at once.
  void operator()(const cc::ToggleBgm&) const {
    config().bgm_enabled = !config().bgm_enabled;
    apply_volumes();
    app.save_settings();
    reply(on_off("Background music: ", config().bgm_enabled));
  }
  void operator()(const cc::ToggleSound&) const {
    config().sfx_enabled = !config().sfx_enabled;
    apply_volumes();
    app.save_settings();
    reply(on_off("Sound effects: ", config().sfx_enabled));
  }
  void set_volume(float& volume, std::uint8_t given, std::string_view label) const {
    const std::uint8_t n = std::min(given, kMaxVolume);
    volume = static_cast<float>(n) / static_cast<float>(kMaxVolume);
    apply_volumes();
    app.save_settings();
    reply(fmt::format("{}{}", label, n));
  }
  void operator()(const cc::SetSoundVolume& c) const {
    set_volume(config().sfx_volume, c.volume, "Sound volume: ");
  }
  void operator()(const cc::SetBgmVolume& c) const {
    set_volume(config().bgm_volume, c.volume, "BGM volume: ");
  }
};

// What the player's character does: sit, stand, turn, tell where it is,
// remember the spot, raise a stat, show an emotion.
struct PlayerCommands : CommandContext {
  void sit_or_stand(bool stand_only) const {
    const auto* player = this->player();
    if (player == nullptr || (player->effect_state & kOptionHiding) != 0) return;
    const bool sitting = player->state == game::EntityState::Sitting;
    if (stand_only && !sitting) return;
    app.send_request(sender::build_action_request_packet(
        0, sitting ? kActionStandUp : kActionSitDown, app.network.packet_version));
  }
  void operator()(const cc::Sit&) const { sit_or_stand(false); }
  void operator()(const cc::Stand&) const { sit_or_stand(true); }
  void operator()(const cc::Doridori&) const {
    auto* player = this->player();
    if (player == nullptr) return;
    player->head_direction = player->head_direction == 1 ? 2 : 1;
    app.send_request(sender::build_change_direction_packet(
        player->head_direction, player->body_direction, app.network.packet_version));
    if (player->state == game::EntityState::Sitting && state().doridori.record_flip(app.now_ms())) {
      app.send_request(sender::build_doridori_packet());
      state().doridori.clear();
    }
  }
  void operator()(const cc::Bingbing&) const { app.turn_body(1); }
  void operator()(const cc::Bangbang&) const { app.turn_body(7); }
  void operator()(const cc::Where&) const {
    const auto& map = state().session.current_map;
    const auto* player = this->player();
    if (!map || player == nullptr) {
      reply("You are not in a map yet.");
      return;
    }
    const auto position = player->movement.position();
    reply(fmt::format("{}.gat ({}, {})", *map, clamp_coordinate(position.x),
                      clamp_coordinate(position.y)));
  }
  void operator()(const cc::Memo&) const {
    app.send_request(sender::build_remember_warppoint_packet());
  }
  void operator()(const cc::RaiseStat& c) const {
    const auto amount = static_cast<std::uint8_t>(std::min(c.amount, kMaxStatAmount));
    app.send_request(sender::build_stat_change_packet(c.stat, amount));
  }
  void operator()(const cc::Emote& c) const {
    app.send_request(sender::build_emotion_packet(c.emotion));
  }
};

// The party and the guild: forming, inviting, leaving, breaking up and the
// guild's chat line.
struct GroupCommands : CommandContext {
  [[nodiscard]] std::string speaker() const {
    const auto& selected = app.account.selected_character;
    return selected ? selected->name : std::string("Unknown");
  }
  void operator()(const cc::LeaveParty&) const {
    if (!state().party) {
      reply("You are not in a party.");
    } else {
      app.send_request(sender::build_leave_party_packet());
    }
  }
  void operator()(const cc::OrganizeParty& c) const {
    if (c.name.empty()) {
      reply("Usage: /organize <party name>");
    } else if (state().party) {
      reply("You are already in a party.");
    } else {
      events::social_intents::make_party(app, c.name);
    }
  }
  void operator()(const cc::InviteToParty& c) const {
    if (c.name.empty()) {
      reply("Usage: /invite <character name>");
    } else {
      events::social_intents::invite_to_party_by_name(app, c.name);
    }
  }
  void operator()(const cc::CreateGuild& c) const {
    if (c.name.empty()) {
      reply("Usage: /guild <guild name>");
      return;
    }
    if (state().guild) {
      reply("You are already in a guild.");
      return;
    }
    const auto& items = state().character.inventory.items;
    const bool emperium = std::any_of(
        items.begin(), items.end(), [](const auto& item) { return item.item_id == kEmperiumItem; });
    if (!emperium) {
      reply("You need an Emperium to create a guild.");
      return;
    }
    const auto& session = state().session.login_session;
    events::waits::request(app, sender::build_make_guild(session ? session->char_id : 0, c.name));
  }
  void operator()(const cc::BreakGuild& c) const {
    if (c.name.empty()) {
      reply("Usage: /breakguild <guild name>");
    } else if (state().guild) {
      app.send_request(sender::build_req_disorganize_guild(c.name));
    } else {
      reply("You are not in a guild.");
    }
  }
  void operator()(const cc::GuildChat& c) const {
    if (c.text.empty()) {
      reply("Usage: /gc <message>");
    } else if (!state().guild) {
      reply("You are not in a guild.");
    } else {
      app.send_request(sender::build_guild_chat_packet(fmt::format("{} : {}", speaker(), c.text)));
    }
  }
};

// Whispers, the whisper blocks and chat rooms.
struct WhisperCommands : CommandContext {
  void operator()(const cc::WhisperFriends& c) const {
    if (c.text.empty()) {
      reply("Usage: /hi <message>");
      return;
    }
    std::vector<std::string> online;
    for (const auto& f : state().friends.friends()) {
      if (f.online) online.push_back(f.name);
    }
    if (online.empty()) {
      reply("No friends are online.");
      return;
    }
    // The answers come in the order the whispers went out, each taking
    // the oldest awaited: the friend it was sent to.
    for (auto& name : online) events::social_intents::whisper(app, std::move(name), c.text);
  }
  void operator()(const cc::WhisperBlock& c) const {
    if (c.name.empty()) {
      reply("Usage: /in <character name>");
      return;
    }
    // The server's answer says whether it blocked or unblocked.
    events::waits::request(app, sender::build_setting_whisper_pc_packet(c.name, c.block),
                           {.name = c.name});
  }
  void operator()(const cc::ListWhisperBlocks&) const {
    const auto& blocks = state().whisper_blocks;
    if (blocks.empty()) {
      reply("No blocked players.");
    } else {
      reply(fmt::format("Blocked: {}", fmt::join(blocks, ", ")));
    }
  }
  void operator()(const cc::WhisperBlockAll& c) const {
    events::waits::request(app, sender::build_setting_whisper_state_packet(c.block));
  }
  void operator()(const cc::LeaveChatRoom&) const {
    app.send_request(sender::build_exit_room_packet());
  }
};

// The windows a command opens.
struct WindowCommands : CommandContext {
  void operator()(const cc::OpenChatRoomCreate&) const {
    app.world.windows.chat_room_create.toggle();
  }
  void operator()(const cc::OpenEmotionList&) const {
    auto& emotion = app.world.windows.emotion;
    emotion.open = !emotion.open;
  }
  void operator()(const cc::OpenCompanionAi& c) const {
    app.world.windows.companion_ai_config.open_at_tab(c.mercenary ? 1 : 0);
  }
};

// Questions to the server: counts, statuses, rankings, manner.
struct ServerCommands : CommandContext {
  void operator()(const cc::UserCount&) const {
    app.send_request(sender::build_user_count_packet());
  }
  void operator()(const cc::CheckStatus& c) const {
    events::waits::request(app, sender::build_status_gm_packet(c.name), {.name = c.name});
  }
  void operator()(const cc::ReduceManner& c) const {
    app.send_request(sender::build_give_manner_byname_packet(c.name));
  }
  void operator()(const cc::Ranking& c) const {
    switch (c.list) {
      case 0:
        app.send_request(sender::build_alchemist_rank_packet());
        break;
      case 1:
        app.send_request(sender::build_blacksmith_rank_packet());
        break;
      default:
        app.send_request(sender::build_taekwon_rank_packet());
        break;
    }
  }
};

// The help, and the answers to lines that are no command the client runs.
struct HelpCommands : CommandContext {
  void operator()(const cc::Help&) const {
    reply("Commands:");
    for (const std::string_view row : events::chat_help_rows()) {
      const auto tab = row.find('\t');
      reply(fmt::format("{} - {}", row.substr(0, tab),
                        tab == std::string_view::npos ? "" : row.substr(tab + 1)));
    }
  }
  void operator()(const cc::NotSupported&) const { reply("This command is not supported yet."); }
  void operator()(const cc::NoLongerAvailable&) const {
    reply("This command is no longer available.");
  }
  void operator()(const cc::Unknown&) const { app.reply_unknown_command(line); }
};

// One overload set from the families; a command no family takes, or two
// take, does not compile.
template <class... Families>
struct AllCommands : Families... {
  using Families::operator()...;
};

}  // namespace chat_commands

void App::handle_slash_command(std::string_view line) {
  using namespace chat_commands;
  const CommandContext context{*this, line};
  std::visit(
      AllCommands<SettingsCommands, PlayerCommands, GroupCommands, WhisperCommands, WindowCommands,
                  ServerCommands, HelpCommands>{
          {context}, {context}, {context}, {context}, {context}, {context}, {context}},
      cc::parse_chat_command(line));
}

}  // namespace kelvanor::client_core
