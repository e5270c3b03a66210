#include "engine_support.hpp"

namespace kelvanor::ai::engine {

const ActorView* find_actor(const AiContext& context, std::uint32_t id) {
  for (const auto& actor : context.actors) {
    if (actor.id == id) return &actor;
  }
  return nullptr;
}

const Tactic& resolve(const AiContext& context, std::uint32_t class_id) {
  if (context.tactics != nullptr) return context.tactics->resolve(class_id);
  static const TacticTable kBuiltIn;
  return kBuiltIn.resolve(class_id);
}

FriendClass friend_class(const AiContext& context, std::uint32_t id) {
  return context.friend_class ? context.friend_class(id) : FriendClass::Stranger;
}

std::uint32_t skill_range(const AiContext& context, std::uint16_t skill) {
  return context.skill_range ? context.skill_range(skill) : 9;
}

bool is_friendly(FriendClass friend_class) {
  return friend_class == FriendClass::Own || friend_class == FriendClass::Friend ||
         friend_class == FriendClass::Class13;
}

bool is_close_friend(FriendClass friend_class) {
  return friend_class == FriendClass::Own || friend_class == FriendClass::Friend;
}

std::int32_t relation(const AiContext& context, std::optional<std::uint32_t> target) {
  const std::uint32_t t = target.value_or(0);
  if (t == context.companion_id) return 1;
  if (t == 0) return 0;
  if (const auto* unit = find_actor(context, t)) {
    if (unit->player != 0) {
      return t == context.owner_id || is_friendly(friend_class(context, t)) ? 2 : -2;
    }
    if (unit->hostile != 0) return -1;
  }
  return t == context.owner_id ? 2 : 0;
}

Cell cell_of(const ActorView& actor) { return {actor.x, actor.y}; }

Cell companion_cell(const AiContext& context) { return to_cell(context.companion_pos); }

std::optional<Cell> owner_cell(const AiContext& context) {
  if (!context.owner_pos) return std::nullopt;
  return to_cell(*context.owner_pos);
}

bool owner_moving(const AiContext& context) { return context.owner_motion == 1; }

std::int32_t move_bounds(const AiContext& context) {
  return owner_moving(context) ? context.mobile_move_bounds : context.stationary_move_bounds;
}

std::int32_t aggro_distance(const AiContext& context) {
  return owner_moving(context) ? context.mobile_aggro_dist : context.stationary_aggro_dist;
}

std::int32_t hp_percent(const AiContext& context) { return percentage(context.hp, context.max_hp); }

std::int32_t sp_percent(const AiContext& context) { return percentage(context.sp, context.max_sp); }

bool aggressive(const CompanionAi& engine, const AiContext& context) {
  return hp_percent(context) > context.aggro_hp && sp_percent(context) > context.aggro_sp &&
         !engine.standby;
}

AiIntent move_intent(Cell cell) {
  AiIntent intent;
  intent.kind = AiIntent::Move;
  intent.x = static_cast<std::uint32_t>(cell.x);
  intent.y = static_cast<std::uint32_t>(cell.y);
  return intent;
}

}  // namespace kelvanor::ai::engine
