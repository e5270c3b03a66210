#include "kinds/big_portal.hpp"

namespace kelvanor::effects {

namespace {

// radius, height, tilt, start, fade at, start alpha, slot, mode
constexpr SlotSeed kBigPortalSeeds[] = {{7.0F, 80, 90, 0, 1400, 0, 0, 3},
                                        {5.5F, 80, 90, 120, 1400, 0, 1, 3},
                                        {4.0F, 80, 90, 240, 1400, 0, 2, 3}};
// The lasting form's rings never fade.
constexpr SlotSeed kBigPortalSeedsPersistent[] = {{7.0F, 80, 90, 0, 1.0e9F, 0, 0, 3},
                                                  {5.5F, 80, 90, 120, 1.0e9F, 0, 1, 3},
                                                  {4.0F, 80, 90, 240, 1.0e9F, 0, 2, 3}};
constexpr Float3 kBigPortalViolet{0.6666667F, 120.0F / 255.0F, 1.0F};

const HealParams kBigPortalRings{"Magic_Violet.tga",
                                 kBigPortalSeeds,
                                 nullptr,
                                 kBigPortalViolet,
                                 0.6F,
                                 1200.0F,
                                 DrawBlend::Additive{},
                                 false};
const HealParams kBigPortalRingsPersistent{"Magic_Violet.tga",
                                           kBigPortalSeedsPersistent,
                                           nullptr,
                                           kBigPortalViolet,
                                           0.6F,
                                           5999.0F,
                                           DrawBlend::Additive{},
                                           false};

// The whirl never tints or lights the carrier (its body window is empty).
constexpr PortalWindParams big_portal_wind(float life, std::uint8_t extra) {
  return PortalWindParams{0,
                          -1,
                          life,
                          2.5F,
                          2.5F,
                          13.0F,
                          -1.67F,
                          0.0F,
                          1.0F,
                          extra,
                          3,
                          {255, 255, 255},
                          {255, 255, 255},
                          false};
}
constexpr PortalWindParams kBigPortalWind = big_portal_wind(1200.0F, 0);
constexpr PortalWindParams kBigPortalWindPersistent = big_portal_wind(5999.0F, 1);

}  // namespace

BigPortalEffect::BigPortalEffect(Float3 position, BigPortalLife life)
    : heal_(position, life == BigPortalLife::Timed ? kBigPortalRings : kBigPortalRingsPersistent),
      wind_(position, life == BigPortalLife::Timed ? kBigPortalWind : kBigPortalWindPersistent) {}

bool BigPortalEffect::update(const FrameContext& context) {
  const bool finished = heal_.update(context);
  wind_.update(context);
  return finished;
}

void BigPortalEffect::collect_draws(EffectDrawList& list, const EffectView& view) const {
  wind_.collect_draws(list, view);
  heal_.collect_draws(list, view);
}

}  // namespace kelvanor::effects
