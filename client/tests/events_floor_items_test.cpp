// Card insertion and the items on the ground applied through the event
// drain: the card dialog and the insertion's answer; the floor items'
// records, ground heights and, under Xvfb with an archive made by the
// archive writer, their sprites.
#include "support/awaited.hpp"
#include "support/chat_log.hpp"
#include "support/event_app.hpp"
#include "support/fake_textures.hpp"
#include "support/receive_event.hpp"

#include <kelvanor/formats/gat.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/sprite_writers.hpp>
#include <kelvanor/ui_component/game/card_insert_dialog.hpp>

#include <gtest/gtest.h>

#include "scene_fixture.hpp"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core {
namespace {

namespace ev = game::event;
using models::enums::ItemType;
using testing::chat_log;
using testing::EventApp;
using ui_component::game::CardInsertDialog;
using ui_component::game::EligibleItem;

constexpr std::int16_t kFloorCardIndex = 9;

// Equipment at inventory indexes 3 and 5 and the card, two of it, at 9.
void floorv_fill_inventory(EventApp& t) {
  auto& inventory = t.app->game.game_state.character.inventory;
  inventory.add_item(test_support::make_item(3, ItemType::Armor));
  inventory.add_item(test_support::make_item(5, ItemType::Weapon));
  auto card = test_support::make_item(kFloorCardIndex, ItemType::Card, 2);
  card.item_id = 4001;
  inventory.add_item(std::move(card));
}

ev::FloorItemAppeared floorv_item(std::uint32_t id, std::int16_t x, std::int16_t y,
                                  std::uint8_t sub_x, std::uint8_t sub_y) {
  ev::FloorItemAppeared item;
  item.floor_item_id = id;
  item.item_id = 1201;
  item.x = x;
  item.y = y;
  item.count = 3;
  item.sub_cell_x = sub_x;
  item.sub_cell_y = sub_y;
  item.identified = true;
  return item;
}

// The list of equipment `card` fits is awaited.
void ask_card_list(GameState& state, std::int16_t card) {
  testing::WaitsSeam::records(state.session.waits)
      .push_back(ServerWait{
          ServerWait::Stage::CardInsertList, 0, {.object_id = static_cast<std::uint16_t>(card)}});
}

TEST(CardInsertEvents, ListOpensTheDialogWithTheItemsStillHeld) {
  EventApp t;
  floorv_fill_inventory(t);
  auto& state = t.app->game.game_state;
  ask_card_list(state, kFloorCardIndex);
  // Index 7 is no longer in the inventory.
  t.push(ev::CardInsertListReceived{{5, 7, 3}, 0});
  t.drain();
  EXPECT_FALSE(state.session.waits.awaits(ServerWait::Stage::CardInsertList));
  const auto& dialog = t.app->world.windows.card_insert;
  ASSERT_TRUE(dialog.has_value());
  EXPECT_TRUE(dialog->is_open());
  EXPECT_EQ(dialog->card_index, kFloorCardIndex);
  EXPECT_EQ(dialog->title, "Item9");
  const std::vector<EligibleItem> rows = {
      {"Item5", resources::ui::item::icon("icon5"), 5},
      {"Item3", resources::ui::item::icon("icon3"), 3},
  };
  EXPECT_EQ(dialog->items, rows);
  EXPECT_EQ(dialog->pending_texture_paths(), (std::vector{*rows[0].icon_path, *rows[1].icon_path}));

  // A second list replaces the dialog; a card no longer held has no name.
  ask_card_list(state, 11);
  t.push(ev::CardInsertListReceived{{3}, 0});
  t.drain();
  ASSERT_TRUE(dialog.has_value());
  EXPECT_EQ(dialog->card_index, 11);
  EXPECT_EQ(dialog->title, "");
  EXPECT_EQ(dialog->items.size(), 1U);
}

TEST(CardInsertEvents, ListWithoutACardInUseOrWithoutItemsOpensNothing) {
  const std::pair<std::optional<std::int16_t>, std::vector<std::uint16_t>> rows[] = {
      {kFloorCardIndex, {}},
      {std::nullopt, {3, 5}},
  };
  for (const auto& [pending, indices] : rows) {
    SCOPED_TRACE(indices.size());
    EventApp t;
    floorv_fill_inventory(t);
    auto& state = t.app->game.game_state;
    if (pending) ask_card_list(state, *pending);
    t.push(ev::CardInsertListReceived{indices, 0});
    t.drain();
    EXPECT_FALSE(state.session.waits.awaits(ServerWait::Stage::CardInsertList));
    EXPECT_FALSE(t.app->world.windows.card_insert.has_value());
  }
}

TEST(CardInsertEvents, DialogTakesTheButtonSizeOnlyWithItsBitmapsLoaded) {
  for (const bool loaded : {true, false}) {
    SCOPED_TRACE(loaded);
    EventApp t;
    floorv_fill_inventory(t);
    testing::FakeTextures textures;
    textures.cached.insert("data/texture/유저인터페이스/btn_ok.bmp");
    t.app->view.texture_preloader = &textures;
    t.app->world.windows.card_insert_textures = loaded;
    ask_card_list(t.app->game.game_state, kFloorCardIndex);
    t.push(ev::CardInsertListReceived{{3}, 0});
    t.drain();
    const auto& dialog = t.app->world.windows.card_insert;
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->has_grf_textures(), loaded);
    const auto expected = loaded ? std::array{10.0F, 20.0F} : CardInsertDialog::kDefaultOkSize;
    EXPECT_EQ(dialog->ok_size, expected);
    t.app->view.texture_preloader = nullptr;
  }
}

