// What the combat arms share: where an arrow ends on a cell and how long it
// flies, the timing of a volley of arrows, the arrows of an arrow shower,
// and the body-hit sound of a player's class.
//
// Threads: main thread (the data table: any). Failure: none; a class
// without a row gives none.
#pragma once

#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/map_coordinates.hpp>
#include <kelvanor/game/arrow.hpp>
#include <kelvanor/game/scheduled_hit.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::client_core {
struct App;
}  // namespace kelvanor::client_core

namespace kelvanor::client_core::events::combat_helpers {

// Queues a hit due on a unit, unless the hits due on it reach their bound
// (one warning for the app's lifetime); whether it was queued.
bool queue_hit(App& app, game::scheduled_hit::ScheduledHitQueue& queue,
               const game::scheduled_hit::ScheduledHit& hit);

// The shortest flight an arrow record keeps, and the spacing of a volley.
inline constexpr float kMinArrowFlight = 0.05F;
inline constexpr float kArrowSpacing = 0.2F;

// The centre of cell (x, y) on the ground: its world x and z, and the
// ground height interpolated from the cell's corners (0 outside the height
// grid).
[[nodiscard]] game::arrow::Point3 cell_ground_point(const formats::MapCoordinates& coordinates,
                                                    const formats::gat::GatFile& grid, float x,
                                                    float y);

// Where an arrow to cell (x, y) ends: the cell's centre, 10 units above the
// ground there (the ground outside the height grid counts as 0).
[[nodiscard]] game::arrow::Point3 arrow_end_point(const formats::MapCoordinates& coordinates,
                                                  const formats::gat::GatFile& grid, float x,
                                                  float y);

// The arrows of one volley from `from` to `to` that land `hit_secs` after
// they are made: the first leaves when it still lands on time (at once when
// the flight is longer), the others `kArrowSpacing` apart; `count` below 2
// is one arrow. Each keeps at least `kMinArrowFlight` of flight.
[[nodiscard]] std::vector<game::arrow::ArrowProjectile> arrow_volley(game::arrow::Point3 from,
                                                                     game::arrow::Point3 to,
                                                                     float hit_secs, float flight,
                                                                     std::uint16_t count);

// One arrow of an arrow shower cast from (caster_x, caster_y): its end point
// on cell (x, y) and its flight over the distance between the two cells.
struct ArrowLeg {
  game::arrow::Point3 end;
  float flight = 0;
};
[[nodiscard]] ArrowLeg arrow_shower_leg(const formats::MapCoordinates& coordinates,
                                        const formats::gat::GatFile& grid, std::uint16_t caster_x,
                                        std::uint16_t caster_y, std::int32_t x, std::int32_t y);

// The rows of the body-hit sound table, one "file<TAB>class numbers" a row.
// Generated from client/data/body_hit_sounds.txt.
[[nodiscard]] std::span<const std::string_view> body_hit_sound_rows();

// The sound of a hit on the body of a player or mercenary of class `job`;
// none for a number that is no player class.
[[nodiscard]] std::optional<std::string_view> body_hit_sound(std::uint16_t job);

}  // namespace kelvanor::client_core::events::combat_helpers
