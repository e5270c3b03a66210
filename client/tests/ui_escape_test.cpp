// The Escape key on the game screen: the window names of the exemption
// setting, and what one press closes frame by frame.
#include <kelvanor/client_core/ui/escape.hpp>
#include <kelvanor/client_core/ui/registry.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/events/production.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/ui_screen.hpp>
#include <kelvanor/ui_component/game/basic_info_window.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/context_menu.hpp>
#include <kelvanor/ui_component/game/drop_quantity_dialog.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/item_list_selection_window.hpp>
#include <kelvanor/ui_component/game/npc_dialog_window.hpp>
#include <kelvanor/ui_component/game/npc_shop_window.hpp>
#include <kelvanor/ui_component/game/system_menu.hpp>
#include <kelvanor/ui_component/game/warp_list_window.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::client_core {
namespace {

using game::event::GameEventKind;
using ui::escape::name_key;
using ui::escape::window_for_name;
using ui_component::game::ConfirmResult;

TEST(EscapeNames, KeysIgnoreSpaceUnderscoreAndCase) {
  struct Case {
    std::string name;
    std::string key;
  };
  for (const auto& [name, key] : std::vector<Case>{
           {"Cart Select", "cartselect"},
           {"cart_select", "cartselect"},
           {"CARTSELECT", "cartselect"},
           {"\u00a0Cart\tSelect\u3000", "cartselect"},  // Unicode white space too
           {"ÉQUIP", "équip"},
           // The capital dotted I lowers to two characters.
           {"\u0130NVENTORY", "i\u0307nventory"},
       }) {
    EXPECT_EQ(name_key(name), key) << name;
  }
}

TEST(EscapeNames, FirstRowWithTheSameKeyGivesTheWindow) {
  struct Case {
    std::string name;
    std::optional<std::uint32_t> id;
  };
  for (const auto& [name, id] : std::vector<Case>{
           {"inventory", 800},
           {"equip", 900},
           {"Equip_ment", std::nullopt},
           {"cart", 1800},
           {"cart select", 1850},
           {"chat room", 4800},
           {"Chat Room Create", 1710},
           {"homunculus_skills", 2910},
           {"MY SHOP", 2600},
           {"\u0130NVENTORY", std::nullopt},
           {"", std::nullopt},
       }) {
    EXPECT_EQ(window_for_name(name), id) << name;
  }
}

TEST(EscapeNames, ChatBasicInfoVendingListAndStoragePasswordHaveNoName) {
  std::vector<std::uint32_t> named;
  for (const auto row : ui::escape::escape_name_rows()) {
    const auto tab = row.rfind('\t');
    ASSERT_NE(tab, std::string_view::npos) << row;
    named.push_back(*window_for_name(row.substr(0, tab)));
  }
  EXPECT_EQ(named.size(), 36U);
  for (const std::uint32_t id : {300U, 1400U, 4900U, 5000U}) {
    EXPECT_EQ(std::ranges::count(named, id), 0) << id;
  }
  // Every other registry window can be named, each by its own row.
  for (const auto& entry : ui::REGISTRY) {
    if (entry.id == 300 || entry.id == 1400 || entry.id == 4900 || entry.id == 5000) continue;
    EXPECT_EQ(std::ranges::count(named, entry.id), 1) << entry.id;
  }
}

TEST(EscapeNames, SetExcludedKeepsOrderAndLogsUnknownNames) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::uint32_t> excluded;
    std::vector<std::string> warnings;
  };
  const std::string prefix = "custom.window.exclude_close_via_esc: unknown window ";
  for (const auto& [names, excluded, warnings] : std::vector<Case>{
           {{"Equip_ment"}, {}, {prefix + "\"Equip_ment\", ignoring"}},
           {{"equip"}, {900}, {}},
           {{"quest", "Inventory", "inventory"}, {3700, 800, 800}, {}},
           {{"a\"b\nc", "mail"}, {3900}, {prefix + "\"a\\\"b\\nc\", ignoring"}},
           {{"chat", "basic info", "storage password"},
            {},
            {prefix + "\"chat\", ignoring", prefix + "\"basic info\", ignoring",
             prefix + "\"storage password\", ignoring"}},
       }) {
    test_support::LogCapture log;
    ui::EscapeState state;
    state.excluded = {4100};  // replaced, not extended
    state.set_excluded(names);
    EXPECT_EQ(state.excluded, excluded);
    EXPECT_EQ(log.texts(spdlog::level::warn), warnings);
  }
}

// One in-game screen: the game state, the death and menu flags, the window
// set, and scripted frames that run the chain and then build the registry
// windows in the assembly's order, so that open windows take their place
// in the stacking order.
struct EscapeScreen {
  GameState state = GameState::create(false);
  AppEvents flags;
  std::unique_ptr<ui::Windows> windows = std::make_unique<ui::Windows>();
  test_support::GameRecords records;
  test_support::Screen screen;

