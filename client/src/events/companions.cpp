#include "events/companions.hpp"

#include "events/system_messages.hpp"

#include <kelvanor/game/emotion.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/models/enums/status.hpp>
#include <kelvanor/ui_component/game/homun_skill_window.hpp>
#include <kelvanor/ui_component/game/homun_window.hpp>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core::events::companions {

namespace {

namespace ev = game::event;
using game::companion::HomunculusState;
using game::companion::MercenaryState;

// The parameter numbers the companion messages change.
constexpr std::uint16_t kExpParameter = 1;
constexpr std::uint16_t kHpParameter = 5;
constexpr std::uint16_t kMaxHpParameter = 6;
constexpr std::uint16_t kSpParameter = 7;
constexpr std::uint16_t kMaxSpParameter = 8;
constexpr std::uint16_t kKillCountParameter = 189;
constexpr std::uint16_t kLoyaltyParameter = 190;

// A parameter number the status enumeration knows.
bool known_parameter(std::uint16_t parameter) {
  return models::enums::StatusTypes::try_from_value(parameter).has_value();
}

std::uint32_t as_received(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// The homunculus' gauges never show a negative amount.
std::uint32_t at_least_zero(std::int32_t value) {
  return static_cast<std::uint32_t>(std::max(value, 0));
}

// The skills of a list message as the companion keeps them, and their
// icons.
std::pair<std::vector<game::skill::SkillData>, std::vector<std::string>> skill_records(
    const std::vector<ev::SkillInfo>& skills) {
  game::skill::SkillList list;
  auto icons = list.apply_skill_list(skills);
  const auto& rows = list.skills();
  return {std::vector<game::skill::SkillData>(rows.begin(), rows.end()), std::move(icons)};
}

template <class Update>
void update_companion_skill(std::vector<game::skill::SkillData>& skills, const Update& p) {
  if (!p.skill) return;
  events::companion::update_skill(skills, *p.skill, p.level, static_cast<std::uint16_t>(p.sp_cost),
                                  static_cast<std::uint16_t>(p.range), p.upgradable ? 1 : 0);
}

}  // namespace

void on_homunculus_info(App& app, EventLoop& /*loop*/, ev::HomunculusInfoReceived& p) {
  auto& companions = app.game.game_state.companions;
  if (!companions.homunculus) companions.homunculus = HomunculusState::new_(0);
  auto& homunculus = *companions.homunculus;
  homunculus.name = std::move(p.name);
  homunculus.hp = as_received(p.hp);
  homunculus.max_hp = as_received(p.max_hp);
  homunculus.sp = as_received(p.sp);
  homunculus.max_sp = as_received(p.max_sp);
  homunculus.exp = as_received(p.exp);
  homunculus.next_exp = as_received(p.max_exp);
  homunculus.level = p.level;
  homunculus.hunger = p.fullness;
  homunculus.intimacy = p.relationship;
  homunculus.accessory = p.item_id;
  homunculus.fighting_values = {p.attack,  p.magic_attack,  p.hit,  p.critical,
                                p.defence, p.magic_defence, p.flee, p.attack_speed};
  homunculus.skill_points = static_cast<std::uint16_t>(p.skill_points);
  homunculus.attack_range = static_cast<std::uint16_t>(p.attack_range);
  homunculus.rename_flag = p.name_changed ? 1 : 0;
  homunculus.away = p.status_flag;
  if (p.status_flag) {
    app.world.windows.homunculus.open = false;
    app.world.windows.homun_skill.open = false;
  }
}

void on_homunculus_state(App& app, EventLoop& /*loop*/, const ev::MercenaryStateChanged& p) {
  auto& homunculus = app.game.game_state.companions.homunculus;
  const auto id = static_cast<std::uint32_t>(p.companion_id);
  switch (p.state) {
    case 0:
      if (!homunculus) {
        homunculus = HomunculusState::new_(id);
      } else {
        homunculus->id = id;
        homunculus->away = false;
      }
      break;
    case 1:
      if (homunculus) homunculus->intimacy = static_cast<std::int16_t>(p.data);
      break;
    case 2:
      if (homunculus) homunculus->hunger = static_cast<std::int16_t>(p.data);
      break;
    default:
      break;
  }
}

void on_homunculus_fed(App& app, EventLoop& /*loop*/, const ev::MercenaryFed& p) {
  // Result 0 is the failure: the homunculus did not want the food.
  if (p.success) return;
  const std::array<std::string, 1> item{app.resolve_name_icon(p.item_id, true).first};
  app.add_msg_string_line(kFeedFailedMessage, item, system_messages::kRed);
  auto& state = app.game.game_state;
  if (!state.companions.homunculus) return;
  const auto& emotion = state.assets.emotion;
  const auto seconds =
      game::emotion::emote_duration(emotion ? &emotion->act : nullptr, kHungryEmotion);
  state.world.entities.apply_entity_emotion(state.companions.homunculus->id, kHungryEmotion,
                                            seconds);
}

void on_mercenary_info(App& app, EventLoop& /*loop*/, ev::MercenaryInfoReceived& p) {
  auto& mercenary = app.game.game_state.companions.mercenary;
  const auto id = static_cast<std::uint32_t>(p.mercenary_id);
  if (p.initial) {
    if (!mercenary) mercenary = MercenaryState::new_(id);
    mercenary->id = id;
  } else if (!mercenary) {
    return;
  }
  mercenary->name = std::move(p.name);
  mercenary->hp = as_received(p.hp);
  mercenary->max_hp = as_received(p.max_hp);
  mercenary->sp = as_received(p.sp);
  mercenary->max_sp = as_received(p.max_sp);
  mercenary->contract_expiry = as_received(p.expiry_date);
  mercenary->summon_count = p.summon_count;
  mercenary->kill_count = p.kill_counter;
  mercenary->level = p.level;
  mercenary->fighting_values = {p.attack,  p.magic_attack,  p.hit,  p.critical,
                                p.defence, p.magic_defence, p.flee, p.attack_speed};
  // The later reports carry no range: the first one's stays.
  if (p.initial) mercenary->attack_range = static_cast<std::uint16_t>(p.attack_range);
  mercenary->loyalty = p.faith;
}

void on_mercenary_parameter(App& app, EventLoop& /*loop*/, const ev::MercenaryParameterChanged& p) {
  auto& mercenary = app.game.game_state.companions.mercenary;
  if (!mercenary || !known_parameter(p.parameter_code)) return;
  switch (p.parameter_code) {
    case kHpParameter:
      mercenary->hp = as_received(p.value);
      break;
    case kMaxHpParameter:
      mercenary->max_hp = as_received(p.value);
      break;
    case kSpParameter:
      mercenary->sp = as_received(p.value);
      break;
    case kMaxSpParameter:
      mercenary->max_sp = as_received(p.value);
      break;
    case kKillCountParameter:
      mercenary->kill_count = p.value;
      break;
    case kLoyaltyParameter:
      mercenary->loyalty = static_cast<std::int16_t>(p.value);
      break;
    default:
      break;
  }
}

void on_homunculus_parameter(App& app, EventLoop& /*loop*/,
                             const ev::HomunculusParameterChanged& p) {
  auto& homunculus = app.game.game_state.companions.homunculus;
  if (!homunculus || !known_parameter(p.parameter_code)) return;
  switch (p.parameter_code) {
    case kExpParameter:
      homunculus->exp = as_received(p.value);
      break;
    case kHpParameter:
      homunculus->hp = at_least_zero(p.value);
      break;
    case kMaxHpParameter:
      homunculus->max_hp = at_least_zero(p.value);
      break;
    case kSpParameter:
      homunculus->sp = at_least_zero(p.value);
      break;
    case kMaxSpParameter:
      homunculus->max_sp = at_least_zero(p.value);
      break;
    default:
      break;
  }
}

void on_homunculus_skills(App& app, EventLoop& /*loop*/, const ev::HomunculusSkillsReceived& p) {
  auto [skills, icons] = skill_records(p.skills);
  auto& homunculus = app.game.game_state.companions.homunculus;
  if (homunculus) homunculus->skills = std::move(skills);
  app.preload_item_icons(std::move(icons));
}

void on_homunculus_skill_updated(App& app, EventLoop& /*loop*/,
                                 const ev::HomunculusSkillUpdated& p) {
  auto& homunculus = app.game.game_state.companions.homunculus;
  if (homunculus) update_companion_skill(homunculus->skills, p);
}

void on_mercenary_skills(App& app, EventLoop& /*loop*/, const ev::MercenarySkillsReceived& p) {
  auto [skills, icons] = skill_records(p.skills);
  auto& mercenary = app.game.game_state.companions.mercenary;
  if (mercenary) mercenary->skills = std::move(skills);
  app.preload_item_icons(std::move(icons));
}

void on_mercenary_skill_updated(App& app, EventLoop& /*loop*/, const ev::MercenarySkillUpdated& p) {
  auto& mercenary = app.game.game_state.companions.mercenary;
  if (mercenary) update_companion_skill(mercenary->skills, p);
}

}  // namespace kelvanor::client_core::events::companions
