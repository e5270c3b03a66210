// The tables keyed by map name: display names, rectangles on the world-map
// picture, the sky clouds and background colours of some maps, the fog
// parameters and the set of indoor maps.
//
// Owns: `MapNameTable` and `MapPositionTable` (built once at start-up), the
// constant cloud and colour rows, and the process-wide fog and indoor
// tables, loaded by the first call that asks for them and kept, a failed
// outcome included, until the program ends.
// Threads: the start-up tables are built on the main thread and read-only
// afterwards. `fog_table` and `indoor_table` may be called from any thread:
// the first caller loads, concurrent callers wait for it.
// Failure: nothing fails; missing files give empty tables (none for the fog
// table) with one log line, and malformed lines are skipped.
#pragma once

#include <kelvanor/game/data_table/archive_fwd.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace kelvanor::formats {
class FogTable;
}  // namespace kelvanor::formats

namespace kelvanor::game {

// The lookup key of a map name: white space trimmed, lower-cased, and one
// trailing ".gat" or ".rsw" removed ("Vudirivi.gat" gives "vudirivi").
[[nodiscard]] std::string map_key(std::string_view name);

}  // namespace kelvanor::game

namespace kelvanor::game::data_table {

struct MapNameTable {
  std::unordered_map<std::string, std::string> names;

  [[nodiscard]] static MapNameTable load(const formats::GrfArchive& archive);
  // Lines "map#display name#" (any text encoding the game's tables use).
  [[nodiscard]] static MapNameTable parse(std::span<const std::uint8_t> bytes);
  [[nodiscard]] std::optional<std::string_view> display_name(std::string_view map_name) const;
};

// A map's rectangle on the world-map picture, in its pixels, bounds inclusive.
struct WorldMapRect {
  std::uint16_t x_min = 0;
  std::uint16_t y_min = 0;
  std::uint16_t x_max = 0;
  std::uint16_t y_max = 0;
  // The first number of the file line, as read.
  std::uint8_t kind = 0;

  friend bool operator==(const WorldMapRect&, const WorldMapRect&) = default;
};

struct MapPositionTable {
  std::unordered_map<std::string, WorldMapRect> rects;

  [[nodiscard]] static MapPositionTable load(const formats::GrfArchive& archive);
  // Lines "kind#map#x_min#y_min#x_max#y_max#" read as UTF-8.
  [[nodiscard]] static MapPositionTable parse(std::span<const std::uint8_t> bytes);
  [[nodiscard]] std::optional<WorldMapRect> rect(std::string_view map_name) const;
  // The smallest rectangle that holds the point, with its map key; of equal
  // areas the first met wins, in no defined order.
  [[nodiscard]] std::optional<std::pair<std::string, WorldMapRect>> at_pixel(std::uint16_t x,
                                                                             std::uint16_t y) const;
};

namespace map_cloud_table {

// The file name part of a map path: after the last '/' or '\', trailing NUL
// characters removed, and a final ".rsw" in any letter case removed.
[[nodiscard]] std::string map_stem(std::string_view map_name);
// The sky cloud effect of a map, by its stem compared without ASCII case.
[[nodiscard]] std::optional<models::enums::EffectId> map_cloud_effect(std::string_view map_name);
// The background colour (red, green, blue in 0..1) of a map, matched alike.
[[nodiscard]] std::optional<std::array<float, 3>> map_background_color(std::string_view map_name);

}  // namespace map_cloud_table

// The fog table of the process: loaded from `archive` by the first call,
// later calls return the same outcome and ignore their argument. Null when
// the file is missing or does not parse.
[[nodiscard]] const formats::FogTable* fog_table(const formats::GrfArchive& archive);

using IndoorSet = std::unordered_set<std::string>;

// The lower-case world file names ("prt_in.rsw") of the indoor maps, loaded
// like `fog_table`; empty when the file is missing.
[[nodiscard]] const IndoorSet& indoor_table(const formats::GrfArchive& archive);

// The indoor table file's lines read into the set (UTF-8, invalid sequences
// replaced).
[[nodiscard]] IndoorSet parse_indoor_table(std::span<const std::uint8_t> bytes);

}  // namespace kelvanor::game::data_table
