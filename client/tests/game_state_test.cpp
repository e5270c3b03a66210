#include <kelvanor/client_core/game_state.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/social.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/temp_dir.hpp>
#include <kelvanor/test_support/ui_screen.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/skill_tree_window.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace kelvanor::client_core {
namespace {

namespace ev = game::event;
using ui_component::game::ConfirmResult;

// One frame of the chat window on a fresh screen, whose state cache then
// holds the chat's state as its first build leaves it.
void build_chat_once(ui::Windows& windows, test_support::Screen& screen) {
  test_support::GameRecords records;
  (void)screen.windows_frame(records.data(), windows.chat);
}

TEST(GameStateDefaults, StartValues) {
  const auto state = GameState::create(true);
  EXPECT_TRUE(state.prefs.refuse_party_invite);
  EXPECT_EQ(state.session.screen, screen::kLogin);
  EXPECT_FALSE(state.session.quit);
  EXPECT_FALSE(state.session.map_loaded);
  EXPECT_FALSE(state.digit_clock.has_value());
  EXPECT_EQ(state.actions.pending_companion_move, 2);
  EXPECT_EQ(state.companions.capture_roulette, Companions::kRouletteClosed);
  EXPECT_FALSE(state.world.entities.player_id().has_value());
  for (const auto& view : {state.session.outdoor_view, state.session.indoor_view}) {
    EXPECT_EQ(view.yaw, 0.0F);
    EXPECT_NEAR(view.pitch, 55.0 * M_PI / 180.0, 1e-6);
    EXPECT_EQ(view.distance, 200.0F);
  }
  const auto& light = state.schedulers.light;
  EXPECT_EQ(light.red, 1.0F);
  EXPECT_EQ(light.target_green, 1.0F);
  EXPECT_EQ(light.blue, 1.0F);
  EXPECT_EQ(light.blend, (std::array<float, 3>{0.3F, 0.3F, 0.3F}));
  EXPECT_FALSE(light.night || light.changed);
  EXPECT_FALSE(state.show_fps || state.show_ping || state.show_unit_boxes);
}

TEST(GameStateDefaults, CompanionSettingsComeFromTheWorkingDirectory) {
  const test_support::TempDir dir;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const auto without_file = GameState::create(false);
  const bool created = std::filesystem::exists("companion_ai.json");
  std::ofstream("companion_ai.json") << R"({"mercenary": {"AggroHP": 33}})";
  const auto with_file = GameState::create(false);
  std::filesystem::current_path(previous);

  EXPECT_EQ(without_file.companions.ai_config, ai::CompanionAiConfig::default_());
  EXPECT_FALSE(created);
  EXPECT_EQ(with_file.companions.ai_config.mercenary.aggro_hp, 33);
  EXPECT_EQ(with_file.companions.ai_config.homun_tactics, ai::default_tactics());
}

TEST(PendingConfirm, ANewQuestionDropsTheOldOneUnanswered) {
  auto state = GameState::create(false);
  ui::Windows windows;
  state.arm_confirm(windows, "Join the guild?", confirm::guild_invitation(7));
  state.arm_confirm(windows, "Join the party?", confirm::party_invitation(9));
  ASSERT_TRUE(windows.confirm_dialog.state.has_value());
  EXPECT_EQ(windows.confirm_dialog.state->message, "Join the party?");
  auto intent = state.confirms.dispatch(ConfirmResult::Ok);
  ASSERT_TRUE(intent.has_value());
  const auto* answer = intent->get_if<ev::AnswerPartyInvite>();
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->party_id, 9U);
  EXPECT_EQ(answer->answer, 1);
  // The guild question's callback is gone with it.
  EXPECT_FALSE(state.confirms.dispatch(ConfirmResult::Ok).has_value());
}

TEST(PendingConfirm, CancelRefusesAndEmptiesTheSlot) {
  auto state = GameState::create(false);
  ui::Windows windows;
  state.arm_confirm(windows, "Join the guild?", confirm::guild_invitation(7));
  auto intent = state.confirms.dispatch(ConfirmResult::Cancel);
  ASSERT_TRUE(intent.has_value());
  const auto* answer = intent->get_if<ev::AnswerGuildInvite>();
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->guild_id, 7U);
  EXPECT_EQ(answer->answer, 0);
  EXPECT_FALSE(state.confirms.dispatch(ConfirmResult::Cancel).has_value());
}

