// A falcon's strike: ten streaks that sweep along the unit's facing through
// the target, then a short green horn flashing where the bird strikes. The
// streaks and the strike point are fixed by the position; the facing is
// taken once, from the first frame that brings it.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <memory>

namespace kelvanor::effects {

namespace blitzbeat {

inline constexpr float kDefaultYaw = 0.7853982F;  // pi / 4

struct Streak {
  Float3 offset{};
  float size = 0.0F;
  friend bool operator==(const Streak&, const Streak&) = default;
};

}  // namespace blitzbeat

class BlitzbeatEffect : public Effect {
 public:
  // Facing pi/4 until a facing arrives.
  explicit BlitzbeatEffect(Float3 position) : BlitzbeatEffect(position, blitzbeat::kDefaultYaw) {}
  BlitzbeatEffect(Float3 position, float yaw);

  [[nodiscard]] static std::unique_ptr<BlitzbeatEffect> with_yaw(Float3 position, float yaw) {
    return std::make_unique<BlitzbeatEffect>(position, yaw);
  }

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override;

  [[nodiscard]] float yaw() const noexcept { return yaw_; }
  [[nodiscard]] const std::array<blitzbeat::Streak, 10>& streaks() const noexcept {
    return streaks_;
  }
  // Added to the strike point's x and y.
  [[nodiscard]] std::array<float, 2> impact_offset() const noexcept { return impact_offset_; }

 private:
  Float3 position_{};
  float yaw_ = 0.0F;
  float elapsed_ = 0.0F;  // seconds
  std::array<blitzbeat::Streak, 10> streaks_{};
  std::array<float, 2> impact_offset_{};
  bool yaw_fixed_ = false;
};

}  // namespace kelvanor::effects
