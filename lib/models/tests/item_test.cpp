#include <kelvanor/models/enums/item.hpp>
#include <kelvanor/models/item.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "enum_checks.hpp"

namespace item_test {
namespace {

using namespace kelvanor::models::enums;
using namespace kelvanor::models::enums::testing;
using kelvanor::models::Wearable;
using kelvanor::models::WearAmmo;
using kelvanor::models::WearGear;
using kelvanor::models::WearWeapon;

TEST(ItemType, TableAndRoundTrips) {
  ASSERT_EQ(ItemType::kCount, 15u);
  EXPECT_EQ(name_fingerprint<ItemType>(), 0x57e9c1875c6e452du);
  for (std::size_t p = 0; p < 13; ++p) EXPECT_EQ(ItemType::from_index(p)->value(), p);
  EXPECT_EQ(ItemType(ItemType::Cash).value(), 18u);
  EXPECT_EQ(ItemType(ItemType::Max).value(), 19u);
  expect_number_round_trip<ItemType>();
  expect_name_round_trip<ItemType>();
  for (std::uint64_t v : {13u, 14u, 15u, 16u, 17u, 20u}) {
    EXPECT_EQ(error_of(ItemType::try_from_value(v)),
              "Can't create enum_macro ItemType for value [" + std::to_string(v) + "]");
  }
}

TEST(ItemType, LenientAndRefusingSpellings) {
  struct Case {
    const char* text;
    ItemType::Member lenient;
    int refusing;  // position, or -1 for a refusal
  };
  const Case cases[] = {
      {"DelayConsume", ItemType::Unknown, ItemType::DelayConsume},
      {"Delayconsume", ItemType::DelayConsume, -1},
      {"ShadowGear", ItemType::Unknown, ItemType::ShadowGear},
      {"Shadowgear", ItemType::ShadowGear, -1},
      {"healing", ItemType::Unknown, -1},
      {"", ItemType::Unknown, -1},
      {"Healing", ItemType::Healing, ItemType::Healing},
      {"Max", ItemType::Max, ItemType::Max},
      {"Cash", ItemType::Cash, ItemType::Cash},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ItemType::from_string_lenient(c.text), c.lenient);
    EXPECT_EQ(pos(ItemType::try_from_string(c.text)), c.refusing);
  }
  // Both spellings are one when case is ignored.
  EXPECT_EQ(ItemType::from_string_ignore_case("Delayconsume"), ItemType::DelayConsume);
  EXPECT_EQ(ItemType::from_string_ignore_case("shadowgear"), ItemType::ShadowGear);
  // The lenient form accepts the name of every member but the two it spells differently.
  for (auto m : all_members<ItemType>()) {
    if (m == ItemType::DelayConsume || m == ItemType::ShadowGear) continue;
    EXPECT_EQ(ItemType::from_string_lenient(m.as_str()), m) << m.as_str();
  }
}

TEST(ItemMaskEnums, EveryRow) {
  expect_masks<ItemTradeFlag>(powers_of_two<std::uint64_t>(9));
  expect_masks<ItemFlag>(powers_of_two<std::uint64_t>(8));
  expect_masks<ItemClass>(std::vector<std::uint64_t>{1, 2, 4});
  expect_masks<EquipmentLocation>(std::vector<std::uint64_t>{
      0x1,   0x200,  0x100,  0x2,    0x20,    0x10,    0x40,    0x4,     0x8,      0x80,     0x400,
      0x800, 0x1000, 0x2000, 0x8000, 0x10000, 0x20000, 0x40000, 0x80000, 0x100000, 0x200000, 0x88});
  expect_number_round_trip<ItemGroup>();
  for (auto m : all_members<ItemGroup>()) EXPECT_EQ(m.value(), m.index());
  EXPECT_EQ(ItemGroup::kCount, 28u);
  EXPECT_FALSE(ItemGroup::try_from_value(28));
}

TEST(EquipmentLocation, ExactMasksOnly) {
  EXPECT_EQ(EquipmentLocation::from_flag(0x88), EquipmentLocation::BothAccessories);
  EXPECT_EQ(EquipmentLocation::from_flag(0x1), EquipmentLocation::HeadLow);
  EXPECT_EQ(error_of(EquipmentLocation::try_from_flag(0x4000)),
            "Can't create enum_macro EquipmentLocation for value [16384]");
  EXPECT_FALSE(EquipmentLocation::try_from_flag(0x88 | 0x1));
  EXPECT_FALSE(EquipmentLocation::try_from_flag(0));
  EXPECT_FALSE(ItemClass::try_from_flag(3));
}

TEST(Wearable, LocationsAndIds) {
  const WearWeapon weapon(3, 1201, 0x2 | 0x20, 5);
  const WearGear gear(4, 2301, 0x10, 1, 2, 3, 4);
  const WearAmmo ammo(1750, 1, 2, 3);
  const Wearable* all[] = {&weapon, &gear, &ammo};
  const std::uint64_t locations[] = {0x22, 0x10, 0x8000};
  const std::uint32_t ids[] = {1201, 2301, 1750};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(all[i]->location(), locations[i]);
    EXPECT_EQ(all[i]->item_id(), ids[i]);
  }
}

}  // namespace
}  // namespace item_test