// Questions whose "no" produces no intent at all.
TEST(PendingConfirm, StoragePasswordAndStarPlaceAnswerOnlyYes) {
  auto state = GameState::create(false);
  ui::Windows windows;
  state.arm_confirm(windows, "No storage password is set. Set one now?",
                    confirm::storage_password());
  EXPECT_FALSE(state.confirms.dispatch(ConfirmResult::Cancel).has_value());
  state.arm_confirm(windows, "No storage password is set. Set one now?",
                    confirm::storage_password());
  auto yes = state.confirms.dispatch(ConfirmResult::Ok);
  ASSERT_TRUE(yes.has_value());
  ASSERT_NE(yes->get_if<ev::BeginStoragePasswordSetup>(), nullptr);
  EXPECT_EQ(yes->get_if<ev::BeginStoragePasswordSetup>()->mode, 0);

  state.arm_confirm(windows, "Here?", confirm::star_place(2));
  auto star = state.confirms.dispatch(ConfirmResult::Ok);
  ASSERT_TRUE(star.has_value());
  EXPECT_EQ(star->get_if<ev::AgreeStarPlace>()->which, 2);
}

TEST(PendingConfirm, FriendRequestCarriesBothIds) {
  auto state = GameState::create(false);
  ui::Windows windows;
  state.arm_confirm(windows, "Add?", confirm::friend_request((std::uint64_t{11} << 32) | 22));
  auto intent = state.confirms.dispatch(ConfirmResult::Ok);
  ASSERT_TRUE(intent.has_value());
  const auto* answer = intent->get_if<ev::AnswerFriendRequest>();
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->account_id, 11U);
  EXPECT_EQ(answer->character_id, 22U);
}

TEST(TradeRequest, RefusingAutomaticallyOpensNothingAndRecordsNothing) {
  auto state = GameState::create(false);
  ui::Windows windows;
  EXPECT_TRUE(state.begin_trade_request(windows, "ana", 5, true));
  EXPECT_FALSE(windows.confirm_dialog.state.has_value());
  EXPECT_FALSE(state.confirms.trade_request_pending);
  EXPECT_FALSE(state.confirms.confirm);

  EXPECT_FALSE(state.begin_trade_request(windows, "ana", 5, false));
  ASSERT_TRUE(windows.confirm_dialog.state.has_value());
  EXPECT_EQ(windows.confirm_dialog.state->message, "Do you want to trade with ana?");
  EXPECT_TRUE(state.confirms.trade_request_pending);
  EXPECT_EQ(state.confirms.trade_partner_id, 5U);
  auto intent = state.confirms.dispatch(ConfirmResult::Ok);
  ASSERT_TRUE(intent.has_value());
  EXPECT_TRUE(intent->get_if<ev::AnswerTradeRequest>()->accept);
}

// Cases: the chat window's saved entry and the height step it restores.
TEST(SavedLayout, ChatHeightStepFromTheSavedFlags) {
  struct Case {
    bool open;
    bool collapsed;
    std::uint8_t step;
  };
  for (const auto c :
       {Case{true, true, 1}, Case{true, false, 5}, Case{false, false, 0}, Case{false, true, 0}}) {
    const auto state = GameState::create(false);
    ui::Windows windows;
    client::config::WindowState saved{{300, {{10, 20}, c.open, c.collapsed}}};
    state.apply_window_state(windows, saved);
    EXPECT_EQ(windows.chat.pending_size, c.step) << c.open << c.collapsed;
    test_support::Screen screen;
    build_chat_once(windows, screen);
    const auto flags = state.extract_window_state(windows, screen.cache);
    EXPECT_EQ(flags.at(300), (std::pair{c.open, c.open && c.collapsed}));
  }
}

