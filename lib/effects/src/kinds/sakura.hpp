// Falling petals or leaves (`EF_SAKURA`, `EF_MAPLE`): one more every two
// frames up to a bound, each swaying down and starting again at the top once
// it passes below the origin. Never ends by itself.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

struct SakuraParams {
  std::string_view sprite;
  std::uint64_t max_petals = 0;
  float fall_min = 0.0F;  // per frame
  float fall_max = 0.0F;
  float sway_x = 0.0F;
  float sway_z = 0.0F;
  float scale_min = 0.0F;
  float scale_max = 0.0F;
  bool multi_action = false;  // petals pick one of three actions
};

extern const SakuraParams kSakuraParams;
extern const SakuraParams kMapleParams;

struct Petal {
  std::uint64_t action = 0;
  Float3 position{};
  float fall = 0.0F;  // per frame
  float scale = 0.0F;
  float phase_x = 0.0F;  // degrees
  float phase_z = 0.0F;
  float age = 0.0F;  // frames
};

class SakuraEffect : public Effect {
 public:
  SakuraEffect(Float3 origin, const SakuraParams& params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  // Moves the spawning area; petals already falling stay where they are.
  void set_position(std::array<float, 3> position) override { origin_ = position; }

  [[nodiscard]] const std::vector<Petal>& petals() const noexcept { return petals_; }

 private:
  std::vector<Petal> petals_;
  SakuraParams params_;
  Float3 origin_{};
  std::uint32_t rng_ = 0;
  float spawn_acc_ = 0.0F;  // frames
};

}  // namespace kelvanor::effects
