// The one queue through which game code asks for effects: each wanted effect
// is a `SpawnRequest`, and keyed effects can be removed again by their key.
// The queue only stores; the effect runtime drains it once a frame.
//
// Threads: main thread only, no locking.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace kelvanor::effects {

using WorldPoint = std::array<float, 3>;

namespace attach {
// Follows the unit with this id.
struct Entity {
  std::uint32_t unit_id = 0;
  friend bool operator==(const Entity&, const Entity&) = default;
};
// Stays at a fixed world point.
struct WorldPos {
  WorldPoint position{};
  friend bool operator==(const WorldPos&, const WorldPos&) = default;
};
// Travels from one unit (the caster) to another (the target).
struct Projectile {
  std::uint32_t from = 0;
  std::uint32_t to = 0;
  friend bool operator==(const Projectile&, const Projectile&) = default;
};
// Travels from one world point to another.
struct Trail {
  WorldPoint from{};
  WorldPoint to{};
  friend bool operator==(const Trail&, const Trail&) = default;
};
// Stretches between two units while both are known.
struct Link {
  std::uint32_t caster = 0;
  std::uint32_t target = 0;
  friend bool operator==(const Link&, const Link&) = default;
};
}  // namespace attach

using Attach =
    std::variant<attach::Entity, attach::WorldPos, attach::Projectile, attach::Trail, attach::Link>;

struct SpawnRequest {
  // Milliseconds overriding the effect's own lifetime; all ones means until
  // despawned.
  std::optional<std::uint32_t> duration;
  // Width and height for the procedural kinds that take a size.
  std::optional<std::pair<float, float>> size;
  std::optional<std::uint32_t> key;
  // Size factor for sprite effects (absent means 1).
  std::optional<float> scale;
  // How many times the effect repeats (absent means once).
  std::optional<std::uint8_t> count;
  Attach attach;
  models::enums::EffectId id = models::enums::EffectId::Hit1;

  friend bool operator==(const SpawnRequest&, const SpawnRequest&) = default;
};

class EffectQueue {
 public:
  // Unkeyed spawns are dropped while the queue is disabled.
  void spawn_on(models::enums::EffectId id, std::uint32_t unit_id);
  void spawn_on_with_count(models::enums::EffectId id, std::uint32_t unit_id, std::uint8_t count);
  void spawn_at(models::enums::EffectId id, WorldPoint position);
  void spawn_trail(models::enums::EffectId id, WorldPoint from, WorldPoint to);

  // Keyed spawns are queued whatever `enabled` says, so that map ambience and
  // lasting auras survive the effects switch.
  void spawn_on_keyed(models::enums::EffectId id, std::uint32_t unit_id, std::uint32_t key);
  void spawn_at_keyed_scaled(models::enums::EffectId id, WorldPoint position, std::uint32_t key,
                             float scale);
  // Queues a complete request; while disabled only a keyed one.
  void push(SpawnRequest request);
  // Drops the queued requests under `key` (the rest keep their order) and
  // records the key, so that the runtime removes the live effect under it.
  void despawn(std::uint32_t key);

  [[nodiscard]] const std::vector<SpawnRequest>& requests() const { return requests_; }
  [[nodiscard]] const std::vector<std::uint32_t>& despawned() const { return despawned_; }

  bool enabled = true;

  // Empties the queue's spawn requests, or its despawned keys, handing them
  // over in order (the effect runtime drains the queue once a frame).
  [[nodiscard]] std::vector<SpawnRequest> take_requests() { return std::exchange(requests_, {}); }
  [[nodiscard]] std::vector<std::uint32_t> take_despawned() {
    return std::exchange(despawned_, {});
  }

 private:
  std::vector<SpawnRequest> requests_;
  std::vector<std::uint32_t> despawned_;
};

}  // namespace kelvanor::effects
