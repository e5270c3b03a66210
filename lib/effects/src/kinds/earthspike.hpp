// A crown of seven spikes: a large one in the middle that springs up and
// settles, and six smaller ones around it that shoot up and outward for a
// fifth of a second; all fade over the last third of a second of two.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <string_view>

namespace kelvanor::effects {

namespace earthspike {

struct Spike {
  Float3 point{};
  Float3 velocity{};  // units per second
  float tilt_deg = 0.0F;
  float turn_deg = 0.0F;
  float half_width = 0.0F;
  float height = 0.0F;
  bool bounces = false;
  friend bool operator==(const Spike&, const Spike&) = default;
};

}  // namespace earthspike

class EarthSpikeEffect : public Effect {
 public:
  // `texture`: "stone.bmp" for the earth spike, "ice.tga" for the ice one.
  EarthSpikeEffect(Float3 position, std::string_view texture);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const std::array<earthspike::Spike, 7>& spikes() const noexcept { return spikes_; }

 private:
  std::array<earthspike::Spike, 7> spikes_{};
  std::string_view texture_;
  float elapsed_ = 0.0F;  // seconds
};

}  // namespace kelvanor::effects
