// A burst of thin textured spikes radiating from one point, each turning in
// the screen plane and growing (or shrinking) in length, all sharing one
// fade. It is no effect of its own: the kinds that show such a burst embed
// one, advance its clock in their own update and ask it for its draws.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

struct SpikeBurstParams {
  struct GrowthRange {
    float min = 0.0F;
    float max = 0.0F;
  };
  // A second growth rate range that takes over after `late_growth_from`.
  std::optional<GrowthRange> late_growth;
  float late_growth_from = 0.0F;  // frames
  std::string_view texture;
  std::size_t count = 0;
  float spin_min_deg = 0.0F;  // initial turning speed, degrees per frame
  float spin_max_deg = 0.0F;
  float length_min = 0.0F;  // length at frame 0
  float length_max = 0.0F;
  float growth_min = 0.0F;  // length per frame; negative shrinks
  float growth_max = 0.0F;
  DrawBlend blend;
  float end_frame = 0.0F;  // faded out and no longer slowing down
  float width = 0.0F;
  float alpha = 0.0F;  // peak opacity
  float fade_in_frames = 0.0F;
  float fade_out_from = 0.0F;
  float y_offset = 0.0F;
  Float3 color{1.0F, 1.0F, 1.0F};
};

// The bursts of the kinds that show one.
extern const SpikeBurstParams kBashSpikes;
extern const SpikeBurstParams kFlasherSpikes;
extern const SpikeBurstParams kHasteUpSpikes;
extern const SpikeBurstParams kSummonSlaveSpikes;
extern const SpikeBurstParams kTurnUndeadSpikes;

struct Spike {
  std::optional<float> late_growth;  // present exactly when the burst has a late growth
  float roll = 0.0F;                 // radians
  float spin = 0.0F;                 // radians per frame
  float length = 0.0F;
  float growth = 0.0F;  // per frame
};

// The seed every owner builds its burst with, so that one spot gives one
// burst whatever its height.
[[nodiscard]] std::uint32_t spike_burst_seed(Float3 position) noexcept;

class SpikeBurst {
 public:
  SpikeBurst(const SpikeBurstParams& params, std::uint32_t seed);

  // The owner's clock, in frames.
  void advance(float frames) noexcept { elapsed_ += frames; }
  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }
  [[nodiscard]] float current_alpha() const noexcept;
  // Appends this frame's spikes, placed at the owner's position, to the
  // front list.
  void collect_draws(EffectDrawList& list, Float3 origin) const;

  [[nodiscard]] std::span<const Spike> spikes() const noexcept { return spikes_; }
  [[nodiscard]] const SpikeBurstParams& params() const noexcept { return params_; }

 private:
  std::vector<Spike> spikes_;
  SpikeBurstParams params_;
  float elapsed_ = 0.0F;  // frames
};

}  // namespace kelvanor::effects
