#include "events/chat.hpp"

#include "events/waits.hpp"

#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/job_class.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/network/sender/social_requests.hpp>
#include <kelvanor/ui_component/game/chat_room_create_window.hpp>
#include <kelvanor/ui_component/game/chat_room_member_window.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/context_menu.hpp>

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace kelvanor::client_core::events::chat {

namespace {

namespace ev = game::event;
namespace sender = network::sender;
namespace menu = ui_component::game::context_menu_action;
using models::enums::EffectId;

constexpr std::string_view kSeparator = " : ";

constexpr std::uint16_t kStarPlaceQuestion = 1028;

// What a star notice shows: the message, its arguments, and what the
// player's unit gets with it.
struct StarNotice {
  std::uint16_t message = 0;
  std::vector<std::string> arguments;
  std::optional<EffectId> effect;
  bool sound = false;
};

std::optional<StarNotice> star_notice(const App& app, const ev::StarSkillShown& p) {
  const auto& state = app.game.game_state;
  const auto& name = state.character.name;
  const auto map_display_name = [&] {
    const auto shown = state.tables.map_names.display_name(p.map_name);
    return std::string(shown.value_or(p.map_name));
  };
  const auto target = [&] {
    if (!p.map_name.empty()) return p.map_name;
    return game::job_class::job_class_name(static_cast<std::uint16_t>(p.monster_id));
  };
  const auto item_name = [&] {
    const auto& items = state.tables.item_names;
    if (items.identified.empty()) return std::string();
    return items.get_name_or_id(static_cast<std::uint16_t>(p.monster_id));
  };
  const bool per_star = p.star < 3;
  const auto star = static_cast<std::uint16_t>(p.star);
  switch (p.result) {
    case 0:
      if (!per_star) return std::nullopt;
      return StarNotice{static_cast<std::uint16_t>(837 + star), {name, map_display_name()}, {}, {}};
    case 1:
      if (!per_star) return std::nullopt;
      return StarNotice{
          static_cast<std::uint16_t>(840 + star), {name, map_display_name()}, {}, true};
    case 10:
      if (!per_star) return std::nullopt;
      return StarNotice{static_cast<std::uint16_t>(843 + star), {name, target()}, {}, {}};
    case 11:
      if (!per_star) return std::nullopt;
      return StarNotice{
          static_cast<std::uint16_t>(846 + star), {name, target()}, EffectId::Hated, true};
    case 20:
      return StarNotice{927, {target(), std::to_string(p.star)}, EffectId::Hated, false};
    case 21:
      return StarNotice{1190, {target()}, EffectId::Hated, false};
    case 22:
      return StarNotice{1265, {item_name()}, EffectId::Hated, false};
    case 30:
      return StarNotice{1033, {}, EffectId::Electric, false};
    default:
      return std::nullopt;
  }
}

// Shows a star text as a pop-up tip and a system line.
void show_star_text(App& app, std::string text) {
  app.game.game_state.poptips.push(text);
  app.world.windows.chat.add_system(std::move(text));
}

}  // namespace

std::optional<std::string_view> speech_bubble_text(std::string_view text) {
  const auto first = text.find(kSeparator);
  if (first == std::string_view::npos) return std::nullopt;
  const auto words = text.substr(first + kSeparator.size());
  return words.substr(0, words.find(kSeparator));
}

std::optional<std::string_view> speaker_name(std::string_view text) {
  const auto first = text.find(kSeparator);
  if (first == std::string_view::npos) return std::nullopt;
  return text.substr(0, first);
}

void on_chat_received(App& app, EventLoop& /*loop*/, const ev::ChatReceived& p) {
  auto& state = app.game.game_state;
  auto& units = state.world.entities;
  if (const auto bubble = speech_bubble_text(p.text); bubble && units.get(p.gid) != nullptr) {
    units.set_chat_bubble(p.gid, std::string(*bubble));
  }
  const auto name = speaker_name(p.text);
  auto& room = app.world.windows.chat_room_member;
  if (room.open && name && room.has_member(*name)) room.push_message(p.text, kRoomLineBlack);
  const auto& selected = app.account.selected_character;
  const bool own_name = name && selected && selected->name == *name;
  if (state.prefs.hide_public_chat && !own_name) return;
  auto& chat = app.world.windows.chat;
  if (app.screens.config.is_gm_account(p.gid)) {
    chat.add_chat_colored(p.text, kGameMasterYellow);
  } else {
    chat.add_chat(p.text);
  }
}

void on_own_chat_echoed(App& app, EventLoop& /*loop*/, const ev::OwnChatEchoed& p) {
  auto& units = app.game.game_state.world.entities;
  const auto* player = units.player();
  if (const auto bubble = speech_bubble_text(p.text); bubble && player != nullptr) {
    units.set_chat_bubble(*units.player_id(), std::string(*bubble));
  }
  auto& room = app.world.windows.chat_room_member;
  if (room.open) room.push_message(p.text, kRoomOwnLine);
  auto& chat = app.world.windows.chat;
  if (player != nullptr && player->gm_look) {
    chat.add_chat_colored(p.text, kGameMasterYellow);
  } else {
    chat.add_own_chat(p.text);
  }
}

void on_ranking_received(App& app, EventLoop& /*loop*/, const ev::FameRankingReceived& p) {
  auto& chat = app.world.windows.chat;
  chat.add_system(fmt::format("== {} ==", p.title));
  for (std::size_t i = 0; i < p.entries.size(); ++i) {
    const auto& entry = p.entries[i];
    chat.add_system(fmt::format("  {}. {} - {}", i + 1, entry.name, entry.points));
  }
  if (p.entries.empty()) chat.add_system("  (no entries)");
}

void on_broadcast_received(App& app, EventLoop& /*loop*/, ev::BroadcastReceived& p) {
  auto& state = app.game.game_state;
  auto& chat = app.world.windows.chat;
  const std::array<float, 4> colour{p.colour.red, p.colour.green, p.colour.blue, p.colour.alpha};
  std::visit(
      [&](const auto& kind) {
        using Kind = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<Kind, game::event::BannerPlain>) {
          state.poptips.push(p.text);
          chat.add_message(p.text, colour, ui_component::game::ChatLineKind::System);
        } else if constexpr (std::is_same_v<Kind, game::event::BannerOnce>) {
          state.banner.enqueue(p.text, 1);
        } else {
          state.banner.enqueue(p.text, kind.count);
          chat.add_message(p.text, colour, ui_component::game::ChatLineKind::System);
        }
      },
      p.banner);
}

