// The storm gust: pairs of ice spikes that shoot down around a spot at
// about 0.967, 1.450, 1.933 and 2.417 s, on an ellipse 0.6 as wide in x as
// in z, each moving only for its first 0.05 s and fading over its last 10
// frames; an effect-animation file of the storm plays beside them. Later
// pairs live shorter. It ends at 3.5833333 s once no spike is left.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvanor::effects {

namespace stormgust {

struct IceSpike {
  float age = 0.0F;   // seconds
  float life = 0.0F;  // seconds
  Float3 position{};
  Float3 velocity{};  // world units per second, during the first 0.05 s
  float tilt = 0.0F;  // degrees
  float yaw = 0.0F;   // degrees
  float scale = 0.0F;

  friend bool operator==(const IceSpike&, const IceSpike&) = default;
};

inline constexpr float kFirstSpawn = 0.96666664F;     // seconds
inline constexpr float kSpawnInterval = 0.48333332F;  // seconds
inline constexpr float kLastSpawn = 2.5F;             // no pair starts after it
inline constexpr float kEnd = 3.5833333F;             // seconds

}  // namespace stormgust

class StormgustEffect : public Effect {
 public:
  explicit StormgustEffect(Float3 centre);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<std::string> str_overlay() const override { return "stormgust"; }

  [[nodiscard]] std::span<const stormgust::IceSpike> spikes() const noexcept { return spikes_; }
  [[nodiscard]] std::uint32_t spawn_count() const noexcept { return spawn_count_; }
  [[nodiscard]] float next_spawn() const noexcept { return next_spawn_; }
  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }

 private:
  void spawn_spike(float spawn_time);

  std::vector<stormgust::IceSpike> spikes_;
  Float3 centre_{};
  float elapsed_ = 0.0F;  // seconds
  float next_spawn_ = stormgust::kFirstSpawn;
  std::uint32_t seed_ = 0;
  std::uint32_t spawn_count_ = 0;
};

}  // namespace kelvanor::effects