  // A frame at `time` (seconds), with Escape pressed when `escape`.
  std::vector<GameEvent> frame(float time, bool escape = true) {
    screen.time = time;
    if (escape) screen.key(ui_core::event::NamedKey::Escape);
    std::vector<GameEvent> intents;
    const auto data = records.data();
    screen.frame([&](ui_core::UiFrame& f) {
      intents = ui::in_game::run_escape_chain(state, flags, *windows, f, data);
      std::vector<GameEvent> built;
      for (const auto id : f.get_z_order())
        ui::in_game::dispatch_window(*windows, id, f, data, built);
      for (const auto& entry : ui::REGISTRY) {
        ui::in_game::dispatch_window(*windows, entry.id, f, data, built);
      }
    });
    return intents;
  }
  // Opens the inventory and then the equipment window, each in its own
  // frame, so that the equipment window lies on top.
  void stack_inventory_then_equipment() {
    windows->inventory.open = true;
    (void)frame(0.0F, false);
    windows->equipment.open = true;
    (void)frame(0.0F, false);
  }
};

TEST(EscapeChain, ChatLineThenGuardThenTopmostWindow) {
  EscapeScreen s;
  s.stack_inventory_then_equipment();
  auto& chat = s.windows->chat;
  chat.input_active = true;
  chat.history_browsing = true;
  chat.unsent_text = "half";
  chat.input.text = "hello";
  chat.input.cursor = 5;

  EXPECT_TRUE(s.frame(10.0F).empty());
  EXPECT_FALSE(chat.input_active);
  EXPECT_FALSE(chat.history_browsing);
  EXPECT_EQ(chat.unsent_text, "");
  EXPECT_EQ(chat.input.text, "");
  EXPECT_EQ(chat.input.cursor, 0U);
  EXPECT_FALSE(s.screen.ctx.escape_pressed);
  EXPECT_TRUE(s.windows->equipment.open);
  EXPECT_FALSE(s.windows->system_menu.visible);

  (void)s.frame(10.1F);
  EXPECT_TRUE(s.windows->equipment.open);
  EXPECT_TRUE(s.windows->escape.chat_guard.has_value());

  (void)s.frame(10.3F);
  EXPECT_FALSE(s.windows->equipment.open);
  EXPECT_TRUE(s.windows->inventory.open);
  EXPECT_FALSE(s.windows->escape.chat_guard.has_value());
}

TEST(EscapeChain, TypingWithoutEscapeStopsTheChain) {
  EscapeScreen s;
  s.windows->chat.input_active = true;
  s.state.actions.targeting_mode = 1;
  (void)s.frame(1.0F, false);
  EXPECT_TRUE(s.windows->chat.input_active);
  EXPECT_EQ(s.state.actions.targeting_mode, 1);
}

TEST(EscapeChain, ExcludedWindowIsSkippedForTheNextBelow) {
  EscapeScreen s;
  s.windows->equipment.open = true;
  (void)s.frame(0.0F, false);
  s.windows->inventory.open = true;
  (void)s.frame(0.0F, false);
  s.windows->escape.set_excluded({"inventory"});

  (void)s.frame(1.0F);
  EXPECT_TRUE(s.windows->inventory.open);
  EXPECT_FALSE(s.windows->equipment.open);
  // Nothing else takes it now: the system menu opens.
  (void)s.frame(2.0F);
  EXPECT_TRUE(s.windows->inventory.open);
  EXPECT_TRUE(s.windows->system_menu.visible);
}

TEST(EscapeChain, SystemMenuQuestionEndsFirstThenTheMenuHides) {
  EscapeScreen s;
  auto& menu = s.windows->system_menu;
  menu.visible = true;
  menu.confirmation_state = ui_component::game::SystemMenu::kAskQuit;
  EXPECT_TRUE(s.frame(1.0F).empty());
  EXPECT_TRUE(menu.visible);
  EXPECT_EQ(menu.confirmation_state, ui_component::game::SystemMenu::kNoQuestion);
  EXPECT_TRUE(s.frame(2.0F).empty());
  EXPECT_FALSE(menu.visible);
}

