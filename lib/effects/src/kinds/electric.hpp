// Lightning arcs: a ring of arcs bulging out around a point (the ring form)
// or eight arcs thrown from the caster toward the target (the aimed form).
// Each arc is a jittered ribbon through its angle samples that brightens,
// spreads and fades; the effect steps in whole frames of 1/60 s.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kelvanor::effects {

namespace electric {

// The arcs' 32-bit hash: y XOR (y >> 13), y = (x XOR (x >> 15)) × 0x85EBCA6B.
[[nodiscard]] constexpr std::uint32_t mix(std::uint32_t x) noexcept {
  const std::uint32_t y = (x ^ (x >> 15U)) * 0x85EBCA6BU;
  return y ^ (y >> 13U);
}

struct Arc {
  std::array<float, 22> samples{};  // degrees
  float aim = 0.0F;                 // degrees about the vertical
  float height_factor = 0.0F;
  float radius = 0.0F;
  float alpha = 0.0F;  // 0..255
  std::int32_t counter = 0;
  friend bool operator==(const Arc&, const Arc&) = default;
};

// The aimed arcs of indices [first, end): sample 0 is 180 for odd indices,
// all aimed at `aim`, each with a hashed height factor from 0.2 to 0.25.
[[nodiscard]] std::vector<Arc> make_arcs(std::uint32_t first, std::uint32_t end, float aim);

struct Params {
  std::uint32_t fixed_height_on = 0;
  float fixed_height = 0.0F;
  float radius_growth = 0.0F;  // per frame
  float vertical_offset = 0.0F;
  float angle_step = 0.0F;   // degrees
  float angle_limit = 0.0F;  // degrees
  std::uint32_t alpha_growth_frames = 0;
  float alpha_growth_base = 0.0F;
  std::uint32_t alpha_growth_spread = 1;  // at least 1
  float alpha_decay = 0.0F;               // per frame
  float jitter = 0.0F;
  std::uint8_t radius_by_index = 0;
  std::uint8_t random_colours = 0;
  std::uint8_t alpha_by_index = 0;
  std::uint8_t decay_by_radius = 0;
};

}  // namespace electric

class ElectricEffect : public Effect {
 public:
  // 32 arcs in four groups of eight around `position`, the groups starting
  // 20 to 23 frames late.
  [[nodiscard]] static std::unique_ptr<ElectricEffect> new_ring(Float3 position);
  // Eight arcs from `source` aimed at `target`.
  [[nodiscard]] static std::unique_ptr<ElectricEffect> new_aimed(Float3 source, Float3 target);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const std::vector<electric::Arc>& arcs() const noexcept { return arcs_; }
  [[nodiscard]] std::uint32_t frame_count() const noexcept { return frames_; }

 private:
  ElectricEffect(std::vector<electric::Arc> arcs, const electric::Params& params,
                 std::uint32_t rotation, Float3 position);
  void step();

  std::vector<electric::Arc> arcs_;
  electric::Params params_;
  std::uint32_t rotation_ = 0;
  Float3 position_{};
  float elapsed_ = 0.0F;  // seconds
  std::uint32_t frames_ = 0;
};

}  // namespace kelvanor::effects
