// The one queue through which game code asks for effects: each wanted effect
// is a `SpawnRequest`, and keyed effects can be removed again by their key.
// The queue only stores; the effect runtime drains it once a frame.
//
// Threads: main thread only, no locking.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/common/seeded_hash.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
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

// The debug text of an attachment, as the effect trace writes it: the
// variant's name, then its payload (`Projectile { from: 1, to: 2 }`).
[[nodiscard]] std::string to_string(const Attach& attach);

// The duration that keeps an effect until it is despawned or ends by itself.
inline constexpr std::uint32_t kEndlessDurationMs = 0xFFFFFFFFU;

struct SpawnRequest {
  // Milliseconds overriding the effect's own lifetime; `kEndlessDurationMs`
  // means until despawned.
  std::optional<std::uint32_t> duration;
  // Width and height for the procedural kinds that take a size.
  std::optional<std::pair<float, float>> size;
  std::optional<std::uint32_t> key;
  // Size factor for sprite effects (absent means 1).
  std::optional<float> scale;
  Attach attach;
  models::enums::EffectId id = models::enums::EffectId::Hit1;
  // Bolts, level or the like, handed to the factory (absent: the kind's own
  // default).
  std::optional<std::uint8_t> count;

  friend bool operator==(const SpawnRequest&, const SpawnRequest&) = default;
};

class EffectQueue {
 public:
  // Unkeyed spawns are dropped while the queue is disabled.
  void spawn_at(models::enums::EffectId id, WorldPoint position);
  void spawn_on(models::enums::EffectId id, std::uint32_t unit_id);
  void spawn_on_for(models::enums::EffectId id, std::uint32_t unit_id, std::uint32_t duration_ms);
  void spawn_link(models::enums::EffectId id, std::uint32_t caster_id, std::uint32_t target_id);
  void spawn_trail(models::enums::EffectId id, WorldPoint from, WorldPoint to);
  void spawn_on_with_count(models::enums::EffectId id, std::uint32_t unit_id, std::uint8_t count);
  void spawn_trail_with_count(models::enums::EffectId id, WorldPoint from, WorldPoint to,
                              std::uint8_t count);

  // Keyed spawns are queued whatever `enabled` says, so that map ambience and
  // lasting auras survive the effects switch.
  void spawn_at_keyed(models::enums::EffectId id, WorldPoint position, std::uint32_t key);
  void spawn_on_keyed(models::enums::EffectId id, std::uint32_t unit_id, std::uint32_t key);
  // A duration of 0 stores `kEndlessDurationMs`; returns the duration stored.
  std::uint32_t spawn_on_keyed_for(models::enums::EffectId id, std::uint32_t unit_id,
                                   std::uint32_t key, std::uint32_t duration_ms);
  void spawn_at_keyed_scaled(models::enums::EffectId id, WorldPoint position, std::uint32_t key,
                             float scale);
  void spawn_on_keyed_with_count(models::enums::EffectId id, std::uint32_t unit_id,
                                 std::uint32_t key, std::uint8_t count);
  // As `spawn_on_keyed_for`, with the count as given.
  std::uint32_t spawn_on_keyed_for_with_count(models::enums::EffectId id, std::uint32_t unit_id,
                                              std::uint32_t key, std::uint32_t duration_ms,
                                              std::optional<std::uint8_t> count);
  // Queues a complete request; while disabled only a keyed one.
  void push(SpawnRequest request);

  // Drops the queued requests under `key` (the rest keep their order) and
  // records the key, so that the runtime removes the live effect under it.
  // The drops of many keys are made together, in one pass over the queue
  // before it is next read, so that a flood of despawns costs one pass.
  void despawn(std::uint32_t key);
  // Drops the queued requests of `id` on the unit, keyed or not; effects
  // already live are left alone.
  void cancel_pending_on(models::enums::EffectId id, std::uint32_t unit_id);

  [[nodiscard]] const std::vector<SpawnRequest>& requests() const {
    apply_drops();
    return requests_;
  }
  [[nodiscard]] const std::vector<std::uint32_t>& despawned() const { return despawned_; }

  bool enabled = true;

  // Empties the queue's spawn requests, or its despawned keys, handing them
  // over in order (the effect runtime drains the queue once a frame).
  [[nodiscard]] std::vector<SpawnRequest> take_requests() {
    apply_drops();
    return std::exchange(requests_, {});
  }
  [[nodiscard]] std::vector<std::uint32_t> take_despawned() {
    return std::exchange(despawned_, {});
  }

 private:
  void queue_unkeyed(SpawnRequest request);
  // Drops, in one pass, every request queued under a despawned key before
  // that key was despawned.
  void apply_drops() const;

  // The drops are made by the readers too, hence mutable.
  mutable std::vector<SpawnRequest> requests_;
  std::vector<std::uint32_t> despawned_;
  // Despawned key to how many requests were queued when it was despawned.
  mutable common::ServerKeyedMap<std::uint32_t, std::size_t> drops_;
};

// Seconds a travelling effect of `id` needs to reach a target `distance`
// world units away; none for effects that do not travel.
[[nodiscard]] std::optional<float> trail_arrival_secs(models::enums::EffectId id, float distance);

}  // namespace kelvanor::effects
