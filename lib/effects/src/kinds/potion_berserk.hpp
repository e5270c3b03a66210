// The berserk potion: red sparks climbing round a potion column, a red body
// tint, a sound and a camera shake.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include "kinds/potion_pillar.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::effects {

namespace potion_berserk {

struct Spark {
  float birth = 0.0F;  // frame
  Float3 origin{};
  float rise = 0.0F;  // y per frame; negative, so the spark climbs
  float half_length = 0.0F;
};

}  // namespace potion_berserk

class PotionBerserkEffect : public Effect {
 public:
  explicit PotionBerserkEffect(Float3 position);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<std::string> str_overlay() const override;
  [[nodiscard]] std::optional<std::array<std::uint8_t, 3>> body_tint() const override;
  std::optional<std::string> take_sfx_request() override;
  std::optional<CameraShake> take_camera_shake() override;

  [[nodiscard]] std::span<const potion_berserk::Spark> sparks() const noexcept { return sparks_; }

 private:
  std::vector<potion_berserk::Spark> sparks_;
  PotionPillarEffect pillar_;
  Float3 position_{};
  float elapsed_ = 0.0F;  // seconds
  float next_spawn_ = 12.0F;
  std::uint32_t rng_ = 0;
  bool shake_sent_ = false;
  bool sfx_sent_ = false;
};

}  // namespace kelvanor::effects
