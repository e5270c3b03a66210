#include <kelvanor/game/char_name.hpp>
#include <kelvanor/game/inventory.hpp>
#include <kelvanor/game/mail.hpp>
#include <kelvanor/test_support/log_capture.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "item_fixture.hpp"

namespace inventory_test {
namespace {

using kelvanor::game::CartData;
using kelvanor::game::CharNameCache;
using kelvanor::game::EquipmentItemData;
using kelvanor::game::InventoryData;
using kelvanor::game::Item;
using kelvanor::game::LookChange;
using kelvanor::game::NormalItemData;
using kelvanor::game::StorageData;
using kelvanor::game::testing::equipment;
using kelvanor::game::testing::item_tables;
using kelvanor::game::testing::normal;
using kelvanor::models::enums::ItemType;
namespace inventory = kelvanor::game::inventory;

// Server type numbers.
constexpr std::uint8_t kHealing = 0, kEtc = 3, kArmor = 4, kWeapon = 5, kCard = 6, kAmmo = 10,
                       kCash = 18, kMax = 19;

std::vector<std::int16_t> indices(const kelvanor::game::ItemList& items) {
  std::vector<std::int16_t> out;
  for (const auto& item : items) out.push_back(item.index);
  return out;
}

TEST(Inventory, EntryConversionAndNames) {
  const auto tables = item_tables();
  auto potion = normal(2, 501, 5, kHealing);
  potion.cards = {1, 2, 3, 4};
  potion.location = 0x10;
  const auto item = inventory::normal_item_to_item(potion, &tables);
  EXPECT_EQ(item.name, "Red Potion");
  EXPECT_EQ(item.resource_name, "빨간포션");
  EXPECT_EQ(item.amount, 5);
  EXPECT_EQ(item.cards, (std::array<std::uint16_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(item.location, 0x10);
  EXPECT_EQ(item.wear_state, 0);
  EXPECT_EQ(item.item_type, ItemType::Healing);
  EXPECT_EQ(item.icon_path(), "data/texture/유저인터페이스/item/빨간포션.bmp");

  auto knife = equipment(3, 1201, kWeapon, 0x2, 0x2);
  knife.identified = false;
  knife.refine = 4;
  knife.damaged = true;
  const auto weapon = inventory::equipment_item_to_item(knife, &tables);
  EXPECT_EQ(weapon.name, "Dagger");
  EXPECT_EQ(weapon.resource_name, "단검");
  EXPECT_EQ(weapon.amount, 1);
  EXPECT_EQ(weapon.wear_state, 0x2);
  EXPECT_TRUE(weapon.damaged);
  EXPECT_EQ(weapon.refine, 4);

  const auto bare = inventory::normal_item_to_item(normal(1, 999, 1, kEtc), nullptr);
  EXPECT_EQ(bare.name, "Item #999");
  EXPECT_FALSE(bare.resource_name);
  EXPECT_FALSE(bare.icon_path());

  // Server numbers 18 and 19 lie at other positions of the enumeration.
  EXPECT_EQ(inventory::normal_item_to_item(normal(1, 1, 1, kCash), nullptr).item_type,
            ItemType::Cash);
  EXPECT_EQ(inventory::normal_item_to_item(normal(1, 1, 1, kMax), nullptr).item_type,
            ItemType::Max);
  kelvanor::test_support::LogCapture log;
  EXPECT_EQ(inventory::normal_item_to_item(normal(1, 77, 1, 13), nullptr).item_type,
            ItemType::Unknown);
  EXPECT_EQ(log.texts(spdlog::level::warn),
            std::vector<std::string>{"Unknown item type 13 of item 77; shown as Unknown"});
}

TEST(Inventory, MergeRules) {
  InventoryData inventory;
  const auto tables = item_tables();
  const NormalItemData potions[] = {normal(2, 501, 5, kHealing), normal(2, 501, 3, kHealing)};
  inventory.apply_normal_items(potions, &tables);
  ASSERT_EQ(inventory.items.size(), 1u);
  EXPECT_EQ(inventory.items[0].amount, 8);
  // A re-sent weapon refreshes its wear state instead of stacking.
  inventory.add_item(inventory::equipment_item_to_item(equipment(3, 1201, kWeapon, 2), &tables));
  inventory.add_item(inventory::equipment_item_to_item(equipment(3, 1201, kWeapon, 2, 2), &tables));
  EXPECT_EQ(inventory.items[1].amount, 1);
  EXPECT_EQ(inventory.items[1].wear_state, 2);
  // Another item under a held index replaces it whole.
  inventory.add_item(inventory::normal_item_to_item(normal(2, 1750, 100, kAmmo), &tables));
  EXPECT_EQ(inventory.items[0].item_id, 1750);
  EXPECT_EQ(inventory.items[0].amount, 100);
  // Amounts wrap in 16 bits.
  inventory.add_item(inventory::normal_item_to_item(normal(2, 1750, 32700, kAmmo), &tables));
  EXPECT_EQ(inventory.items[0].amount, static_cast<std::int16_t>(32800 - 65536));
}

TEST(Inventory, EachListReplacesItsOwnGroup) {
  InventoryData inventory;
  const auto tables = item_tables();
  const EquipmentItemData gear[] = {equipment(3, 1201, kWeapon, 2, 2),
                                    equipment(4, 2301, kArmor, 0x10, 0x10)};
  const NormalItemData first[] = {normal(1, 501, 5, kHealing), normal(5, 4001, 1, kCard)};
  const NormalItemData second[] = {normal(6, 501, 2, kHealing)};
  inventory.apply_equipment_items(gear, &tables);
  const auto icons = inventory.apply_normal_items(first, &tables);
  EXPECT_EQ(indices(inventory.items), (std::vector<std::int16_t>{3, 4, 1, 5}));
  EXPECT_EQ(icons, (std::vector<std::string>{"data/texture/유저인터페이스/item/나이프.bmp",
                                             "data/texture/유저인터페이스/item/빨간포션.bmp"}));
  inventory.apply_normal_items(second, &tables);
  EXPECT_EQ(indices(inventory.items), (std::vector<std::int16_t>{3, 4, 6}));
  inventory.apply_equipment_items({}, &tables);
  EXPECT_EQ(indices(inventory.items), (std::vector<std::int16_t>{6}));
}

TEST(Inventory, CountsAndRemoval) {
  struct Case {
    const char* what;
    std::int16_t subtract;
    std::optional<std::int16_t> left;
  };
  const Case cases[] = {
      {"the whole amount", 5, std::nullopt},
      {"more", 9, std::nullopt},
      {"less", 3, 2},
  };
  for (const auto& c : cases) {
    InventoryData inventory;
    inventory.add_item(inventory::normal_item_to_item(normal(2, 501, 5, kHealing), nullptr));
    inventory.subtract_item_count(2, c.subtract);
    inventory.subtract_item_count(9, 1);  // unknown index
    if (c.left) {
      ASSERT_EQ(inventory.items.size(), 1u) << c.what;
      EXPECT_EQ(inventory.items[0].amount, *c.left) << c.what;
    } else {
      EXPECT_TRUE(inventory.items.empty()) << c.what;
    }
  }
  InventoryData inventory;
  inventory.add_item(inventory::normal_item_to_item(normal(2, 501, 5, kHealing), nullptr));
  inventory.update_item_count(2, 9);
  EXPECT_EQ(inventory.items[0].amount, 9);
  inventory.update_item_count(2, 0);
  EXPECT_TRUE(inventory.items.empty());
}

// The first item of each item id by a walk of the list, for checking the
// lookup against.
const Item* first_by_walk(const InventoryData& inventory, std::uint16_t item_id) {
  for (const auto& item : inventory.items) {
    if (item.item_id == item_id) return &item;
  }
  return nullptr;
}

// The first item of an item id is found as a walk of the list finds it,
// through every way the list changes: adds, another item under a held
// index, amounts run out, removals anywhere (closing up the holes they
// leave), each list message replacing its group, and a list set whole.
TEST(Inventory, TheFirstItemOfAnItemIdIsTheFirstInOrder) {
  const auto tables = item_tables();
  constexpr std::uint16_t kIds = 6;
  const auto check = [](const InventoryData& inventory, const std::string& step) {
    for (std::uint16_t id = 500; id <= 500 + kIds; ++id) {
      ASSERT_EQ(inventory.find_by_item_id(id), first_by_walk(inventory, id))
          << step << " id " << id;
    }
  };
  std::mt19937 random(303);
  InventoryData inventory;
  for (int step = 0; step < 4000; ++step) {
    const auto index = static_cast<std::int16_t>(random() % 64);
    const auto id = static_cast<std::uint16_t>(500 + random() % kIds);
    const auto type = random() % 3 == 0 ? kWeapon : kHealing;
    const std::string what = std::to_string(step);
    switch (random() % 7) {
      case 0:
      case 1:  // a new item, more of one, or another item under the index
        inventory.add_item(inventory::normal_item_to_item(normal(index, id, 2, type), nullptr));
        break;
      case 2:
        inventory.subtract_item_count(index, static_cast<std::int16_t>(random() % 3));
        break;
      case 3:
        inventory.update_item_count(index, static_cast<std::int16_t>(random() % 2));
        break;
      case 4: {
        const NormalItemData list[] = {normal(index, id, 1, kHealing),
                                       normal(static_cast<std::int16_t>(index + 64), 500, 1, kEtc)};
        inventory.apply_normal_items(std::span(list).first(random() % 3), &tables);
        break;
      }
      case 5: {
        const EquipmentItemData gear[] = {equipment(index, id, kWeapon, 2, 0)};
        inventory.apply_equipment_items(std::span(gear).first(random() % 2), &tables);
        break;
      }
      default:
        if (random() % 50 == 0) {
          // Changed whole, not through the inventory's operations.
          inventory.items = {
              inventory::normal_item_to_item(normal(index, id, 1, kEtc), nullptr),
              inventory::normal_item_to_item(
                  normal(static_cast<std::int16_t>(index + 64), id, 1, kEtc), nullptr)};
        } else {
          inventory.set_refine(index, 1);
        }
    }
    check(inventory, what);
  }
}

// Where the server puts every other item between two of one item id, or
// holds every index with one item id and removes them from the middle, the
// first of the id stays the first in order.
TEST(Inventory, TheFirstItemOfAnItemIdAmongEveryIndex) {
  const auto add = [](InventoryData& inventory, std::int32_t index, std::uint16_t id) {
    inventory.add_item(inventory::normal_item_to_item(
        normal(static_cast<std::int16_t>(index), id, 1, kHealing), nullptr));
  };
  InventoryData apart;
  add(apart, -32768, 501);
  for (std::int32_t index = -32767; index < 32767; ++index) add(apart, index, 700);
  add(apart, 32767, 501);
  EXPECT_EQ(apart.find_by_item_id(501)->index, -32768);
  apart.subtract_item_count(-32768, 1);
  EXPECT_EQ(apart.find_by_item_id(501)->index, 32767);
  // Another item under an index before it takes its place as the first.
  add(apart, 5, 501);
  EXPECT_EQ(apart.find_by_item_id(501)->index, 5);
  EXPECT_EQ(apart.find_by_item_id(700)->index, -32767);
  EXPECT_EQ(apart.find_by_item_id(999), nullptr);

  InventoryData same;
  for (std::int32_t index = -32768; index < 32768; ++index) add(same, index, 501);
  // From the middle outwards, each removal closing up the holes in turn.
  for (std::int32_t i = 0; i < 32768; ++i) {
    same.update_item_count(static_cast<std::int16_t>(-i), 0);
    if (i % 4096 == 0 || i > 32760) {
      ASSERT_EQ(same.find_by_item_id(501)->index, -32768) << i;
    }
  }
  for (std::int32_t index = -32768; index < -1; ++index) {
    same.update_item_count(static_cast<std::int16_t>(index), 0);
  }
  EXPECT_EQ(same.find_by_item_id(501)->index, 1);
  EXPECT_EQ(same.items.size(), 32767u);
}

TEST(Inventory, EquipCardsAndIdentify) {
  InventoryData inventory;
  const auto tables = item_tables();
  const EquipmentItemData gear[] = {equipment(1, 2301, kArmor, 0x10, 0x10),
                                    equipment(2, 1201, kWeapon, 0x2, 0x2),
                                    equipment(3, 1201, kWeapon, 0x22)};
  inventory.apply_equipment_items(gear, &tables);
  // A two-location item takes both bits from the items holding either.
  EXPECT_EQ(inventory.apply_equip_result(3, 0x22, 1201, true), (LookChange{2, 1201}));
  EXPECT_EQ(inventory.items[0].wear_state, 0x10);
  EXPECT_EQ(inventory.items[1].wear_state, 0);
  EXPECT_EQ(inventory.items[2].wear_state, 0x22);
  EXPECT_EQ(inventory.equipped_in_slot(3), &inventory.items[2]);  // weapon slot
  EXPECT_EQ(inventory.equipped_in_slot(4), &inventory.items[2]);  // shield slot
  EXPECT_EQ(inventory.equipped_in_slot(15), nullptr);
  EXPECT_FALSE(inventory.apply_equip_result(1, 0x1, 5, false));
  EXPECT_EQ(inventory.items[0].wear_state, 0x10);
  EXPECT_EQ(inventory.apply_equip_result(1, 0x300, 5, true), (LookChange{4, 5}));
  EXPECT_FALSE(inventory.apply_equip_result(1, 0x300, 0, true));
  EXPECT_EQ(inventory.apply_unequip_result(3, 0x22, true), 2);
  EXPECT_EQ(inventory.items[2].wear_state, 0);
  EXPECT_FALSE(inventory.apply_unequip_result(3, 0x22, false));

  // The shield's bit: a shield, or an index the inventory does not hold,
  // changes the shield look; a weapon held there (the second of two) does
  // not, on and off.
  inventory.add_item(inventory::equipment_item_to_item(equipment(4, 2101, kArmor, 0x20), &tables));
  inventory.add_item(inventory::equipment_item_to_item(equipment(5, 1202, kWeapon, 0x20), &tables));
  EXPECT_EQ(inventory.apply_equip_result(4, 0x20, 1, true), (LookChange{8, 1}));
  EXPECT_EQ(inventory.apply_equip_result(44, 0x20, 2, true), (LookChange{8, 2}));
  EXPECT_FALSE(inventory.apply_equip_result(5, 0x20, 1202, true));
  EXPECT_EQ(inventory.find_by_item_id(1202)->wear_state, 0x20);
  EXPECT_FALSE(inventory.apply_unequip_result(5, 0x20, true));
  EXPECT_EQ(inventory.apply_unequip_result(4, 0x20, true), 8);

  // Cards: the first empty slot; a full item stays as it is.
  inventory.add_item(inventory::normal_item_to_item(normal(7, 4001, 2, kCard), &tables));
  inventory.items.update(2, [](Item& item) { item.cards = {4001, 0, 4002, 0}; });
  EXPECT_FALSE(inventory.apply_card_insert_result(2, 7, 1));
  EXPECT_TRUE(inventory.apply_card_insert_result(2, 7, 0));
  EXPECT_EQ(inventory.items[1].cards, (std::array<std::uint16_t, 4>{4001, 4001, 4002, 0}));
  EXPECT_EQ(inventory.items.back().amount, 1);
  inventory.items.update(2, [](Item& item) { item.cards = {1, 2, 3, 4}; });
  inventory.insert_card(2, 9);
  EXPECT_EQ(inventory.items[1].cards, (std::array<std::uint16_t, 4>{1, 2, 3, 4}));

  inventory.items.update(3, [](Item& item) {
    item.identified = false;
    item.name = "Dagger";
  });
  EXPECT_EQ(inventory.apply_identify(3, &tables), "data/texture/유저인터페이스/item/나이프.bmp");
  EXPECT_EQ(inventory.items[2].name, "Knife");
  EXPECT_FALSE(inventory.apply_identify(99, &tables));
}

// A long run of what the server sends about worn items (items arriving
// worn, worn items replaced under their index, whole lists, equip, arrow
// and take-off answers, items used up), against a plain model that takes
// each equipped place from every other item: after every message each
// item wears what the model says, and each equipment slot shows the first
// item in order that wears it.
TEST(Inventory, WearStatesFollowEveryAnswerAsAWholeWalkWould) {
  struct Worn {
    std::int16_t index;
    std::uint16_t item_id;
    std::uint16_t wear;
  };
  const std::uint16_t places[] = {0x0001, 0x0002, 0x0020, 0x0022, 0x0300, 0x8000};
  std::mt19937 random(303);
  const auto pick = [&](std::size_t n) {
    return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random));
  };
  const auto any_index = [&] { return static_cast<std::int16_t>(pick(8)); };
  const auto any_wear = [&] {
    return static_cast<std::uint16_t>(pick(3) == 0 ? 0 : places[pick(std::size(places))]);
  };
  const auto gear = [](std::int16_t index, std::uint16_t item_id, std::uint16_t wear) {
    return equipment(index, item_id, kWeapon, 0xffff, wear);
  };

  InventoryData inventory;
  std::vector<Worn> model;
  const auto held = [&](std::int16_t index) {
    return std::find_if(model.begin(), model.end(),
                        [index](const Worn& w) { return w.index == index; });
  };
  const auto model_add = [&](const Worn& w) {
    if (const auto it = held(w.index); it != model.end()) {
      it->item_id = w.item_id;
      it->wear = w.wear;
    } else {
      model.push_back(w);
    }
  };
  const auto model_equip = [&](std::int16_t index, std::uint16_t location) {
    for (auto& w : model) w.wear &= static_cast<std::uint16_t>(~location);
    if (const auto it = held(index); it != model.end()) it->wear = location;
  };

  for (int step = 0; step < 4000; ++step) {
    const std::int16_t index = any_index();
    switch (pick(6)) {
      case 0: {  // an item arrives, or replaces the one under its index
        const Worn w{index, static_cast<std::uint16_t>(1201 + pick(2)), any_wear()};
        inventory.add_item(
            inventory::equipment_item_to_item(gear(w.index, w.item_id, w.wear), nullptr));
        model_add(w);
        break;
      }
      case 1: {  // an equip answer
        const std::uint16_t location = places[pick(std::size(places))];
        (void)inventory.apply_equip_result(index, location, 0, true);
        model_equip(index, location);
        break;
      }
      case 2:  // an arrow answer
        inventory.update_wear_state(index, 0x8000);
        model_equip(index, 0x8000);
        break;
      case 3:  // a take-off answer
        (void)inventory.apply_unequip_result(index, 0x0002, true);
        if (const auto it = held(index); it != model.end()) it->wear = 0;
        break;
      case 4:  // used up
        inventory.update_item_count(index, 0);
        std::erase_if(model, [index](const Worn& w) { return w.index == index; });
        break;
      default: {  // a whole equipment list
        std::vector<EquipmentItemData> list;
        model.clear();
        for (std::size_t n = pick(4); n > 0; --n) {
          const Worn w{any_index(), 1201, any_wear()};
          list.push_back(gear(w.index, w.item_id, w.wear));
          model_add(w);
        }
        inventory.apply_equipment_items(list, nullptr);
        break;
      }
    }
    const std::string at = "step " + std::to_string(step);
    ASSERT_EQ(inventory.items.size(), model.size()) << at;
    auto row = inventory.items.begin();
    for (const Worn& w : model) {
      ASSERT_EQ(row->index, w.index) << at;
      ASSERT_EQ(row->wear_state, w.wear) << at << ", item " << w.index;
      ++row;
    }
    for (std::uint8_t slot = 0; slot < 15; ++slot) {
      const auto mask = InventoryData::slot_mask(slot);
      const auto first = std::find_if(model.begin(), model.end(),
                                      [mask](const Worn& w) { return (w.wear & mask) != 0; });
      const Item* shown = inventory.equipped_in_slot(slot);
      ASSERT_EQ(shown == nullptr, first == model.end()) << at << ", slot " << int(slot);
      if (shown != nullptr) {
        EXPECT_EQ(shown->index, first->index) << at << ", slot " << int(slot);
      }
    }
  }
}

TEST(Inventory, TabsHideEquippedItemsButAmmunition) {
  InventoryData inventory;
  const EquipmentItemData gear[] = {equipment(1, 2301, kArmor, 0x10, 0x10),
                                    equipment(2, 1201, kWeapon, 0x2)};
  const NormalItemData rest[] = {normal(3, 501, 1, kHealing), normal(4, 1750, 9, kAmmo),
                                 normal(5, 4001, 1, kCard), normal(6, 1, 1, kCash)};
  inventory.apply_equipment_items(gear, nullptr);
  inventory.apply_normal_items(rest, nullptr);
  inventory.update_wear_state(4, 0x8000);
  const auto shown = [&](std::uint8_t tab) {
    inventory.tab_filter = tab;
    std::vector<std::int16_t> out;
    for (const auto* item : inventory.filtered_items()) out.push_back(item->index);
    return out;
  };
  EXPECT_EQ(shown(0), (std::vector<std::int16_t>{3, 6}));
  EXPECT_EQ(shown(1), (std::vector<std::int16_t>{2}));
  EXPECT_EQ(shown(2), (std::vector<std::int16_t>{4, 5}));
  EXPECT_EQ(inventory.items[3].equip_location(), 0x8000);
}

TEST(Inventory, PickupNotice) {
  InventoryData inventory;
  const auto tables = item_tables();
  const CharNameCache names;
  EXPECT_FALSE(inventory.apply_item_pickup(1, 501, 3, kHealing, true, false, 0, {}, 0, true,
                                           &tables, names));
  EXPECT_TRUE(inventory.items.empty());
  const auto notice = inventory.apply_item_pickup(8, 1201, 1, kWeapon, true, false, 5, {}, 2, false,
                                                  &tables, names);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->display_name, "+5 Knife [3]");
  EXPECT_EQ(notice->amount, 1);
  EXPECT_EQ(notice->icon_path, "data/texture/유저인터페이스/item/나이프.bmp");
  const auto stacked = inventory.apply_item_pickup(9, 501, 2, kHealing, true, false, 0, {}, 0,
                                                   false, nullptr, names);
  ASSERT_TRUE(stacked);
  EXPECT_EQ(stacked->display_name, "Item #501");
  EXPECT_FALSE(stacked->icon_path);
}

TEST(Inventory, CartMergesByIndexAndClearsItsLoad) {
  CartData cart;
  const NormalItemData potions[] = {normal(1, 501, 5, kHealing), normal(1, 501, 2, kHealing)};
  const EquipmentItemData gear[] = {equipment(2, 1201, kWeapon, 2), equipment(2, 1201, kWeapon, 2)};
  cart.apply_normal_items(potions, nullptr);
  cart.apply_equipment_items(gear, nullptr);
  EXPECT_EQ(cart.get_item(1)->amount, 7);
  EXPECT_EQ(cart.get_item(2)->amount, 2);
  cart.items.update(2, [](Item& item) { item.wear_state = 2; });
  EXPECT_EQ(cart.filtered_items().size(), 2u);  // 255: every tab, equipped or not
  cart.tab_filter = 1;
  EXPECT_EQ(cart.filtered_items().size(), 1u);
  cart.weight = 10;
  cart.max_weight = 8000;
  cart.count = 2;
  cart.max_count = 100;
  cart.has_cart = true;
  cart.clear();
  EXPECT_TRUE(cart.items.empty());
  EXPECT_EQ(cart.weight, 0u);
  EXPECT_EQ(cart.count, 0);
  EXPECT_FALSE(cart.has_cart);
  EXPECT_EQ(cart.max_weight, 8000u);
  EXPECT_EQ(cart.max_count, 100);
  EXPECT_EQ(cart.tab_filter, 1);
}

TEST(Inventory, StorageShowsItemsOnceOpen) {
  StorageData storage;
  const auto tables = item_tables();
  const NormalItemData potions[] = {normal(1, 501, 5, kHealing), normal(2, 501, 3, kHealing)};
  EXPECT_EQ(storage.buffer_normal_items(potions, &tables).size(), 2u);
  // An index sent again replaces its item (amounts are not merged); only the
  // list's own icons come back.
  const NormalItemData again[] = {normal(1, 501, 2, kHealing)};
  EXPECT_EQ(storage.buffer_normal_items(again, &tables).size(), 1u);
  EXPECT_TRUE(storage.items.empty());
  storage.open_with_pending(2, 600);
  EXPECT_TRUE(storage.open);
  ASSERT_EQ(storage.items.size(), 2u);
  EXPECT_EQ(storage.items[0].amount, 2);
  EXPECT_TRUE(storage.pending.empty());
  EXPECT_EQ(storage.max_count, 600);
  storage.remove(1, 5);
  EXPECT_EQ(storage.items.size(), 1u);
  storage.clear();
  EXPECT_FALSE(storage.open);
  EXPECT_EQ(storage.count, 0);

  // Every item built for a container gets its resource name from the table.
  EXPECT_EQ(kelvanor::game::inventory::resolve_name_and_resource(501, true, &tables).second,
            "빨간포션");
}

TEST(Item, GroupsAndForgeItems) {
  using kelvanor::game::item::is_equipment_like;
  using kelvanor::game::item::is_stackable;
  using kelvanor::game::item::is_wear_merge;
  using kelvanor::game::item::tab_of;
  // Type number, equipment-like, stackable, wear-merge, tab.
  const std::tuple<std::uint8_t, bool, bool, bool, int> rows[] = {
      {0, false, true, false, 0},  {1, true, false, true, 1},   {2, false, true, false, 0},
      {3, false, true, false, 2},  {4, true, false, true, 1},   {5, true, false, true, 1},
      {6, false, true, false, 2},  {7, true, false, false, 2},  {8, true, false, true, 1},
      {9, true, false, false, 2},  {10, false, true, false, 2}, {11, false, true, false, 0},
      {12, true, false, false, 2}, {18, true, false, false, 0}, {19, true, false, false, 2},
  };
  for (const auto& [number, equipment_like, stackable, wear_merge, tab] : rows) {
    const auto type = *ItemType::try_from_value(number);
    EXPECT_EQ(is_equipment_like(type), equipment_like) << int(number);
    EXPECT_EQ(is_stackable(type), stackable) << int(number);
    EXPECT_EQ(is_wear_merge(type), wear_merge) << int(number);
    EXPECT_EQ(tab_of(type), tab) << int(number);
  }
  using kelvanor::game::item::is_forge_element_item;
  using kelvanor::game::item::is_forge_material_item;
  EXPECT_FALSE(is_forge_element_item(993));
  EXPECT_TRUE(is_forge_element_item(997));
  EXPECT_FALSE(is_forge_element_item(1000));
  EXPECT_TRUE(is_forge_material_item(1000));
  EXPECT_FALSE(is_forge_material_item(998));
}

TEST(Item, MailAttachmentBecomesAnItem) {
  kelvanor::game::MailItem attachment;
  attachment.cards = {4001, 0, 0, 0};
  attachment.amount = 40000;  // an item keeps 16 bits of it, read as signed
  attachment.item_id = 1201;
  attachment.item_type = kWeapon;
  attachment.refine = 3;
  attachment.identified = true;
  attachment.damaged = true;
  const auto item = attachment.to_item("Knife", "나이프");
  EXPECT_EQ(item.name, "Knife");
  EXPECT_EQ(item.resource_name, "나이프");
  EXPECT_EQ(item.amount, static_cast<std::int16_t>(40000 - 65536));
  EXPECT_EQ(item.item_type, ItemType::Weapon);
  EXPECT_EQ(item.index, 0);
  EXPECT_EQ(item.location, 0);
  EXPECT_EQ(item.wear_state, 0);
  EXPECT_TRUE(item.identified && item.damaged);
  EXPECT_EQ(item.refine, 3);
  EXPECT_EQ(item.cards[0], 4001);
  attachment.item_type = 300;
  EXPECT_EQ(attachment.to_item("x", std::nullopt).item_type, ItemType::Unknown);
}

}  // namespace
}  // namespace inventory_test
