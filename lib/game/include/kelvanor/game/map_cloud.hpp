// The map's sky cloud, kept attached to the local player while the map has
// one, and the ground-height function the effect runtime sits effects on.
//
// Owns: `MapCloudScheduler` (main thread) and the state of the functions
// `ground_sampler` returns (immutable, shared by every copy of the function;
// any thread may call it).
// Failure: nothing here fails; the sampler gives 0.0 off the grid.
#pragma once

#include <kelvanor/effects/effect.hpp>
#include <kelvanor/formats/map_coordinates.hpp>

#include <cstdint>
#include <functional>
#include <string_view>

namespace kelvanor::effects {
class EffectQueue;
}  // namespace kelvanor::effects

namespace kelvanor::game::map_cloud {

// World (x, z) → ground height in world units.
using GroundSampler = ::kelvanor::effects::GroundSampler;

[[nodiscard]] GroundSampler ground_sampler(const formats::gat::GatFile& gat,
                                           const formats::MapCoordinates& coordinates);

class MapCloudScheduler {
 public:
  // The one effect-queue key of the cloud.
  static constexpr std::uint32_t kKey = 0xFFEFFFFFu;
  static constexpr std::int16_t kNone = -1;

  // Takes the new map's cloud effect (or none); what is spawned stays until
  // the next `update`.
  void set_map(std::string_view map_name);
  // Once a frame: spawns the cloud on the player, or moves it to another
  // effect, or despawns it when the player is unknown, effects are off or the
  // map has none.
  void update(bool player_known, std::uint32_t player_id, bool effects_on,
              ::kelvanor::effects::EffectQueue& queue);
  // Forgets the map and despawns the cloud.
  void clear(::kelvanor::effects::EffectQueue& queue);
  // Forgets the spawned cloud without despawning it (the effect queue was
  // emptied); the map's cloud spawns again on the next `update`.
  void forget_spawned() { active_ = kNone; }

  // Effect id numbers, or `kNone`.
  [[nodiscard]] std::int16_t map_effect() const { return map_effect_; }
  [[nodiscard]] std::int16_t active() const { return active_; }

 private:
  std::int16_t map_effect_ = kNone;
  std::int16_t active_ = kNone;
};

}  // namespace kelvanor::game::map_cloud
