#include "events/skills.hpp"

#include <kelvanor/game/event_records.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/hotkey.hpp>
#include <kelvanor/network/sender/item_requests.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core {

namespace events::skills {

namespace {

namespace ev = game::event;
using models::enums::SkillEnum;

std::uint16_t level_of(std::int16_t level) {
  return static_cast<std::uint16_t>(std::max<std::int16_t>(level, 0));
}

// The learned level of the skill, 0 when it is not learned.
std::uint16_t learned_level(App& app, SkillEnum skill) {
  const auto* learned = app.game.game_state.skills.get_skill_mut(skill);
  return learned != nullptr ? level_of(learned->level) : 0;
}

}  // namespace

void on_skill_list(App& app, EventLoop& /*loop*/, const ev::SkillListReceived& p) {
  app.preload_item_icons(app.game.game_state.skills.apply_skill_list(p.skills));
}

void on_skill_updated(App& app, EventLoop& /*loop*/, const ev::SkillUpdated& p) {
  if (!p.skill) return;
  const auto old_level = learned_level(app, *p.skill);
  app.game.game_state.skills.update_skill(*p.skill, p.level, level_of(p.sp_cost), level_of(p.range),
                                          p.upgradable ? 1 : 0);
  app.sync_hotkey_skill_level(*p.skill, old_level, level_of(p.level));
}

void on_skill_added(App& app, EventLoop& /*loop*/, const ev::SkillAdded& p) {
  if (!p.skill) return;
  const auto old_level = learned_level(app, *p.skill);
  ev::SkillInfo info;
  info.skill = *p.skill;
  info.level = level_of(p.level);
  info.sp = level_of(p.sp_cost);
  info.range = level_of(p.range);
  info.upgradable = p.upgradable;
  info.target_type = p.target;
  app.preload_item_icons({app.game.game_state.skills.apply_skill_added(info)});
  app.sync_hotkey_skill_level(*p.skill, old_level, info.level);
}

void on_hotkeys(App& app, EventLoop& /*loop*/, ev::HotkeysReceived& p) {
  std::vector<game::hotkey::HotkeyEntry> entries;
  entries.reserve(p.entries.size());
  for (const auto& entry : p.entries) {
    entries.push_back({entry.id, entry.is_skill != 0, static_cast<std::uint16_t>(entry.count)});
  }
  app.world.windows.hotkey_bar.set_from_server(entries);
  p.entries = {};
}

void on_item_skill(App& app, EventLoop& /*loop*/, const ev::ItemSkillGranted& p) {
  if (!p.skill) return;
  const auto level = level_of(p.level);
  app.game.game_state.character.item_skills.insert(
      *p.skill, game::skill::pack_item_skill_grant(
                    {level, level_of(p.sp_cost), level_of(p.range), p.target}));
  app.request_use_skill(*p.skill, level, AimSource::Item);
}

}  // namespace events::skills

void App::sync_hotkey_skill_level(models::enums::SkillEnum skill, std::uint16_t old_level,
                                  std::uint16_t new_level) {
  auto& bar = world.windows.hotkey_bar;
  for (const auto slot : bar.apply_skill_level_change(skill, old_level, new_level)) {
    const auto form = bar.to_server_format(slot);
    send_own_request(network::sender::build_shortcut_key_change_packet(
        static_cast<std::uint16_t>(slot), static_cast<std::int8_t>(form.is_skill), form.id,
        static_cast<std::int16_t>(form.count_or_level)));
  }
}

}  // namespace kelvanor::client_core
