// The soul breaker: purple streaks that wait, then fly out from the struck
// point, brighten and fade. The directed form throws four streaks toward the
// target; the radial form 32, four in each of eight directions. Either tints
// its unit purple for its first steps, long before a streak shows.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kelvanor::effects {

namespace soul_breaker {

struct Streak {
  std::int32_t age = 0;  // steps; negative while waiting
  float angle = 0.0F;    // radians in the ground plane, from +x toward +z
  Float3 position{};
  float speed = 0.68F;  // world units per step
  float alpha = 0.0F;   // 0 to 255
  bool alive = true;

  friend bool operator==(const Streak&, const Streak&) = default;
};

}  // namespace soul_breaker

class SoulBreakerEffect : public Effect {
 public:
  // Four streaks from the origin toward the target.
  [[nodiscard]] static std::unique_ptr<SoulBreakerEffect> new_directed(Float3 origin,
                                                                       Float3 target);
  // 32 streaks in eight directions from the origin.
  [[nodiscard]] static std::unique_ptr<SoulBreakerEffect> new_radial(Float3 origin);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<std::array<std::uint8_t, 3>> body_tint() const override;

  [[nodiscard]] std::span<const soul_breaker::Streak> streaks() const noexcept { return streaks_; }
  [[nodiscard]] std::uint32_t steps() const noexcept { return steps_; }

 private:
  explicit SoulBreakerEffect(std::vector<soul_breaker::Streak> streaks)
      : streaks_(std::move(streaks)) {}

  void step();

  std::vector<soul_breaker::Streak> streaks_;
  float accumulator_ = 0.0F;
  std::uint32_t steps_ = 0;
};

}  // namespace kelvanor::effects
