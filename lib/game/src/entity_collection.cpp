#include <kelvanor/game/data_table/skill_tables.hpp>
#include <kelvanor/game/entity_collection.hpp>

#include <cmath>
#include <utility>

#include "taekwon_motion.hpp"

namespace kelvanor::game {
namespace {

// Effect-state bits that hide a unit's overhead texts.
constexpr std::uint32_t kHidingEffects = 0x4006;

constexpr float kGroundSkillSeconds = 0.6f;
constexpr float kInstantCastSeconds = 0.3f;
constexpr float kStanceSeconds = 2.0f;

bool is_quiet_skill(SkillEnum skill) {
  return skill == SkillEnum::BaFrostjoker || skill == SkillEnum::DcScream ||
         skill == SkillEnum::StChasewalk || skill == SkillEnum::ItemEnchantarms;
}

std::optional<std::string> non_empty(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

}  // namespace

template <class U>
void EntityCollection::store(U&& unit) {
  const auto id = unit.id;
  if (unit.just_spawned) spawned_.push_back(id);
  const auto [slot, added] = slots_.try_emplace(id, static_cast<std::uint32_t>(units_.size()));
  if (added) {
    units_.push_back(std::make_unique<Entity>(std::forward<U>(unit)));
  } else {
    *units_[slot->second] = std::forward<U>(unit);
  }
}
template void EntityCollection::store(const Entity&);
template void EntityCollection::store(Entity&&);

const Entity* EntityCollection::get(std::uint32_t id) const {
  const auto found = slots_.find(id);
  return found == slots_.end() ? nullptr : units_[found->second].get();
}

Entity* EntityCollection::get_mut(std::uint32_t id) {
  const auto found = slots_.find(id);
  return found == slots_.end() ? nullptr : units_[found->second].get();
}

std::optional<std::uint32_t> EntityCollection::place_of(std::uint32_t id) const {
  const auto found = slots_.find(id);
  if (found == slots_.end()) return std::nullopt;
  return found->second;
}

std::optional<Entity> EntityCollection::remove(std::uint32_t id) {
  if (const auto accounts = accounts_of_.find(id); accounts != accounts_of_.end()) {
    for (const auto account : accounts->second) aliases_.erase(account);
    accounts_of_.erase(accounts);
  }
  const auto found = slots_.find(id);
  if (found == slots_.end()) return std::nullopt;
  const auto slot = found->second;
  slots_.erase(found);
  std::optional<Entity> removed(std::move(*units_[slot]));
  // The last unit's place in the array takes the freed one: one pointer
  // moved and one table entry written, wherever the removed unit lay.
  if (slot + 1 != units_.size()) {
    units_[slot] = std::move(units_.back());
    slots_[units_[slot]->id] = slot;
  }
  units_.pop_back();
  return removed;
}

const Entity* EntityCollection::player() const { return player_ ? get(*player_) : nullptr; }

Entity* EntityCollection::player_mut() { return player_ ? get_mut(*player_) : nullptr; }

std::uint16_t EntityCollection::player_job() const {
  const auto* unit = player();
  return unit ? unit->class_ : 0;
}

void EntityCollection::clear() {
  units_.clear();
  slots_.clear();
  spawned_.clear();
  aliases_.clear();
  accounts_of_.clear();
  player_.reset();
}

void EntityCollection::clear_non_player() {
  if (!player_) {
    units_.clear();
    slots_.clear();
    aliases_.clear();
    accounts_of_.clear();
    return;
  }
  const auto keep = *player_;
  std::erase_if(units_, [keep](const auto& unit) { return unit->id != keep; });
  slots_.clear();
  if (!units_.empty()) slots_.emplace(keep, 0U);
  std::erase_if(aliases_, [keep](const auto& alias) { return alias.second != keep; });
  std::erase_if(accounts_of_, [keep](const auto& unit) { return unit.first != keep; });
}

void EntityCollection::register_account_id(std::uint32_t account_id, std::uint32_t unit_id) {
  if (account_id == unit_id) return;
  const auto [alias, added] = aliases_.try_emplace(account_id, unit_id);
  if (!added) {
    if (alias->second == unit_id) return;
    // The account moves to another unit: the old one loses it.
    if (const auto old = accounts_of_.find(alias->second); old != accounts_of_.end()) {
      std::erase(old->second, account_id);
      if (old->second.empty()) accounts_of_.erase(old);
    }
    alias->second = unit_id;
  }
  accounts_of_[unit_id].push_back(account_id);
}

std::uint32_t EntityCollection::resolve_key(std::uint32_t id) const {
  const auto found = aliases_.find(id);
  return found == aliases_.end() ? id : found->second;
}

std::uint32_t EntityCollection::account_id_of(std::uint32_t unit_id) const {
  const auto accounts = accounts_of_.find(unit_id);
  return accounts == accounts_of_.end() ? unit_id : accounts->second.front();
}

void EntityCollection::clear_just_spawned_flags() {
  for (const auto id : spawned_) {
    if (auto* unit = get_mut(id)) unit->just_spawned = false;
  }
  spawned_.clear();
}

bool EntityCollection::hides_texts(const Entity& unit) const {
  return unit.id != player_ && (unit.effect_state & kHidingEffects) != 0;
}

void EntityCollection::set_chat_bubble(std::uint32_t id, std::string text) {
  auto* unit = get_mut(id);
  if (!unit || hides_texts(*unit)) return;
  unit->chat_bubble = ChatBubble{std::move(text), 0};
}

void EntityCollection::clear_hidden_chat_bubble(std::uint32_t id) {
  auto* unit = get_mut(id);
  if (unit && hides_texts(*unit)) unit->chat_bubble.reset();
}

bool EntityCollection::hides_overhead_ui(std::uint32_t id) const {
  const auto* unit = get(id);
  return unit && hides_texts(*unit);
}

void EntityCollection::show_skill_chat_bubble(std::uint32_t caster, SkillEnum skill,
                                              const data_table::SkillNameTable* skill_names) {
  const auto* unit = get(caster);
  if (!unit || unit->type == EntityType::Monster || is_quiet_skill(skill)) return;
  set_chat_bubble(
      caster, data_table::skill_name_table::format_skill_display_name(skill, skill_names) + " !!");
}

std::optional<movement::CellPoint> EntityCollection::cell_of(std::uint32_t id) const {
  const auto* unit = get(id);
  if (!unit) return std::nullopt;
  return unit->movement.position_;
}

void EntityCollection::apply_skill_casting(std::uint32_t caster, std::uint32_t target,
                                           SkillEnum skill, std::uint32_t cast_ms, std::uint16_t x,
                                           std::uint16_t y,
                                           const data_table::SkillNameTable* skill_names) {
  show_skill_chat_bubble(caster, skill, skill_names);
  auto* unit = get_mut(caster);
  if (!unit) return;
  if (target != 0) {
    if (const auto cell = cell_of(target)) unit->face_cell(cell->x, cell->y);
  } else if (x != 0 || y != 0) {
    unit->face_cell(x, y);
  }
  const float seconds = static_cast<float>(cast_ms) / 1000.0f;
  if (seconds <= 0) {
    unit->enter_skill_exec(kInstantCastSeconds, skill, 1);
    return;
  }
  if (unit->state == EntityState::Dead) return;
  unit->stop_walk();
  unit->enter_state(EntityState::Casting);
  unit->state_timer = 0;
  unit->cast_word = 0;
  unit->cast_remaining = seconds;
  unit->cast_total = seconds;
  unit->skill_in_use = skill;
  if (target != 0 && target != caster) {
    unit->cast_target = target;
  } else {
    unit->cast_target.reset();
  }
}

void EntityCollection::apply_ground_skill(SkillEnum skill, std::uint32_t caster, std::uint16_t x,
                                          std::uint16_t y) {
  auto* unit = get_mut(caster);
  if (!unit) return;
  unit->face_cell(x, y);
  unit->enter_skill_exec(kGroundSkillSeconds, skill, 1);
}

void EntityCollection::apply_skill_no_damage(SkillEnum skill, std::uint32_t caster,
                                             std::uint32_t target) {
  auto* unit = get_mut(caster);
  if (!unit) return;
  if (skill == SkillEnum::TkRun && !unit->running) return;
  if (const auto cell = cell_of(target)) unit->face_cell(cell->x, cell->y);
  const auto* stance = detail::taekwon_stance(skill);
  if (!stance) {
    unit->enter_skill_exec(kGroundSkillSeconds, skill, 1);
    return;
  }
  // A stance is held as a pose of its own.
  unit->enter_skill_exec(kStanceSeconds, skill, 1);
  auto& override_ = unit->action_override;
  override_.kind = ActionOverride::kPlain;
  override_.action_index = stance->action;
  override_.start_frame = stance->start_frame;
  override_.duration_ms = kStanceSeconds * 1000.0f;
  override_.first_flag = true;
  override_.second_flag = false;
  override_.third_flag = false;
}

void EntityCollection::apply_autocounter_channel(std::uint32_t id, bool face, std::uint32_t target,
                                                 SkillEnum skill, float seconds) {
  auto* unit = get_mut(id);
  if (!unit) return;
  if (face) {
    if (const auto cell = cell_of(target)) unit->face_cell(cell->x, cell->y);
  }
  if (unit->state != EntityState::Dead) {
    unit->stop_walk();
    unit->enter_state(EntityState::Casting);
    unit->cast_target.reset();
    unit->cast_word = 0;
    unit->cast_remaining = seconds;
    unit->cast_total = seconds;
    unit->skill_in_use = skill;
  }
  unit->state_timer = seconds;
}

void EntityCollection::apply_skill_cast_cancel(std::uint32_t id) {
  auto* unit = id == 0 ? player_mut() : get_mut(id);
  if (!unit) return;
  unit->change_state(EntityState::Standing);
  unit->state_timer = 0;
  unit->cast_remaining = 0;
  unit->cast_total = 0;
  unit->skill_in_use.reset();
}

void EntityCollection::apply_action_failure() {
  auto* unit = player_mut();
  if (!unit) return;
  unit->change_state(EntityState::Standing);
  unit->state_timer = 0;
}

void EntityCollection::apply_entity_stop_move(std::uint32_t id, std::uint16_t x, std::uint16_t y) {
  auto* unit = get_mut(id);
  if (!unit) return;
  auto& walk = unit->movement;
  unit->stop_walk();
  walk.correction_offset = {};
  walk.correction_left = 0;
  walk.position_ = {static_cast<float>(x), static_cast<float>(y)};
  walk.source_position = walk.position_;
  if (unit->state == EntityState::Moving) unit->enter_state(EntityState::Standing);
}

void EntityCollection::apply_entity_direction_changed(std::uint32_t id, std::uint8_t head_direction,
                                                      std::uint8_t body_direction) {
  auto* unit = get_mut(id);
  if (!unit) return;
  unit->head_direction = head_direction;
  unit->set_body_direction(body_direction);
}

void EntityCollection::apply_entity_emotion(std::uint32_t id, std::uint8_t emotion_id,
                                            float seconds) {
  if (auto* unit = get_mut(id)) unit->emotion = EntityEmotion{0, seconds, emotion_id};
}

void EntityCollection::apply_entity_guild_changed(std::uint32_t id, std::uint32_t guild_id,
                                                  std::uint32_t emblem_id) {
  auto* unit = get_mut(resolve_key(id));
  if (!unit) return;
  unit->guild_id = guild_id;
  unit->emblem_id = emblem_id;
  if (guild_id == 0) unit->guild_name.reset();
}

void EntityCollection::apply_entity_name_received(std::uint32_t id, std::string_view name) {
  auto* unit = get_mut(resolve_key(id));
  if (!unit) return;
  // An NPC's name may carry a hidden tag after "#".
  if (unit->type == EntityType::Npc) name = name.substr(0, name.find('#'));
  unit->name = std::string(name);
}

void EntityCollection::apply_entity_names_received(std::uint32_t id, std::string_view name,
                                                   std::string_view party_name,
                                                   std::string_view guild_name,
                                                   std::string_view position_name) {
  auto* unit = get_mut(resolve_key(id));
  if (!unit) return;
  unit->name = std::string(name);
  unit->guild_name = non_empty(guild_name);
  unit->position_name = non_empty(position_name);
  if (unit->type == EntityType::Monster) {
    unit->monster_information = mob_info::MobInfo::parse(party_name);
  }
}

}  // namespace kelvanor::game
