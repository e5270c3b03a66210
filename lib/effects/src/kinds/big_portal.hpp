// The big portal (`EF_BIG_PORTAL`, and the lasting `EF_BIG_PORTAL2`): a set
// of violet heal rings inside a white whirl. It ends when its rings do:
// after 1200 frames, or 5999 for the lasting form.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/kinds/heal.hpp>
#include "kinds/portal_wind.hpp"

namespace kelvanor::effects {

// `Timed` for `EF_BIG_PORTAL`, `Persistent` for `EF_BIG_PORTAL2`.
enum class BigPortalLife { Timed, Persistent };

class BigPortalEffect : public Effect {
 public:
  BigPortalEffect(Float3 position, BigPortalLife life);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  // The portal stays where it opened.
  void set_position(std::array<float, 3> /*position*/) override {}

  [[nodiscard]] const HealEffect& rings() const noexcept { return heal_; }
  [[nodiscard]] const PortalWindEffect& wind() const noexcept { return wind_; }

 private:
  HealEffect heal_;
  PortalWindEffect wind_;
};

}  // namespace kelvanor::effects
