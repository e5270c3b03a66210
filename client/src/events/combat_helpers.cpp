// Arrows in flight and the sound of a shown hit.
#include "events/combat_helpers.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/common/log.hpp>
#include <kelvanor/game/sound/tables.hpp>
#include <kelvanor/models/enums/class.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

namespace kelvanor::client_core {

namespace events::combat_helpers {

namespace {

auto& combat_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::combat_helpers");
  return logger;
}

// How far above the ground arrows fly (world y grows downward).
constexpr float kArrowHeight = 10.0F;

struct BodyHitTable {
  std::unordered_map<std::uint16_t, std::string_view> by_class;
  std::string_view other;
};

// The table's rows as a map from class number to file; a malformed entry
// or a class listed twice is logged and left out.
BodyHitTable build_body_hit_table() {
  BodyHitTable table;
  for (const auto row : body_hit_sound_rows()) {
    const auto tab = row.find('\t');
    const auto file = row.substr(0, tab);
    if (tab == std::string_view::npos) {
      table.other = file;
      continue;
    }
    auto rest = row.substr(tab + 1);
    while (!rest.empty()) {
      const auto space = rest.find(' ');
      const auto word = rest.substr(0, space);
      rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
      if (word.empty()) continue;
      std::uint16_t job = 0;
      const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), job);
      if (error != std::errc{} || end != word.data() + word.size()) {
        combat_log()->error("Body-hit sound table: bad class {}", word);
        continue;
      }
      if (!table.by_class.emplace(job, file).second) {
        combat_log()->error("Body-hit sound table: class {} listed twice", job);
      }
    }
  }
  return table;
}

}  // namespace

game::arrow::Point3 cell_ground_point(const formats::MapCoordinates& coordinates,
                                      const formats::gat::GatFile& grid, float x, float y) {
  const float cx = x + 0.5F;
  const float cy = y + 0.5F;
  const auto point = coordinates.cell_to_world(cx, cy);
  // Checked on the cell itself: the centre of the row before the first
  // still falls within the first row's heights.
  const bool inside = x >= 0.0F && y >= 0.0F && x < static_cast<float>(grid.width) &&
                      y < static_cast<float>(grid.height);
  const float ground = inside ? grid.get_height(cx, cy) : 0.0F;
  return {point.x, ground, point.z};
}

game::arrow::Point3 arrow_end_point(const formats::MapCoordinates& coordinates,
                                    const formats::gat::GatFile& grid, float x, float y) {
  auto point = cell_ground_point(coordinates, grid, x, y);
  point.y -= kArrowHeight;
  return point;
}

std::vector<game::arrow::ArrowProjectile> arrow_volley(game::arrow::Point3 from,
                                                       game::arrow::Point3 to, float hit_secs,
                                                       float flight, std::uint16_t count) {
  // The later of the hit and the landing, less the flight; a comparison
  // that is not a number keeps the hit.
  const float later = hit_secs < flight ? flight : hit_secs;
  const float first_delay = later - flight;
  const std::uint16_t n = count >= 2 ? count : 1;
  const float kept_flight = flight < kMinArrowFlight ? kMinArrowFlight : flight;
  std::vector<game::arrow::ArrowProjectile> arrows;
  arrows.reserve(n);
  for (std::uint16_t i = 0; i < n; ++i) {
    const float delay = first_delay + static_cast<float>(i) * kArrowSpacing;
    game::arrow::ArrowProjectile arrow;
    arrow.from = from;
    arrow.to = to;
    arrow.delay = delay < 0.0F ? 0.0F : delay;
    arrow.flight = kept_flight;
    arrows.push_back(arrow);
  }
  return arrows;
}

ArrowLeg arrow_shower_leg(const formats::MapCoordinates& coordinates,
                          const formats::gat::GatFile& grid, std::uint16_t caster_x,
                          std::uint16_t caster_y, std::int32_t x, std::int32_t y) {
  const float dx = static_cast<float>(x) - static_cast<float>(caster_x);
  const float dy = static_cast<float>(y) - static_cast<float>(caster_y);
  return {arrow_end_point(coordinates, grid, static_cast<float>(x), static_cast<float>(y)),
          game::arrow::flight_secs_for_cell_distance(std::sqrt(dx * dx + dy * dy))};
}

