#include <kelvanor/game/ailment.hpp>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace ailment_test {
namespace {

using kelvanor::game::ailment::ailment_overlays;
using kelvanor::game::ailment::ailment_visual;
using kelvanor::game::ailment::AilmentOverlay;
using kelvanor::game::ailment::AilmentVisual;

TEST(Ailment, TintFrozenAndOverlays) {
  using Tint = std::optional<std::array<std::uint8_t, 3>>;
  struct Case {
    const char* what;
    std::uint16_t body;
    std::uint8_t health;
    bool held;
    Tint tint;
    bool frozen;
    std::vector<AilmentOverlay> overlays;
  };
  using enum AilmentOverlay;
  const Case cases[] = {
      {"frozen and cursed: the curse comes first",
       2,
       0x02,
       false,
       {{200, 50, 50}},
       true,
       {Freeze, Curse}},
      {"stunned", 3, 0x00, false, std::nullopt, false, {Stun}},
      {"poisoned stone", 1, 0x81, false, {{0, 192, 64}}, true, {}},
      {"bleeding over poison", 0, 0x41, false, {{200, 32, 0}}, false, {}},
      {"asleep", 4, 0x00, false, std::nullopt, false, {Sleep}},
      {"frozen", 2, 0x00, false, {{0, 128, 255}}, true, {Freeze}},
      {"state 6", 6, 0x00, false, {{128, 128, 128}}, false, {}},
      {"held by a blade stop", 0, 0x00, true, {{64, 64, 64}}, true, {}},
      {"held and asleep", 4, 0x00, true, {{64, 64, 64}}, true, {Sleep}},
      {"nothing", 0, 0x10, false, std::nullopt, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ailment_visual(c.body, c.health, c.held), (AilmentVisual{c.tint, c.frozen}));
    EXPECT_EQ(ailment_overlays(c.body, c.health), c.overlays);
  }
}

}  // namespace
}  // namespace ailment_test
