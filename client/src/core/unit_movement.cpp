// Units walk in step with the server's clock, their timed states run out,
// they face the way they walk, and casters turn toward their targets.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/common/numeric.hpp>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kelvanor::client_core {

namespace {

// A caster turns toward its target at most this often while casting.
constexpr float kCastFacingPeriod = 0.816F;

void face(game::Entity& unit, std::uint8_t direction) {
  unit.body_direction = direction;
  unit.facing_angle = std::fmod(static_cast<float>(direction) * 45.0F + 180.0F, 360.0F);
}

// The nearest cell, clamped to the grid's coordinate range.
std::pair<std::uint16_t, std::uint16_t> nearest_cell(game::movement::CellPoint point) {
  return {common::saturating_cast<std::uint16_t>(std::round(point.x)),
          common::saturating_cast<std::uint16_t>(std::round(point.y))};
}

}  // namespace

void App::update_unit_movement(float dt, float t) {
  auto& state = game.game_state;
  const auto& clock = state.session.server_clock;
  const std::uint32_t now = now_ms();
  for (auto& unit : state.world.entities.iter()) {
    auto& walk = unit.movement;
    if (walk.correction_left > 0.0F)
      walk.correction_left = std::max(walk.correction_left - dt, 0.0F);
    // A walk timed by the server is re-anchored every frame, so that a late
    // time answer or a clock correction moves it at once.
    if (walk.moving && walk.server_start_tick) {
      walk.rebase_source_time(clock.start_time(*walk.server_start_tick, now));
    }
    walk.update(t);
  }
}

void App::tick_unit_states(float dt) {
  auto& units = game.game_state.world.entities;
  const auto& sprites = game.game_state.sprites.unit_sprites;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> turns;  // (caster, target)
  for (auto& unit : units.iter()) {
    const auto id = unit.id;
    unit.update_state(dt, sprites.contains(id));
    if (const auto direction = unit.movement.movement_direction()) face(unit, *direction);
    if (unit.state == game::EntityState::Casting && unit.cast_target) {
      // The casting-facing timer.
      unit.cast_word += dt;
      if (unit.cast_word >= kCastFacingPeriod) {
        unit.cast_word -= kCastFacingPeriod;
        turns.emplace_back(id, *unit.cast_target);
      }
    }
  }
  for (const auto& [caster_id, target_id] : turns) {
    const auto* target = units.get(target_id);
    auto* caster = units.get_mut(caster_id);
    if (target == nullptr || caster == nullptr) continue;
    const auto from = nearest_cell(caster->movement.position());
    const auto to = nearest_cell(target->movement.position());
    if (const auto direction = game::movement::direction_from_positions(from.first, from.second,
                                                                        to.first, to.second)) {
      face(*caster, *direction);
    }
  }
}

}  // namespace kelvanor::client_core
