#include <kelvanor/models/enums/status.hpp>
#include <kelvanor/models/status.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "enum_checks.hpp"

namespace status_test {
namespace {

using namespace kelvanor::models;
using namespace kelvanor::models::enums::testing;
using kelvanor::models::enums::StatusEffect;
using kelvanor::models::enums::StatusTypes;

TEST(StatusTypes, RunsOfNumbers) {
  ASSERT_EQ(StatusTypes::kCount, 243u);
  struct Run {
    std::size_t first_position;
    std::size_t last_position;
    std::uint64_t first_value;
  };
  const Run runs[] = {{0, 9, 0},     {10, 24, 11},  {25, 30, 32},    {31, 43, 41},
                      {44, 49, 55},  {50, 50, 99},  {51, 60, 119},   {61, 61, 165},
                      {62, 63, 189}, {64, 84, 219}, {85, 176, 1000}, {177, 242, 2000}};
  for (const auto& run : runs) {
    for (std::size_t p = run.first_position; p <= run.last_position; ++p) {
      EXPECT_EQ(StatusTypes::from_index(p)->value(), run.first_value + (p - run.first_position));
    }
  }
  expect_number_round_trip<StatusTypes>();
  int accepted = 0;
  for (std::uint64_t v = 0; v < 2100; ++v) accepted += StatusTypes::try_from_value(v) ? 1 : 0;
  EXPECT_EQ(accepted, 243);
}

TEST(StatusTypes, SpotValues) {
  EXPECT_EQ(pos(StatusTypes::try_from_value(11)), 10);
  EXPECT_EQ(pos(StatusTypes::try_from_value(2065)), 242);
  for (std::uint64_t v : {10u, 26u, 2066u, 999u}) {
    EXPECT_EQ(error_of(StatusTypes::try_from_value(v)),
              "Can't create enum_macro StatusTypes for value [" + std::to_string(v) + "]");
  }
}

TEST(StatusEffect, TableAndMasks) {
  ASSERT_EQ(StatusEffect::kCount, 24u);
  EXPECT_EQ(name_fingerprint<StatusEffect>(), 0xf8ed03bbaf2ad71fu);
  expect_number_round_trip<StatusEffect>();
  expect_name_round_trip<StatusEffect>();
  auto masks = powers_of_two<std::uint32_t>(24);
  masks[23] = 4294967295u;
  expect_masks<StatusEffect>(masks);
  EXPECT_EQ(StatusEffect::from_flag(4294967295u), StatusEffect::AllStatusEffect);
  EXPECT_EQ(error_of(StatusEffect::try_from_flag(8388608u)),
            "Can't create enum_macro StatusEffect for value [8388608]");
  EXPECT_EQ(StatusEffect::from_value(23), StatusEffect::AllStatusEffect);
}

Status equipped() {
  Status status;
  status.set_equipments({
      WearGear(10, 5001, 0x100, 1, 1),          // upper headgear
      WearGear(11, 5002, 0x100 | 0x200, 2, 2),  // upper and middle
      WearGear(12, 2301, 0x10, 3, 3),           // armour
      WearGear(13, 2601, 0x88, 4, 4),           // both accessories
  });
  status.set_weapons({WearWeapon(20, 1101, 0x20, 9), WearWeapon(21, 1201, 0x2, 3)});
  return status;
}

TEST(Status, SlotReadersGiveTheFirstMatch) {
  const Status status = equipped();
  ASSERT_NE(status.head_top(), nullptr);
  EXPECT_EQ(status.head_top()->item_id(), 5001u);
  EXPECT_EQ(status.head_mid()->item_id(), 5002u);
  EXPECT_EQ(status.armor()->item_id(), 2301u);
  EXPECT_EQ(status.accessory_left()->item_id(), 2601u);
  EXPECT_EQ(status.accessory_right()->item_id(), 2601u);
  EXPECT_EQ(status.head_low(), nullptr);
  EXPECT_EQ(status.shield(), nullptr);
  EXPECT_EQ(status.shoes(), nullptr);
  EXPECT_EQ(status.garment(), nullptr);
  ASSERT_NE(status.right_hand_weapon(), nullptr);
  EXPECT_EQ(status.right_hand_weapon()->item_id(), 1201u);
  EXPECT_EQ(status.attack_range(), 3);
}

TEST(Status, AttackRangeDefaultsToOne) {
  Status status;
  EXPECT_EQ(status.attack_range(), 1);
  status.wear_weapon(WearWeapon(1, 1101, 0x20, 9));  // a left-hand piece only
  EXPECT_EQ(status.attack_range(), 1);
}

TEST(Status, EquippedItemsListGearThenWeaponsThenAmmo) {
  Status status = equipped();
  status.ammunition = WearAmmo(1750);
  const auto items = status.all_equipped_items();
  std::vector<std::uint32_t> ids;
  for (const auto* item : items) ids.push_back(item->item_id());
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{5001, 5002, 2301, 2601, 1101, 1201, 1750}));
  EXPECT_EQ(items.back()->location(), 0x8000u);
}

