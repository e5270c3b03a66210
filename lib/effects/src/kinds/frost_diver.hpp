// Ice or stone spikes that shoot up from the ground: one every few frames
// along the way from the caster to the target, or, when the target is close,
// a cluster around the caster. Each spike rises for a third of a second,
// stands, and fades over its last ten frames.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

struct FrostDiverStyle {
  std::string_view texture;
  std::uint32_t count_min = 0;  // spikes of a cluster
  std::uint32_t count_max = 0;
  float width_min = 0.0F;  // half widths
  float width_max = 0.0F;
  float height_min = 0.0F;
  float height_max = 0.0F;
  float radius_min = 0.0F;  // a cluster spike's distance from the centre
  float radius_max = 0.0F;
  float cluster_frames = 0.0F;  // 0: the whole cluster at construction
  float frames_per_path_spike = 0.0F;
  float path_start = 0.0F;  // distance from the origin of the first path spike
  float life_frames = 0.0F;
  DrawBlend blend;
};

// The style of EF_FROSTDIVER, EF_FROSTDIVER2 or EF_GRIMTOOTH; null for other
// identifiers.
[[nodiscard]] const FrostDiverStyle* frost_diver_style(models::enums::EffectId id);

namespace frost_diver {

struct IceSpike {
  float age = 0.0F;        // seconds
  float life = 0.0F;       // seconds
  Float3 point{};          // the base; moves during the first third of a second
  Float3 velocity{};       // world units per second
  float elevation = 0.0F;  // degrees
  float heading = 0.0F;    // degrees
  float half_width = 0.0F;
  float height = 0.0F;
  friend bool operator==(const IceSpike&, const IceSpike&) = default;
};

}  // namespace frost_diver

class FrostDiverEffect : public Effect {
 public:
  FrostDiverEffect(Float3 origin, Float3 target, const FrostDiverStyle& style);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  // Creates the next spike: along the path while there are path points
  // left, else around the centre.
  void spawn_one();

  [[nodiscard]] const std::vector<Float3>& path() const noexcept { return path_; }
  [[nodiscard]] const std::vector<frost_diver::IceSpike>& spikes() const noexcept {
    return spikes_;
  }
  [[nodiscard]] std::uint32_t count() const noexcept { return count_; }
  [[nodiscard]] std::uint32_t created() const noexcept { return created_; }

 private:
  std::vector<Float3> path_;
  std::vector<frost_diver::IceSpike> spikes_;
  FrostDiverStyle style_;
  Float3 centre_{};
  std::uint32_t count_ = 0;
  float elapsed_ = 0.0F;  // seconds
  std::uint32_t seed_ = 0;
  std::uint32_t created_ = 0;
};

}  // namespace kelvanor::effects
