// Production and item-choice events applied through the event drain: the
// choose-one lists and their titles, the weapon rows, the result lines in
// their colours, the effects on the player and the vending setup.
#include "support/chat_log.hpp"
#include "support/event_app.hpp"
#include "support/receive_event.hpp"

#include <kelvanor/game/events/production.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/item_list_selection_window.hpp>
#include <kelvanor/ui_component/game/make_item_window.hpp>
#include <kelvanor/ui_component/game/vending_setup_window.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::client_core::events_production_test {
namespace {

namespace ev = game::event;
using models::enums::EffectId;
using models::enums::ItemType;
using models::enums::SkillEnum;
using testing::chat_log;
using testing::EventApp;
using testing::set_messages;

constexpr std::uint32_t kMaker = 150400;
constexpr std::uint16_t kSword = 1101;
constexpr std::uint16_t kArrow = 1750;

const std::string kCyanLine = "(0.000 1.000 1.000 1.000) 0: ";
const std::string kRedLine = "(1.000 0.000 0.000 1.000) 0: ";

// Names and an icon for the sword and the arrow, the result messages, and
// the player in view.
void prodev_setup(EventApp& t) {
  auto& tables = t.app->game.game_state.tables;
  tables.item_names.identified[kSword] = "Sword";
  tables.item_names.unidentified[kSword] = "Blade";
  tables.item_names.identified[kArrow] = "Arrow";
  tables.item_resources.identified[kSword] = "sword";
  set_messages(*t.app, {{424, "Nothing to make."},
                        {491, "Identified."},
                        {492, "Not identified."},
                        {498, "Refined."},
                        {499, "Refine failed."},
                        {813, "Repaired."},
                        {814, "Repair failed."},
                        {911, "%s refined."},
                        {912, "%s broke."},
                        {913, "%s level down."},
                        {914, "%s unchanged."}});
  auto& units = t.app->game.game_state.world.entities;
  units.insert(testing::standing_unit(kMaker, game::EntityType::Player, 0, 1, 1));
  units.set_player_id(kMaker);
}

std::vector<EffectId> prodev_effects(EventApp& t) {
  std::vector<EffectId> out;
  for (const auto& request : t.app->world.effect_queue.take_requests()) out.push_back(request.id);
  return out;
}

TEST(ProductionEvents, ArrowListTitleFollowsTheRememberedSkill) {
  EventApp t;
  prodev_setup(t);
  auto& window = t.app->world.windows.item_list_selection;
  t.app->game.game_state.actions.production_skill = 604;
  t.push(ev::ArrowListReceived{{kArrow, kSword}});
  t.drain();
  EXPECT_TRUE(window.open_);
  EXPECT_EQ(window.title, "Elemental Converter");
  EXPECT_EQ(window.purpose, 1);
  ASSERT_EQ(window.entries.size(), 2U);
  EXPECT_EQ(window.entries[0].name, "Arrow");
  EXPECT_EQ(window.entries[0].icon_path, std::nullopt);
  EXPECT_EQ(window.entries[1].icon_path, resources::ui::item::icon("sword"));
  EXPECT_EQ(window.entries[1].skill_id, 65535);
  EXPECT_EQ(t.app->game.game_state.actions.production_skill, kNoSkill);

  t.push(ev::ArrowListReceived{{kArrow}});
  t.drain();
  EXPECT_EQ(window.title, "Make Arrow");
  EXPECT_EQ(window.purpose, 0);
}

TEST(ProductionEvents, WeaponListsShowRefineLevelsOrTheCannotMakeNotice) {
  EventApp t;
  prodev_setup(t);
  auto& windows = t.app->world.windows;
  t.push(ev::RefinableItemsReceived{});
  t.drain();
  EXPECT_FALSE(windows.item_list_selection.open_);
  ASSERT_TRUE(windows.confirm_dialog.state);
  EXPECT_EQ(windows.confirm_dialog.state->message, "Nothing to make.");
  EXPECT_FALSE(windows.confirm_dialog.state->has_cancel);

  t.push(ev::RefinableItemsReceived{{{3, kSword, {4001, 0, 0, 0}, 7}, {4, kSword, {}, 0}}});
  t.drain();
  const auto& window = windows.item_list_selection;
  EXPECT_EQ(window.title, "Refine Weapon");
  EXPECT_EQ(window.purpose, 2);
  ASSERT_EQ(window.entries.size(), 2U);
  EXPECT_EQ(window.entries[0].name, "+7 Sword");
  EXPECT_EQ(window.entries[0].cards[0], 4001);
  EXPECT_EQ(window.entries[0].index, 3);
  EXPECT_EQ(window.entries[0].refine, 7);
  EXPECT_EQ(window.entries[1].name, "Sword");
}

TEST(ProductionEvents, RepairListCarriesTheRememberedTarget) {
  EventApp t;
  prodev_setup(t);
  auto& actions = t.app->game.game_state.actions;
  actions.repair_target = 150777;
  t.push(ev::RepairableItemsReceived{{{2, kSword, {}, 0}}});
  t.drain();
  const auto& window = t.app->world.windows.item_list_selection;
  EXPECT_EQ(window.title, "Repair Weapon");
  EXPECT_EQ(window.purpose, 3);
  EXPECT_EQ(window.reply_number, 150777U);
  EXPECT_FALSE(actions.repair_target);

  t.push(ev::RepairableItemsReceived{{{2, kSword, {}, 0}}});
  t.drain();
  EXPECT_EQ(window.reply_number, 0U);
}

TEST(ProductionEvents, ResultLines) {
  struct Case {
    const char* name;
    GameEvent event;
    std::vector<std::string> log;
    std::vector<EffectId> effects;
  };
  std::vector<Case> cases;
  cases.push_back({"weapon refined",
                   GameEvent::make(ev::WeaponRefineResult{0, kSword}),
                   {kCyanLine + "Sword refined."},
                   {}});
  cases.push_back({"weapon broke",
                   GameEvent::make(ev::WeaponRefineResult{1, kSword}),
                   {"(0.000 0.804 0.804 1.000) 0: Sword broke."},
                   {}});
  cases.push_back({"weapon level down",
                   GameEvent::make(ev::WeaponRefineResult{3, kSword}),
                   {"(1.000 0.784 0.784 1.000) 0: Sword unchanged."},
                   {}});
  cases.push_back({"weapon result 5", GameEvent::make(ev::WeaponRefineResult{5, kSword}), {}, {}});
  cases.push_back({"item refined",
                   GameEvent::make(ev::ItemRefineResult{3, 0, 8}),
                   {kCyanLine + "Refined."},
                   {EffectId::Refineok}});
  cases.push_back({"item refine failed",
                   GameEvent::make(ev::ItemRefineResult{3, 1, 0}),
                   {kCyanLine + "Refine failed."},
                   {EffectId::Refinefail}});
  cases.push_back({"item refine result 2", GameEvent::make(ev::ItemRefineResult{3, 2, 5}), {}, {}});
  cases.push_back(
      {"repaired", GameEvent::make(ev::ItemRepairResult{3, true}), {kCyanLine + "Repaired."}, {}});
  cases.push_back({"repair failed",
                   GameEvent::make(ev::ItemRepairResult{3, false}),
                   {kRedLine + "Repair failed."},
                   {}});
  cases.push_back({"identify failed",
                   GameEvent::make(ev::ItemIdentified{3, false}),
                   {kRedLine + "Not identified."},
                   {}});
  cases.push_back({"made", GameEvent::make(ev::ItemMadeResult{0}), {}, {EffectId::Refineok}});
  cases.push_back({"not made", GameEvent::make(ev::ItemMadeResult{1}), {}, {EffectId::Refinefail}});
  cases.push_back({"brewed", GameEvent::make(ev::ItemMadeResult{2}), {}, {EffectId::PharmacyOk}});
  cases.push_back(
      {"not brewed", GameEvent::make(ev::ItemMadeResult{6}), {}, {EffectId::PharmacyFail}});
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    EventApp t;
    prodev_setup(t);
    auto weapon = test_support::make_item(3, ItemType::Weapon);
    weapon.refine = 4;
    t.app->game.game_state.character.inventory.add_item(weapon);
    testing::receive(*t.app, t.loop, std::move(c.event));
    EXPECT_EQ(chat_log(*t.app), c.log);
    EXPECT_EQ(prodev_effects(t), c.effects);
  }
}

