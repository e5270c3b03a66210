// The ambient effects a map's world file places at fixed points: one emitter
// per accepted effect object, spawned into the effect queue while in view
// (once for lasting effects, on a timer for the others), and the list of the
// assets those effects need, for preloading.
//
// Owns: `AmbientEffectScheduler` and its `AmbientEmitter`s; main thread.
// Failure: nothing fails; objects whose id is no effect, or that have no
// effect entry, are skipped (counted in a trace line).
#pragma once

#include <kelvanor/effects/effect_queue.hpp>
#include <kelvanor/effects/table.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::formats::rsw {
struct RswFile;
}  // namespace kelvanor::formats::rsw
namespace kelvanor::formats::gnd {
struct GndFile;
}  // namespace kelvanor::formats::gnd

namespace kelvanor::game::effects {

using ::kelvanor::effects::EffectQueue;
using ::kelvanor::effects::WorldPoint;
using ::kelvanor::effects::table::EffectEntry;

// The effect tables' lookups, replaceable for tests.
using EntryLookup = std::function<std::optional<EffectEntry>(models::enums::EffectId)>;
using DurationLookup = std::function<std::uint32_t(models::enums::EffectId)>;
using VisibilityTest = std::function<bool(const WorldPoint&)>;

struct AmbientEmitter {
  // World position (x, height, z).
  WorldPoint position{};
  // The emitter's index minus 0x100000: 0xFFF00000 for the first.
  std::int32_t key = 0;
  // Seconds between repeated spawns.
  float interval = 0;
  float scale = 1;
  // Seconds gathered toward the next repeated spawn; starts full.
  float timer = 0;
  models::enums::EffectId effect_id = models::enums::EffectId::Hit1;
  // Lives until despawned: spawned once while in view, despawned out of view.
  bool continuous = false;
  bool spawned = false;

  friend bool operator==(const AmbientEmitter&, const AmbientEmitter&) = default;
};

class AmbientEffectScheduler {
 public:
  // The first key; emitter i has key kFirstKey + i.
  static constexpr std::uint32_t kFirstKey = 0xFFF00000u;

  // With the effect tables.
  [[nodiscard]] static AmbientEffectScheduler from_rsw(const formats::rsw::RswFile& rsw,
                                                       const formats::gnd::GndFile& gnd);
  [[nodiscard]] static AmbientEffectScheduler from_rsw(const formats::rsw::RswFile& rsw,
                                                       const formats::gnd::GndFile& gnd,
                                                       const EntryLookup& entry_of,
                                                       const DurationLookup& custom_duration_of);

  // Once a frame with the frame time in seconds.
  void update(float dt, const VisibilityTest& visible, EffectQueue& queue);
  // Despawns every lasting effect it spawned; call before dropping it.
  void clear(EffectQueue& queue);
  // Forgets what was spawned without despawning it (the queue was emptied):
  // every emitter spawns again once in view.
  void mark_unspawned();

  [[nodiscard]] const std::vector<AmbientEmitter>& emitters() const { return emitters_; }

 private:
  std::vector<AmbientEmitter> emitters_;
};

struct AmbientEffectAssets {
  // Sprite paths without extension.
  std::vector<std::string_view> sprites;
  // Effect-animation base names.
  std::vector<std::string> str_names;

  friend bool operator==(const AmbientEffectAssets&, const AmbientEffectAssets&) = default;
};

// In object order, duplicates kept.
[[nodiscard]] AmbientEffectAssets ambient_effect_assets(const formats::rsw::RswFile& rsw);
[[nodiscard]] AmbientEffectAssets ambient_effect_assets(const formats::rsw::RswFile& rsw,
                                                        const EntryLookup& entry_of);

}  // namespace kelvanor::game::effects