TEST(EscapeChain, DropPromptBeforeConfirmationWhichAnswersItsEscapeAnswer) {
  EscapeScreen s;
  std::optional<ConfirmResult> answer;
  s.windows->confirm_dialog.show("Sure?", true, [&](ConfirmResult r) { answer = r; });
  s.windows->drop_quantity.emplace(3, 20, "Apple");

  (void)s.frame(1.0F);
  EXPECT_FALSE(s.windows->drop_quantity.has_value());
  EXPECT_TRUE(s.windows->confirm_dialog.state.has_value());
  EXPECT_FALSE(answer.has_value());

  (void)s.frame(2.0F);
  EXPECT_FALSE(s.windows->confirm_dialog.state.has_value());
  EXPECT_EQ(answer, ConfirmResult::Cancel);
  EXPECT_FALSE(s.windows->system_menu.visible);
}

TEST(EscapeChain, DeadCharacterKeepsTheSystemMenuAsItIs) {
  for (const bool menu_open : {true, false}) {
    EscapeScreen s;
    s.flags.player_dead = true;
    s.windows->system_menu.visible = menu_open;
    (void)s.frame(1.0F);
    EXPECT_EQ(s.windows->system_menu.visible, menu_open);
  }
  EscapeScreen alive;
  alive.windows->system_menu.visible = true;
  (void)alive.frame(1.0F);
  EXPECT_FALSE(alive.windows->system_menu.visible);
}

TEST(EscapeChain, CursorStepsCancelOneAimEachAndLeaveWindowsOpen) {
  struct Case {
    const char* what;
    void (*arm)(GameState&);
    bool (*armed)(const GameState&);
  };
  const Case cases[] = {
      {"companion move", [](GameState& g) { g.actions.pending_companion_move = 1; },
       [](const GameState& g) { return g.actions.pending_companion_move != 2; }},
      {"skill aim", [](GameState& g) { g.actions.targeting_mode = 1; },
       [](const GameState& g) { return g.actions.targeting_mode != kNoSkill; }},
      {"capture cursor", [](GameState& g) { g.companions.capture_awaiting = true; },
       [](const GameState& g) { return g.companions.capture_awaiting; }},
      {"capture roulette", [](GameState& g) { g.companions.capture_roulette = 0; },
       [](const GameState& g) {
         return g.companions.capture_roulette != Companions::kRouletteClosed;
       }},
      {"marriage cursor", [](GameState& g) { g.actions.marriage_proposal_pending = true; },
       [](const GameState& g) { return g.actions.marriage_proposal_pending; }},
  };
  for (const auto& c : cases) {
    EscapeScreen s;
    s.stack_inventory_then_equipment();
    s.state.actions.attack_target = 7;
    c.arm(s.state);
    EXPECT_TRUE(s.frame(1.0F).empty()) << c.what;
    EXPECT_FALSE(c.armed(s.state)) << c.what;
    EXPECT_TRUE(s.windows->equipment.open) << c.what;
    EXPECT_TRUE(s.windows->inventory.open) << c.what;
    EXPECT_EQ(s.state.actions.attack_target, 7U) << c.what;
    EXPECT_FALSE(s.windows->system_menu.visible) << c.what;
  }
  // The companion move goes first: the skill aim waits for the next press.
  EscapeScreen s;
  s.state.actions.pending_companion_move = 0;
  s.state.actions.targeting_mode = 1;
  (void)s.frame(1.0F);
  EXPECT_EQ(s.state.actions.pending_companion_move, 2);
  EXPECT_EQ(s.state.actions.targeting_mode, 1);
}

TEST(EscapeChain, ChatAndBasicInfoNeverTakeEscape) {
  EscapeScreen s;
  s.windows->chat.pending_size = ui_component::game::ChatWindow::kDefaultSizeIndex;
  s.windows->basic_info.hidden = false;
  (void)s.frame(0.0F, false);
  ASSERT_FALSE(s.screen.stacking().empty());
  (void)s.frame(1.0F);
  EXPECT_FALSE(s.windows->basic_info.hidden);
  EXPECT_EQ(ui_component::game::ChatWindow::get_size_index(s.screen.cache),
            ui_component::game::ChatWindow::kDefaultSizeIndex);
  EXPECT_TRUE(s.windows->system_menu.visible);
}

TEST(EscapeChain, ItemListAndWarpListSendTheirRefusals) {
  {
    EscapeScreen s;
    s.windows->item_list_selection.open_ = true;
    s.windows->item_list_selection.purpose = 4;  // identify
    s.windows->warp_list.open_ = true;
    s.windows->warp_list.skill_id = 27;
    auto intents = s.frame(1.0F);
    ASSERT_EQ(intents.size(), 1U);
    ASSERT_EQ(intents[0].kind(), GameEventKind::IdentifyItem);
    EXPECT_EQ(intents[0].get<game::event::IdentifyItem>()->inventory_index, 0xFFFF);
    EXPECT_FALSE(s.windows->item_list_selection.open_);
    EXPECT_TRUE(s.windows->warp_list.open_);

    intents = s.frame(2.0F);
    ASSERT_EQ(intents.size(), 1U);
    const auto* warp = intents[0].get<game::event::SelectWarpPoint>();
    ASSERT_NE(warp, nullptr);
    EXPECT_EQ(warp->skill_id, 27);
    EXPECT_EQ(warp->map_name, "cancel");
    EXPECT_FALSE(s.windows->warp_list.open_);
    EXPECT_FALSE(s.windows->system_menu.visible);
  }
  // The pet-egg list closes without a refusal.
  EscapeScreen s;
  s.windows->item_list_selection.open_ = true;
  s.windows->item_list_selection.purpose = 6;
  EXPECT_TRUE(s.frame(1.0F).empty());
  EXPECT_FALSE(s.windows->item_list_selection.open_);
  EXPECT_FALSE(s.windows->system_menu.visible);
}

