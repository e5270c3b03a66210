// Tilted light rings turning round a unit.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <optional>
#include <string>

namespace kelvanor::effects {

class ProvidenceEffect : public Effect {
 public:
  explicit ProvidenceEffect(Float3 origin) : position_(origin) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<std::string> str_overlay() const override { return "providence"; }

 private:
  Float3 position_{};
  float elapsed_ = 0.0F;  // frames
};

}  // namespace kelvanor::effects
