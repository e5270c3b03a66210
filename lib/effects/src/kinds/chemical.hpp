// The flash of the alchemist's chemical strikes and of a few monster
// attacks: a star of light spokes, two rows of slash strokes, or bundles of
// thin streaks running along the line from the attacker to the target, with
// an optional tint of the carrier's body, one camera shake and one sound.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

struct ChemicalTint {
  std::array<std::uint8_t, 3> color{};
  float from = 0.0F;  // frames, inclusive
  float to = 0.0F;    // frames, inclusive
};

struct ChemicalParams {
  std::optional<ChemicalTint> tint;
  std::optional<float> shake_frame;
  std::optional<std::string_view> sfx;  // sound file name
  float sfx_frame = 0.0F;
  std::uint32_t count = 0;  // groups of eight streaks
  float delay = 0.0F;       // frame at which the streaks appear
  std::uint8_t style = 0;   // 0 spokes, 1 slashes, 2 streaks
  std::uint8_t level = 0;   // 0, 10 or 20: the look of style 2

  // The life of the effect in milliseconds: until its last streak has faded.
  [[nodiscard]] std::uint32_t total_duration_ms() const noexcept;
};

// The parameter set of a chemical identifier; null for other identifiers.
[[nodiscard]] const ChemicalParams* chemical_params(models::enums::EffectId id);

namespace chemical {

// One drawn stroke.
struct Streak {
  float age = 0.0F;    // frames stepped
  float alpha = 0.0F;  // 0..255 scale
  float lateral = 0.0F;
  float half_width = 0.0F;
  float phase = 0.0F;  // offset along the line, 0..200
  float length = 0.0F;
  float speed = 0.0F;  // phase per frame
  float r = 0.0F;
  float g = 0.0F;
  float b = 0.0F;
  float angle = 0.0F;  // radians, spokes only
};

}  // namespace chemical

class ChemicalEffect : public Effect {
 public:
  // Along the line from `source` to `target`; straight down the line's
  // +z when there is no horizontal distance.
  ChemicalEffect(Float3 source, Float3 target, const ChemicalParams& params);
  // At one spot, facing +z.
  ChemicalEffect(Float3 position, const ChemicalParams& params)
      : ChemicalEffect(position, position, params) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<std::array<std::uint8_t, 3>> body_tint() const override;
  std::optional<std::string> take_sfx_request() override;
  std::optional<CameraShake> take_camera_shake() override;

  // The four world corners of a thin wedge in the screen plane: from the
  // centre out to `length` at `angle` ± `half_opening_deg`.
  [[nodiscard]] std::array<Float3, 4> spoke_corners(const EffectView& view, float angle,
                                                    float half_opening_deg, float length) const;

  [[nodiscard]] std::span<const chemical::Streak> streaks() const noexcept { return streaks_; }
  [[nodiscard]] float step() const noexcept { return step_; }
  [[nodiscard]] Float3 centre() const noexcept { return centre_; }
  [[nodiscard]] Float3 forward() const noexcept { return forward_; }
  [[nodiscard]] Float3 right() const noexcept { return right_; }

 private:
  void spawn_streaks();
  void run_step();

  std::vector<chemical::Streak> streaks_;
  ChemicalParams params_;
  float fade_in_rate_ = 0.0F;
  float fade_in_end_ = 0.0F;
  float fade_out_rate_ = 0.0F;
  float fade_out_start_ = 0.0F;
  std::optional<std::string_view> pending_sfx_;
  Float3 centre_{};
  Float3 forward_{};
  Float3 right_{};
  float step_ = 0.0F;
  float frame_acc_ = 0.0F;
  std::uint32_t rng_ = 0;
  bool strong_ = false;
  bool spawned_ = false;
  bool shake_sent_ = false;
  bool sfx_sent_ = false;
};

}  // namespace kelvanor::effects
