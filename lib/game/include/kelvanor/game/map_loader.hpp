// Loading a map: its world (RSW), ground (GND) and walkability (GAT) files
// from the archive, with what the client derives from them (cell-to-world
// coordinates, the actor lightmap) and the map's fog and indoor facts.
//
// Owns: `MapData`, a plain record the caller keeps until the next map.
// Threads: main thread (it may load the process-wide fog and indoor tables).
// Failure: an unreadable or unparsable RSW or GND gives an error of that
// kind with one error line (once per map name, given the set of names
// reported); a missing or damaged GAT only leaves the walkability parts
// absent.
#pragma once

#include <kelvanor/common/reported_once.hpp>
#include <kelvanor/formats/fog_table.hpp>
#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/gnd.hpp>
#include <kelvanor/formats/map_coordinates.hpp>
#include <kelvanor/formats/rsw.hpp>
#include <kelvanor/game/data_table/map_tables.hpp>
#include <kelvanor/game/lightmap.hpp>

#include <tl/expected.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvanor::game::map_loader {

struct MapData {
  formats::rsw::RswFile rsw;
  formats::gnd::GndFile gnd;
  std::optional<formats::gat::GatFile> gat;
  // Only with a GAT, and a ground that carries usable lightmaps.
  std::optional<lightmap::ActorLightmap> lightmap;
  // Exactly when the GAT is present.
  std::optional<formats::MapCoordinates> coordinates;
  std::optional<formats::FogEntry> fog;
  bool indoor = false;
};

// Why a map did not load: a file the archive could not give (it lacks it,
// or cannot unpack it), or one it gave that is not a valid file of its kind.
struct MapLoadError {
  enum class Kind : std::uint8_t { Unreadable, Damaged };
  Kind kind = Kind::Unreadable;
  std::string text;  // the line logged

  [[nodiscard]] const std::string& message() const { return text; }
};

// Loads the map `name` ("prontera", or with folders): the files are read as
// "data/<name>.rsw" and so on with the name unchanged, and the archive
// resolves the names through its own index. Prints one summary line to
// standard output. The fog and indoor tables are the process-wide ones. A
// failure is logged only for a name `reported` has not held yet: the caller
// keeps the set for the run.
[[nodiscard]] tl::expected<MapData, MapLoadError> load_map_data(
    const formats::GrfArchive& archive, std::string_view name,
    common::ReportedOnce<std::string>& reported);

// The same with the fog table (null: none) and the indoor set given.
[[nodiscard]] tl::expected<MapData, MapLoadError> load_map_data(
    const formats::GrfArchive& archive, std::string_view name, const formats::FogTable* fog,
    const data_table::IndoorSet& indoor, common::ReportedOnce<std::string>& reported);

}  // namespace kelvanor::game::map_loader