TEST(Status, TakeoffRemovesEveryPieceOfThatIndex) {
  Status status = equipped();
  status.wear_equipment(WearGear(12, 2302, 0x40));
  status.takeoff_equipment(12);
  std::vector<std::uint32_t> ids;
  for (const auto& g : status.equipments()) ids.push_back(g.item_id());
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{5001, 5002, 2601}));
  status.takeoff_weapon(21);
  ASSERT_EQ(status.weapons().size(), 1u);
  EXPECT_EQ(status.weapons()[0].item_id(), 1101u);
  status.takeoff_equipment(99);  // not worn: nothing changes
  EXPECT_EQ(status.equipments().size(), 3u);

  status.ammunition = WearAmmo(1750);
  status.takeoff_all_equipment();
  EXPECT_TRUE(status.equipments().empty());
  EXPECT_TRUE(status.weapons().empty());
  EXPECT_FALSE(status.ammunition);
}

TEST(StatusSnapshot, SlotsKeepTheLastMatch) {
  Status status = equipped();
  status.str = 10;
  status.int_ = 7;
  status.set_effects({StatusEffect::Stun});
  status.set_known_skills({KnownSkill{1, 9}});
  status.ammunition = WearAmmo(1750, 1, 2, 3);
  const auto snapshot = StatusSnapshot::_from(status);
  ASSERT_TRUE(snapshot.head_top);
  EXPECT_EQ(snapshot.head_top->item_id, 5002u);  // the slot reader gives 5001
  EXPECT_EQ(status.head_top()->item_id(), 5001u);
  EXPECT_EQ(snapshot.head_mid->item_id, 5002u);
  EXPECT_EQ(snapshot.accessory_left->item_id, 2601u);
  EXPECT_EQ(snapshot.accessory_right->item_id, 2601u);
  EXPECT_FALSE(snapshot.head_low);
  ASSERT_TRUE(snapshot.right_hand_weapon);
  EXPECT_EQ(snapshot.right_hand_weapon->item_id, 1201u);
  EXPECT_EQ(snapshot.right_hand_weapon->attack_range, 3);
  ASSERT_TRUE(snapshot.ammunition);
  EXPECT_EQ(snapshot.ammunition->item_id(), 1750u);
  EXPECT_EQ(snapshot.ammunition->attack(), 2);
  EXPECT_EQ(snapshot.effects(), (std::vector<StatusEffect>{StatusEffect::Stun}));
  EXPECT_EQ(snapshot.known_skills(), (std::vector<KnownSkill>{KnownSkill{1, 9}}));
  EXPECT_TRUE(snapshot.bonuses().empty());
  EXPECT_EQ(snapshot.str(), 10);
  EXPECT_EQ(snapshot.int_(), 7);
  EXPECT_EQ(snapshot.bonus_str, 0);
}

TEST(StatusSnapshot, StatSumsNeverGoBelowZeroNorWrap) {
  StatusSnapshot snapshot;
  snapshot.base_agi = 5;
  snapshot.bonus_agi = -9;
  EXPECT_EQ(snapshot.agi(), 0);
  snapshot.bonus_agi = -5;
  EXPECT_EQ(snapshot.agi(), 0);
  snapshot.bonus_agi = 4;
  EXPECT_EQ(snapshot.agi(), 9);
  // A sum beyond the 16-bit range stays at the top instead of wrapping to 0.
  snapshot.base_luk = 30000;
  snapshot.bonus_luk = 10000;
  EXPECT_EQ(snapshot.luk(), 32767);
}

TEST(StatusSnapshot, BonusesRawAndTemporaryBonuses) {
  const std::vector<TemporaryStatusBonus> temporary = {{{13, 5}, 100}, {{14, -2}, 200}};
  StatusSnapshot snapshot;
  snapshot.set_bonuses(status_bonuses(temporary));
  const auto raw = snapshot.bonuses_raw();
  ASSERT_EQ(raw.size(), 2u);
  EXPECT_EQ(*raw[0], (StatusBonus{13, 5}));
  EXPECT_EQ(*raw[1], (StatusBonus{14, -2}));
  EXPECT_EQ(raw[0], &snapshot.bonuses()[0]);
}

}  // namespace
}  // namespace status_test
