// Hits that throw glowing lines away from the struck point: bundles of lines
// that leap along an arc and trail a ribbon (`HitLineEffect`), and sixteen
// lines that bounce in ever smaller hops (`HitLineBounceEffect`), the red
// form of which also flashes the struck body.
//
// Threads: main thread. Failure: none; a record with a zero modulus or no
// segments logs an error and is read as if it held 1 there.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kelvanor::effects {

struct HitLineParams {
  std::uint64_t waves = 0;         // waves of four lines
  std::uint64_t segments = 0;      // ribbon segments per line; at least 1
  std::uint32_t start_delay = 0;   // frames
  float width = 0.0F;              // of the ribbon
  std::uint32_t delay_spread = 0;  // modulus of the random start delay; not 0
  std::uint32_t extra_delay = 0;   // frames
  float lift_base = 0.0F;          // of the arc's height factor
  float reach_base = 0.0F;
  float reach_spread = 0.0F;
  std::uint32_t alpha_spread = 0;  // modulus of the random start alpha; not 0
  std::uint8_t color_mode = 0;     // 0, 1 or 2 (2 adds a wide glow ribbon)
  bool preset_trail = false;       // lines start in mid-leap with a trail laid
  bool aimed = false;              // lines fan out around the facing
};

// The record of `EF_HITLINE3` to `EF_HITLINE7`; null for other identifiers.
[[nodiscard]] const HitLineParams* hit_line_params(models::enums::EffectId id);

struct LineStreak {
  float phase = 0.0F;            // degrees, 0 to 180: how far the head has leapt
  std::array<float, 7> trail{};  // earlier phases, newest first
  float direction = 0.0F;        // degrees
  float lift = 0.0F;             // height factor of the arc
  float reach = 0.0F;            // half the leap's horizontal length
  float alpha = 0.0F;            // 0 to 255
  std::int32_t age = 0;          // frames; negative while waiting
};

class HitLineEffect : public Effect {
 public:
  // With one endpoint, `target` is the origin.
  HitLineEffect(Float3 origin, const HitLineParams& params, Float3 target);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  // One ribbon for one line, `width_factor` times the record's width.
  void push_ribbon(EffectDrawList& list, const LineStreak& line, float width_factor,
                   bool glow) const;

  [[nodiscard]] std::span<const LineStreak> streaks() const noexcept { return streaks_; }
  [[nodiscard]] const HitLineParams& params() const noexcept { return params_; }
  [[nodiscard]] std::uint32_t frames() const noexcept { return frames_; }

 private:
  std::vector<LineStreak> streaks_;
  HitLineParams params_;
  Float3 position_{};
  float elapsed_ = 0.0F;  // seconds
  std::uint32_t frames_ = 0;
};

struct BounceStreak {
  float direction = 0.0F;  // degrees
  float reach = 0.0F;
  float alpha = 0.0F;    // 0 to 255
  std::int32_t age = 0;  // frames; negative while waiting
  float phase = 0.0F;    // degrees within the current hop
  std::array<float, 20> phase_trail{};
  std::uint8_t bounces = 0;
  std::array<std::uint8_t, 20> bounce_trail{};
};

class HitLineBounceEffect : public Effect {
 public:
  // `EF_HITLINE2` passes true for both, `EF_HITLINE` false.
  HitLineBounceEffect(Float3 origin, bool red_trails, bool body_flash);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<std::array<std::uint8_t, 3>> body_tint() const override;
  [[nodiscard]] std::optional<std::vector<BodyCopy>> body_copies() const override;

  [[nodiscard]] const std::array<BounceStreak, 16>& streaks() const noexcept { return streaks_; }
  [[nodiscard]] std::uint32_t frames() const noexcept { return frames_; }

 private:
  [[nodiscard]] bool flashing() const noexcept;

  std::array<BounceStreak, 16> streaks_{};
  Float3 position_{};
  float elapsed_ = 0.0F;  // seconds
  std::uint32_t frames_ = 0;
  bool red_trails_ = false;
  bool body_flash_ = false;
};

}  // namespace kelvanor::effects
