#include "events/system_messages.hpp"

#include "events/waits.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/game/boss_info.hpp>
#include <kelvanor/game/display_name.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/gm.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kelvanor::client_core {

namespace {

auto& system_messages_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::system_messages");
  return logger;
}

}  // namespace

void App::add_msg_string_line(std::uint16_t id, std::span<const std::string> arguments,
                              std::array<float, 4> colour) {
  auto text = game.game_state.tables.messages.format(id, arguments);
  if (!text) {
    system_messages_log()->debug("Unknown server msg id {}", id);
    return;
  }
  world.windows.chat.add_message(std::move(*text), colour,
                                 ui_component::game::ChatLineKind::System);
}

namespace events::system_messages {

namespace {

namespace ev = game::event;

// Message numbers the server sends as errors; every other one is a notice.
constexpr std::uint16_t kErrorMessages[] = {1221, 1222};

constexpr std::uint16_t kUserCountMessage = 178;

// The skill messages the client knows, each shown in the chat and as a tip.
struct SkillMessageRow {
  std::int32_t number;
  std::string_view text;
};
constexpr SkillMessageRow kSkillMessages[] = {
    {21, "All abnormal status effects have been removed."},
    {22, "You are immune to all abnormal status effects."},
    {23, "Max HP +100%."},
    {24, "Max SP +100%."},
    {25, "All stats +20."},
    {28, "Your weapon is enchanted with the Holy element."},
    {29, "Your armor is enchanted with the Holy element."},
    {30, "DEF +25%."},
    {31, "ATK +100%."},
    {32, "HIT and Flee +50."},
    {40, "The coating protected the equipment from Full Strip."},
};

}  // namespace

void on_system_message(App& app, EventLoop& /*loop*/, ev::SystemMessage& p) {
  app.world.windows.chat.add_system(std::move(p.text));
}

void on_whisper_setting_result(App& app, EventLoop& /*loop*/, const ev::WhisperSettingResult& p) {
  auto& state = app.game.game_state;
  auto& chat = app.world.windows.chat;
  // The answer ends the oldest wait of its kind, whatever its result.
  const auto setting =
      waits::take(app, ev::GameEventKind::WhisperSettingResult,
                  p.all_players ? waits::Stage::WhisperBlockAll : waits::Stage::WhisperBlock);
  if (!setting) return;
  if (p.all_players) {
    if (p.result != 0) {
      chat.add_system("Could not change your whisper setting.");
    } else {
      chat.add_system(p.unblock ? "Accepting all whispers." : "Blocking all whispers.");
    }
    return;
  }
  const auto& name = setting->named.name;
  if (!name) return;
  switch (p.result) {
    case 0: {
      auto& blocks = state.whisper_blocks;
      std::erase(blocks, *name);
      if (!p.unblock) blocks.push_back(*name);
      chat.add_system(
          fmt::format("{} whispers from {}.", p.unblock ? "Unblocked" : "Blocked", *name));
      break;
    }
    case 2:
      chat.add_error("Your block list is full.");
      break;
    default:
      chat.add_error(fmt::format("Could not change whisper setting for {}.", *name));
      break;
  }
}

void on_memo_result(App& app, EventLoop& /*loop*/, const ev::MemoResult& p) {
  auto& chat = app.world.windows.chat;
  switch (p.error_code) {
    case 0:
      chat.add_system("Saved location as a Memo Point for Warp skill.");
      break;
    case 1:
      chat.add_error("Skill Level is not high enough.");
      break;
    default:
      chat.add_error("You haven't learned Warp.");
      break;
  }
}

void on_progress_started(App& app, EventLoop& /*loop*/, const ev::ProgressStarted& p) {
  // The server counts whole seconds (0 stands for one); the bar counts
  // milliseconds, and a duration past its range waits as long as it can.
  const std::uint64_t total_ms = std::uint64_t{std::max<std::uint32_t>(p.time_s, 1)} * 1000;
  app.game.game_state.session.progress_bar =
      game::progress_bar::ProgressBar::new_(static_cast<std::uint32_t>(
          std::min<std::uint64_t>(total_ms, std::numeric_limits<std::uint32_t>::max())));
}

void on_progress_canceled(App& app, EventLoop& /*loop*/) { app.finish_progress_bar(); }

void on_message_number(App& app, EventLoop& /*loop*/, const ev::MessageNumberReceived& p) {
  const auto text = app.game.game_state.tables.messages.get(p.msg);
  if (!text) {
    system_messages_log()->debug("Unknown server msg id {}", p.msg);
    return;
  }
  auto& chat = app.world.windows.chat;
  if (std::ranges::find(kErrorMessages, p.msg) != std::end(kErrorMessages)) {
    chat.add_error(std::string(*text));
  } else {
    chat.add_notice(std::string(*text));
  }
}

void on_map_notice(App& app, EventLoop& /*loop*/, const ev::MapNotice& p) {
  switch (p.atype) {
    case 0:
      app.add_msg_string_line(500, {}, kRed);
      break;
    case 1:
      app.add_msg_string_line(501, {}, kCyan);
      break;
    case 2:
      app.add_msg_string_line(1334, {}, kCyan);
      break;
    case 3:
      app.add_msg_string_line(1335, {}, kCyan);
      break;
    default:
      break;
  }
}

void on_npc_chat(App& app, EventLoop& /*loop*/, const ev::NpcChatReceived& p) {
  auto& units = app.game.game_state.world.entities;
  const auto id = units.resolve_key(p.account_id);
  if (units.get(id) != nullptr) units.set_chat_bubble(id, p.text);
  const auto byte = [&](int shift) {
    return static_cast<float>((p.color >> shift) & 0xFFU) / 255.0F;
  };
  app.world.windows.chat.add_message(p.text, {byte(0), byte(8), byte(16), 1.0F},
                                     ui_component::game::ChatLineKind::System);
}

void on_user_count(App& app, EventLoop& /*loop*/, const ev::UserCountReceived& p) {
  const std::string count[] = {std::to_string(p.count)};
  auto text = app.game.game_state.tables.messages.format(kUserCountMessage, count);
  if (!text) text = fmt::format("There are {} Players Currently Connected.", p.count);
  app.world.windows.chat.add_notice(std::move(*text));
}

void on_manner_point_give_result(App& app, EventLoop& /*loop*/,
                                 const ev::MannerPointGiveResult& p) {
  auto& chat = app.world.windows.chat;
  switch (p.result) {
    case 0:
      chat.add_notice("The manner point was sent successfully.");
      break;
    case 1:
      chat.add_notice("You have already used your manner points today.");
      break;
    case 2:
      chat.add_notice("A month has not passed since you last gave this player a manner point.");
      break;
    case 3:
      chat.add_error("A GM has blocked your chat because of your ill-mannered behaviour.");
      break;
    case 4:
      chat.add_error("The anti-spam system has blocked your chat.");
      break;
    default:
      break;
  }
}

void on_manner_point_received(App& app, EventLoop& /*loop*/, const ev::MannerPointReceived& p) {
  app.world.windows.chat.add_notice(game::gm::manner_given_line(p.plus, p.other_char_name));
}

void on_gm_status(App& app, EventLoop& /*loop*/, const ev::GmStatusReceived& p) {
  const auto check =
      waits::take(app, ev::GameEventKind::GmStatusReceived, waits::Stage::StatusCheck);
  if (!check) return;
  auto& chat = app.world.windows.chat;
  chat.add_system(fmt::format("== {} ==", check->named.name.value_or("Status")));
  for (const auto& line : game::gm::GmStatus{p.status}.lines()) {
    chat.add_system(fmt::format("  {}", line));
  }
}

void on_account_name(App& app, EventLoop& /*loop*/, const ev::AccountNameReceived& p) {
  if (!waits::take(app, ev::GameEventKind::AccountNameReceived, waits::Stage::AccountName,
                   {.account_id = p.aid})) {
    return;
  }
  app.world.windows.chat.add_system(p.name.empty()
                                        ? fmt::format("Account {}: name unavailable.", p.aid)
                                        : fmt::format("Account {}: {}", p.aid, p.name));
}

void on_skill_message(App& app, EventLoop& /*loop*/, const ev::SkillMessage& p) {
  const auto* row = std::ranges::find(kSkillMessages, p.msg_no, &SkillMessageRow::number);
  if (row == std::end(kSkillMessages)) {
    system_messages_log()->debug("Unknown skill msg {}", p.msg_no);
    return;
  }
  app.world.windows.chat.add_message(std::string(row->text), kSkillMessagePink,
                                     ui_component::game::ChatLineKind::System);
  app.game.game_state.poptips.push(std::string(row->text));
}

void on_item_bound_on_equip(App& app, EventLoop& /*loop*/, const ev::ItemBoundOnEquip& p) {
  const auto& state = app.game.game_state;
  const auto* item = state.character.inventory.get_item(static_cast<std::int16_t>(p.index));
  if (item == nullptr) return;
  const auto name = game::display_name::format_equipment_display_name(
      *item, &state.tables.item_slot_counts, &state.tables.card_names, state.character.name_cache);
  app.world.windows.chat.add_message(
      fmt::format("{} becomes bound to your account once equipped.", name), kBindOnEquipYellow,
      ui_component::game::ChatLineKind::System);
}

void on_talkbox_text(App& app, EventLoop& /*loop*/, const ev::TalkboxTextReceived& p) {
  if (p.contents.empty()) return;
  auto& world = app.game.game_state.world;
  const auto position = [&]() -> std::optional<std::array<float, 3>> {
    if (const auto it = world.skill_units.find(p.aid); it != world.skill_units.end()) {
      return it->second.position;
    }
    if (const auto it = world.traps.find(p.aid); it != world.traps.end()) {
      return it->second.position;
    }
    return std::nullopt;
  }();
  if (!position) {
    system_messages_log()->debug("Talkie Box {} has no known position", p.aid);
    return;
  }
  world.talk_boxes[p.aid] = TalkBoxBubble{.position = *position, .text = p.contents, .age = 0.0F};
}

void on_digit_shown(App& app, EventLoop& /*loop*/, const ev::DigitShown& p) {
  app.game.game_state.digit_clock = game::show_digit::ShowDigitClock(p.atype, p.value);
}

void on_boss_info(App& app, EventLoop& /*loop*/, const ev::BossInfoReceived& p) {
  auto& state = app.game.game_state;
  if (p.info_type == 1 || p.info_type == 2) {
    state.tracked_boss = BossMarker{p.name, p.x, p.y};
  } else {
    state.tracked_boss.reset();
  }
  if (auto line = game::boss_info::boss_info_line(p.info_type, p.name, p.min_hour, p.min_minute)) {
    app.world.windows.chat.add_notice(std::move(*line));
  }
}

}  // namespace events::system_messages

}  // namespace kelvanor::client_core
