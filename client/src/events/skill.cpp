#include "events/skill.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/hotkey.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/network/sender/item_requests.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>

#include <optional>
#include <vector>

namespace kelvanor::client_core::events::skill {

namespace {

namespace ev = game::event;
namespace sender = network::sender;
using models::enums::SkillEnum;

auto& skill_rows_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::skill");
  return logger;
}

std::optional<SkillEnum> known_skill(std::uint16_t id, std::string_view what) {
  auto skill = SkillEnum::try_from_value(id);
  if (!skill) {
    skill_rows_log()->warn("{} for unknown skill {}: not sent", what, id);
    return std::nullopt;
  }
  return *skill;
}

}  // namespace

void on_upgrade_skill(App& app, EventLoop& /*loop*/, const ev::UpgradeSkill& p) {
  if (const auto skill = known_skill(p.skill_id, "Skill upgrade")) {
    app.send_request(sender::build_upgrade_skill_packet(*skill));
  }
}

void on_raise_stat(App& app, EventLoop& /*loop*/, const ev::RaiseStat& p) {
  // The request carries the amount in one byte.
  app.send_request(
      sender::build_stat_change_packet(p.stat_type, static_cast<std::uint8_t>(p.amount)));
}

void on_hotkeys_received(App& app, EventLoop& /*loop*/, const ev::HotkeysReceived& p) {
  std::vector<game::hotkey::HotkeyEntry> slots;
  slots.reserve(p.entries.size());
  for (const auto& entry : p.entries) {
    slots.push_back({entry.id, entry.is_skill != 0, static_cast<std::uint16_t>(entry.count)});
  }
  app.world.windows.hotkey_bar.set_from_server(slots);
}

void on_set_hotkey(App& app, EventLoop& /*loop*/, const ev::SetHotkey& p) {
  app.send_request(sender::build_shortcut_key_change_packet(
      p.slot_index, static_cast<std::int8_t>(p.skill_flag ? 1 : 0), p.id, p.count_or_level));
}

void on_use_skill(App& app, EventLoop& /*loop*/, const ev::UseSkill& p) {
  if (const auto skill = known_skill(p.skill_id, "Skill use")) {
    app.request_use_skill(*skill, static_cast<std::uint16_t>(p.level), AimSource::Player);
  }
}

void on_use_ground_skill_with_text(App& app, EventLoop& /*loop*/,
                                   const ev::UseGroundSkillWithText& p) {
  if (const auto skill = known_skill(p.skill_id, "Ground skill")) {
    app.send_request(sender::build_use_skill_to_ground_with_talkbox_packet(
        *skill, p.level, p.x, p.y, p.text, app.network.packet_version));
  }
}

}  // namespace kelvanor::client_core::events::skill
