#include "events/skill_units.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/effects/skill_effects.hpp>
#include <kelvanor/effects/skill_units.hpp>
#include <kelvanor/game/arrow.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/renderer/graffiti.hpp>

#include "core/cells.hpp"
#include "events/combat_helpers.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>

namespace kelvanor::client_core {

namespace events::skill_units {

namespace {

namespace ev = game::event;
using models::enums::EffectId;
using models::enums::SkillEnum;

auto& skill_units_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::skill_units");
  return logger;
}

constexpr std::uint8_t kTrapTypes[] = {143, 144, 145, 147, 148, 149, 150, 151, 152, 153};
// The trap type that also stands in a shock wave.
constexpr std::uint8_t kShockwaveTrap = 148;
// The attackable unit type that is both a record and an effect.
constexpr std::uint8_t kRecordedUnit = 141;
constexpr std::uint8_t kFireWall = 127;
constexpr std::uint8_t kPortal = 128;
constexpr std::uint8_t kOpenPortal = 129;
constexpr std::uint8_t kFirePillar = 189;
// A direction step of a unit, in radians (a turn over eight).
constexpr float kDirectionRadians = 0.7853982F;
// The share of the caster's attack motion that an arrow shower takes to
// reach its hit frame.
constexpr float kShowerMotion = 0.6F;

using Point = std::array<float, 3>;

Point as_point(const game::arrow::Point3& p) { return {p.x, p.y, p.z}; }

// Cells travel as signed 16-bit numbers.
std::int16_t signed_cell(std::uint16_t value) { return static_cast<std::int16_t>(value); }
std::uint16_t stored_cell(std::int16_t value) {
  return static_cast<std::uint16_t>(std::max<std::int16_t>(value, 0));
}

// Makes the picture of the held ground text `id` and counts it among the
// pictures; whether it was made. A failure is warned of once: the letter
// sheet is all a picture can lack, and the renderer names that.
bool make_picture(App& app, std::uint32_t id) {
  auto& record = app.game.game_state.world.graffiti.at(id);
  auto& pictures = app.event_handling.graffiti_pictures;
  record.pictured = app.build_graffiti_texture(renderer::graffiti::texture_key(id), record.text);
  if (record.pictured) {
    pictures.insert(id);
    return true;
  }
  pictures.erase(id);
  if (!std::exchange(app.event_handling.graffiti_failure_reported, true)) {
    skill_units_log()->warn("Failed to compose graffiti texture for unit {}", id);
  }
  return false;
}

// The loaded map's grid and coordinates, when both are there.
struct LoadedMap {
  const formats::gat::GatFile& grid;
  const formats::MapCoordinates& coordinates;
};
std::optional<LoadedMap> loaded_map(const App& app) {
  const auto& session = app.game.game_state.session;
  if (!session.walk_grid || !session.coordinates) return std::nullopt;
  return LoadedMap{*session.walk_grid, *session.coordinates};
}

Point ground_point(const LoadedMap& map, std::int16_t x, std::int16_t y) {
  return as_point(combat_helpers::cell_ground_point(map.coordinates, map.grid, x, y));
}

}  // namespace

bool is_trap_like(std::uint8_t unit_type) {
  return std::find(std::begin(kTrapTypes), std::end(kTrapTypes), unit_type) != std::end(kTrapTypes);
}

std::optional<std::string_view> appearance_sound(std::uint8_t unit_type, Xorshift32& random) {
  switch (unit_type) {
    case kPortal:
    case kOpenPortal:
      return "effect\\EF_Portal.wav";
    case kFireWall:
      return "effect\\EF_FireWall.wav";
    case kFirePillar:
      if ((random.next() & 7U) == 0) return "effect\\화염진.wav";
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

void on_ground_skill_used(App& app, EventLoop& /*loop*/, const ev::GroundSkillUsed& p) {
  if (!p.skill) {
    if (app.game.game_state.unknown_news_skills.first(p.skill_id)) {
      skill_units_log()->warn(
          "Ground skill by {} names unknown skill {}; dropped, as is all news of it", p.aid,
          p.skill_id);
    }
    return;
  }
  const auto skill = *p.skill;
  auto& state = app.game.game_state;
  auto& units = state.world.entities;
  units.show_skill_chat_bubble(p.aid, skill, app.game.game_state.loaded_skill_names());
  units.apply_ground_skill(skill, p.aid, p.x, p.y);

  const auto map = loaded_map(app);
  const auto x = signed_cell(p.x);
  const auto y = signed_cell(p.y);
  const auto placed = effects::skill_effects::ground_placed_effect(skill, p.level);
  if (!placed.empty() && map) {
    const auto target = ground_point(*map, x, y);
    auto& queue = app.world.effect_queue;
    const auto potion = effects::skill_effects::potion_throw_index(skill, p.level);
    const auto* caster = units.get(p.aid);
    if (potion && caster != nullptr) {
      const auto position = caster->movement.position();
      const auto from = combat_helpers::arrow_end_point(map->coordinates, map->grid,
                                                        cells::nearest_cell(position.x),
                                                        cells::nearest_cell(position.y));
      queue.spawn_trail_with_count(EffectId::Throwitem2, as_point(from), target, *potion);
    }
    for (const auto id : placed) queue.spawn_at(id, target);
  }

  if (skill == SkillEnum::AcShower && x >= 0 && y >= 0) app.spawn_arrow_shower(p.aid, p.x, p.y);

  if ((skill == SkillEnum::HtDetecting || skill == SkillEnum::SnSight) && map &&
      state.sprites.falcons.contains(p.aid)) {
    const float cx = static_cast<float>(x) + 0.5F;
    const float cy = static_cast<float>(y) + 0.5F;
    const auto prey = map->coordinates.cell_to_world(cx, cy);
    app.start_falcon_flight(p.aid, renderer::Vec3{prey.x, map->grid.get_height(cx, cy), prey.z});
  }
}

void on_skill_unit_appeared(App& app, EventLoop& /*loop*/, const ev::SkillUnitAppeared& p) {
  const auto map = loaded_map(app);
  if (!map) return;
  const auto x = signed_cell(p.x);
  const auto y = signed_cell(p.y);
  const auto point = ground_point(*map, x, y);
  const std::uint8_t type = p.job;
  const std::uint32_t id = p.aid;
  auto& world_state = app.game.game_state.world;
  auto& queue = app.world.effect_queue;
  auto& holder = app.assets.effect_holder;
  const TrapUnit record{stored_cell(x), stored_cell(y), type, point};
  // Whether the unit's ground effect is to be made: one already shown that
  // moved takes its effect along, and past the map's bound a new unit shows
  // none, so that a new unit never walks the live effects.
  const auto needs_effect = [&] {
    auto& shown = world_state.ground_effects;
    const bool known = shown.contains(id);
    if (!shown.insert_or_assign(id, record)) return false;
    return !(known && holder.reposition_by_key(id, point));
  };

  if (type == kShockwaveTrap && needs_effect()) {
    queue.spawn_at_keyed(EffectId::Shockwave, point, id);
  }
  if (is_trap_like(type)) {
    if (p.is_visible) {
      world_state.traps.erase(id);
      app.register_skill_unit(id, record);
    } else {
      // A trap already seen stays visible.
      world_state.traps.insert_or_assign(id, record);
    }
    return;
  }
  if (!p.is_visible) return;
  if (type == kRecordedUnit) app.register_skill_unit(id, record);

  const auto effect =
      effects::skill_units::skill_unit_effect(type, app.screens.config.show_skill_effects);
  if (!effect) return;
  // A unit already shown has moved: its effect follows, without a sound.
  if (!needs_effect()) return;
  if (const auto sound = appearance_sound(type, app.game.random)) {
    app.world.sound_queue.world_at_depth(std::string(*sound),
                                         formats::Vec3{point[0], point[1], point[2]}, 0.0F);
  }
  queue.spawn_at_keyed(*effect, point, id);
}

void on_skill_unit_vanished(App& app, EventLoop& /*loop*/, const ev::SkillUnitVanished& p) {
  const std::uint32_t id = p.aid;
  app.world.effect_queue.despawn(id);
  auto& state = app.game.game_state;
  if (state.actions.attack_target == id) state.actions.attack_target.reset();
  auto& world_state = state.world;
  world_state.scheduled_hits.erase(id);
  world_state.skill_units.erase(id);
  world_state.ground_effects.erase(id);
  world_state.traps.erase(id);
  world_state.graffiti.erase(id);
  world_state.graffiti_waiting.erase(id);
  world_state.talk_boxes.erase(id);
}

void on_graffiti_appeared(App& app, EventLoop& /*loop*/, ev::GraffitiAppeared& p) {
  auto& state = app.game.game_state;
  const auto& units = state.world.entities;
  const auto* creator = units.get(units.resolve_key(p.creator_aid));
  const float angle =
      creator != nullptr ? static_cast<float>(creator->body_direction) * kDirectionRadians : 0.0F;
  auto& graffiti = state.world.graffiti;
  // A text sent again for its id keeps its picture until the new one
  // replaces it, or its place among the texts waiting for one; a ground
  // text past the map's bound is not kept, nor is its picture made.
  const auto held = graffiti.find(p.aid);
  const bool had_picture = held != graffiti.end() && held->second.pictured;
  if (!graffiti.insert_or_assign(p.aid,
                                 Graffiti{std::move(p.msg), stored_cell(signed_cell(p.x)),
                                          stored_cell(signed_cell(p.y)), angle, had_picture})) {
    return;
  }
  if (!app.view.renderer || !app.assets.archive) {
    graffiti.at(p.aid).pictured = false;
    return;
  }
  auto& waiting = state.world.graffiti_waiting;
  const bool was_waiting = waiting.contains(p.aid);
  // Only the pictures of ground texts still there count toward the bound,
  // however many came and went since the last frame; the places they leave
  // go to the texts waiting longest, before this one.
  app.release_graffiti_pictures();
  // A waiting text got its picture from its new words, or waits on.
  if (was_waiting) return;
  // A text sent again for its id replaces its own picture.
  const auto& pictures = app.event_handling.graffiti_pictures;
  if (!pictures.contains(p.aid) && pictures.size() >= kMaxGraffitiPictures) {
    if (!std::exchange(app.event_handling.graffiti_bound_reported, true)) {
      skill_units_log()->warn(
          "{} ground texts have pictures: ground text {} and any further one wait until one "
          "goes",
          kMaxGraffitiPictures, p.aid);
    }
    graffiti.at(p.aid).pictured = false;
    waiting.push(p.aid);
    return;
  }
  (void)make_picture(app, p.aid);
}

void on_cell_type_changed(App& app, EventLoop& /*loop*/, const ev::CellTypeChanged& p) {
  auto& grid = app.game.game_state.session.walk_grid;
  if (!grid) return;
  const std::int32_t x = signed_cell(p.x);
  const std::int32_t y = signed_cell(p.y);
  if (x < 0 || y < 0 || x >= grid->width || y >= grid->height) return;
  const auto index = static_cast<std::size_t>(x) +
                     static_cast<std::size_t>(y) * static_cast<std::size_t>(grid->width);
  if (index >= grid->cells.size()) return;
  // The same word the map file's cell types are read into.
  grid->cells[index].flags =
      formats::gat::GatCell::flags_for_type(static_cast<std::uint32_t>(p.atype));
}

void on_skill_unit_revealed(App& app, EventLoop& /*loop*/, const ev::SkillUnitChanged& p) {
  auto& world_state = app.game.game_state.world;
  const auto hidden = world_state.traps.find(p.aid);
  if (hidden == world_state.traps.end()) return;
  const auto record = hidden->second;
  world_state.traps.erase(hidden);
  world_state.skill_units.insert_or_assign(p.aid, record);
}

}  // namespace events::skill_units

void App::register_skill_unit(std::uint32_t id, const TrapUnit& unit) {
  auto& units = game.game_state.world.skill_units;
  const auto previous = units.find(id);
  const bool moved =
      previous != units.end() && (previous->second.x != unit.x || previous->second.y != unit.y);
  units.insert_or_assign(id, unit);
  if (moved && view.renderer) view.renderer->remove_skill_unit_model(id);
}

void App::spawn_arrow_shower(std::uint32_t caster_id, std::uint16_t x, std::uint16_t y) {
  namespace combat = events::combat_helpers;
  const auto& session = game.game_state.session;
  if (!session.walk_grid || !session.coordinates) return;
  const auto* caster = game.game_state.world.entities.get(caster_id);
  if (caster == nullptr) return;
  const auto& grid = *session.walk_grid;
  const auto& coordinates = *session.coordinates;
  const auto position = caster->movement.position();
  const auto cx = cells::nearest_cell(position.x);
  const auto cy = cells::nearest_cell(position.y);
  const auto from = combat::arrow_end_point(coordinates, grid, cx, cy);
  const float hit_time =
      events::skill_units::kShowerMotion *
      atk_keyframe_fraction(caster_id, caster->action_index(), caster->body_direction);
  auto& world_state = game.game_state.world;
  for (const auto& [cell_x, cell_y] : game::arrow::arrow_shower_cells(x, y)) {
    const auto leg = combat::arrow_shower_leg(coordinates, grid, cx, cy, cell_x, cell_y);
    game::arrow::ArrowProjectile arrow;
    arrow.from = from;
    arrow.to = leg.end;
    arrow.age = 0.0F;
    arrow.delay = std::max(hit_time - leg.flight, 0.0F);
    arrow.flight = std::max(leg.flight, combat::kMinArrowFlight);
    if (!world_state.launch_arrow(arrow)) break;
  }
}

void App::release_graffiti_pictures() {
  auto& pictures = event_handling.graffiti_pictures;
  auto& world_state = game.game_state.world;
  const auto& records = world_state.graffiti;
  for (auto it = pictures.begin(); it != pictures.end();) {
    const auto record = records.find(*it);
    if (record != records.end() && record->second.pictured) {
      ++it;
      continue;
    }
    if (view.renderer) view.renderer->texture_cache().remove(renderer::graffiti::texture_key(*it));
    it = pictures.erase(it);
  }
  // Each place free goes to the text that has waited longest. One that
  // cannot be drawn stays blank: the others could not be either.
  auto& waiting = world_state.graffiti_waiting;
  while (pictures.size() < events::skill_units::kMaxGraffitiPictures) {
    const auto next = waiting.pop();
    if (!next) break;
    const auto record = records.find(*next);
    if (record == records.end() || record->second.pictured) continue;
    if (!events::skill_units::make_picture(*this, *next)) break;
  }
}

bool App::build_graffiti_texture(std::string_view key, std::string_view text) {
  if (!view.renderer || !assets.archive) return false;
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  return view.renderer->build_graffiti_texture(key, bytes, assets.archive);
}

}  // namespace kelvanor::client_core
