// The per-frame driver of the units' animation clocks: which action a unit
// shows for its state, skill and attack motions over their announced
// lengths, body poses forced by effects, poses held by ailments, walking
// frames that follow the distance walked, the sounds of the frame events,
// and the clip and pose of skinned unit models.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/game_updates.hpp>
#include <kelvanor/client_core/unit_animation.hpp>
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/game/ailment.hpp>
#include <kelvanor/game/gr2_model.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core {

namespace game_updates::animation {

namespace {

bool is_wav_name(const std::string& name) {
  if (name.size() <= 3) return false;
  std::string lower = name;
  for (auto& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower.ends_with(".wav");
}

}  // namespace

std::uint8_t camera_sector(std::optional<float> camera_yaw) {
  if (!camera_yaw) return 0;
  constexpr float kPi = std::numbers::pi_v<float>;
  constexpr float kTurn = 2.0F * kPi;
  float r = std::fmod(*camera_yaw, kTurn);
  if (r < 0.0F) r += kTurn;
  const float sector = std::trunc((r + kPi / 8.0F) / (kPi / 4.0F));
  return static_cast<std::uint8_t>(common::saturating_cast<std::uint8_t>(sector) & 7U);
}

std::size_t act_row(const formats::act::ActFile& act, std::uint32_t action_group,
                    std::uint8_t sector, std::uint32_t direction) {
  const std::size_t actions = act.actions.size();
  if (actions == 0) return 0;
  const std::uint64_t slot = (static_cast<std::uint64_t>(sector) - direction - 4) & 7U;
  return static_cast<std::size_t>((static_cast<std::uint64_t>(action_group) * 8 + slot) % actions);
}

void emit_act_events(std::span<const std::int32_t> event_ids, const formats::act::ActFile& act,
                     const std::optional<formats::Vec3>& world_position, Xorshift32& random,
                     std::uint32_t act_percent, game::sound::SoundQueue& sounds) {
  if (!world_position || event_ids.empty()) return;
  for (const std::int32_t id : event_ids) {
    if (id < 0 || static_cast<std::size_t>(id) >= act.event_names.size()) continue;
    const auto& name = act.event_names[static_cast<std::size_t>(id)];
    if (name.empty() || !is_wav_name(name)) continue;
    if (act_percent < 100 && random.next() % 100 >= act_percent) continue;
    sounds.world_at_depth(name, *world_position, 0.0F);
  }
}

void choose_gr2_clip(game::gr2_model::Gr2ModelInstance& instance, game::Entity& unit, float t) {
  // How long a dead unit takes to fade out, in seconds.
  constexpr float kDeathFadeSeconds = 6.12F;
  const auto has_clip = [&](std::uint8_t slot) {
    return instance.asset && instance.asset->clips[slot].has_value();
  };
  std::uint8_t slot = 0;
  switch (unit.state) {
    case game::EntityState::Moving:
      slot = 1;
      break;
    case game::EntityState::Attacking:
    case game::EntityState::SkillExec:
      slot = 2;
      break;
    case game::EntityState::Hurt:
      slot = 4;
      break;
    case game::EntityState::Dead:
      slot = 3;
      break;
    default:
      slot = 0;
      break;
  }
  if (!has_clip(slot)) slot = 0;
  if (slot != instance.slot) {
    instance.slot = slot;
    instance.slot_start_time = t;
  }
  if (unit.state == game::EntityState::Dead && !unit.fade_out && unit.pending_hits.empty()) {
    const bool clip_over =
        !has_clip(instance.slot) ||
        t - instance.slot_start_time >= instance.asset->clips[instance.slot]->duration;
    if (clip_over) unit.fade_out = game::EntityFade{0.0F, kDeathFadeSeconds};
  }
}

}  // namespace game_updates::animation

namespace {

using formats::act::SpriteAnimationState;
using game::Entity;
using game::EntityState;
using game::EntityType;

constexpr std::uint8_t kLoop = SpriteAnimationState::kLoop;
constexpr std::uint8_t kPlayOnce = SpriteAnimationState::kPlayRuns;
constexpr std::uint8_t kFrozen = SpriteAnimationState::kFrozen;

// A walking frame lasts this many cells per 24 ms of frame time.
constexpr float kWalkFrameDivisor = 7.4F;
constexpr float kMinWalkCycle = 0.0001F;
bool plays_once(EntityState state) {
  return state == EntityState::SkillExec || state == EntityState::Hurt ||
         state == EntityState::Dead || state == EntityState::Pickup;
}

// A fresh start of the current action in mode `mode`; a re-entered state
// also starts over from the first frame.
void reset_clock(SpriteAnimationState& clock, std::uint8_t mode, bool re_entered) {
  clock.finished = false;
  clock.fixed_duration.reset();
  clock.speed_factor.reset();
  clock.repeats_left = 0;
  clock.hold = 0;
  clock.frame_limit.reset();
  clock.mode = mode;
  if (re_entered) {
    clock.frame = 0;
    clock.elapsed = 0;
    clock.finished = false;
  }
}

void restart_clock(SpriteAnimationState& clock, std::uint32_t group, std::uint8_t mode,
                   bool re_entered) {
  clock.group = group;
  clock.frame = 0;
  clock.elapsed = 0;
  reset_clock(clock, mode, re_entered);
}

// Holds the clock frozen on `group`; the frame stays unless the group
// changes.
void freeze_on(SpriteAnimationState& clock, std::uint32_t group, bool re_entered) {
  const bool already = clock.mode == kFrozen && clock.group == group;
  if (clock.group != group) {
    clock.group = group;
    clock.frame = 0;
    clock.elapsed = 0;
  }
  if (!already) reset_clock(clock, kFrozen, re_entered);
}

// The world point of the centre of a fractional cell position, at the
// ground height there; none without a walk grid or map coordinates.
std::optional<formats::Vec3> cell_centre_world(const SessionState& session,
                                               game::movement::CellPoint position) {
  if (!session.walk_grid || !session.coordinates) return std::nullopt;
  const float x = position.x + 0.5F;
  const float y = position.y + 0.5F;
  auto world = session.coordinates->cell_to_world(x, y);
  world.y = game_updates::ground_height_at(&*session.walk_grid, x, y);
  return world;
}

// What one unit's pass needs of the App beyond the unit and its clock.
struct PassContext {
  const SessionState& session;
  Xorshift32& random;
  game::sound::SoundQueue& sounds;
  std::uint32_t act_percent;
  std::uint8_t sector;
  float dt;
};

// Advances the clock of a unit (by time, or by distance while walking) and
// plays the frame events it crossed. Players and mercenaries standing or
// walking (groups 0 and 2) are not advanced here.
void advance_and_emit(PassContext& ctx, const Entity& unit, SpriteAnimationState& clock,
                      const formats::act::ActFile& act) {
  const bool always = unit.type == EntityType::Npc || unit.type == EntityType::Monster ||
                      unit.type == EntityType::Homunculus;
  if (!always && (clock.group == 0 || clock.group == 2)) return;
  const auto position = unit.movement.position();
  const std::size_t row =
      game_updates::animation::act_row(act, clock.group, ctx.sector, clock.direction);
  if (unit.state == EntityState::Moving) {
    if (clock.mode == kLoop && row < act.actions.size()) {
      const std::size_t frames = act.actions[row].frames.size();
      if (frames > 0) {
        float delay = 1.0F;
        if (row < act.intervals.size() && act.intervals[row] >= 1.0F) delay = act.intervals[row];
        const float ms_per_frame = formats::act::kFrameStepMs * delay;
        const float cells_per_frame = ms_per_frame / formats::act::kFrameStepMs / kWalkFrameDivisor;
        const float dx = position.x - unit.last_position.x;
        const float dy = position.y - unit.last_position.y;
        const float distance = std::max(std::sqrt(dx * dx + dy * dy), 0.0F);
        const float cycle = std::max(cells_per_frame * static_cast<float>(frames), kMinWalkCycle);
        clock.walk_phase = std::fmod(clock.walk_phase + distance, cycle);
        const auto frame =
            common::saturating_cast<std::uint64_t>(std::trunc(clock.walk_phase / cells_per_frame));
        clock.frame = static_cast<std::uint32_t>(frame % frames);
      }
    }
  } else {
    clock.update(ctx.dt, act, ctx.sector);
  }
  const auto events = clock.crossed_event_ids(act, row);
  if (events.empty()) return;
  game_updates::animation::emit_act_events(events, act, cell_centre_world(ctx.session, position),
                                           ctx.random, ctx.act_percent, ctx.sounds);
}

// Plays the pose an effect forced on the unit. Returns whether the unit's
// last position moves on (a held timed pose keeps it).
bool play_forced_pose(PassContext& ctx, Entity& unit, SpriteAnimationState& clock,
                      const formats::act::ActFile& act) {
  auto& pose = unit.action_override;
  const bool timed = pose.first_flag;
  bool& started = pose.third_flag;
  const auto group = static_cast<std::uint32_t>(pose.action_index);
  if (timed) {
    freeze_on(clock, group, false);
    clock.frame = static_cast<std::uint32_t>(pose.start_frame);
    if (pose.duration_ms > 0.0F) {
      pose.duration_ms -= ctx.dt * 1000.0F;
      if (!(pose.duration_ms > 0.0F)) {
        clock.finished = true;
        pose = game::ActionOverride{};
      }
    }
    return false;
  }
  if (!started) {
    clock.group = group;
    clock.frame = static_cast<std::uint32_t>(pose.start_frame);
    clock.elapsed = 0;
    clock.finished = false;
    clock.mode = kPlayOnce;
    clock.repeats_left = 0;
    clock.hold = 0;
    if (pose.kind == game::ActionOverride::kWithFrameCount) {
      clock.fixed_duration.reset();
      clock.speed_factor = 1.0F;
      clock.frame_limit = pose.frame_count;
    } else {
      clock.fixed_duration = pose.duration_ms;
      clock.speed_factor.reset();
      clock.frame_limit.reset();
    }
    advance_and_emit(ctx, unit, clock, act);
    started = true;
    return true;
  }
  advance_and_emit(ctx, unit, clock, act);
  return true;
}

// Chooses the action and play mode for the unit's state. Returns false when
// the unit is frozen this frame (a caster: no advance, no events).
bool select_by_state(Entity& unit, SpriteAnimationState& clock, std::uint32_t index,
                     std::optional<float> skill_override, float extra_hold, bool re_entered) {
  const auto state = unit.state;
  if (skill_override) {
    std::uint32_t start = 0;
    if (unit.pending_start_frame) {
      start = *std::exchange(unit.pending_start_frame, std::nullopt);
    } else if (state == EntityState::SkillExec) {
      start = static_cast<std::uint32_t>(unit.skill_exec_start_frame());
    }
    clock.group = index;
    clock.frame = start;
    clock.elapsed = 0;
    clock.mode = kPlayOnce;
    clock.repeats_left = 0;
    clock.finished = false;
    clock.frame_limit.reset();
    if (state == EntityState::Attacking) {
      // The attack speed override is kept in the unit's client-core value.
      clock.fixed_duration.reset();
      clock.speed_factor = unit.core_value > 0.0F ? unit.core_value : 1.0F;
      clock.hold = 0;
      unit.core_value = 1.0F;
    } else {
      clock.fixed_duration = *skill_override * 1000.0F;
      clock.speed_factor.reset();
      clock.hold = extra_hold * 1000.0F;
    }
    return true;
  }
  if (plays_once(state)) {
    if (clock.group != index || clock.finished) {
      restart_clock(clock, index, kPlayOnce, re_entered);
    } else if (clock.mode != kPlayOnce) {
      reset_clock(clock, kPlayOnce, re_entered);
    } else if (re_entered) {
      clock.frame = 0;
      clock.elapsed = 0;
      clock.finished = false;
    }
    return true;
  }
  switch (state) {
    case EntityState::Attacking:
      return true;
    case EntityState::Casting:
      freeze_on(clock, index, re_entered);
      return false;
    default:
      if (clock.group != index) {
        restart_clock(clock, index, kLoop, re_entered);
      } else if (clock.mode != kLoop) {
        reset_clock(clock, kLoop, re_entered);
      } else if (re_entered) {
        clock.frame = 0;
        clock.elapsed = 0;
        clock.finished = false;
      }
      return true;
  }
}

}  // namespace

void App::animate_units(float dt) {
  auto& state = game.game_state;
  PassContext ctx{
      state.session,
      game.random,
      world.sound_queue,
      screens.config.custom.sound.act_percent,
      game_updates::animation::camera_sector(
          view.renderer ? std::optional<float>(view.renderer->camera().yaw) : std::nullopt),
      dt};
  const auto& sprites = state.sprites.unit_sprites;
  for (auto& unit : state.world.entities.iter()) {
    const auto id = unit.id;
    const auto sprite_it = sprites.find(id);
    if (sprite_it == sprites.end() || !sprite_it->second) continue;
    const auto& act = sprite_it->second->body_animation;
    auto& clock = game.sprite_animation_clocks[id];
    const auto index = static_cast<std::uint32_t>(unit.resolved_action_index(act));

    const auto skill_override = std::exchange(unit.action_length, std::nullopt);
    const float extra_hold = std::exchange(unit.hurt_hold, 0.0F);
    const bool finished_hold =
        !skill_override && plays_once(unit.state) && clock.group == index && clock.finished;

    if (const auto forced = assets.effect_holder.take_body_action_for_entity(id)) {
      game::ActionOverride pose;
      pose.kind = game::ActionOverride::kPlain;
      pose.frame_count = unit.action_override.frame_count;
      pose.action_index = forced->action;
      pose.start_frame = forced->param;
      pose.duration_ms = forced->timer;
      unit.action_override = pose;
      clock.owner_value = static_cast<std::int32_t>(unit.state_counter);
    }
    clock.direction = unit.body_direction & 0x0FU;

    // Only an ailment that stops the unit (stone, freeze, a blade stop) holds
    // its pose. A tint alone (poison, curse, bleeding) leaves it walking and
    // fighting: holding those would slide a still picture across the ground.
    bool moves_on = true;
    if (unit.action_override.kind != game::ActionOverride::kNone) {
      moves_on = play_forced_pose(ctx, unit, clock, act);
    } else if (finished_hold || game::ailment::ailment_visual(unit).frozen) {
      moves_on = false;
    } else {
      const bool re_entered = unit.state_counter != static_cast<std::uint32_t>(clock.owner_value);
      clock.owner_value = static_cast<std::int32_t>(unit.state_counter);
      if (select_by_state(unit, clock, index, skill_override, extra_hold, re_entered)) {
        advance_and_emit(ctx, unit, clock, act);
      } else {
        moves_on = false;
      }
    }
    if (moves_on) unit.last_position = unit.movement.position();
    // What the unit's state timers read to end an action state with its
    // animation.
    unit.animation_counter_seen = static_cast<std::uint32_t>(clock.owner_value);
    unit.animation_finished = clock.finished;
  }
}

void App::animate_gr2_instances(float /*dt*/, float t) {
  auto& state = game.game_state;
  auto& instances = state.sprites.gr2_instances;
  const auto& session = state.session;
  if (instances.empty() || !view.renderer || !session.walk_grid || !session.coordinates) return;
  auto& draws = view.renderer->skinned_instances();
  std::vector<renderer::Mat4> palette;
  for (auto& [id, instance] : instances) {
    auto* unit = state.world.entities.get_mut(id);
    if (unit == nullptr) continue;
    game_updates::animation::choose_gr2_clip(instance, *unit, t);
    if (const auto draw = draws.find(id); draw != draws.end()) {
      const auto position = unit->movement.position();
      draw->second.set_transform(renderer::Mat4{
          game::gr2_model::model_world_transform(position.x, position.y, &*session.walk_grid,
                                                 *session.coordinates, unit->body_direction)});
      // Both sides store matrices by columns.
      palette.clear();
      for (const auto& bone : instance.pose(t)) palette.push_back(renderer::Mat4{bone});
      draw->second.set_palette(palette);
    }
  }
}

}  // namespace kelvanor::client_core
