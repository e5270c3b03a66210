#include <kelvanor/models/enums/action.hpp>
#include <kelvanor/models/enums/cell.hpp>
#include <kelvanor/models/enums/effect.hpp>
#include <kelvanor/models/enums/element.hpp>
#include <kelvanor/models/enums/look.hpp>
#include <kelvanor/models/enums/map.hpp>
#include <kelvanor/models/enums/size.hpp>
#include <kelvanor/models/enums/trigger.hpp>
#include <kelvanor/models/enums/unit.hpp>
#include <kelvanor/models/enums/vanish.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "enum_checks.hpp"

namespace unit_map_combat_test {
namespace {

using namespace kelvanor::models::enums;
using namespace kelvanor::models::enums::testing;

template <class E>
void expect_values_are_positions(std::uint64_t offset = 0) {
  for (auto m : all_members<E>()) EXPECT_EQ(m.value(), m.index() + offset);
  expect_number_round_trip<E>();
}

TEST(UnitMapCombatEnums, EveryRow) {
  EXPECT_EQ(MapPropertyFlags::kCount, 12u);
  expect_masks<MapPropertyFlags>(powers_of_two<std::uint64_t>(12));
  EXPECT_EQ(LookType::kCount, 12u);
  expect_values_are_positions<LookType>();
  EXPECT_EQ(CellType::kCount, 13u);
  expect_masks<CellType>(powers_of_two<std::uint16_t>(13));
  EXPECT_EQ(VanishType::kCount, 5u);
  expect_values_are_positions<VanishType>();
  EXPECT_EQ(ActionType::kCount, 15u);
  expect_values_are_positions<ActionType>();
  EXPECT_EQ(display_fingerprint<ActionType>(), 0x4807d562978b6c1fu);
  EXPECT_EQ(Size::kCount, 4u);
  expect_values_are_positions<Size>();
  expect_name_round_trip<Size>();
  EXPECT_EQ(name_fingerprint<Size>(), 0x9b1c8e95f7ec55a5u);
  EXPECT_EQ(display_fingerprint<Size>(), 0x9b1c8e95f7ec55a5u);
  EXPECT_EQ(Element::kCount, 16u);
  expect_values_are_positions<Element>();
  expect_name_round_trip<Element>();
  EXPECT_EQ(name_fingerprint<Element>(), 0x4df510d9f14d4855u);
  EXPECT_EQ(display_fingerprint<Element>(), 0x4df510d9f14d4855u);
  EXPECT_EQ(EffectTrigger::kCount, 10u);
  expect_values_are_positions<EffectTrigger>(1);
  expect_name_round_trip<EffectTrigger>();
  expect_masks<EffectTrigger>(powers_of_two<std::uint32_t>(10));
  EXPECT_EQ(name_fingerprint<EffectTrigger>(), 0x8e930c0d3893964cu);
  EXPECT_EQ(effect::Effect::kCount, 10u);
  expect_values_are_positions<effect::Effect>();
  EXPECT_EQ(UnitTargetType::kCount, 15u);
  expect_name_round_trip<UnitTargetType>();
  EXPECT_EQ(name_fingerprint<UnitTargetType>(), 0x8161be54e006f68au);
}

TEST(UnitTargetType, MasksAreExactUnions) {
  const std::uint64_t masks[] = {0,        0x10000,  0x20000,  0x40000,  0x80000,
                                 0x100000, 0x200000, 0x3F0000, 0x400000, 0x280000,
                                 0x170000, 0x3B0000, 0x3D0000, 0x2C0000};
  for (std::size_t i = 0; i < std::size(masks); ++i) {
    EXPECT_EQ(pos(UnitTargetType::try_from_flag(masks[i])), static_cast<int>(i)) << i;
  }
  EXPECT_EQ(UnitTargetType::from_flag(0x10000)->as_str(), "Self");
  EXPECT_EQ(UnitTargetType::from_flag(0x3F0000), UnitTargetType::All);
  EXPECT_EQ(UnitTargetType::from_flag(0), UnitTargetType::NoOne);
  EXPECT_EQ(UnitTargetType::from_flag(0x3D0000), UnitTargetType::NoEnemy);
  EXPECT_FALSE(UnitTargetType::try_from_flag(0x1000));
  EXPECT_EQ(error_of(UnitTargetType::try_from_flag(0x30000)),
            "Can't create enum_macro UnitTargetType for value [196608]");
  // No mask converts to Friend.
  int friend_hits = 0;
  for (std::uint64_t bits = 0; bits < 64; ++bits) {
    const auto r = UnitTargetType::try_from_flag(bits << 16);
    friend_hits += (r && *r == UnitTargetType::Friend) ? 1 : 0;
  }
  EXPECT_EQ(friend_hits, 0);
}

TEST(UnitMapCombatEnums, SpotRefusals) {
  EXPECT_EQ(error_of(VanishType::try_from_value(5)),
            "Can't create enum_macro VanishType for value [5]");
  EXPECT_EQ(error_of(ActionType::try_from_value(15)),
            "Can't create enum_macro ActionType for value [15]");
  EXPECT_EQ(Element::from_value(15), Element::Ammo);
  EXPECT_FALSE(Element::try_from_value(16));
  EXPECT_EQ(Element::from_value(10)->display_text(), "AllElement");
  EXPECT_EQ(error_of(EffectTrigger::try_from_value(0)),
            "Can't create enum_macro EffectTrigger for value [0]");
  EXPECT_EQ(EffectTrigger::from_value(10)->as_str(), "BF_SKILL");
  EXPECT_EQ(EffectTrigger::from_flag(1)->as_str(), "ATF_SELF");
  EXPECT_EQ(error_of(CellType::try_from_flag(8192)),
            "Can't create enum_macro CellType for value [8192]");
  EXPECT_EQ(error_of(effect::Effect::try_from_value(10)),
            "Can't create enum_macro Effect for value [10]");
}

TEST(DisplayForms, WriteTheTextAloneWhateverTheSpec) {
  EXPECT_EQ(fmt::format("{}", ActionType(ActionType::AttackMultipleNomotion)),
            "AttackMultipleNomotion");
  EXPECT_EQ(fmt::format("{}", *ActionType::from_value(9)), "AttackMultipleNomotion");
  EXPECT_EQ(fmt::format("{}", *ActionType::from_value(14)), "SplashEndure");
  EXPECT_EQ(fmt::format("{}", *Size::from_value(3)), "All");
  EXPECT_EQ(fmt::format("{:10}", Size(Size::Small)), "Small");
  EXPECT_EQ(fmt::format("{:*^12.2}|", Size(Size::Medium)), "Medium|");
  EXPECT_EQ(fmt::format("<{:>20}>", Element(Element::Undead)), "<Undead>");
  EXPECT_EQ(to_string(Element(Element::AllElement)), "AllElement");
  EXPECT_EQ(to_string(ActionType(ActionType::Itempickup)), "Itempickup");
}

}  // namespace
}  // namespace unit_map_combat_test
