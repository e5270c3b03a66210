#include <kelvanor/effects/skill_units.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace skill_units_test {
namespace {

using kelvanor::effects::skill_units::skill_unit_effect;
using kelvanor::effects::skill_units::skill_unit_sprite_paths;
using kelvanor::effects::skill_units::trap_trigger_effect;
using kelvanor::models::enums::EffectId;

TEST(SkillUnits, EffectByUnitType) {
  const struct {
    std::uint8_t type;
    std::optional<EffectId> shown;
    std::optional<EffectId> hidden;
    std::optional<EffectId> trap;
  } rows[] = {
      {0x80, EffectId::Portal2, EffectId::Portal, std::nullopt},
      {0x7E, EffectId::Glasswall2, EffectId::Glasswall2, std::nullopt},
      {0x7F, EffectId::Firewall, EffectId::Firewall, std::nullopt},
      {0xC4, EffectId::Icewall, EffectId::Icewall, std::nullopt},
      {0xC9, EffectId::BottomTransfer, EffectId::BottomTransfer, std::nullopt},
      {0x8F, std::nullopt, std::nullopt, EffectId::Blastminebomb},
      {0x94, std::nullopt, std::nullopt, EffectId::Shockwave},
      {0x98, std::nullopt, std::nullopt, EffectId::Claymore},
      {0x85, std::nullopt, std::nullopt, std::nullopt},
      {0xB0, std::nullopt, std::nullopt, std::nullopt},
      {0x00, std::nullopt, std::nullopt, std::nullopt},
      {0xFF, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.type));
    EXPECT_EQ(skill_unit_effect(row.type, true), row.shown);
    EXPECT_EQ(skill_unit_effect(row.type, false), row.hidden);
    EXPECT_EQ(trap_trigger_effect(row.type), row.trap);
  }
}

// The unit effects drawn as sprites are the ground spheres, the fire
// formation, the mat and the demonstration flask; worked out from the sprite
// table by hand.
TEST(SkillUnits, SpritePathsOfTheUnitEffects) {
  const std::vector<std::string_view> expected = {
      "data/sprite/아이템/라이트닝스피어", "data/sprite/아이템/블라인드스피어",
      "data/sprite/아이템/포이즌스피어",   "data/sprite/아이템/프리징스피어",
      "data/sprite/아이템/플레어스피어",   "data/sprite/이팩트/다다미 뒤집기",
      "data/sprite/이팩트/데몬스트레이션", "data/sprite/이팩트/화염진",
  };
  auto sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(skill_unit_sprite_paths(), sorted);
}

}  // namespace
}  // namespace skill_units_test
