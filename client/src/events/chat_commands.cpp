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
constexpr std::int32_t kEquipOpenConfig = 0;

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

void App::handle_slash_command(std::string_view line) {
  auto& state = game.game_state;
  auto& config = screens.config;
  auto& chat = world.windows.chat;
  auto& windows = world.windows;
  auto* player = state.world.entities.player_mut();
  const std::string speaker =
      account.selected_character ? account.selected_character->name : std::string("Unknown");

  // The graphics switches are stored, applied and saved together.
  const auto apply_graphics = [&](auto change) {
    bool fog = config.fog;
    bool effects = config.show_skill_effects;
    auto display = config.display;
    bool refuse_trade = config.refuse_trade;
    bool refuse_party = config.refuse_party_invite;
    change(fog, effects, display, refuse_trade, refuse_party);
    const auto& filtering = config.custom.filtering;
    apply_graphics_settings(config.dpi_scale, config.fullscreen, fog, effects, display, config.snap,
                            refuse_trade, refuse_party, config.accessibility.bold_name_plates,
                            filtering.world, filtering.effects, filtering.sprites,
                            filtering.sprite_upscale, true);
  };
  const auto apply_volumes = [&] {
    assets.sound.set_volumes(config.bgm_enabled ? config.bgm_volume : 0.0F,
                             config.sfx_enabled ? config.sfx_volume : 0.0F);
  };

  const cc::ChatCommand command = cc::parse_chat_command(line);
  std::visit(
      [&](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, cc::ToggleEffects>) {
          apply_graphics([](bool&, bool& effects, auto&, bool&, bool&) { effects = !effects; });
          chat.add_system(on_off("Skill effects: ", config.show_skill_effects));
          send_request(sender::build_lesseffect_packet(!config.show_skill_effects));
        } else if constexpr (std::is_same_v<C, cc::ToggleFog>) {
          apply_graphics([](bool& fog, bool&, auto&, bool&, bool&) { fog = !fog; });
          chat.add_system(on_off("Fog: ", config.fog));
        } else if constexpr (std::is_same_v<C, cc::ToggleLightmap>) {
          if (view.renderer)
            chat.add_system(on_off("Lightmap: ", view.renderer->toggle_lightmap()));
        } else if constexpr (std::is_same_v<C, cc::ToggleAura>) {
          apply_graphics([](bool&, bool&, auto& display, bool&, bool&) {
            display.show_level_aura = !display.show_level_aura;
          });
          chat.add_system(on_off("Level aura: ", config.display.show_level_aura));
        } else if constexpr (std::is_same_v<C, cc::ToggleNoTrade>) {
          apply_graphics([](bool&, bool&, auto&, bool& refuse, bool&) { refuse = !refuse; });
          chat.add_system(on_off("Refuse trade requests: ", config.refuse_trade));
        } else if constexpr (std::is_same_v<C, cc::ToggleNoShift>) {
          state.actions.no_shift = !state.actions.no_shift;
          chat.add_system(on_off("No-shift mode: ", state.actions.no_shift));
        } else if constexpr (std::is_same_v<C, cc::ToggleNoCtrl>) {
          state.actions.no_ctrl = !state.actions.no_ctrl;
          chat.add_system(on_off("No-ctrl mode: ", state.actions.no_ctrl));
        } else if constexpr (std::is_same_v<C, cc::ToggleBgm>) {
          config.bgm_enabled = !config.bgm_enabled;
          apply_volumes();
          save_settings();
          chat.add_system(on_off("Background music: ", config.bgm_enabled));
        } else if constexpr (std::is_same_v<C, cc::ToggleSound>) {
          config.sfx_enabled = !config.sfx_enabled;
          apply_volumes();
          save_settings();
          chat.add_system(on_off("Sound effects: ", config.sfx_enabled));
        } else if constexpr (std::is_same_v<C, cc::ToggleShowExp>) {
          state.show_exp_messages = !state.show_exp_messages;
          chat.add_system(on_off("Experience messages: ", state.show_exp_messages));
        } else if constexpr (std::is_same_v<C, cc::TogglePublicChat>) {
          auto& hide = state.prefs.hide_public_chat;
          hide = !hide;
          chat.add_system(on_off("Public chat: ", !hide));
        } else if constexpr (std::is_same_v<C, cc::ToggleBattleMode>) {
          event_handling.battle_mode = !event_handling.battle_mode;
          chat.add_system(on_off("Battle Mode ", event_handling.battle_mode));
        } else if constexpr (std::is_same_v<C, cc::ToggleMissText>) {
          state.prefs.miss_text = !state.prefs.miss_text;
          chat.add_system(on_off("Miss text: ", state.prefs.miss_text));
        } else if constexpr (std::is_same_v<C, cc::ToggleEquipOpen>) {
          state.equipment_visible = !state.equipment_visible;
          chat.add_system(on_off("Equipment visible to others: ", state.equipment_visible));
          send_request(sender::build_config_packet(kEquipOpenConfig, state.equipment_visible));
        } else if constexpr (std::is_same_v<C, cc::ToggleMonsterSnap> ||
                             std::is_same_v<C, cc::ToggleSkillSnap> ||
                             std::is_same_v<C, cc::ToggleItemSnap>) {
          auto& snap = config.snap;
          bool* flag = &snap.item;
          std::string_view label = "Item cursor snap: ";
          if constexpr (std::is_same_v<C, cc::ToggleMonsterSnap>) {
            flag = &snap.monster_no_skill;
            label = "Monster cursor snap: ";
          } else if constexpr (std::is_same_v<C, cc::ToggleSkillSnap>) {
            flag = &snap.monster_skill;
            label = "Skill cursor snap: ";
          }
          *flag = !*flag;
          save_settings();
          chat.add_system(on_off(label, *flag));
        } else if constexpr (std::is_same_v<C, cc::ToggleSyncOverlay>) {
          state.show_ping = !state.show_ping;
          chat.add_system(on_off("Ping overlay: ", state.show_ping));
        } else if constexpr (std::is_same_v<C, cc::ToggleFpsOverlay>) {
          state.show_fps = !state.show_fps;
          chat.add_system(on_off("FPS overlay: ", state.show_fps));
        } else if constexpr (std::is_same_v<C, cc::RefuseParty>) {
          const bool refuse = c.refuse;
          apply_graphics([refuse](bool&, bool&, auto&, bool&, bool& party) { party = refuse; });
          state.prefs.refuse_party_invite = config.refuse_party_invite;
          chat.add_system(on_off("Refuse party invites: ", config.refuse_party_invite));
        } else if constexpr (std::is_same_v<C, cc::SetSoundVolume> ||
                             std::is_same_v<C, cc::SetBgmVolume>) {
          const std::uint8_t n = std::min(c.volume, kMaxVolume);
          const float value = static_cast<float>(n) / static_cast<float>(kMaxVolume);
          const bool sfx = std::is_same_v<C, cc::SetSoundVolume>;
          (sfx ? config.sfx_volume : config.bgm_volume) = value;
          apply_volumes();
          save_settings();
          chat.add_system(fmt::format("{}{}", sfx ? "Sound volume: " : "BGM volume: ", n));
        } else if constexpr (std::is_same_v<C, cc::Sit> || std::is_same_v<C, cc::Stand>) {
          if (player == nullptr || (player->effect_state & kOptionHiding) != 0) return;
          const bool sitting = player->state == game::EntityState::Sitting;
          if (std::is_same_v<C, cc::Stand> && !sitting) return;
          send_request(sender::build_action_request_packet(
              0, sitting ? kActionStandUp : kActionSitDown, network.packet_version));
        } else if constexpr (std::is_same_v<C, cc::Doridori>) {
          if (player == nullptr) return;
          player->head_direction = player->head_direction == 1 ? 2 : 1;
          send_request(sender::build_change_direction_packet(
              player->head_direction, player->body_direction, network.packet_version));
          if (player->state == game::EntityState::Sitting && state.doridori.record_flip(now_ms())) {
            send_request(sender::build_doridori_packet());
            state.doridori.clear();
          }
        } else if constexpr (std::is_same_v<C, cc::Bingbing>) {
          turn_body(1);
        } else if constexpr (std::is_same_v<C, cc::Bangbang>) {
          turn_body(7);
        } else if constexpr (std::is_same_v<C, cc::Where>) {
          const auto& map = state.session.current_map;
          if (!map || player == nullptr) {
            chat.add_system("You are not in a map yet.");
            return;
          }
          const auto position = player->movement.position();
          chat.add_system(fmt::format("{}.gat ({}, {})", *map, clamp_coordinate(position.x),
                                      clamp_coordinate(position.y)));
        } else if constexpr (std::is_same_v<C, cc::Memo>) {
          send_request(sender::build_remember_warppoint_packet());
        } else if constexpr (std::is_same_v<C, cc::LeaveChatRoom>) {
          send_request(sender::build_exit_room_packet());
        } else if constexpr (std::is_same_v<C, cc::LeaveParty>) {
          if (!state.party) {
            chat.add_system("You are not in a party.");
          } else {
            send_request(sender::build_leave_party_packet());
          }
        } else if constexpr (std::is_same_v<C, cc::OrganizeParty>) {
          if (c.name.empty()) {
            chat.add_system("Usage: /organize <party name>");
          } else if (state.party) {
            chat.add_system("You are already in a party.");
          } else {
            send_request(sender::build_make_party_packet(c.name));
          }
        } else if constexpr (std::is_same_v<C, cc::InviteToParty>) {
          if (c.name.empty()) {
            chat.add_system("Usage: /invite <character name>");
          } else {
            send_request(sender::build_party_invite_by_name_packet(c.name, network.packet_version));
          }
        } else if constexpr (std::is_same_v<C, cc::CreateGuild>) {
          if (c.name.empty()) {
            chat.add_system("Usage: /guild <guild name>");
            return;
          }
          if (state.guild) {
            chat.add_system("You are already in a guild.");
            return;
          }
          const auto& items = state.character.inventory.items;
          const bool emperium = std::any_of(items.begin(), items.end(), [](const auto& item) {
            return item.item_id == kEmperiumItem;
          });
          if (!emperium) {
            chat.add_system("You need an Emperium to create a guild.");
            return;
          }
          const auto& session = state.session.login_session;
          send_request(sender::build_make_guild(session ? session->char_id : 0, c.name));
        } else if constexpr (std::is_same_v<C, cc::BreakGuild>) {
          if (c.name.empty()) {
            chat.add_system("Usage: /breakguild <guild name>");
          } else if (state.guild) {
            send_request(sender::build_req_disorganize_guild(c.name));
          } else {
            chat.add_system("You are not in a guild.");
          }
        } else if constexpr (std::is_same_v<C, cc::RaiseStat>) {
          const auto amount = static_cast<std::uint8_t>(std::min(c.amount, kMaxStatAmount));
          send_request(sender::build_stat_change_packet(c.stat, amount));
        } else if constexpr (std::is_same_v<C, cc::GuildChat>) {
          if (c.text.empty()) {
            chat.add_system("Usage: /gc <message>");
          } else if (!state.guild) {
            chat.add_system("You are not in a guild.");
          } else {
            send_request(sender::build_guild_chat_packet(fmt::format("{} : {}", speaker, c.text)));
          }
        } else if constexpr (std::is_same_v<C, cc::WhisperFriends>) {
          if (c.text.empty()) {
            chat.add_system("Usage: /hi <message>");
            return;
          }
          std::vector<std::string> online;
          for (const auto& f : state.friends.friends) {
            if (f.online) online.push_back(f.name);
          }
          if (online.empty()) {
            chat.add_system("No friends are online.");
            return;
          }
          for (const auto& name : online) send_request(sender::build_whisper_packet(name, c.text));
        } else if constexpr (std::is_same_v<C, cc::WhisperBlock>) {
          if (c.name.empty()) {
            chat.add_system("Usage: /in <character name>");
            return;
          }
          // The server's answer says whether it blocked or unblocked.
          state.confirms.whisper_block_name = c.name;
          send_request(sender::build_setting_whisper_pc_packet(c.name, c.block ? 1 : 0));
        } else if constexpr (std::is_same_v<C, cc::ListWhisperBlocks>) {
          if (state.whisper_blocks.empty()) {
            chat.add_system("No blocked players.");
          } else {
            chat.add_system(fmt::format("Blocked: {}", fmt::join(state.whisper_blocks, ", ")));
          }
        } else if constexpr (std::is_same_v<C, cc::WhisperBlockAll>) {
          send_request(sender::build_setting_whisper_state_packet(c.block ? 1 : 0));
        } else if constexpr (std::is_same_v<C, cc::OpenChatRoomCreate>) {
          windows.chat_room_create.toggle();
        } else if constexpr (std::is_same_v<C, cc::OpenEmotionList>) {
          windows.emotion.open = !windows.emotion.open;
        } else if constexpr (std::is_same_v<C, cc::OpenCompanionAi>) {
          windows.companion_ai_config.open_at_tab(c.mercenary ? 1 : 0);
        } else if constexpr (std::is_same_v<C, cc::Emote>) {
          send_request(sender::build_emotion_packet(c.emotion));
        } else if constexpr (std::is_same_v<C, cc::UserCount>) {
          send_request(sender::build_user_count_packet());
        } else if constexpr (std::is_same_v<C, cc::CheckStatus>) {
          state.confirms.status_request_name = c.name;
          send_request(sender::build_status_gm_packet(c.name));
        } else if constexpr (std::is_same_v<C, cc::ReduceManner>) {
          send_request(sender::build_give_manner_byname_packet(c.name));
        } else if constexpr (std::is_same_v<C, cc::Ranking>) {
          switch (c.list) {
            case 0:
              send_request(sender::build_alchemist_rank_packet());
              break;
            case 1:
              send_request(sender::build_blacksmith_rank_packet());
              break;
            default:
              send_request(sender::build_taekwon_rank_packet());
              break;
          }
        } else if constexpr (std::is_same_v<C, cc::Help>) {
          chat.add_system("Commands:");
          for (const std::string_view row : events::chat_help_rows()) {
            const auto tab = row.find('\t');
            chat.add_system(fmt::format("{} - {}", row.substr(0, tab),
                                        tab == std::string_view::npos ? "" : row.substr(tab + 1)));
          }
        } else if constexpr (std::is_same_v<C, cc::NotSupported>) {
          chat.add_system("This command is not supported yet.");
        } else if constexpr (std::is_same_v<C, cc::NoLongerAvailable>) {
          chat.add_system("This command is no longer available.");
        } else {
          static_assert(std::is_same_v<C, cc::Unknown>);
          reply_unknown_command(line);
        }
      },
      command);
}

}  // namespace kelvanor::client_core
