#include <kelvanor/effects/effect_queue.hpp>

#include <algorithm>

namespace kelvanor::effects {

void EffectQueue::spawn_on_keyed(models::enums::EffectId id, std::uint32_t unit_id,
                                 std::uint32_t key) {
  SpawnRequest request;
  request.key = key;
  request.attach = attach::Entity{unit_id};
  request.id = id;
  requests_.push_back(request);
}

void EffectQueue::spawn_at_keyed_scaled(models::enums::EffectId id, WorldPoint position,
                                        std::uint32_t key, float scale) {
  SpawnRequest request;
  request.key = key;
  request.scale = scale;
  request.attach = attach::WorldPos{position};
  request.id = id;
  requests_.push_back(request);
}

void EffectQueue::despawn(std::uint32_t key) {
  std::erase_if(requests_, [key](const SpawnRequest& r) { return r.key == key; });
  despawned_.push_back(key);
}

}  // namespace kelvanor::effects
