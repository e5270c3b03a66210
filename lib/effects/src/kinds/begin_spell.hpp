// The casting circles built on `SaintCastingEffect`: one circle with the
// constant look of each kind (the yellow, white, coloured and couple
// circles), and the numbered circle that keeps laying a new circle every 34
// steps while dropping those that have run out.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>
#include "kinds/saint_casting.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvanor::effects {

// The look of a coloured circle identifier; null for other identifiers.
[[nodiscard]] const SaintCastingParams* color_casting_params(models::enums::EffectId id);

// One circle that the kind steps and draws; nothing else.
class WrappedSaintCasting : public Effect {
 public:
  bool update(const FrameContext& context) override { return circle_.update(context); }
  void collect_draws(EffectDrawList& list, const EffectView& view) const override {
    circle_.collect_draws(list, view);
  }
  [[nodiscard]] const SaintCastingEffect& circle() const noexcept { return circle_; }

 protected:
  WrappedSaintCasting(Float3 position, const SaintCastingParams& params)
      : circle_(position, params) {}
  SaintCastingEffect circle_;
};

class BeginSpellEffect : public WrappedSaintCasting {
 public:
  explicit BeginSpellEffect(Float3 position);
  BeginSpellEffect& with_life_ms(std::optional<std::uint32_t> ms) {
    circle_.with_life_ms(ms);
    return *this;
  }
};

class BeginSpell6Effect : public WrappedSaintCasting {
 public:
  explicit BeginSpell6Effect(Float3 position);
  BeginSpell6Effect& with_life_ms(std::optional<std::uint32_t> ms) {
    circle_.with_life_ms(ms);
    return *this;
  }
};

class ColorCastingEffect : public WrappedSaintCasting {
 public:
  ColorCastingEffect(Float3 position, const SaintCastingParams& params)
      : WrappedSaintCasting(position, params) {}
  ColorCastingEffect& with_life_ms(std::optional<std::uint32_t> ms) {
    circle_.with_life_ms(ms);
    return *this;
  }
};

// Always 56 frames.
class CoupleCastingEffect : public WrappedSaintCasting {
 public:
  explicit CoupleCastingEffect(Float3 position);
};

class BeginspellNEffect : public Effect {
 public:
  // `life` in frames; none: never finishes by itself.
  explicit BeginspellNEffect(Float3 position, std::optional<float> life = std::nullopt);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override;

  [[nodiscard]] const std::vector<SaintCastingEffect>& circles() const noexcept { return circles_; }
  [[nodiscard]] std::optional<float> life() const noexcept { return life_; }
  [[nodiscard]] std::uint32_t counter() const noexcept { return counter_; }

 private:
  std::vector<SaintCastingEffect> circles_;
  std::optional<float> life_;
  Float3 position_{};
  std::uint32_t counter_ = 0;
  float elapsed_ = 0.0F;  // seconds
};

}  // namespace kelvanor::effects