TEST(ProductionEvents, RefineAnswerAlwaysStoresTheLevel) {
  EventApp t;
  prodev_setup(t);
  auto& inventory = t.app->game.game_state.character.inventory;
  inventory.add_item(test_support::make_item(3, ItemType::Weapon));
  t.push(ev::ItemRefineResult{3, 2, 5});
  t.drain();
  EXPECT_EQ(inventory.get_item(3)->refine, 5);
}

TEST(ProductionEvents, RepairPlaysItsSound) {
  EventApp t;
  prodev_setup(t);
  t.push(ev::ItemRepairResult{3, true});
  t.drain();
  const auto sounds = t.app->world.sound_queue.drain();
  ASSERT_EQ(sounds.size(), 1U);
  EXPECT_EQ(sounds[0].name, "effect\\black_weapon_repair.wav");
}

TEST(ProductionEvents, IdentifyListAndAnswer) {
  EventApp t;
  prodev_setup(t);
  auto& inventory = t.app->game.game_state.character.inventory;
  auto sword = test_support::make_item(3, ItemType::Weapon);
  sword.item_id = kSword;
  sword.name = "Blade";
  inventory.add_item(sword);
  t.push(ev::IdentifyListReceived{{3, 9}});
  t.drain();
  const auto& window = t.app->world.windows.item_list_selection;
  EXPECT_EQ(window.title, "Identify");
  EXPECT_EQ(window.purpose, 4);
  ASSERT_EQ(window.entries.size(), 2U);
  EXPECT_EQ(window.entries[0].name, "Blade");
  EXPECT_EQ(window.entries[0].item_id, kSword);
  EXPECT_EQ(window.entries[1].name, "Item #0");
  EXPECT_EQ(window.entries[1].index, 9);
  EXPECT_EQ(window.entries[1].item_id, 0);

  t.push(ev::ItemIdentified{3, true});
  t.drain();
  EXPECT_TRUE(inventory.get_item(3)->identified);
  EXPECT_EQ(chat_log(*t.app), std::vector<std::string>{kCyanLine + "Identified."});
}