void on_star_skill_shown(App& app, EventLoop& /*loop*/, const ev::StarSkillShown& p) {
  if (p.result == 40) {
    show_star_text(app, fmt::format("Target HP : {}", p.monster_id));
    return;
  }
  const auto notice = star_notice(app, p);
  if (!notice) return;
  auto text = app.game.game_state.tables.messages.format(notice->message, notice->arguments);
  if (!text) return;
  show_star_text(app, std::move(*text));
  const auto& units = app.game.game_state.world.entities;
  if (notice->effect && units.player() != nullptr) {
    app.world.effect_queue.spawn_on(*notice->effect, *units.player_id());
  }
  if (notice->sound) app.world.sound_queue.ui(std::string(kStarSound));
}

void on_star_place_requested(App& app, EventLoop& /*loop*/, const ev::StarPlaceRequested& p) {
  app.handle_star_place_request(p.which);
}

void on_agree_star_place(App& app, EventLoop& /*loop*/, const ev::AgreeStarPlace& p) {
  app.send_answer(sender::build_agree_star_place_packet(static_cast<std::int8_t>(p.which)));
}

void on_submit_chat_line(App& app, EventLoop& /*loop*/, const ev::SubmitChatLine& p) {
  app.run_chat_command(p.line);
}

void on_send_emotion(App& app, EventLoop& /*loop*/, const ev::SendEmotion& p) {
  app.send_request(sender::build_emotion_packet(p.emotion));
}

void join_chat_room(App& app, std::uint32_t room_id) {
  waits::request(app, sender::build_req_enter_room_packet(room_id, app.network.packet_version),
                 {.object_id = room_id});
}

void on_join_chat_room(App& app, EventLoop& /*loop*/, const ev::JoinChatRoom& p) {
  join_chat_room(app, p.room_id);
}

void on_toggle_chat_room_create(App& app, EventLoop& /*loop*/) {
  app.world.windows.chat_room_create.toggle();
}

void on_create_chat_room(App& app, EventLoop& /*loop*/, const ev::CreateChatRoom& p) {
  const auto limit = static_cast<std::uint16_t>(p.limit);
  const auto is_public = static_cast<std::uint8_t>(p.is_public);
  // The window opens with these settings once the server has made the room.
  waits::request(app,
                 sender::build_create_chatroom_packet(p.title, static_cast<std::int16_t>(limit),
                                                      is_public, p.password),
                 {}, {.text = p.title, .limit = limit, .flag = is_public});
}

void on_change_chat_room(App& app, EventLoop& /*loop*/, const ev::ChangeChatRoom& p) {
  app.send_request(sender::build_change_chatroom_packet(p.title, static_cast<std::int16_t>(p.limit),
                                                        static_cast<std::uint8_t>(p.is_public),
                                                        p.password));
}

void on_leave_chat_room(App& app, EventLoop& /*loop*/) {
  app.send_request(sender::build_exit_room_packet());
  app.world.windows.chat_room_member.close();
}

void on_open_chat_room_settings(App& app, EventLoop& /*loop*/) {
  const auto& room = app.world.windows.chat_room_member;
  app.world.windows.chat_room_create.open_change(room.room_id, room.title, room.limit,
                                                 room.public_);
}

void on_expel_chat_member(App& app, EventLoop& /*loop*/, const ev::ExpelChatMember& p) {
  app.send_request(sender::build_expel_chat_member_packet(p.name));
}

void on_give_chat_room_ownership(App& app, EventLoop& /*loop*/,
                                 const ev::GiveChatRoomOwnership& p) {
  app.send_request(sender::build_change_chat_owner_packet(p.name));
}

void on_open_chat_member_menu(App& app, EventLoop& /*loop*/, const ev::OpenChatMemberMenu& p) {
  std::vector<ui_component::game::ContextMenuItem> items;
  items.push_back({std::string(kHandOverChat), menu::HandOverChat{p.name}});
  items.push_back({std::string(kKick), menu::KickChatMember{p.name}});
  app.world.windows.context_menu.open_at(p.screen_position[0], p.screen_position[1],
                                         std::move(items));
}

}  // namespace kelvanor::client_core::events::chat

namespace kelvanor::client_core {

void App::handle_star_place_request(std::uint8_t which) {
  auto& state = game.game_state;
  const auto question = state.tables.messages.get(events::chat::kStarPlaceQuestion);
  if (!question) return;
  state.arm_confirm(world.windows, std::string(*question), confirm::star_place(which));
}

}  // namespace kelvanor::client_core
