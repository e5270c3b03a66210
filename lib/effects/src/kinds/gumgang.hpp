// A crown of flames round a unit, each flame fading and being reborn at a
// new spot.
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
#include <vector>

namespace kelvanor::effects {

struct GumGangPiece {
  float size_factor = 0.0F;
  Float3 color{};
};

struct GumGangParams {
  std::optional<std::uint32_t> life_ms;  // none: until the runtime removes it
  std::span<const GumGangPiece> pieces;  // one billboard each per flame
  std::array<float, 4> start_alphas{};   // 0..255, by flame index modulo 4
  float scale = 0.0F;
  std::uint8_t count = 0;  // groups of four flames
};

// The flames of EF_GUMGANG, EF_STEELBODY, EF_GUMGANGNPC and the three
// EF_DOUBLEGUMGANG; null for other identifiers.
[[nodiscard]] const GumGangParams* gumgang_params(models::enums::EffectId id);

namespace gumgang {

struct Flame {
  std::uint64_t texture = 0;  // 0 to 4: "super1.bmp" to "super5.bmp"
  std::uint32_t seed = 0;
  float age = 0.0F;    // frames
  float alpha = 0.0F;  // 0..255
  float angle = 0.0F;  // radians round the unit
  float height = 0.0F;
};

}  // namespace gumgang

class GumGangEffect : public Effect {
 public:
  GumGangEffect(Float3 origin, const GumGangParams& params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override { position_ = position; }

  [[nodiscard]] std::span<const gumgang::Flame> flames() const noexcept { return flames_; }

 private:
  std::vector<gumgang::Flame> flames_;
  GumGangParams params_;
  Float3 position_{};
  float elapsed_ = 0.0F;  // frames
};

}  // namespace kelvanor::effects
