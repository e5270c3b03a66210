// The inventory kept in step with the server: pick-ups, used items and their
// effects, equip and take-off answers with the player's look, the item lists,
// the arrow slot and deleted items, applied through the event drain.
#include "events/inventory.hpp"
#include "support/awaited.hpp"
#include "support/chat_log.hpp"
#include "support/event_app.hpp"

#include <kelvanor/game/events/items.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/item_pickup_notification.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core {
namespace {

namespace ev = game::event;
using models::enums::EffectId;
using models::enums::ItemType;
using testing::EventApp;

constexpr std::uint32_t kInvPlayerId = 150000;

void invev_add_player(App& app) {
  auto& units = app.game.game_state.world.entities;
  units.insert(game::Entity::new_(kInvPlayerId, game::EntityType::Player, 1, 0, 0, 0, 0, 0, 0, 0, 0,
                                  5, 5, 0, 150));
  units.set_player_id(kInvPlayerId);
}

game::Item invev_item(std::int16_t index, std::uint16_t item_id, std::int16_t amount,
                      ItemType type = ItemType::Healing) {
  auto item = test_support::make_item(index, type, amount);
  item.item_id = item_id;
  return item;
}

ev::ItemPickedUp invev_pickup(std::uint16_t index, std::uint16_t item_id, std::uint16_t count,
                              std::uint8_t result) {
  ev::ItemPickedUp pickup;
  pickup.index = index;
  pickup.item_id = item_id;
  pickup.count = count;
  pickup.result = result;
  pickup.identified = true;
  return pickup;
}

// The effects queued on units, as (effect number, unit).
std::vector<std::pair<std::uint64_t, std::uint32_t>> invev_effects(const App& app) {
  std::vector<std::pair<std::uint64_t, std::uint32_t>> out;
  for (const auto& request : app.world.effect_queue.requests()) {
    if (const auto* on = std::get_if<effects::attach::Entity>(&request.attach)) {
      out.emplace_back(request.id.value(), on->unit_id);
    }
  }
  return out;
}

TEST(InventoryEvents, PickUpIntoAStackReportsThePickedAmount) {
  EventApp t;
  invev_add_player(*t.app);
  auto& state = t.app->game.game_state;
  state.tables.item_names.identified[512] = "Apple";
  auto apples = invev_item(2, 512, 5);
  apples.name = "Apple";
  state.character.inventory.add_item(apples);
  t.push(invev_pickup(2, 512, 3, 0));
  t.drain();

  ASSERT_NE(state.character.inventory.get_item(2), nullptr);
  EXPECT_EQ(state.character.inventory.get_item(2)->amount, 8);
  EXPECT_EQ(testing::system_texts(t.app->world.windows.chat),
            std::vector<std::string>{"Picked up Apple x3"});
  const auto& toast = t.app->world.windows.item_pickup;
  EXPECT_EQ(toast.item_name, "Apple");
  EXPECT_EQ(toast.amount, 3);
  EXPECT_EQ(invev_effects(*t.app),
            (std::vector<std::pair<std::uint64_t, std::uint32_t>>{{1213, kInvPlayerId}}));
}

TEST(InventoryEvents, PickUpWithoutTablesNamesTheItemByIdAndHasNoIcon) {
  EventApp t;
  t.push(invev_pickup(7, 512, 1, 0));
  t.drain();
  const auto& toast = t.app->world.windows.item_pickup;
  EXPECT_EQ(toast.item_name, "Item #512");
  EXPECT_EQ(toast.icon_path, std::nullopt);
  const auto* item = t.app->game.game_state.character.inventory.get_item(7);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->resource_name, std::nullopt);
  // No player id: no effect.
  EXPECT_TRUE(t.app->world.effect_queue.requests().empty());
}