TEST(CardInsertEvents, AnswerClosesTheDialogAndConsumesTheCardOnSuccess) {
  struct Row {
    const char* name;
    std::uint8_t result;
    std::int16_t card_index;
    std::int16_t cards_left;
    std::uint16_t slot_after;
    const char* line;
  };
  const Row rows[] = {
      {"inserted", 0, kFloorCardIndex, 1, 4001, "(0.000 1.000 1.000 1.000) 0: Card inserted."},
      {"card gone", 0, 12, 2, 0, "(0.000 1.000 1.000 1.000) 0: Card inserted."},
      {"refused", 1, kFloorCardIndex, 2, 0, "(1.000 0.000 0.000 1.000) 0: Cannot insert."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EventApp t;
    floorv_fill_inventory(t);
    testing::set_messages(*t.app, {{493, "Card inserted."}, {494, "Cannot insert."}});
    auto& state = t.app->game.game_state;
    t.app->world.windows.card_insert.emplace().open(kFloorCardIndex, "Item9", {});
    t.push(ev::CardInserted{3, row.card_index, row.result});
    t.drain();
    EXPECT_FALSE(t.app->world.windows.card_insert.has_value());
    const auto& inventory = state.character.inventory;
    EXPECT_EQ(inventory.get_item(kFloorCardIndex)->amount, row.cards_left);
    EXPECT_EQ(inventory.get_item(3)->cards[0], row.slot_after);
    EXPECT_EQ(chat_log(*t.app), std::vector<std::string>{row.line});
  }
}

TEST(FloorItemEvents, GroundHeightIsInterpolatedUnderTheItem) {
  // A 2 x 1 grid: cell (0, 0) with corners 1, 2, 3, 4; cell (1, 0) flat at 8.
  formats::gat::GatFile grid;
  grid.width = 2;
  grid.height = 1;
  grid.cells = {{{1.0F, 2.0F, 3.0F, 4.0F}, 0}, {{8.0F, 8.0F, 8.0F, 8.0F}, 0}};
  struct Row {
    const char* name;
    std::int16_t x, y;
    std::uint8_t sub_x, sub_y;
    bool with_grid;
    float height;
  };
  const Row rows[] = {
      {"cell centre", 0, 0, 0, 0, true, 2.5F},      {"three quarters in", 0, 0, 4, 4, true, 3.25F},
      {"the next cell", 0, 0, 8, 0, true, 8.0F},    {"beyond the grid", 2, 0, 0, 0, true, 0.0F},
      {"before the grid", -2, 0, 0, 0, true, 0.0F}, {"no grid", 0, 0, 0, 0, false, 0.0F},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EventApp t;
    if (row.with_grid) t.app->game.game_state.session.walk_grid = grid;
    t.push(floorv_item(70, row.x, row.y, row.sub_x, row.sub_y));
    t.drain();
    const auto& items = t.app->game.game_state.world.floor_items;
    ASSERT_TRUE(items.contains(70));
    EXPECT_FLOAT_EQ(items.at(70).drop_start_height, row.height);
  }
}

TEST(FloorItemEvents, AppearingItemIsRecordedAndReplacesOneOfTheSameId) {
  EventApp t;
  auto& state = t.app->game.game_state;
  state.tables.item_names.identified[1201] = "Faca";
  state.tables.item_resources.identified[1201] = "faca";
  t.advance(std::chrono::milliseconds(2500));
  auto first = floorv_item(70, 12, 30, 4, 8);
  first.dropped = true;
  t.push(first);
  auto second = floorv_item(70, 14, 31, 2, 1);
  second.count = 9;
  t.push(second);
  t.push(floorv_item(71, 1, 1, 0, 0));
  t.drain();
  const auto& items = state.world.floor_items;
  ASSERT_EQ(items.size(), 2U);
  const auto& item = items.at(70);
  EXPECT_EQ(item.object_id, 70U);
  EXPECT_EQ(std::pair(item.x, item.y), (std::pair<std::uint16_t, std::uint16_t>{14, 31}));
  EXPECT_EQ(std::pair(item.sub_x, item.sub_y), (std::pair<std::uint8_t, std::uint8_t>{2, 1}));
  EXPECT_EQ(item.amount, 9);
  EXPECT_EQ(item.name, "Faca");
  EXPECT_EQ(item.resource_name, "faca");
  EXPECT_TRUE(item.identified);
  EXPECT_EQ(item.falling, 0) << "the second message was not a drop";
  EXPECT_FLOAT_EQ(item.drop_time, 2.5F);

  // Gone: the record leaves; an unknown id changes nothing.
  t.push(ev::FloorItemVanished{71});
  t.push(ev::FloorItemVanished{99});
  t.drain();
  EXPECT_EQ(items.size(), 1U);
  EXPECT_TRUE(items.contains(70));
}

// With a window, a renderer and an archive holding the item's sprite and
// the shadow: the item's sprite is uploaded under its object id and goes
// with it; the shadow stays.
TEST(FloorItemEvents, ItemSpriteIsLoadedWithTheItemAndLeavesWithIt) {
  test_support::TempDir dir;
  const auto base = resources::sprite::item::of("faca");
  testing::Files files = {
      {base + ".spr", test_support::spr_file(200, 10, 10, 3, 2)},
      {base + ".act", test_support::one_layer_act_file()},
      {"data/sprite/shadow.spr", test_support::spr_file()},
      {"data/sprite/shadow.act", test_support::one_layer_act_file()},
  };
  auto app = testing::windowed_app();
  // The map's answers act in game.
  app->game.game_state.session.screen = screen::kInGame;
  app->assets.archive = testing::archive_of(dir, files);
  ASSERT_TRUE(app->assets.archive);
  auto& state = app->game.game_state;
  state.tables.item_resources.identified[1201] = "faca";
  EventLoop loop;

  testing::receive(*app, loop, GameEvent::make(floorv_item(70, 4, 4, 0, 0)));
  const auto sprite = state.assets.floor_item_sprites.find(70);
  ASSERT_NE(sprite, state.assets.floor_item_sprites.end());
  ASSERT_TRUE(sprite->second);
  EXPECT_EQ(sprite->second->body_textures.bind_groups.size(), 1U);
  EXPECT_EQ(sprite->second->body_textures.sizes,
            (std::vector<std::array<std::uint32_t, 2>>{{3, 2}}));
  EXPECT_EQ(sprite->second->body_animation.actions.size(), 1U);
  ASSERT_TRUE(state.assets.shadow.has_value());

  // An item without a resource name is listed without a sprite.
  testing::receive(*app, loop, GameEvent::make([] {
    auto plain = floorv_item(71, 5, 5, 0, 0);
    plain.item_id = 999;
    return plain;
  }()));
  EXPECT_TRUE(state.world.floor_items.contains(71));
  EXPECT_FALSE(state.assets.floor_item_sprites.contains(71));

  testing::receive(*app, loop, GameEvent::make(ev::FloorItemVanished{70}));
  EXPECT_FALSE(state.world.floor_items.contains(70));
  EXPECT_FALSE(state.assets.floor_item_sprites.contains(70));
  EXPECT_TRUE(state.assets.shadow.has_value());
}

}  // namespace
}  // namespace kelvanor::client_core
