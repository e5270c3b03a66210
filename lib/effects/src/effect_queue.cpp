#include <kelvanor/effects/effect_queue.hpp>

#include <algorithm>

namespace kelvanor::effects {

void EffectQueue::push(SpawnRequest request) {
  if (!enabled && !request.key) return;
  requests_.push_back(request);
}

void EffectQueue::spawn_on(models::enums::EffectId id, std::uint32_t unit_id) {
  if (!enabled) return;
  SpawnRequest request;
  request.attach = attach::Entity{unit_id};
  request.id = id;
  requests_.push_back(request);
}

void EffectQueue::spawn_on_with_count(models::enums::EffectId id, std::uint32_t unit_id,
                                      std::uint8_t count) {
  if (!enabled) return;
  SpawnRequest request;
  request.count = count;
  request.attach = attach::Entity{unit_id};
  request.id = id;
  requests_.push_back(request);
}

void EffectQueue::spawn_at(models::enums::EffectId id, WorldPoint position) {
  if (!enabled) return;
  SpawnRequest request;
  request.attach = attach::WorldPos{position};
  request.id = id;
  requests_.push_back(request);
}

void EffectQueue::spawn_trail(models::enums::EffectId id, WorldPoint from, WorldPoint to) {
  if (!enabled) return;
  SpawnRequest request;
  request.attach = attach::Trail{from, to};
  request.id = id;
  requests_.push_back(request);
}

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