TEST(SavedLayout, RestoresTheFourWindowsAndLeavesMissingIdsAlone) {
  const auto state = GameState::create(false);
  ui::Windows windows;
  windows.equipment.open = true;
  windows.chat.pending_size = 3;
  // Empty: nothing changes.
  state.apply_window_state(windows, {});
  EXPECT_TRUE(windows.equipment.open);
  // The inventory's closed entry does not close an open inventory; the
  // equipment window takes both flags.
  windows.inventory.open = true;
  state.apply_window_state(
      windows, {{800, {{}, false, true}}, {900, {{}, false, true}}, {1200, {{}, true, false}}});
  EXPECT_TRUE(windows.inventory.open);
  EXPECT_TRUE(windows.inventory.collapsed);
  EXPECT_FALSE(windows.equipment.open);
  EXPECT_TRUE(windows.equipment.collapsed);
  EXPECT_TRUE(windows.skill_tree.open);
  EXPECT_EQ(windows.chat.pending_size, 3U);  // no 300 entry

  const ui_core::StateCache no_chat_state;
  const auto flags = state.extract_window_state(windows, no_chat_state);
  EXPECT_EQ(flags.at(800), (std::pair{true, true}));
  EXPECT_EQ(flags.at(900), (std::pair{false, true}));
  EXPECT_EQ(flags.at(1200), (std::pair{true, false}));
  EXPECT_EQ(flags.at(300), (std::pair{true, false}));
}

TEST(SavedLayout, ExtractedFlagsRestoreTheSameLayout) {
  const auto state = GameState::create(false);
  ui::Windows before;
  before.inventory.open = true;
  before.inventory.collapsed = true;
  before.equipment.open = true;
  before.skill_tree.open = true;
  before.chat.pending_size = 1;
  client::config::WindowState saved;
  client::config::window_events::WindowPositions positions{
      {300, {1, 2}}, {800, {3, 4}}, {900, {5, 6}}, {1200, {7, 8}}};
  test_support::Screen before_screen;
  build_chat_once(before, before_screen);
  const auto before_flags = state.extract_window_state(before, before_screen.cache);
  client::config::window_events::merge_window_state(saved, positions, before_flags);
  ui::Windows after;
  state.apply_window_state(after, saved);
  test_support::Screen after_screen;
  build_chat_once(after, after_screen);
  EXPECT_EQ(state.extract_window_state(after, after_screen.cache), before_flags);
  EXPECT_EQ(saved.at(800).position, (std::array<float, 2>{3, 4}));
}

TEST(WorldState, ClearMapScopedKeepsUnitsAndEffectValues) {
  World world;
  world.entities.insert(game::Entity::new_player(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0));
  world.effect_values[models::enums::EffectId::Hit1] = 3;
  world.floor_items.insert_or_assign(1, {});
  world.arrows.emplace_back();
  world.skill_units.insert_or_assign(2, {});
  world.scheduled_hits[3];
  world.traps.insert_or_assign(4, {});
  world.freeze_shatters.emplace_back();
  world.graffiti.insert_or_assign(5, {});
  world.cast_marks.insert_or_assign(6, {});
  world.talk_boxes[7] = {};
  world.clear_map_scoped();
  EXPECT_TRUE(world.floor_items.empty() && world.arrows.empty() && world.skill_units.empty() &&
              world.scheduled_hits.empty() && world.traps.empty() &&
              world.freeze_shatters.empty() && world.graffiti.empty() && world.cast_marks.empty() &&
              world.talk_boxes.empty());
  EXPECT_NE(world.entities.get(1), nullptr);
  EXPECT_EQ(world.effect_values.size(), 1U);
}

TEST(WorldState, ResetEffectsEmptiesTheQueueButKeepsItsSwitch) {
  auto state = GameState::create(false);
  effects::EffectQueue queue;
  queue.enabled = false;
  queue.spawn_on_keyed(models::enums::EffectId::Hit1, 1, 5);
  queue.despawn(9);
  state.effect_keys.counter = 12;
  state.effect_keys.overlay = 7;
  state.effect_keys.pk_rank_auras[1] = {3, 1};
  state.effect_keys.map_wide[models::enums::EffectId::Hit1] = 4;
  state.reset_effects(queue);
  EXPECT_TRUE(queue.requests().empty());
  EXPECT_TRUE(queue.despawned().empty());
  EXPECT_FALSE(queue.enabled);
  EXPECT_EQ(state.effect_keys.counter, 0U);
  EXPECT_FALSE(state.effect_keys.overlay.has_value());
  EXPECT_TRUE(state.effect_keys.pk_rank_auras.empty());
  EXPECT_TRUE(state.effect_keys.map_wide.empty());
}

}  // namespace
}  // namespace kelvanor::client_core
