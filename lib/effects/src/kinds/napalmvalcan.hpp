// The napalm volley: five petal bursts at one point, started at frames 20,
// 30, 40, 50 and 60; it ends when the last of them has ended.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/kinds/hit2.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kelvanor::effects {

// The frames at which the bursts start, in order.
inline constexpr std::array<float, 5> kNapalmValcanBurstFrames{20.0F, 30.0F, 40.0F, 50.0F, 60.0F};

class NapalmValcanEffect : public Effect {
 public:
  explicit NapalmValcanEffect(Float3 position);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::size_t burst_count() const noexcept { return bursts_.size(); }
  [[nodiscard]] std::uint64_t spawned() const noexcept { return spawned_; }
  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }

 private:
  // Held by pointer: an effect is neither copied nor moved.
  std::vector<std::unique_ptr<Hit2Effect>> bursts_;
  std::uint64_t spawned_ = 0;
  Float3 position_{};
  float elapsed_ = 0.0F;  // seconds
};

}  // namespace kelvanor::effects
