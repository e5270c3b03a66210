// A whirl of four cloud strands turning around a point, rising in layers;
// shown by the wind portals and guardian marks on its own and embedded by the
// big portal and the storm kicks. Inside its body window it tints the unit
// that carries it and draws it additively; it may ask for one wind sound.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvanor::effects {

struct PortalWindParams {
  // The frames, inclusive, in which the carrier is tinted and glows. Signed:
  // a last frame of -1 before a first of 0 means never.
  std::int32_t body_first = 0;
  std::int32_t body_last = 0;
  float life = 0.0F;  // frames
  float height_base = 0.0F;
  float height_step = 0.0F;  // per strand
  float radius_base = 0.0F;
  float radius_step = 0.0F;   // per strand
  float radius_extra = 0.0F;  // times 0, 0.33, 0.66, 1 for strands 0 to 3
  float tilt_length = 0.0F;   // the slant length of each strand's wall
  std::uint8_t extra = 0;     // carried by the records, read by nothing
  // 2 and 3 pick their own strand motion, any other value the common one.
  std::uint8_t layer_mode = 0;
  std::array<std::uint8_t, 3> body_tint{255, 255, 255};
  std::array<std::uint8_t, 3> color{255, 255, 255};  // the strands' draw colour
  bool sound = false;                                // asks for the wind sound once
};

// One cloud strand of the whirl.
struct WindStrand {
  float angle = 0.0F;  // degrees
  float tick = 0.0F;   // whole frames lived
  float alpha = 0.0F;  // 0 to 255
  float radius = 0.0F;
  float sweep = 0.0F;  // degrees
  float height = 0.0F;
  float tilt = 0.0F;  // degrees: the slope of the strand's wall
  std::uint8_t mode = 0;
  friend bool operator==(const WindStrand&, const WindStrand&) = default;
};

// The record of a wind portal or guardian-mark identifier (`EF_PORTAL4`,
// `EF_PORTAL5`, `EF_MGDEF1` to `EF_MGDEF4`); null for other identifiers.
[[nodiscard]] const PortalWindParams* portal_wind_params(models::enums::EffectId id);

inline constexpr std::string_view kPortalWindSound = "effect\\윈드워크.wav";

class PortalWindEffect : public Effect {
 public:
  PortalWindEffect(Float3 position, const PortalWindParams& params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<std::array<std::uint8_t, 3>> body_tint() const override;
  [[nodiscard]] bool body_additive() const override;
  std::optional<std::string> take_sfx_request() override;

  [[nodiscard]] const std::array<WindStrand, 4>& strands() const noexcept { return strands_; }
  [[nodiscard]] float frames() const noexcept { return frames_; }

 private:
  std::array<WindStrand, 4> strands_{};
  std::optional<std::string> sound_;
  Float3 position_{};
  float frames_ = 0.0F;
  PortalWindParams params_;
};

}  // namespace kelvanor::effects