std::optional<std::string_view> body_hit_sound(std::uint16_t job) {
  static const BodyHitTable table = build_body_hit_table();
  if (!models::enums::JobName::try_from_value(job)) return std::nullopt;
  const auto found = table.by_class.find(job);
  return found != table.by_class.end() ? found->second : table.other;
}

bool queue_hit(App& app, game::scheduled_hit::ScheduledHitQueue& queue,
               const game::scheduled_hit::ScheduledHit& hit) {
  if (queue.push(hit)) return true;
  // A server announcing ever more hits would otherwise take all memory.
  if (!std::exchange(app.event_handling.hit_bound_reported, true)) {
    combat_log()->warn(
        "{} hits due on unit {}: any further hit on a unit that many wait on is "
        "not shown",
        game::scheduled_hit::ScheduledHitQueue::kMaxHits, hit.target);
  }
  return false;
}

}  // namespace events::combat_helpers

void App::spawn_arrow_projectile(std::uint16_t source_x, std::uint16_t source_y,
                                 std::uint16_t target_x, std::uint16_t target_y,
                                 std::int32_t hit_ms, std::uint16_t count) {
  namespace combat = events::combat_helpers;
  const auto& session = game.game_state.session;
  if (!session.walk_grid || !session.coordinates) return;
  const auto& grid = *session.walk_grid;
  const auto& coordinates = *session.coordinates;
  const auto from = combat::arrow_end_point(coordinates, grid, source_x, source_y);
  const auto to = combat::arrow_end_point(coordinates, grid, target_x, target_y);
  const float dx = static_cast<float>(target_x) - static_cast<float>(source_x);
  const float dy = static_cast<float>(target_y) - static_cast<float>(source_y);
  const float flight = game::arrow::flight_secs_for_cell_distance(std::sqrt(dx * dx + dy * dy));
  const float hit_secs = static_cast<float>(hit_ms) / 1000.0F;
  // No volley is made larger than the arrows that may fly.
  const auto arrows = static_cast<std::uint16_t>(std::min<std::size_t>(count, World::kMaxArrows));
  for (const auto& arrow : combat::arrow_volley(from, to, hit_secs, flight, arrows)) {
    if (!game.game_state.world.launch_arrow(arrow)) break;
  }
}

void App::queue_hit_sound(std::uint32_t target, std::uint32_t attacker, bool skill_hit) {
  namespace tables = game::sound::tables;
  using game::EntityType;
  using models::enums::JobName;
  const std::uint32_t r = game.random.next();
  const auto& world_state = game.game_state.world;
  const auto& units = world_state.entities;
  const auto* hit = units.get(target);
  std::string name;
  if (skill_hit) {
    name = tables::skill_hit_sound(r);
  } else if (hit == nullptr || hit->type == EntityType::Npc || hit->type == EntityType::Monster ||
             hit->type == EntityType::Homunculus) {
    const auto* striker = units.get(attacker);
    const std::uint8_t weapon = striker != nullptr ? striker->weapon_type : 255;
    // Only the local player's own Taekwon kicks sound as kicks.
    bool taekwon = false;
    if (striker != nullptr && units.player_id() == attacker) {
      const auto job = JobName::try_from_value(striker->class_);
      taekwon = job && *job == JobName::Taekwon;
    }
    name = tables::weapon_hit_sound(weapon, r, taekwon);
  } else if (const auto body = events::combat_helpers::body_hit_sound(hit->class_)) {
    name = std::string(*body);
  } else {
    name = tables::skill_hit_sound(r);
  }

  std::optional<formats::Vec3> position = entity_world_pos(target);
  if (!position) {
    const auto trap = world_state.skill_units.find(target);
    if (trap == world_state.skill_units.end()) return;
    const auto& at = trap->second.position;
    position = formats::Vec3{at[0], at[1], at[2]};
  }
  world.sound_queue.world_at_depth(std::move(name), *position, 0.0F);
}

}  // namespace kelvanor::client_core
