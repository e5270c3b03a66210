#include <kelvanor/common/log.hpp>
#include <kelvanor/common/text.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/game/map_loader.hpp>
#include <kelvanor/resources/paths.hpp>

#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <utility>

namespace kelvanor::game::map_loader {
namespace {

std::shared_ptr<spdlog::logger> log() { return common::logger("kelvanor_game::map_loader"); }

// The file-name part of a map name, ASCII letters in lower case.
std::string lower_last_component(std::string_view name) {
  const auto slash = name.find_last_of("/\\");
  std::string out(slash == std::string_view::npos ? name : name.substr(slash + 1));
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::optional<formats::gat::GatFile> read_gat(const formats::GrfArchive& archive,
                                              std::string_view name) {
  const auto bytes = archive.read_file(resources::map::gat(name));
  if (!bytes) return std::nullopt;
  auto gat = formats::gat::GatFile::parse(*bytes);
  if (!gat) return std::nullopt;
  return std::move(*gat);
}

// The failure, logged as one error line the first time the map fails.
tl::unexpected<MapLoadError> failed(MapLoadError::Kind kind, std::string text,
                                    std::string_view name,
                                    common::ReportedOnce<std::string>& reported) {
  if (reported.first(name)) log()->error("{}", text);
  return tl::make_unexpected(MapLoadError{kind, std::move(text)});
}

}  // namespace

tl::expected<MapData, MapLoadError> load_map_data(const formats::GrfArchive& archive,
                                                  std::string_view name,
                                                  common::ReportedOnce<std::string>& reported) {
  return load_map_data(archive, name, data_table::fog_table(archive),
                       data_table::indoor_table(archive), reported);
}

tl::expected<MapData, MapLoadError> load_map_data(const formats::GrfArchive& archive,
                                                  std::string_view name,
                                                  const formats::FogTable* fog,
                                                  const data_table::IndoorSet& indoor,
                                                  common::ReportedOnce<std::string>& reported) {
  using Kind = MapLoadError::Kind;
  const auto fail = [&](Kind kind, std::string text) {
    return failed(kind, std::move(text), name, reported);
  };
  const auto rsw_path = resources::map::rsw(name);
  const auto rsw_bytes = archive.read_file(rsw_path);
  if (!rsw_bytes) {
    return fail(Kind::Unreadable,
                fmt::format("Failed to read RSW {}: {}", rsw_path, rsw_bytes.error().to_string()));
  }
  auto rsw = formats::rsw::RswFile::parse(*rsw_bytes);
  if (!rsw) {
    return fail(Kind::Damaged, fmt::format("Failed to parse RSW: {}", rsw.error().to_string()));
  }
  const auto gnd_path = resources::map::gnd(name);
  const auto gnd_bytes = archive.read_file(gnd_path);
  if (!gnd_bytes) {
    return fail(Kind::Unreadable,
                fmt::format("Failed to read GND {}: {}", gnd_path, gnd_bytes.error().to_string()));
  }
  auto gnd = formats::gnd::GndFile::parse(*gnd_bytes);
  if (!gnd) {
    return fail(Kind::Damaged, fmt::format("Failed to parse GND: {}", gnd.error().to_string()));
  }
  // The name comes from the server.
  fmt::print("Map: {} ({}x{}, {} textures, {} surfaces, {} lightmaps)\n",
             common::text::escape_controls(name), gnd->width, gnd->height,
             gnd->texture_names.size(), gnd->surfaces.size(), gnd->lightmaps.size());
  std::fflush(stdout);

  MapData data;
  data.rsw = std::move(*rsw);
  data.gnd = std::move(*gnd);
  data.gat = read_gat(archive, name);
  if (data.gat) {
    data.coordinates = formats::MapCoordinates{
        .tile_size = data.gnd.zoom,
        .cell_grid_width = data.gat->width,
        .cell_grid_height = data.gat->height,
        .ground_width = data.gnd.width,
        .ground_height = data.gnd.height,
    };
    data.lightmap = lightmap::ActorLightmap::build(data.gnd, *data.gat);
  }
  if (fog) data.fog = fog->get(fmt::format("{}.rsw", name));
  const auto component = lower_last_component(name);
  data.indoor = indoor.contains(component + ".rsw");
  log()->info("Map {}.rsw indoor={}", component, data.indoor);
  return data;
}

}  // namespace kelvanor::game::map_loader
