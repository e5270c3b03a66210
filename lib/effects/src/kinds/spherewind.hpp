// Ivy ribbons wound round a sphere about a unit, each an arc of a tilted
// great circle that slides along it. The finite sphere's ribbons wait a
// little, fade in, grow and turn, then fade out; the endless ones only slide.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

struct SpherewindParams {
  std::string_view texture;
  Float3 color{};
  float radius0 = 0.0F;
  float width_base = 0.0F;
  float width_step = 0.0F;
  float y_offset = 0.0F;
  float alpha0 = 0.0F;  // 0..255
  bool finite = false;
};

// The preset of an identifier shown by this kind; none for others.
[[nodiscard]] const SpherewindParams* spherewind_params(models::enums::EffectId id);

namespace spherewind {

struct Ribbon {
  float angle_deg = 0.0F;  // tilt of the ribbon's great circle
  float phase_deg = 0.0F;  // where its arc starts
  float speed = 0.0F;      // degrees per frame
  float radius = 0.0F;
  float width = 0.0F;
  float arc_deg = 0.0F;
  std::int32_t age = 0;  // frames; negative while waiting
  float alpha = 0.0F;    // 0..255
  bool alive = true;
};

}  // namespace spherewind

class SpherewindEffect : public Effect {
 public:
  SpherewindEffect(Float3 position, const SpherewindParams& params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const spherewind::Ribbon> ribbons() const noexcept { return ribbons_; }

 private:
  void step();

  std::vector<spherewind::Ribbon> ribbons_;
  SpherewindParams params_;
  Float3 position_{};
  std::uint32_t rng_ = 0;
  float frame_acc_ = 0.0F;
};

}  // namespace kelvanor::effects