TEST(ProductionEvents, CraftListAutoSpellsAndVendingSetup) {
  EventApp t;
  prodev_setup(t);
  auto& windows = t.app->world.windows;
  t.push(ev::MakableItemsReceived{});
  t.drain();
  EXPECT_FALSE(windows.make_item.open_);
  EXPECT_TRUE(windows.confirm_dialog.state);

  t.push(ev::MakableItemsReceived{{kSword}});
  t.push(ev::AutoSpellListReceived{{SkillEnum::MgFirebolt}});
  t.push(ev::VendingSetupOpened{-3});
  t.drain();
  EXPECT_TRUE(windows.make_item.open_);
  ASSERT_EQ(windows.make_item.producible_rows.size(), 1U);
  EXPECT_EQ(windows.make_item.producible_rows[0].name, "Sword");
  const auto& list = windows.item_list_selection;
  EXPECT_EQ(list.title, "Auto Spell");
  EXPECT_EQ(list.purpose, 5);
  ASSERT_EQ(list.entries.size(), 1U);
  EXPECT_EQ(list.entries[0].skill_id, SkillEnum(SkillEnum::MgFirebolt).id());
  EXPECT_TRUE(windows.vending_setup.open_);
  EXPECT_EQ(windows.vending_setup.slot_count, 1);

  t.push(ev::AutoSpellListReceived{});
  t.drain();
  EXPECT_FALSE(list.open_);
}

}  // namespace
}  // namespace kelvanor::client_core::events_production_test
