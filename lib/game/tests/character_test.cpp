#include <kelvanor/game/character.hpp>
#include <kelvanor/game/event_records.hpp>
#include <kelvanor/game/job_class.hpp>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace character_test {
namespace {

using kelvanor::game::ActiveStatus;
using kelvanor::game::Character;
using kelvanor::game::CharNameCache;
using kelvanor::game::Item;
using kelvanor::game::PendingTradeOffer;
using kelvanor::models::enums::ItemType;

Item item_at(std::int16_t index, std::uint16_t item_id, std::int16_t amount,
             ItemType type = ItemType::Healing) {
  Item item;
  item.index = index;
  item.item_id = item_id;
  item.amount = amount;
  item.item_type = type;
  return item;
}

TEST(Character, ParametersFillTheirFields) {
  Character character;
  EXPECT_EQ(character.apply_parameter_changed(0, 150), (std::pair<bool, std::uint32_t>{true, 150}));
  const Character untouched;
  EXPECT_EQ(character.hp, untouched.hp);
  EXPECT_EQ(character.inventory.zeny, 0u);

  const std::pair<std::uint16_t, std::uint32_t> changes[] = {
      {1, 11},    {2, 12},       {5, 500},  {6, 600},    {7, 0x10007},  {8, 80},
      {9, 9},     {11, 0x1000B}, {12, 3},   {13, 0x1FF}, {18, 9},       {20, 999},
      {22, 2200}, {23, 2300},    {24, 240}, {25, 2500},  {32, 0x10002}, {37, 7},
      {41, 141},  {53, 153},     {55, 50},  {3, 33},     {200, 1},
  };
  for (const auto& [parameter, value] : changes) {
    EXPECT_EQ(character.apply_parameter_changed(parameter, value).first, false) << parameter;
  }
  EXPECT_EQ(character.base_exp, 11u);
  EXPECT_EQ(character.job_exp, 12u);
  EXPECT_EQ(character.hp, 500u);
  EXPECT_EQ(character.max_hp, 600u);
  EXPECT_EQ(character.sp, 7);  // low 16 bits
  EXPECT_EQ(character.max_sp, 80);
  EXPECT_EQ(character.status_points, 9u);
  EXPECT_EQ(character.base_level, 11);
  EXPECT_EQ(character.skill_points, 3u);
  EXPECT_EQ(character.base_stats[0], 0xFF);
  EXPECT_EQ(character.base_stats[5], 9);
  EXPECT_EQ(character.inventory.zeny, 999u);
  EXPECT_EQ(character.next_base_exp, 2200u);
  EXPECT_EQ(character.next_job_exp, 2300u);
  EXPECT_EQ(character.inventory.weight, 240u);
  // The stat costs come as 32..37; 25 stays the maximum weight.
  EXPECT_EQ(character.inventory.max_weight, 2500u);
  EXPECT_EQ(character.stat_costs, (std::array<std::uint16_t, 6>{2, 0, 0, 0, 0, 7}));
  EXPECT_EQ(character.combat_values[0], 141u);
  EXPECT_EQ(character.combat_values[12], 153u);
  EXPECT_EQ(character.job_level, 50u);

  character.apply_status_changed(14, 0x1FE, 0x10005);
  character.apply_status_changed(19, 1, 1);
  EXPECT_EQ(character.base_stats[1], 0xFE);
  EXPECT_EQ(character.stat_bonuses[1], 5);
}

TEST(Character, StatusesKeepTheirPlace) {
  Character character;
  character.apply_status(10, 1, 1000, 9999, true);
  character.apply_status(11, 2, 1000, 500, false);
  character.apply_status(12, 3, 1000, 0, false);
  character.apply_status(10, 7, 2000, 300, false);  // overwritten in place
  ASSERT_EQ(character.active_statuses.size(), 3u);
  EXPECT_EQ(character.active_statuses[0], (ActiveStatus{true, 2300, 2000, 7, 10, 0}));
  EXPECT_EQ(character.active_statuses[2], (ActiveStatus{false, 0, 1000, 3, 12, 0}));
  character.prune_expired(1500);
  EXPECT_EQ(character.active_statuses.size(), 2u);  // 11 ended at 1500
  EXPECT_TRUE(character.has_status(10));
  character.apply_status(10, 7, 2000, 9999, false);
  character.prune_expired(1'000'000);
  EXPECT_EQ(character.active_statuses.size(), 2u);
  character.clear_status(10);
  EXPECT_FALSE(character.has_status(10));
}

TEST(Character, TradeOffersMoveFromTheInventory) {
  Character character;
  character.inventory.zeny = 100;
  character.trade.pending_offer = {true, 0, 250};
  character.commit_trade_add();
  EXPECT_EQ(character.inventory.zeny, 0u);
  EXPECT_EQ(character.trade.my_zeny, 250u);
  EXPECT_EQ(character.trade.pending_offer, PendingTradeOffer{});

  character.inventory.items = {item_at(3, 501, 5), item_at(4, 502, 2)};
  character.trade.pending_offer = {true, 3, 2};
  character.commit_trade_add();
  EXPECT_EQ(character.inventory.items[0].amount, 3);
  EXPECT_EQ(character.trade.my_items.back().amount, 2);
  character.trade.pending_offer = {true, 4, 2};  // the whole stack
  character.commit_trade_add();
  EXPECT_EQ(character.inventory.items.size(), 1u);
  EXPECT_EQ(character.trade.my_items.size(), 2u);
  character.trade.pending_offer = {true, 9, 1};  // not held
  character.commit_trade_add();
  EXPECT_EQ(character.trade.my_items.size(), 2u);
  character.commit_trade_add();  // nothing pending
  EXPECT_EQ(character.trade.my_items.size(), 2u);
}

TEST(Character, HandLook) {
  struct Case {
    std::uint16_t weapon_view;
    std::uint16_t shield_view;
    std::optional<ItemType> left_hand;
    std::pair<std::uint8_t, std::uint16_t> look;
  };
  const Case cases[] = {
      {1, 2, ItemType::Weapon, {29, 0}},     {2, 1, ItemType::Weapon, {29, 0}},
      {1, 1, ItemType::Weapon, {26, 0}},     {6, 2, ItemType::Weapon, {31, 0}},
      {1, 2101, ItemType::Armor, {1, 2101}}, {1, 2101, std::nullopt, {1, 2101}},
      {0, 6, ItemType::Weapon, {6, 0}},      {1, 0, ItemType::Weapon, {1, 0}},
      {4, 1, ItemType::Weapon, {4, 0}},
  };
  for (const auto& c : cases) {
    Character character;
    character.weapon_view = c.weapon_view;
    character.shield_view = c.shield_view;
    if (c.left_hand) {
      auto left = item_at(5, 1, 1, *c.left_hand);
      left.wear_state = 0x20;
      character.inventory.add_item(item_at(4, 2, 1));
      character.inventory.add_item(left);
    }
    EXPECT_EQ(character.resolve_hand_look(), c.look) << c.weapon_view << " " << c.shield_view;
  }
}

// Once every place of the name cache holds a maker's name asked for, the
// name of a maker whose item is gone gives way to the maker of a new item.
TEST(Character, AGoneItemsMakerGivesWayToANewItemsMaker) {
  Character character;
  const auto bound = static_cast<std::uint32_t>(kelvanor::game::CharNameTraits::kBound);
  const auto made_by = [](std::uint32_t maker) {
    auto item = item_at(static_cast<std::int16_t>(maker), 1201, 1, ItemType::Weapon);
    item.cards = {255, 0, static_cast<std::uint16_t>(maker & 0xFFFFU),
                  static_cast<std::uint16_t>(maker >> 16U)};
    return item;
  };
  std::vector<Item> items;
  for (std::uint32_t maker = 1; maker <= bound; ++maker) items.push_back(made_by(maker));
  character.inventory.items.assign(items);
  const auto asked = character.pending_producer_names(1000);
  ASSERT_EQ(asked.size(), bound);
  for (const auto maker : asked) character.name_cache.insert(maker, "Ana");

  (void)character.inventory.items.remove(static_cast<std::int16_t>(7));
  ASSERT_TRUE(character.inventory.items.append(made_by(bound + 1)));
  EXPECT_EQ(character.pending_producer_names(2000), std::vector<std::uint32_t>{bound + 1});
  character.name_cache.insert(bound + 1, "Bia");
  EXPECT_EQ(character.name_cache.get(bound + 1), "Bia");
  EXPECT_FALSE(character.name_cache.get(7));
  EXPECT_EQ(character.name_cache.get(8), "Ana");
}

// A weapon at `index` made by `maker` (none: made by nobody).
Item made_by(std::int16_t index, std::uint32_t maker) {
  auto item = item_at(index, 1201, 1, ItemType::Weapon);
  if (maker != 0) {
    item.cards = {255, 0, static_cast<std::uint16_t>(maker & 0xFFFFU),
                  static_cast<std::uint16_t>(maker >> 16U)};
  }
  return item;
}

// Frame after frame, the makers asked for are the ones a walk of every
// list at every frame asks for, in its order, while items come and go,
// names are answered (asked or not) and time passes; a frame in which
// nothing changed and no request came due asks the cache about no item.
TEST(Character, ProducerNamesAskWhatAWalkOfEveryFrameAsks) {
  Character character;
  CharNameCache every_frame;
  const auto walk_every_list = [&](std::uint64_t now) {
    std::vector<std::uint32_t> ids;
    every_frame.begin_walk();
    const auto walk = [&](const auto& items) {
      for (const auto& item : items) {
        if (item.is_named_item() && every_frame.should_request(item.producer_id(), now)) {
          ids.push_back(item.producer_id());
        }
      }
    };
    walk(character.inventory.items);
    walk(character.cart.items);
    walk(character.storage.items);
    walk(character.trade.my_items);
    walk(character.trade.partner_items);
    return ids;
  };
  std::mt19937 random(303);
  std::uint64_t now = 1000;
  for (int frame = 0; frame < 3000; ++frame) {
    const auto index = static_cast<std::int16_t>(random() % 40);
    const auto maker = static_cast<std::uint32_t>(random() % 30);
    auto& list = random() % 3 == 0   ? character.cart.items
                 : random() % 2 == 0 ? character.storage.items
                                     : character.inventory.items;
    switch (random() % 12) {
      case 0:
        (void)list.upsert(made_by(index, maker));
        break;
      case 1:
        (void)list.remove(index);
        break;
      case 2:
        if (character.trade.partner_items.size() < 10) {
          character.trade.add_other_item(made_by(index, maker));
        }
        break;
      case 3:
        character.trade.reset();
        break;
      case 4:
      case 5:
        // An answer, asked for or not.
        character.name_cache.insert(maker, "Ana");
        every_frame.insert(maker, "Ana");
        break;
      case 6:
        if (random() % 20 == 0) {
          character.clear();
          every_frame.clear();
        }
        break;
      default:
        break;
    }
    now += random() % 4 == 0 ? 900 : 16;
    ASSERT_EQ(character.pending_producer_names(now), walk_every_list(now)) << frame;
  }

  // Thousands held, nothing new: the frames between cost nothing.
  Character holding;
  for (std::int16_t index = 0; index < 3000; ++index) {
    (void)holding.inventory.items.append(made_by(index, 7));
    (void)holding.storage.items.append(made_by(index, index % 2 == 0 ? 0 : 8));
  }
  EXPECT_EQ(holding.pending_producer_names(1000), (std::vector<std::uint32_t>{7, 8}));
  const auto asked = holding.name_cache.questions();
  for (std::uint64_t at = 1016; at < 3500; at += 16) {
    EXPECT_TRUE(holding.pending_producer_names(at).empty());
  }
  EXPECT_EQ(holding.name_cache.questions(), asked);
  // Unanswered, both are asked for again once the interval has passed.
  EXPECT_EQ(holding.pending_producer_names(3500), (std::vector<std::uint32_t>{7, 8}));
  holding.name_cache.insert(7, "Ana");
  holding.name_cache.insert(8, "Bia");
  (void)holding.pending_producer_names(3516);
  const auto answered = holding.name_cache.questions();
  for (std::uint64_t at = 3532; at < 20000; at += 16) (void)holding.pending_producer_names(at);
  EXPECT_EQ(holding.name_cache.questions(), answered);
}

TEST(Character, ProducerNamesAndClearing) {
  Character character;
  auto forged = item_at(1, 1201, 1, ItemType::Weapon);
  forged.cards = {255, 0, 7, 0};
  auto brewed = item_at(2, 501, 1);
  brewed.cards = {254, 0, 8, 1};
  auto carded = item_at(3, 501, 1);
  carded.cards = {254, 4001, 9, 0};
  character.inventory.items = {forged, carded};
  character.cart.items = {brewed};
  character.trade.partner_items = {forged};
  EXPECT_EQ(character.pending_producer_names(1000), (std::vector<std::uint32_t>{7, 0x10008}));
  EXPECT_TRUE(character.pending_producer_names(2000).empty());

  character.name = "Ana";
  character.hp = 5;
  character.storage.items = {brewed};
  character.trade.active = true;
  character.mail.mailbox_open = true;
  character.clear();
  EXPECT_TRUE(character.inventory.items.empty() && character.cart.items.empty());
  EXPECT_TRUE(character.name.empty());
  EXPECT_EQ(character.hp, 0u);
  EXPECT_EQ(character.storage.items.size(), 1u);
  EXPECT_TRUE(character.trade.active);
  EXPECT_TRUE(character.mail.mailbox_open);

  kelvanor::game::event::CharacterInfo info;
  info.name = "Bia";
  info.hp = 40;
  info.maxsp = 9;
  info.level = 12;
  info.luk = 3;
  info.money = 77;
  character.init_from_info(info);
  EXPECT_EQ(character.name, "Bia");
  EXPECT_EQ(character.hp, 40u);
  EXPECT_EQ(character.max_sp, 9);
  EXPECT_EQ(character.base_level, 12);
  EXPECT_EQ(character.base_stats[5], 3);
  EXPECT_EQ(character.inventory.zeny, 77u);
}

TEST(Character, JobClassNames) {
  EXPECT_EQ(kelvanor::game::character::job_class_name(23), "Super Novice");
  EXPECT_EQ(kelvanor::game::character::job_class_name(9999), "Adventurer");
  EXPECT_EQ(kelvanor::game::job_class::job_class_name(4008), "LordKnight");
  EXPECT_EQ(kelvanor::game::job_class::job_class_name(9999), "Unknown");
}

}  // namespace
}  // namespace character_test
