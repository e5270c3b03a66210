// The quaking spikes of a gravity field: four horns of stone and ice that
// push out of the ground, quiver along their own direction in a six-step
// cycle and, once the field has stood for 550 steps, sink back without end.
// Stepped in fixed steps of 1/60 s that carry the unused rest of each
// frame's time, so the motion does not depend on the frame rate. The first
// camera shake asked for is the field's landing; it never finishes by itself.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvanor::effects {

namespace gravitation {

// One quaking horn.
struct Spike {
  std::string_view texture;
  Float3 base{};         // where it starts: 10 units below the origin
  Float3 direction{};    // unit vector along which it moves
  float width = 0.0F;    // half width of the horn, in [3, 3.5)
  float tilt = 0.0F;     // degrees, in [60, 100)
  float heading = 0.0F;  // degrees, in [0, 360)
  float offset = 0.0F;   // distance moved along `direction`
  float speed = 1.0F;    // change of `offset` per step
  float accel = 0.01F;   // change of `speed` per step

  friend bool operator==(const Spike&, const Spike&) = default;
};

// The seed of a field's spikes at an origin.
[[nodiscard]] std::uint32_t spike_seed(Float3 origin) noexcept;

// Builds the next spike from the generator state (three draws: width,
// heading, tilt) and leaves the state at the last of them.
[[nodiscard]] Spike build_spike(std::uint32_t& state, Float3 origin, std::string_view texture);

}  // namespace gravitation

class GravitationEffect : public Effect {
 public:
  static constexpr float kStepSeconds = 0.016666668F;
  // From this step on the spikes only sink.
  static constexpr std::uint32_t kSinkStep = 550;

  explicit GravitationEffect(Float3 origin);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  std::optional<CameraShake> take_camera_shake() override;

  [[nodiscard]] const std::array<gravitation::Spike, 4>& spikes() const noexcept { return spikes_; }
  [[nodiscard]] std::uint32_t ticks() const noexcept { return ticks_; }
  [[nodiscard]] float carry() const noexcept { return carry_; }

 private:
  void step();

  std::array<gravitation::Spike, 4> spikes_;
  std::uint32_t ticks_ = 0;
  float carry_ = 0.0F;  // seconds not yet stepped
  bool shake_taken_ = false;
};

}  // namespace kelvanor::effects