TEST(InventoryEvents, FailedPickUpsShowTheirMessageInRed) {
  struct Row {
    std::uint8_t result;
    std::optional<std::string> line;
  };
  const Row rows[] = {{1, "m53"},  {6, "m53"},        {2, "m52"},       {4, "m220"},
                      {5, "m279"}, {3, std::nullopt}, {7, std::nullopt}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.result);
    EventApp t;
    auto& table = t.app->game.game_state.tables.messages.texts;
    table.resize(300);
    for (const std::uint16_t id : {52, 53, 220, 279}) table[id] = "m" + std::to_string(id);
    t.push(invev_pickup(2, 512, 3, row.result));
    t.drain();
    const auto& lines = t.app->world.windows.chat.lines;
    EXPECT_TRUE(t.app->game.game_state.character.inventory.items.empty());
    EXPECT_FALSE(t.app->world.windows.item_pickup.item_name.has_value());
    if (!row.line) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].text, *row.line);
    EXPECT_EQ(lines[0].color, (std::array{1.0F, 0.0F, 0.0F, 1.0F}));
  }
}

TEST(InventoryEvents, UsedItemShowsItsEffectOnTheUserAndSetsTheAmount) {
  constexpr std::uint32_t kMercenary = 160000;
  struct Row {
    const char* name;
    std::uint16_t item_id;  // 0: the index holds nothing
    std::optional<std::uint32_t> mercenary;
    bool success;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> effects;
    std::optional<std::int16_t> amount;  // of the item afterwards
    // The unit the later answer names; none: the first answer's.
    std::optional<std::uint32_t> user{};
  };
  const Row rows[] = {
      {"mercenary potion without a mercenary", 12184, std::nullopt, true, {{210, kInvPlayerId}}, 2},
      {"the player's use, named", 501, std::nullopt, true, {{204, kInvPlayerId}}, 2, kInvPlayerId},
      {"another unit's use of its own index", 501, std::nullopt, true, {}, 5, 150002},
      {"mercenary potion with a mercenary", 12241, kMercenary, true, {{218, kMercenary}}, 2},
      {"mercenary potion, mercenary without an id", 12243, 0U, true, {{220, kInvPlayerId}}, 2},
      {"player potion with a mercenary", 501, kMercenary, true, {{204, kInvPlayerId}}, 2},
      {"item without an effect", 909, std::nullopt, true, {}, 2},
      {"failed use", 501, std::nullopt, false, {}, 5},
      {"absent index", 0, std::nullopt, true, {}, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EventApp t;
    invev_add_player(*t.app);
    auto& state = t.app->game.game_state;
    if (row.item_id != 0) state.character.inventory.add_item(invev_item(4, row.item_id, 5));
    if (row.mercenary) {
      state.companions.mercenary.emplace();
      state.companions.mercenary->id = *row.mercenary;
    }
    t.push(ev::ItemUsed{4, 2, row.success, row.user});
    t.drain();
    EXPECT_EQ(invev_effects(*t.app), row.effects);
    const auto* item = state.character.inventory.get_item(4);
    EXPECT_EQ(item ? std::optional<std::int16_t>(item->amount) : std::nullopt, row.amount);
  }
}

TEST(InventoryEvents, EquipAnswerChangesTheLookOfVisiblePieces) {
  struct Row {
    const char* name;
    std::uint16_t location;
    ItemType type;
    std::uint16_t view;
    bool success;
    std::uint16_t wear_state;  // of the item afterwards
    std::uint16_t shield;
    std::uint16_t head_top;
  };
  const Row rows[] = {
      {"weapon into the shield hand", 0x020, ItemType::Weapon, 1101, true, 0x020, 0, 0},
      {"shield", 0x020, ItemType::Armor, 2101, true, 0x020, 2101, 0},
      {"view 0", 0x100, ItemType::Armor, 0, true, 0x100, 0, 0},
      {"headgear", 0x100, ItemType::Armor, 5, true, 0x100, 0, 5},
      {"refused", 0x100, ItemType::Armor, 5, false, 0, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EventApp t;
    invev_add_player(*t.app);
    auto& state = t.app->game.game_state;
    state.character.inventory.add_item(invev_item(3, 1201, 1, row.type));
    t.push(ev::EquipResult{3, row.location, row.view, row.success});
    t.drain();
    EXPECT_EQ(state.character.inventory.get_item(3)->wear_state, row.wear_state);
    const auto* unit = state.world.entities.get(kInvPlayerId);
    EXPECT_EQ(unit->shield, row.shield);
    EXPECT_EQ(unit->head_top, row.head_top);
    const auto& lines = t.app->world.windows.chat.lines;
    if (row.success) {
      EXPECT_TRUE(lines.empty());
    } else {
      ASSERT_EQ(lines.size(), 1U);
      EXPECT_EQ(lines[0].text, "You cannot equip this item.");
    }
  }
}

TEST(InventoryEvents, TakingOffAHeadgearOfTwoSlotsClearsTheTopLookOnly) {
  EventApp t;
  invev_add_player(*t.app);
  auto& state = t.app->game.game_state;
  auto* unit = state.world.entities.get_mut(kInvPlayerId);
  unit->head_top = 5;
  unit->head_mid = 6;
  auto headgear = invev_item(3, 2201, 1, ItemType::Armor);
  headgear.wear_state = 0x300;
  state.character.inventory.add_item(headgear);
  t.push(ev::UnequipResult{3, 0x300, true});
  t.drain();
  EXPECT_EQ(state.character.inventory.get_item(3)->wear_state, 0);
  EXPECT_EQ(unit->head_top, 0);
  EXPECT_EQ(unit->head_mid, 6);

  // A refused take-off changes nothing.
  state.character.inventory.update_wear_state(3, 0x300);
  unit->head_top = 5;
  t.push(ev::UnequipResult{3, 0x300, false});
  t.drain();
  EXPECT_EQ(state.character.inventory.get_item(3)->wear_state, 0x300);
  EXPECT_EQ(unit->head_top, 5);
}

TEST(InventoryEvents, EquipmentListBringsThePlayersHandLookInStep) {
  EventApp t;
  invev_add_player(*t.app);
  auto& state = t.app->game.game_state;
  auto& character = state.character;
  auto* unit = state.world.entities.get_mut(kInvPlayerId);
  character.weapon_view = 1101;
  const auto [weapon_type, shield] = character.resolve_hand_look();
  unit->weapon_type = weapon_type;
  unit->weapon = 1101;
  unit->shield = shield;
  unit->head_top = 9;  // not a hand look: left alone

  game::EquipmentItemData sword;
  sword.index = 3;
  sword.item_id = 1201;
  sword.item_type = 5;
  sword.location = 0x002;
  sword.wear_state = 0x002;
  t.push(ev::InventoryEquipmentReceived{{sword}});
  t.drain();
  ASSERT_EQ(character.inventory.items.size(), 1U);
  EXPECT_EQ(character.inventory.items[0].wear_state, 0x002);
  EXPECT_EQ(unit->weapon, 1101);

  character.weapon_view = 1301;
  t.push(ev::InventoryEquipmentReceived{{sword}});
  t.drain();
  EXPECT_EQ(unit->weapon, 1301);
  EXPECT_EQ(unit->weapon_type, character.resolve_hand_look().first);
  EXPECT_EQ(unit->head_top, 9);
}

TEST(InventoryEvents, ArrowSlotAndDeletedItems) {
  EventApp t;
  auto& state = t.app->game.game_state;
  auto& inventory = state.character.inventory;
  inventory.add_item(invev_item(1, 1750, 100, ItemType::Ammo));
  inventory.add_item(invev_item(2, 1751, 100, ItemType::Ammo));
  inventory.update_wear_state(1, 0x8000);
  t.push(ev::ArrowEquipped{2});
  t.drain();
  EXPECT_EQ(inventory.get_item(1)->wear_state, 0);
  EXPECT_EQ(inventory.get_item(2)->wear_state, 0x8000);

  // A drop from slot 1 is awaited: the slot shrinking answers it.
  testing::WaitsSeam::records(state.session.waits)
      .push_back(ServerWait{ServerWait::Stage::ItemDrop, 0, {.object_id = 1}});
  t.push(ev::InventoryItemRemoved{1, 40});
  t.push(ev::InventoryItemRemoved{2, 100});
  t.push(ev::InventoryItemRemoved{9, 1});
  t.drain();
  EXPECT_EQ(inventory.get_item(1)->amount, 60);
  EXPECT_EQ(inventory.get_item(2), nullptr);
  EXPECT_FALSE(state.session.waits.awaits(ServerWait::Stage::ItemDrop));
}

// The effect of each used item: a second reading of the table, as id
// ranges with the effect's number.
struct InvevEffectRange {
  std::uint64_t effect;
  std::uint16_t first;
  std::uint16_t last;
};

constexpr InvevEffectRange kInvevEffectRanges[] = {
    {204, 501, 501},     {204, 507, 507},     {204, 512, 513},     {204, 515, 516},
    {204, 545, 545},     {204, 549, 549},     {204, 557, 557},     {204, 562, 572},
    {204, 574, 581},     {204, 583, 598},     {204, 607, 608},     {204, 663, 663},
    {204, 669, 669},     {204, 680, 680},     {204, 685, 685},     {204, 11505, 11505},
    {204, 11507, 11517}, {204, 11519, 11522}, {204, 11525, 11534}, {204, 11536, 11547},
    {204, 11550, 11555}, {204, 11567, 11568}, {204, 11570, 11570}, {204, 11577, 11578},
    {204, 11580, 11582}, {204, 11588, 11590}, {204, 11592, 11592}, {204, 11596, 11600},
    {204, 11602, 11602}, {204, 11605, 11605}, {204, 11701, 11713}, {204, 12021, 12022},
    {204, 12046, 12048}, {204, 12051, 12053}, {204, 12056, 12058}, {204, 12061, 12061},
    {204, 12063, 12063}, {204, 12066, 12068}, {204, 12101, 12102}, {204, 12131, 12131},
    {204, 12133, 12133}, {204, 12188, 12188}, {204, 12192, 12192}, {204, 12195, 12197},
    {204, 12202, 12207}, {204, 12226, 12231}, {204, 12233, 12234}, {204, 12245, 12245},
    {204, 12257, 12257}, {204, 12271, 12271}, {204, 12274, 12275}, {204, 12292, 12293},
    {204, 12331, 12332}, {204, 12335, 12337}, {204, 12436, 12436}, {204, 12601, 12601},
    {204, 12624, 12624}, {204, 12704, 12704}, {204, 12709, 12709}, {204, 12711, 12711},
    {204, 12717, 12724}, {204, 12734, 12738}, {204, 14522, 14524}, {204, 14551, 14553},
    {204, 14575, 14580}, {204, 14672, 14673}, {204, 22567, 22568}, {204, 22624, 22624},
    {204, 22657, 22659}, {204, 22686, 22686}, {204, 22770, 22776}, {204, 22985, 22985},
    {205, 502, 502},     {205, 582, 582},     {205, 599, 599},     {205, 11506, 11506},
    {205, 11569, 11569}, {206, 503, 503},     {206, 508, 508},     {206, 546, 546},
    {206, 11500, 11500}, {206, 11523, 11523}, {206, 11566, 11566}, {206, 11574, 11574},
    {206, 11594, 11594}, {207, 504, 504},     {207, 509, 509},     {207, 547, 547},
    {207, 11501, 11501}, {207, 11503, 11503}, {207, 11524, 11524}, {207, 11548, 11548},
    {207, 11557, 11558}, {207, 11565, 11565}, {207, 11573, 11573}, {207, 12428, 12428},
    {208, 505, 505},     {208, 510, 510},     {208, 514, 514},     {208, 11502, 11502},
    {208, 11504, 11504}, {208, 11518, 11518}, {208, 11549, 11549}, {208, 11572, 11572},
    {208, 11593, 11593}, {209, 506, 506},     {209, 511, 511},     {209, 11571, 11571},
    {209, 11595, 11595}, {210, 517, 523},     {210, 525, 526},     {210, 528, 532},
    {210, 534, 544},     {210, 548, 548},     {210, 550, 556},     {210, 12017, 12017},
    {210, 12184, 12185}, {210, 12298, 12298}, {210, 12404, 12404}, {210, 12422, 12427},
    {210, 12459, 12465}, {210, 12515, 12521}, {210, 12529, 12529}, {210, 12531, 12531},
    {210, 12648, 12648}, {210, 12676, 12676}, {210, 12679, 12680}, {210, 12683, 12684},
    {210, 12774, 12774}, {210, 12831, 12831}, {210, 14534, 14535}, {210, 14537, 14537},
    {210, 14541, 14544}, {210, 14600, 14600}, {210, 14614, 14614}, {210, 16254, 16254},
    {210, 16481, 16481}, {210, 22546, 22546}, {211, 533, 533},     {218, 645, 645},
    {218, 12241, 12241}, {218, 17263, 17263}, {218, 22542, 22542}, {219, 656, 656},
    {219, 12242, 12242}, {219, 17264, 17264}, {219, 22544, 22544}, {220, 657, 657},
    {220, 12243, 12243}, {220, 17265, 17265}, {220, 22543, 22543}, {363, 558, 561},
    {363, 573, 573},     {363, 11535, 11535}, {363, 11583, 11587}, {363, 12062, 12062},
    {363, 12322, 12322}, {363, 22555, 22557}, {491, 12118, 12121}, {491, 12299, 12299},
    {507, 662, 662},     {507, 12262, 12262}, {508, 12018, 12018}, {519, 12016, 12016},
    {519, 22545, 22545}, {576, 12028, 12028}, {577, 12030, 12030}, {579, 12031, 12031},
    {580, 12033, 12033}, {593, 12041, 12045}, {593, 12071, 12075}, {594, 12049, 12050},
    {594, 12076, 12080}, {594, 14554, 14556}, {595, 12054, 12055}, {595, 12081, 12085},
    {595, 14557, 14559}, {596, 12059, 12060}, {596, 12086, 12090}, {596, 14560, 14562},
    {597, 12064, 12065}, {597, 12091, 12095}, {597, 14563, 14565}, {598, 12069, 12070},
    {598, 12096, 12100}, {598, 14566, 14568}, {612, 12788, 12788}, {682, 14546, 14546},
    {683, 14547, 14547}, {684, 14548, 14548}, {685, 14549, 14549}, {686, 14550, 14550},
};

TEST(InventoryEvents, ItemUseEffectTableMatchesItsRanges) {
  std::set<std::uint16_t> ids;
  std::size_t listed = 0;
  for (const auto& range : kInvevEffectRanges) {
    for (std::uint32_t id = range.first; id <= range.last; ++id) {
      ids.insert(static_cast<std::uint16_t>(id));
      ++listed;
      const auto effect = events::inventory::item_use_effect(static_cast<std::uint16_t>(id));
      ASSERT_TRUE(effect.has_value()) << id;
      EXPECT_EQ(effect->value(), range.effect) << id;
    }
  }
  // No id selects two effects.
  EXPECT_EQ(ids.size(), listed);
  EXPECT_EQ(ids.size(), 452U);
  EXPECT_EQ(events::inventory::item_use_effect(533), EffectId::from_string("EF_POTION8").value());
  EXPECT_EQ(events::inventory::item_use_effect(14550),
            EffectId::from_string("EF_POK_CHRISTMAS").value());
  for (const std::uint16_t none : {0, 500, 524, 527, 12186, 65535}) {
    EXPECT_EQ(events::inventory::item_use_effect(none), std::nullopt) << none;
  }
}

}  // namespace
}  // namespace kelvanor::client_core
