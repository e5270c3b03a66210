#include <kelvanor/effects/effect_queue.hpp>
#include <kelvanor/formats/gat.hpp>
#include <kelvanor/game/data_table/map_tables.hpp>
#include <kelvanor/game/map_cloud.hpp>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace kelvanor::game::map_cloud {
namespace {

struct SamplerState {
  std::vector<std::array<float, 4>> corners;
  formats::MapCoordinates coordinates;
  std::int32_t gat_width = 0;
  std::int32_t gat_height = 0;

  float operator()(float x, float z) const {
    const auto& c = coordinates;
    const float fx = (static_cast<float>(c.cell_grid_width) / static_cast<float>(c.ground_width)) *
                     (x / c.tile_size);
    const float fz =
        (static_cast<float>(c.cell_grid_height) / static_cast<float>(c.ground_height)) *
        (z / c.tile_size);
    const float floor_x = std::floor(fx);
    const float floor_z = std::floor(fz);
    // Also refuses NaN, which no comparison admits.
    if (!(floor_x >= 0.0f && floor_z >= 0.0f && floor_x < static_cast<float>(gat_width) &&
          floor_z < static_cast<float>(gat_height))) {
      return 0.0f;
    }
    const auto cx = static_cast<std::size_t>(floor_x);
    const auto cz = static_cast<std::size_t>(floor_z);
    const std::size_t index = static_cast<std::size_t>(gat_width) * cz + cx;
    if (index >= corners.size()) return 0.0f;
    const auto& h = corners[index];
    const float u = fx - floor_x;
    const float v = fz - floor_z;
    return (h[0] * (1 - u) + h[1] * u) * (1 - v) + (h[2] * (1 - u) + h[3] * u) * v;
  }
};

}  // namespace

GroundSampler ground_sampler(const formats::gat::GatFile& gat,
                             const formats::MapCoordinates& coordinates) {
  auto state = std::make_shared<SamplerState>();
  state->corners.reserve(gat.cells.size());
  for (const auto& cell : gat.cells) state->corners.push_back(cell.heights);
  state->coordinates = coordinates;
  state->gat_width = gat.width;
  state->gat_height = gat.height;
  return [state = std::shared_ptr<const SamplerState>(std::move(state))](float x, float z) {
    return (*state)(x, z);
  };
}

void MapCloudScheduler::set_map(std::string_view map_name) {
  const auto effect = data_table::map_cloud_table::map_cloud_effect(map_name);
  map_effect_ = effect ? static_cast<std::int16_t>(effect->value()) : kNone;
}

void MapCloudScheduler::update(bool player_known, std::uint32_t player_id, bool effects_on,
                               ::kelvanor::effects::EffectQueue& queue) {
  const std::int16_t wanted = player_known && effects_on ? map_effect_ : kNone;
  if (active_ != kNone) {
    if (active_ == wanted) return;
    queue.despawn(kKey);
  }
  std::optional<models::enums::EffectId> id;
  if (wanted != kNone) {
    if (auto known = models::enums::EffectId::try_from_value(static_cast<std::uint16_t>(wanted))) {
      id = *known;
    }
  }
  if (id) {
    queue.spawn_on_keyed(*id, player_id, kKey);
    active_ = wanted;
  } else {
    active_ = kNone;
  }
}

void MapCloudScheduler::clear(::kelvanor::effects::EffectQueue& queue) {
  if (active_ != kNone) queue.despawn(kKey);
  map_effect_ = kNone;
  active_ = kNone;
}

}  // namespace kelvanor::game::map_cloud
