#include <kelvanor/game/char_name.hpp>
#include <kelvanor/game/display_name.hpp>

#include <gtest/gtest.h>

#include "item_fixture.hpp"

namespace display_name_test {
namespace {

namespace dn = kelvanor::game::display_name;
using kelvanor::game::CharNameCache;
using kelvanor::game::Item;
using kelvanor::game::testing::item_tables;

Item item_of(std::uint16_t item_id, std::string name, std::array<std::uint16_t, 4> cards,
             std::uint8_t refine = 0) {
  Item item;
  item.item_id = item_id;
  item.name = std::move(name);
  item.cards = cards;
  item.refine = refine;
  item.identified = true;
  return item;
}

TEST(DisplayName, RefineCardsAndSlots) {
  auto tables = item_tables();
  tables.item_slot_counts.counts[2301] = 4;
  tables.card_names.names = {{4001, "Poring"}, {4002, "of Speed"}, {4003, "Fabre"}};
  tables.card_names.postfix_ids = {4002};
  const CharNameCache names;
  struct Case {
    Item item;
    const char* expected;
  };
  auto hidden = item_of(1201, "Dagger", {4001, 0, 0, 0}, 7);
  hidden.identified = false;
  const Case cases[] = {
      {hidden, "Dagger"},
      {item_of(2301, "Shirt", {4001, 4001, 4002, 0}, 7), "+7 Double Poring Shirt of Speed [4]"},
      {item_of(2301, "Shirt", {4001, 0, 4001, 4003}), "Double Poring Fabre Shirt [4]"},
      {item_of(2301, "Shirt", {4003, 4003, 4003, 4003}), "Quadruple Fabre Shirt [4]"},
      {item_of(1201, "Knife", {4009, 4002, 0, 0}), "Knife of Speed [3]"},  // 4009 has no name
      {item_of(501, "Potion", {0, 0, 0, 0}), "Potion"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dn::format_equipment_display_name(c.item, &tables.item_slot_counts,
                                                &tables.card_names, names),
              c.expected);
  }
  // Without the tables: no card texts and no slot suffix.
  EXPECT_EQ(dn::format_equipment_display_name(item_of(2301, "Shirt", {4001, 0, 0, 0}, 1), nullptr,
                                              nullptr, names),
            "+1 Shirt");
}

TEST(DisplayName, ProducedItems) {
  auto tables = item_tables();
  CharNameCache names;
  // Forged: strength 10, element 3 (Fire), producer 0x00020001.
  const auto forged = item_of(1201, "Knife", {255, 10 << 8 | 3, 1, 2}, 0);
  const auto plain = [&](const Item& item) {
    return dn::format_equipment_display_name(item, &tables.item_slot_counts, &tables.card_names,
                                             names);
  };
  EXPECT_EQ(plain(forged), "Very Very Strong 's Fire Knife");
  names.insert(0x00020001, "Smith");
  EXPECT_EQ(plain(forged), "Very Very Strong Smith's Fire Knife");
  EXPECT_EQ(plain(item_of(1201, "Knife", {255, 7, 1, 2})), "SmithKnife");      // element 7
  EXPECT_EQ(plain(item_of(501, "Potion", {254, 0, 1, 2})), "Smith's Potion");  // brewed
  // 254 with a second card is an ordinary card list.
  EXPECT_EQ(plain(item_of(501, "Potion", {254, 5, 0, 0})), "Potion");

  const dn::Colour orange{1.0f, 0.5f, 0.0f};
  EXPECT_EQ(dn::format_equipment_display_name_colored(forged, &tables, names, orange),
            "Very Very Strong ^4040E0Smith^FF8000's Fire Knife");
  const CharNameCache empty;
  EXPECT_EQ(dn::format_equipment_display_name_colored(forged, nullptr, empty, {2.0f, -1.0f, 0.2f}),
            "Very Very Strong ^E04040Nameless^FF0033's Fire Knife");
  tables.messages.texts.resize(582);
  tables.messages.texts[581] = "Unknown";
  EXPECT_EQ(dn::format_equipment_display_name_colored(forged, &tables, empty, orange),
            "Very Very Strong ^E04040Unknown^FF8000's Fire Knife");
}

}  // namespace
}  // namespace display_name_test