TEST(EscapeChain, NpcShopPromptThenShopThenNpcDialog) {
  EscapeScreen s;
  auto& shop = s.windows->npc_shop;
  auto& dialog = s.windows->npc_dialog;
  shop.data.open_buy(7, {});
  shop.open_qty_popup(false, 2, "Potion");
  dialog.data.show_menu(42, {"Yes", "No"});

  EXPECT_TRUE(s.frame(1.0F).empty());
  EXPECT_FALSE(shop.quantity_prompt.has_value());
  EXPECT_TRUE(shop.is_open());

  auto intents = s.frame(2.0F);
  ASSERT_EQ(intents.size(), 1U);
  EXPECT_EQ(intents[0].kind(), GameEventKind::CloseNpcShop);
  EXPECT_TRUE(dialog.is_showing());

  shop.close();
  intents = s.frame(3.0F);
  ASSERT_EQ(intents.size(), 1U);
  const auto* select = intents[0].get<game::event::NpcMenuSelect>();
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->npc_id, 42U);
  EXPECT_EQ(select->choice, 255);
  EXPECT_FALSE(dialog.is_showing());
  EXPECT_FALSE(s.windows->system_menu.visible);
}

TEST(EscapeChain, NpcDialogWaitingForNextTakesEscapeAndChangesNothing) {
  EscapeScreen s;
  auto& dialog = s.windows->npc_dialog;
  dialog.data.open_text(42, "Hello");
  dialog.data.waiting_for_next = true;
  const auto intents = s.frame(1.0F);
  EXPECT_TRUE(intents.empty());
  EXPECT_TRUE(dialog.is_showing());
  EXPECT_TRUE(dialog.data.waiting_for_next);
  EXPECT_FALSE(s.windows->system_menu.visible);
}

TEST(EscapeChain, AttackStopsBeforeTheSystemMenuOpens) {
  EscapeScreen s;
  s.state.actions.attack_target = 9;
  s.state.actions.continuous_attack = true;
  (void)s.frame(1.0F);
  EXPECT_FALSE(s.state.actions.attack_target.has_value());
  EXPECT_FALSE(s.state.actions.continuous_attack);
  EXPECT_FALSE(s.windows->system_menu.visible);
  (void)s.frame(2.0F);
  EXPECT_TRUE(s.windows->system_menu.visible);
}

TEST(EscapeChain, ContextMenuAndDialogSlotsCloseOneAtATime) {
  EscapeScreen s;
  s.windows->context_menu.open = true;
  s.windows->drop_quantity.emplace(1, 5, "Arrow");
  s.windows->inventory.open = true;
  (void)s.frame(0.5F, false);
  (void)s.frame(1.0F);
  EXPECT_FALSE(s.windows->context_menu.open);
  EXPECT_TRUE(s.windows->drop_quantity.has_value());
  (void)s.frame(2.0F);
  EXPECT_FALSE(s.windows->drop_quantity.has_value());
  EXPECT_TRUE(s.windows->inventory.open);
  (void)s.frame(3.0F);
  EXPECT_FALSE(s.windows->inventory.open);
}

TEST(EscapeChain, ClaimedKeyboardLeavesEverythingAsItIs) {
  EscapeScreen s;
  s.windows->inventory.open = true;
  (void)s.frame(0.0F, false);
  s.screen.key(ui_core::event::NamedKey::Escape);
  s.screen.time = 1.0F;
  const auto data = s.records.data();
  s.screen.frame([&](ui_core::UiFrame& f) {
    f.keyboard_claimed = true;
    EXPECT_TRUE(ui::in_game::run_escape_chain(s.state, s.flags, *s.windows, f, data).empty());
    EXPECT_TRUE(f.ctx.escape_pressed);
  });
  EXPECT_TRUE(s.windows->inventory.open);
  EXPECT_FALSE(s.windows->system_menu.visible);
}

}  // namespace
}  // namespace kelvanor::client_core
