#include <kelvanor/game/entity.hpp>
#include <kelvanor/game/sprite_path.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelvanor::game {
namespace {

template <class Enum>
std::string text_of(Enum value, std::string_view type_name) {
  const auto name = name_of(value);
  if (!name.empty()) return std::string(name);
  return fmt::format("{}({})", type_name, static_cast<unsigned>(value));
}

}  // namespace

std::string to_string(EntityType type) { return text_of(type, "EntityType"); }

std::string to_string(EntityState state) { return text_of(state, "EntityState"); }

}  // namespace kelvanor::game

namespace {

template <class Enum>
auto format_entity_enum(const fmt::formatter<fmt::string_view>& formatter, Enum value,
                        fmt::format_context& ctx) -> fmt::format_context::iterator {
  const auto name = kelvanor::game::name_of(value);
  if (!name.empty()) return formatter.format(name, ctx);
  return formatter.format(kelvanor::game::to_string(value), ctx);
}

}  // namespace

auto fmt::formatter<kelvanor::game::EntityType>::format(kelvanor::game::EntityType value,
                                                        fmt::format_context& ctx) const
    -> fmt::format_context::iterator {
  return format_entity_enum(*this, value, ctx);
}

auto fmt::formatter<kelvanor::game::EntityState>::format(kelvanor::game::EntityState value,
                                                         fmt::format_context& ctx) const
    -> fmt::format_context::iterator {
  return format_entity_enum(*this, value, ctx);
}

namespace kelvanor::game {
namespace {

constexpr float kDefaultHurtSeconds = 0.288f;
constexpr std::uint16_t kPlayerWalkSpeed = 150;

bool is_action_state(EntityState state) {
  return state == EntityState::Attacking || state == EntityState::SkillExec ||
         state == EntityState::Hurt || state == EntityState::Pickup;
}

bool is_player_like(EntityType type) {
  return type == EntityType::Player || type == EntityType::Mercenary;
}

float facing_of(std::uint8_t direction) {
  return static_cast<float>((static_cast<unsigned>(direction) * 45 + 180) % 360);
}

std::uint16_t whole_cell(float value) {
  const float rounded = std::round(value);
  if (!(rounded > 0)) return 0;
  if (rounded > 65535.0f) return 65535;
  return static_cast<std::uint16_t>(rounded);
}

std::uint8_t mercenary_weapon_type(std::uint16_t class_id) {
  if (class_id >= 6017 && class_id <= 6026) return 11;
  if (class_id >= 6027 && class_id <= 6036) return 4;
  if (class_id >= 6037 && class_id <= 6046) return 2;
  return sprite_path::kNoWeapon;
}

// How far a fade has run, within 0..1; a fade without length has run out
// (rather than giving a NaN alpha).
float fade_progress(float elapsed, float duration) {
  if (!(duration > 0)) return 1.0f;
  return std::clamp(elapsed / duration, 0.0f, 1.0f);
}

}  // namespace

float EntityFade::alpha(float elapsed, float duration) {
  return 1.0f - fade_progress(elapsed, duration);
}

bool is_taekwon_job(std::uint16_t job) { return job >= 4046 && job <= 4048; }

Entity Entity::new_(std::uint32_t id, EntityType type, std::uint16_t class_id, std::uint8_t sex,
                    std::uint16_t hair, std::uint16_t hair_colour, std::uint16_t weapon,
                    std::uint16_t head_top, std::uint16_t head_mid, std::uint16_t head_bottom,
                    std::uint16_t shield, std::uint16_t cell_x, std::uint16_t cell_y,
                    std::uint8_t direction, std::uint16_t walk_speed) {
  Entity unit;
  unit.drawn_direction = direction & 7;
  const movement::CellPoint cell{static_cast<float>(cell_x), static_cast<float>(cell_y)};
  unit.movement = movement::MovementState(cell, walk_speed);
  unit.spawn_cell = cell;
  unit.id = id;
  unit.facing_angle = facing_of(direction);
  unit.class_ = class_id;
  unit.hair = hair;
  unit.hair_colour = hair_colour;
  unit.weapon = weapon;
  unit.head_top = head_top;
  unit.head_mid = head_mid;
  unit.head_bottom = head_bottom;
  unit.shield = shield;
  unit.walk_speed = walk_speed;
  unit.type = type;
  unit.sex = sex;
  unit.body_direction = direction;
  switch (type) {
    case EntityType::Player:
      unit.weapon_type = sprite_path::weapon_view_id_to_type(weapon);
      break;
    case EntityType::Mercenary:
      unit.weapon_type = mercenary_weapon_type(class_id);
      break;
    default:
      unit.weapon_type = sprite_path::kNoWeapon;
      break;
  }
  return unit;
}

Entity Entity::new_player(std::uint32_t id, std::uint16_t class_id, std::uint8_t sex,
                          std::uint16_t hair, std::uint16_t hair_colour, std::uint16_t weapon,
                          std::uint16_t head_top, std::uint16_t head_mid, std::uint16_t head_bottom,
                          std::uint16_t shield, std::uint16_t cell_x, std::uint16_t cell_y,
                          std::uint8_t direction) {
  return new_(id, EntityType::Player, class_id, sex, hair, hair_colour, weapon, head_top, head_mid,
              head_bottom, shield, cell_x, cell_y, direction, kPlayerWalkSpeed);
}

void Entity::enter_state(EntityState next) {
  state = next;
  ++state_counter;
}

void Entity::change_state(EntityState next) {
  if (state != next) enter_state(next);
}

void Entity::stop_walk() {
  movement.moving = false;
  movement.path.clear();
  movement.arrival_times.clear();
  movement.segment = 0;
}

void Entity::set_body_direction(std::uint8_t direction) {
  body_direction = direction;
  facing_angle = facing_of(direction);
}

void Entity::face_cell(float x, float y) {
  const auto from_x = whole_cell(movement.position_.x);
  const auto from_y = whole_cell(movement.position_.y);
  const auto to_x = whole_cell(x);
  const auto to_y = whole_cell(y);
  // Whole cells: equal cells are the "closer than 0.01" case.
  if (const auto direction = movement::direction_from_positions(from_x, from_y, to_x, to_y)) {
    set_body_direction(*direction);
  }
}

void Entity::begin_move(std::vector<movement::PathNode> path, float start_time) {
  movement.start_move(std::move(path), start_time);
  state_timer = 0;
  if (is_action_state(state)) enter_state(EntityState::Moving);
}

void Entity::enter_hurt(float motion, std::optional<float> animation_length) {
  if (state == EntityState::Dead || !(motion > 0)) return;
  if (type == EntityType::Player && state == EntityState::Attacking) return;
  const float length =
      animation_length && *animation_length > 0 ? *animation_length : kDefaultHurtSeconds;
  const float m = motion / kDefaultHurtSeconds;
  stop_walk();
  enter_state(EntityState::Hurt);
  state_timer = m * length;
  action_length = std::min(m, 1.0f) * length;
  hurt_hold = std::max(m - 1.0f, 0.0f) * length;
}

void Entity::enter_skill_exec(float duration, SkillEnum skill, std::uint16_t level) {
  if (state == EntityState::Dead) return;
  enter_state(EntityState::SkillExec);
  state_timer = duration;
  action_length = duration;
  skill_in_use = skill;
  skill_level = level;
  apply_skill_motion_override();
}

void Entity::end_transient() {
  const EntityState ended = state;
  state_timer = 0;
  skill_in_use.reset();
  EntityState next = EntityState::Standing;
  if (is_player_like(type)) {
    if (ended == EntityState::Hurt || ended == EntityState::Casting) {
      next = EntityState::ReadyFight;
    } else if (ended == EntityState::Attacking) {
      const bool second_motion = is_second_attack();
      next = second_motion ? EntityState::Standing : EntityState::ReadyFight;
    }
  }
  change_state(next);
}

void Entity::update_state(float dt, bool animated) {
  if (emotion) {
    emotion->elapsed += dt;
    if (emotion->elapsed >= emotion->duration) emotion.reset();
  }
  if (chat_bubble) {
    chat_bubble->elapsed += dt;
    if (chat_bubble->elapsed >= 5.0f) chat_bubble.reset();
  }
  if (cast_remaining > 0) {
    cast_remaining -= dt;
    if (cast_remaining <= 0) {
      cast_remaining = 0;
      cast_total = 0;
    }
  }
  if (state == EntityState::Dead) return;

  if (dead_pending && pending_hits.empty()) {
    enter_state(EntityState::Dead);
    state_timer = 0;
    cast_remaining = 0;
    cast_total = 0;
    action_override = ActionOverride{};
    stop_walk();
    dead_pending = false;
    core_word = 0;
    return;
  }

  if (is_action_state(state)) {
    bool ends = false;
    if (!animated) {
      state_timer -= dt;
      ends = state_timer <= 0;
    } else {
      ends = (animation_counter_seen == state_counter && animation_finished) ||
             (is_player_like(type) && (action_index() & 0x0D) == 0);
    }
    if (ends) end_transient();
    return;
  }

  switch (state) {
    case EntityState::Sitting:
      return;
    case EntityState::Casting:
      if (state_timer > 0) {
        state_timer -= dt;
        if (state_timer <= 0) end_transient();
      }
      if (movement.moving) {
        change_state(EntityState::Moving);
        head_direction = 0;
      }
      return;
    default:
      if (movement.moving) {
        change_state(EntityState::Moving);
        head_direction = 0;
      } else if (state != EntityState::ReadyFight) {
        change_state(EntityState::Standing);
      }
      return;
  }
}

void Entity::apply_sprite_change(std::uint8_t kind, std::uint16_t value) {
  switch (static_cast<SpriteChange>(kind)) {
    case SpriteChange::Class:
      class_ = value;
      break;
    case SpriteChange::Hair:
      hair = value;
      break;
    case SpriteChange::WeaponType:
      weapon_type = sprite_path::weapon_view_id_to_type(value);
      break;
    case SpriteChange::HeadBottom:
      head_bottom = value;
      break;
    case SpriteChange::HeadTop:
      head_top = value;
      break;
    case SpriteChange::HeadMid:
      head_mid = value;
      break;
    case SpriteChange::HairColour:
      hair_colour = value;
      break;
    case SpriteChange::ClothesColour:
      clothes_colour = value;
      break;
    case SpriteChange::Shield:
      shield = value;
      break;
  }
}

std::optional<std::uint8_t> Entity::wear_location_to_sprite_type(std::uint32_t location) {
  if (location & 0x100) return static_cast<std::uint8_t>(SpriteChange::HeadTop);
  if (location & 0x200) return static_cast<std::uint8_t>(SpriteChange::HeadMid);
  if (location & 0x1) return static_cast<std::uint8_t>(SpriteChange::HeadBottom);
  if (location & 0x2) return static_cast<std::uint8_t>(SpriteChange::WeaponType);
  if (location & 0x20) return static_cast<std::uint8_t>(SpriteChange::Shield);
  return std::nullopt;
}

std::optional<float> Entity::alpha() const {
  if (!fade_out) return std::nullopt;
  return EntityFade::alpha(fade_out->elapsed, fade_out->duration);
}

std::optional<float> Entity::spawn_alpha() const {
  if (!spawn_fade) return std::nullopt;
  return 0.267f + 0.733f * fade_progress(spawn_fade->elapsed, spawn_fade->duration);
}

std::uint8_t Entity::category() const {
  const auto category = sprite_path::entity_category_from_job(class_);
  return category == 4 && is_pet ? 5 : category;
}

}  // namespace kelvanor::game
