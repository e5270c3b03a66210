// The game screen's interface for one frame: what the assembly feeds the
// windows from the game state, the prompts and answers it runs, and the
// toasts and banner it draws.
#include <kelvanor/client_core/ui/in_game.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>

#include <kelvanor/test_support/ui_screen.hpp>
#include <kelvanor/ui_component/game/basic_info_window.hpp>
#include <kelvanor/ui_component/game/card_insert_dialog.hpp>
#include <kelvanor/ui_component/game/drop_quantity_dialog.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/guild_expel_dialog.hpp>
#include <kelvanor/ui_component/game/guild_window.hpp>
#include <kelvanor/ui_component/game/hotkey_bar_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/npc_dialog_window.hpp>
#include <kelvanor/ui_component/game/npc_shop_window.hpp>
#include <kelvanor/ui_component/game/skill_talkbox_dialog.hpp>
#include <kelvanor/ui_component/game/storage_window.hpp>
#include <kelvanor/ui_component/game/system_menu.hpp>
#include <kelvanor/ui_component/game/warp_list_window.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/awaited.hpp"
#include "support/chat_log.hpp"

namespace kelvanor::client_core::ui_in_game_test {
namespace {

using game::event::GameEventKind;
using test_support::Screen;
using ui_component::game::MinimapMarker;

constexpr std::uint32_t kOwnAccount = 2000001;

game::Item item(std::int16_t index, std::uint16_t item_id, std::int16_t amount,
                models::enums::ItemType type = models::enums::ItemType::Etc) {
  game::Item it;
  it.index = index;
  it.item_id = item_id;
  it.amount = amount;
  it.item_type = type;
  it.name = "Item " + std::to_string(item_id);
  return it;
}

game::Entity unit_at(std::uint32_t id, float x, float y) {
  auto unit = game::Entity::new_player(id, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3);
  unit.movement.position_ = {x, y};
  return unit;
}

std::vector<GameEventKind> kinds(const std::vector<GameEvent>& intents) {
  std::vector<GameEventKind> out;
  for (const auto& e : intents) out.push_back(e.kind());
  return out;
}

// The game screen of one session: the game state, the death and menu
// flags, the window set, and scripted frames running the whole assembly.
struct GameScreen {
  GameState state = GameState::create(false);
  AppEvents flags;
  std::unique_ptr<ui::Windows> windows = std::make_unique<ui::Windows>();
  Screen screen;
  ui_core::TextureSizeLookup sizes = test_support::size_lookup({});

  GameScreen() {
    // The basic information panel stands in every game frame; hidden here
    // so that each case sees only the windows it opens.
    windows->basic_info.hidden = true;
    windows->chat.pending_size = 0;
    network::Session session;
    session.account_id = kOwnAccount;
    state.session.login_session = session;
    state.session.current_map = "prontera";
  }

  // One frame at `time`; `before` runs on the frame ahead of the assembly.
  std::vector<GameEvent> frame(float time = 1.0F,
                               const std::function<void(ui_core::UiFrame&)>& before = {}) {
    screen.time = time;
    std::vector<GameEvent> intents;
    last = screen.frame(
        [&](ui_core::UiFrame& f) {
          if (before) before(f);
          intents = ui::in_game::build_in_game_ui(state, flags, *windows, f, sizes);
          claimed = f.keyboard_claimed;
          hovered = f.hovered_window;
          wheel = f.ctx.wheel;
          modal = f.modal_ids;
        },
        false);
    return intents;
  }
  // A drag of (kind, value) from the middle of the screen released below
  // every window; the intents of the releasing frame.
  std::vector<GameEvent> drag_off(std::uint32_t kind, std::uint64_t value) {
    screen.pointer(400, 580);
    screen.press();
    (void)frame(1.0F, [&](ui_core::UiFrame& f) { f.drag_source(kind, value, "", 0, 0); });
    screen.pointer(420, 590);
    (void)frame(1.1F);
    screen.release();
    return frame(1.2F);
  }

  ui_core::UiFrameOutput last;
  bool claimed = false;
  std::optional<ui_core::WidgetId> hovered;
  float wheel = 0.0F;                    // what the frame left of the wheel
  std::vector<ui_core::WidgetId> modal;  // the modal set the assembly left
};

TEST(InGameUi, PartyRefreshRoundsClampsAndKeepsMembersOutOfView) {
  GameScreen g;
  auto& entities = g.state.world.entities;
  entities.insert(unit_at(7, 10.4F, 20.6F));
  entities.set_player_id(7);
  entities.insert(unit_at(8, -3.0F, 70000.0F));
  entities.register_account_id(3001, 8);
  auto far = unit_at(9, 5.5F, 6.49F);
  far.hp = 40;
  far.max_hp = 90;
  entities.insert(far);
  g.state.character.hp = 55;
  g.state.character.max_hp = 100;

  game::party::Party party;
  const auto member = [](std::uint32_t aid, std::optional<std::int32_t> hp) {
    game::party::PartyMember m;
    m.account_id = aid;
    m.hp = hp;
    m.max_hp = hp;
    m.x = 1;
    m.y = 2;
    return m;
  };
  party.members = {member(kOwnAccount, 1), member(3001, 5), member(9, 5), member(4444, 5)};
  g.state.party = party;
  ui::in_game::refresh_party(g.state);

  struct Want {
    std::uint16_t x, y;
    std::optional<std::int32_t> hp, max_hp;
    bool placed;
  };
  const Want want[] = {
      {10, 21, 55, 100, false},  // the local member: the character's hit points
      {0, 65535, 5, 5, true},    // unknown hit points stay
      {6, 6, 40, 90, true},
      {1, 2, 5, 5, false},  // not in view: as it was
  };
  for (std::size_t i = 0; i < std::size(want); ++i) {
    const auto& m = g.state.party->members[i];
    EXPECT_EQ(m.x, want[i].x) << i;
    EXPECT_EQ(m.y, want[i].y) << i;
    EXPECT_EQ(m.hp, want[i].hp) << i;
    EXPECT_EQ(m.max_hp, want[i].max_hp) << i;
    EXPECT_EQ(m.has_position, want[i].placed) << i;
  }
}

TEST(InGameUi, KeyboardGoesToDialogsMenuOrAWindowThatOwnsIt) {
  struct Case {
    const char* what;
    void (*arm)(GameScreen&);
    bool claimed;
  };
  const Case cases[] = {
      {"nothing", [](GameScreen&) {}, false},
      {"system menu", [](GameScreen& g) { g.windows->system_menu.visible = true; }, true},
      {"confirmation", [](GameScreen& g) { g.windows->confirm_dialog.show_confirm("?"); }, true},
      {"drop prompt", [](GameScreen& g) { g.windows->drop_quantity.emplace(1, 5, "Arrow"); }, true},
      {"npc dialog", [](GameScreen& g) { g.windows->npc_dialog.data.open_text(7, "Oi"); }, true},
      {"inventory amount prompt",
       [](GameScreen& g) {
         g.windows->inventory.open = true;
         g.windows->inventory.qty_dialog.emplace(ui_component::game::InputDialogConfig{}, 810);
       },
       true},
      {"open inventory", [](GameScreen& g) { g.windows->inventory.open = true; }, false},
      {"warp list", [](GameScreen& g) { g.windows->warp_list.open_ = true; }, true},
      {"item-list choice", [](GameScreen& g) { g.windows->item_list_selection.open_ = true; },
       true},
      {"guild expulsion prompt",
       [](GameScreen& g) { g.windows->guild_expel.emplace(2U, 102U, "Bia"); }, true},
      {"talk-box prompt",
       [](GameScreen& g) {
         g.windows->skill_talkbox.emplace(models::enums::SkillEnum::MsBash, 1, 2, 3);
       },
       true},
      {"card insert shown", [](GameScreen& g) { g.windows->card_insert.emplace().open_ = true; },
       true},
      {"card insert hidden", [](GameScreen& g) { g.windows->card_insert.emplace(); }, false},
      {"npc shop", [](GameScreen& g) { g.windows->npc_shop.data.open_buy(1, {}); }, true},
  };
  for (const auto& c : cases) {
    GameScreen g;
    c.arm(g);
    (void)g.frame();
    EXPECT_EQ(g.claimed, c.claimed) << c.what;
  }
}

TEST(InGameUi, WindowsNotYetStackedJoinInRegistryOrder) {
  GameScreen g;
  g.windows->equipment.open = true;
  g.windows->inventory.open = true;
  g.windows->basic_info.hidden = false;
  g.windows->chat.pending_size = 0;
  (void)g.frame();
  // The minimap, built after the registry, joins above them, and the
  // hotkey bar above it, so that on a narrow screen the bar lies over the
  // minimap's left part.
  EXPECT_EQ(g.screen.stacking(), (std::vector<ui_core::WidgetId>{1400, 800, 900, 1600, 1300}));
}

TEST(InGameUi, StorageRequestsBecomeStorageCallsDepositsFirst) {
  GameScreen g;
  auto& character = g.state.character;
  character.inventory.items = {item(2, 501, 1), item(3, 502, 7)};
  character.storage.items = {item(10, 601, 1), item(11, 602, 4)};
  std::vector<GameEvent> intents;
  intents.push_back(GameEvent::make(game::event::WithdrawFromStorage{10}));
  intents.push_back(GameEvent::make(game::event::DropItem{9, 1}));
  intents.push_back(GameEvent::make(game::event::DepositToStorage{2}));
  intents.push_back(GameEvent::make(game::event::DepositToStorage{99}));  // no such item
  ui::in_game::route_storage_intents(*g.windows, ui::in_game::window_data(g.state, *g.windows),
                                     intents);
  ASSERT_EQ(kinds(intents), (std::vector{GameEventKind::DropItem, GameEventKind::MoveItemToStorage,
                                         GameEventKind::MoveItemFromStorage}));
  EXPECT_EQ(intents[1].get<game::event::MoveItemToStorage>()->inventory_index, 2);
  EXPECT_EQ(intents[1].get<game::event::MoveItemToStorage>()->count, 1);
  EXPECT_EQ(intents[2].get<game::event::MoveItemFromStorage>()->storage_index, 10);

  // A stack opens the amount prompt instead.
  intents.clear();
  intents.push_back(GameEvent::make(game::event::DepositToStorage{3}));
  ui::in_game::route_storage_intents(*g.windows, ui::in_game::window_data(g.state, *g.windows),
                                     intents);
  EXPECT_TRUE(intents.empty());
  const auto& storage = g.windows->storage;
  ASSERT_TRUE(storage.qty_dialog.has_value());
  EXPECT_EQ(storage.qty_dialog->input.text, "7");
  EXPECT_EQ(storage.qty_dialog->label, "Item 502");
  EXPECT_EQ(storage.qty_kind, ui_component::game::StorageWindow::kFromInventory);
  EXPECT_EQ(storage.qty_index, 3);
}

TEST(InGameUi, WithdrawalIntoAFullInventory) {
  struct Case {
    const char* what;
    std::uint16_t last_item_id;
    models::enums::ItemType last_type;
    std::size_t entries;
    bool refused;
  };
  const Case cases[] = {
      {"full, nothing to join", 1, models::enums::ItemType::Etc, 100, true},
      {"full, a stack to join", 601, models::enums::ItemType::Etc, 100, false},
      {"full, same id but equipment", 601, models::enums::ItemType::Armor, 100, true},
      {"room left", 1, models::enums::ItemType::Etc, 99, false},
  };
  for (const auto& c : cases) {
    GameScreen g;
    auto& character = g.state.character;
    for (std::size_t i = 0; i + 1 < c.entries; ++i) {
      character.inventory.items.append(
          item(static_cast<std::int16_t>(i + 2), 1, 1, models::enums::ItemType::Armor));
    }
    character.inventory.items.append(item(900, c.last_item_id, 1, c.last_type));
    character.storage.items = {item(10, 601, 1)};
    std::vector<GameEvent> intents;
    intents.push_back(GameEvent::make(game::event::WithdrawFromStorage{10}));
    ui::in_game::route_storage_intents(*g.windows, ui::in_game::window_data(g.state, *g.windows),
                                       intents);
    ASSERT_EQ(intents.size(), 1U) << c.what;
    if (c.refused) {
      const auto* line = intents[0].get<game::event::SystemMessage>();
      ASSERT_NE(line, nullptr) << c.what;
      EXPECT_EQ(line->text, "Cannot withdraw: inventory is full.");
    } else {
      EXPECT_EQ(intents[0].kind(), GameEventKind::MoveItemFromStorage) << c.what;
    }
  }
}

TEST(InGameUi, HotkeyBarTakesMercenarySkillsBeforeHomunculusSkills) {
  GameScreen g;
  auto& companions = g.state.companions;
  companions.homunculus.emplace();
  using models::enums::SkillEnum;
  companions.homunculus->skills = {{SkillEnum::HlifHeal, 1}};
  companions.mercenary.emplace();
  companions.mercenary->skills = {{SkillEnum::MsBash, 2}, {SkillEnum::MsMagnum, 3}};
  g.windows->chat.input_active = true;
  (void)g.frame();
  const auto& bar = g.windows->hotkey_bar_window;
  ASSERT_EQ(bar.companion_skills.size(), 3U);
  EXPECT_EQ(bar.companion_skills[0].skill, SkillEnum::MsBash);
  EXPECT_EQ(bar.companion_skills[1].skill, SkillEnum::MsMagnum);
  EXPECT_EQ(bar.companion_skills[2].skill, SkillEnum::HlifHeal);
  EXPECT_TRUE(bar.chat_typing);
}

TEST(InGameUi, MinimapMarkersOfPartyGuildAndServerMarks) {
  GameScreen g;
  game::party::Party party;
  const auto member = [](std::uint32_t aid, std::string map, std::uint8_t status, bool placed,
                         std::uint8_t leader) {
    game::party::PartyMember m;
    m.account_id = aid;
    m.name = "M" + std::to_string(aid);
    m.map_name = std::move(map);
    m.status = status;
    m.has_position = placed;
    m.leader = leader;
    m.x = 10;
    m.y = 11;
    return m;
  };
  party.members = {
      member(kOwnAccount, "prontera", 1, true, 0),  // the player
      member(1, "prontera.gat", 1, true, 1),        // same map by key
      member(2, "geffen", 1, true, 0),              // another map
      member(3, "prontera", 0, true, 0),            // offline
      member(4, "prontera", 1, false, 0),           // not placed
  };
  g.state.party = party;
  game::guild::Guild guild;
  guild.members.resize(2);
  guild.members[0].account_id = 5;
  guild.members[0].has_position = true;
  guild.members[0].x = 30;
  guild.members[0].y = 31;
  guild.members[1].account_id = 6;
  g.state.guild = guild;
  g.state.minimap_marks.apply(1, 1, 40, 41, 0xFF8000, 0.0F);

  const auto markers = ui::in_game::minimap_markers(g.state, kOwnAccount);
  const std::vector<MinimapMarker> want = {
      {"M1", 0, 1, {}, {10, 11}},
      {std::nullopt, 1, 0, {}, {30, 31}},
      {std::nullopt, 2, 0, {1.0F, 128.0F / 255.0F, 0.0F}, {40, 41}},
  };
  EXPECT_EQ(markers, want);

  // Without a map name no party member is marked; guild members still are.
  g.state.session.current_map.reset();
  const auto unnamed = ui::in_game::minimap_markers(g.state, kOwnAccount);
  ASSERT_EQ(unnamed.size(), 2U);
  EXPECT_EQ(unnamed[0].kind, 1);
}

TEST(InGameUi, MinimapMarksQuestNpcsAfterGuildAndTheBossLast) {
  GameScreen g;
  g.state.session.current_map.reset();
  game::guild::Guild guild;
  guild.members.resize(1);
  guild.members[0].account_id = 5;
  guild.members[0].has_position = true;
  g.state.guild = guild;
  // By NPC id, whatever order they came in.
  g.state.sprites.quest_markers.insert_or_assign(30, {7, 8, 0, 9});
  g.state.sprites.quest_markers.insert_or_assign(10, {1, 2, 0, 2});
  g.state.sprites.quest_markers.insert_or_assign(20, {3, 4, 0, 3});
  g.state.minimap_marks.apply(1, 1, 40, 41, 0x0000FF, 0.0F);
  g.state.tracked_boss = BossMarker{"Boss", 50, 51};

  const std::vector<MinimapMarker> want = {
      {std::nullopt, 1, 0, {}, {0, 0}},
      {std::nullopt, 2, 0, {0.2F, 0.9F, 0.2F}, {1, 2}},
      {std::nullopt, 2, 0, {0.7F, 0.3F, 0.9F}, {3, 4}},
      {std::nullopt, 2, 0, {1.0F, 0.9F, 0.1F}, {7, 8}},
      {std::nullopt, 2, 0, {0.0F, 0.0F, 1.0F}, {40, 41}},
      {"Boss", 2, 0, {1.0F, 0.2F, 0.2F}, {50, 51}},
  };
  EXPECT_EQ(ui::in_game::minimap_markers(g.state, kOwnAccount), want);
  // The frame hands them to the minimap.
  (void)g.frame();
  EXPECT_EQ(g.windows->minimap.markers, want);
}

TEST(InGameUi, SystemMenuOffersTheTokenOnlyWhenDeadOnAnAllowingMapWithAToken) {
  struct Case {
    const char* what;
    bool dead;
    std::uint8_t type;
    std::uint64_t flags;
    std::uint16_t item_id;
    std::int16_t amount;
    bool offered;
  };
  const Case cases[] = {
      {"dead, plain map, token", true, 0, 0, 7621, 1, true},
      {"type above the barred range", true, 6, 0, 7621, 1, true},
      {"high flag bits only", true, 0, 0x8, 7621, 1, true},
      {"alive", false, 0, 0, 7621, 1, false},
      {"type 1", true, 1, 0, 7621, 1, false},
      {"type 5", true, 5, 0, 7621, 1, false},
      {"flag bit 0", true, 0, 0x1, 7621, 1, false},
      {"flag bit 2", true, 0, 0x4, 7621, 1, false},
      {"no token", true, 0, 0, 7620, 1, false},
      {"token with no amount", true, 0, 0, 7621, 0, false},
      {"a token with no amount before one with", true, 0, 0, 7621, 0, true},
  };
  for (const auto& c : cases) {
    GameScreen g;
    g.flags.player_dead = c.dead;
    g.state.session.map_property_type = c.type;
    g.state.session.map_property_flags = c.flags;
    g.state.character.inventory.items = {item(2, 501, 3), item(4, c.item_id, c.amount)};
    if (c.offered && c.amount == 0)
      (void)g.state.character.inventory.items.append(item(6, 7621, 1));
    // A stale offer from an earlier frame never survives.
    g.windows->system_menu.resurrection_offered = !c.offered;
    (void)g.frame();
    EXPECT_EQ(g.windows->system_menu.resurrection_offered, c.offered) << c.what;
  }
}

TEST(InGameUi, ShownWindowsThatDrawNothingTakeNoInput) {
  // A prompt with nothing on screen sets no modal set, so the other windows
  // keep the pointer; the prompts stay until they answer.
  GameScreen g;
  g.windows->guild_expel.emplace(2U, 102U, "Bia");
  g.windows->skill_talkbox.emplace(models::enums::SkillEnum::MsBash, 1, 2, 3);
  g.windows->card_insert.emplace().open_ = true;
  const auto intents = g.frame();
  EXPECT_TRUE(intents.empty());
  EXPECT_TRUE(g.modal.empty());
  EXPECT_TRUE(g.windows->guild_expel && g.windows->skill_talkbox && g.windows->card_insert);
}

TEST(InGameUi, PromptsSharingTheDropLookTakeItsFlagEachFrame) {
  for (const bool textures : {false, true}) {
    GameScreen g;
    g.windows->drop_quantity_textures = textures;
    g.windows->guild_expel.emplace(2U, 102U, "Bia");
    g.windows->skill_talkbox.emplace(models::enums::SkillEnum::MsBash, 1, 2, 3);
    g.windows->card_insert.emplace();
    (void)g.frame();
    EXPECT_EQ(g.windows->guild_expel->has_grf_textures(), textures);
    EXPECT_EQ(g.windows->skill_talkbox->has_grf_textures(), textures);
    // The card dialog keeps a look of its own.
    EXPECT_FALSE(g.windows->card_insert->has_grf_textures());
  }
}

TEST(InGameUi, ConfirmationAnswersReachOnlyTheirOwnCallback) {
  {
    // The disconnect notice, dismissed, ends the client.
    GameScreen g;
    g.state.session.disconnected = true;
    g.windows->confirm_dialog.show("Disconnected", false, nullptr);
    (void)g.frame(1.0F);
    EXPECT_FALSE(g.state.session.quit);
    g.screen.key(ui_core::event::NamedKey::Enter);
    (void)g.frame(2.0F);
    EXPECT_TRUE(g.state.session.quit);
    EXPECT_FALSE(g.state.session.disconnected);
  }
  {
    // A question armed and then replaced by a trade request: only the trade
    // callback runs, once.
    GameScreen g;
    int first_calls = 0;
    g.state.arm_confirm(*g.windows, "Join the party?", [&](bool) -> std::optional<GameEvent> {
      ++first_calls;
      return GameEvent::make(game::event::DropItem{1, 1});
    });
    (void)g.state.begin_trade_request(*g.windows, "Bia", 77, false);
    g.screen.key(ui_core::event::NamedKey::Enter);
    const auto intents = g.frame(1.0F);
    EXPECT_EQ(first_calls, 0);
    ASSERT_EQ(intents.size(), 1U);
    EXPECT_NE(intents[0].kind(), GameEventKind::DropItem);
    EXPECT_FALSE(g.state.confirms.confirm);
    EXPECT_TRUE(g.frame(2.0F).empty());
  }
}

TEST(InGameUi, HotkeySlotDraggedOffTheBar) {
  struct Case {
    std::uint64_t slot;
    bool filled;
    bool cleared;
  };
  for (const auto& c :
       std::vector<Case>{{3, true, true}, {35, true, true}, {3, false, false}, {36, true, false}}) {
    GameScreen g;
    auto& slots = g.windows->hotkey_bar.slots;
    if (c.filled && c.slot < slots.size()) slots[c.slot] = {game::hotkey::HotkeySlot::kItem, 501};
    const auto intents = g.drag_off(1300, c.slot);
    if (!c.cleared) {
      EXPECT_TRUE(intents.empty()) << c.slot;
      continue;
    }
    ASSERT_EQ(intents.size(), 1U) << c.slot;
    const auto* set = intents[0].get<game::event::SetHotkey>();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->slot_index, c.slot);
    EXPECT_EQ(set->id, 0U);
    EXPECT_EQ(set->count_or_level, 0);
    EXPECT_FALSE(set->skill_flag);
    EXPECT_EQ(slots[c.slot].kind, game::hotkey::HotkeySlot::kEmpty);
  }
}

TEST(InGameUi, InventoryItemDraggedOntoTheGround) {
  {
    // One arrow: one drop.
    GameScreen g;
    g.state.character.inventory.items = {item(4, 1750, 1)};
    auto intents = g.drag_off(800, 4);
    ASSERT_EQ(intents.size(), 1U);
    const auto* drop = intents[0].get<game::event::DropItem>();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->inventory_index, 4);
    EXPECT_EQ(drop->count, 1);
  }
  {
    // The equipment window open and expanded refuses; collapsed it drops.
    GameScreen g;
    g.state.character.inventory.items = {item(4, 1750, 1)};
    g.windows->equipment.open = true;
    EXPECT_TRUE(g.drag_off(800, 4).empty());
    ASSERT_FALSE(testing::system_texts(g.windows->chat).empty());
    EXPECT_EQ(testing::system_texts(g.windows->chat).back(), "Please close the Equipment window.");
    g.windows->equipment.collapsed = true;
    EXPECT_EQ(kinds(g.drag_off(800, 4)), (std::vector{GameEventKind::DropItem}));
  }
  {
    // A stack opens the drop prompt with the dialogs' look and sizes; OK
    // drops.
    GameScreen g;
    g.state.character.inventory.items = {item(5, 1751, 30)};
    g.windows->drop_quantity_textures = true;
    g.sizes = test_support::size_lookup({{"data/texture/유저인터페이스/btn_ok.bmp", {50, 24}}});
    EXPECT_TRUE(g.drag_off(800, 5).empty());
    ASSERT_TRUE(g.windows->drop_quantity.has_value());
    EXPECT_TRUE(g.windows->drop_quantity->has_grf_textures());
    EXPECT_EQ(g.windows->drop_quantity->dialog.button_size.x, 50.0F);
    EXPECT_EQ(g.windows->drop_quantity->index, 5);
    EXPECT_EQ(g.windows->drop_quantity->amount, 30);
    g.screen.key(ui_core::event::NamedKey::Enter);
    const auto intents = g.frame(3.0F);
    EXPECT_EQ(kinds(intents), (std::vector{GameEventKind::DropItem}));
    EXPECT_FALSE(g.windows->drop_quantity.has_value());
  }
  {
    // A drop the server has not answered does not keep the window from
    // raising the next: the drop's request decides, and says so.
    GameScreen g;
    testing::WaitsSeam::records(g.state.session.waits)
        .push_back(ServerWait{ServerWait::Stage::ItemDrop});
    g.state.character.inventory.items = {item(4, 1750, 1)};
    EXPECT_EQ(kinds(g.drag_off(800, 4)), (std::vector{GameEventKind::DropItem}));
  }
}

TEST(InGameUi, DropPromptClosedWithoutADropNeverShowsItsMarker) {
  GameScreen g;
  g.windows->drop_quantity.emplace(5, 30, "Arrow");
  g.windows->drop_quantity->dialog.set_input_text("0");
  g.screen.key(ui_core::event::NamedKey::Enter);
  const auto intents = g.frame();
  EXPECT_TRUE(intents.empty());
  EXPECT_FALSE(g.windows->drop_quantity.has_value());
}

TEST(InGameUi, OverlayStepIsClampedAndZeroAtFirst) {
  ui::Windows w;
  EXPECT_EQ(ui::in_game::overlay_step(w, 5.0F), 0.0F);
  EXPECT_NEAR(ui::in_game::overlay_step(w, 5.05F), 0.05F, 1e-4);
  EXPECT_FLOAT_EQ(ui::in_game::overlay_step(w, 7.0F), 0.1F);
  EXPECT_EQ(ui::in_game::overlay_step(w, 6.0F), 0.0F);  // backwards
  EXPECT_EQ(ui::in_game::overlay_step(w, std::nanf("")), 0.0F);
}

TEST(InGameUi, ToastsStackUpwardsAndFadeAfterThreeSeconds) {
  GameScreen g;
  g.windows->hotkey_bar.visible_rows = 0;  // no other text on the screen
  g.windows->minimap.mode = 2;
  auto& tips = g.state.poptips.tips;
  tips = {{"first", 0.0F}, {"second", 3.0F}, {"third", 3.25F}};
  (void)g.frame(1.0F);
  const auto& font = g.screen.font;
  const float h = font.line_height();
  std::vector<ui_core::Rect> boxes;
  std::vector<float> alphas;
  for (const auto& call : g.last.draw_calls) {
    if (test_support::is_white(call) && test_support::color_of(call.vertices[0])[0] == 0.0F &&
        !call.vertices.empty()) {
      boxes.push_back(test_support::bounds(call));
      alphas.push_back(test_support::color_of(call.vertices[0])[3]);
    }
  }
  ASSERT_EQ(boxes.size(), 3U);
  for (std::size_t i = 0; i < 3; ++i) {
    const float y = 90.0F - static_cast<float>(i) * (h + 4.0F);
    const float w = font.measure_text(tips[i].text);
    EXPECT_FLOAT_EQ(boxes[i].y, y - h / 2.0F - 4.0F) << i;
    EXPECT_FLOAT_EQ(boxes[i].x, 400.0F - w / 2.0F - 4.0F) << i;
    EXPECT_FLOAT_EQ(boxes[i].width, w + 8.0F) << i;
  }
  EXPECT_FLOAT_EQ(alphas[0], 0.8F);
  EXPECT_FLOAT_EQ(alphas[1], 0.8F);
  EXPECT_FLOAT_EQ(alphas[2], 0.8F * 0.75F);
  EXPECT_TRUE(test_support::text_runs(g.last.draw_calls) ==
              (std::vector<std::string>{"first", "second", "third"}));
}

TEST(InGameUi, BannerOpensThenScrollsItsWholeWidthBeforeTheNext) {
  GameScreen g;
  auto& banner = g.state.banner;
  g.screen.font.advance = 6.0F;
  const std::string text(50, 'W');
  ASSERT_FLOAT_EQ(g.screen.font.measure_text(text), 300.0F);
  banner.enqueue(text, 1);
  banner.enqueue("next", 1);
  ASSERT_TRUE(banner.current);
  ASSERT_EQ(*banner.current, text);
  int frames = 0;
  float t = 10.0F;
  std::optional<int> scrolling_from;
  while (banner.current && *banner.current == text && frames < 2000) {
    (void)g.frame(t);
    t += 1.0F / 60.0F;
    ++frames;
    if (!scrolling_from && banner.clock &&
        banner.clock->phase == game::banner::BannerPhase::Scrolling) {
      scrolling_from = frames;
    }
  }
  ASSERT_TRUE(scrolling_from.has_value());
  // The first frame has no step; the box opens for 0.5 s, then the text
  // scrolls 800 px at 50 px/s.
  EXPECT_NEAR(*scrolling_from, 1 + 30, 1);
  EXPECT_NEAR(frames - *scrolling_from, 16 * 60, 2);
  ASSERT_TRUE(banner.current);
  EXPECT_EQ(*banner.current, "next");
  EXPECT_EQ(banner.clock->phase, game::banner::BannerPhase::Opening);
}

TEST(InGameUi, BannerBoxGrowsFromTheMiddleAndClipsItsText) {
  GameScreen g;
  g.windows->hotkey_bar.visible_rows = 0;  // no other text on the screen
  g.windows->minimap.mode = 2;
  g.state.banner.enqueue("Hello", 1);
  (void)g.frame(1.0F);
  (void)g.frame(1.1F);  // half-width 50
  std::optional<ui_core::Rect> box;
  for (const auto& call : g.last.draw_calls) {
    if (test_support::is_white(call)) box = test_support::bounds(call);
  }
  ASSERT_TRUE(box.has_value());
  EXPECT_FLOAT_EQ(box->x, 350.0F);
  EXPECT_FLOAT_EQ(box->width, 100.0F);
  EXPECT_FLOAT_EQ(box->y, 40.0F);
  EXPECT_FLOAT_EQ(box->height, 24.0F);
  // The text starts 500 px in: outside the box, nothing of it is drawn.
  EXPECT_TRUE(test_support::text_runs(g.last.draw_calls).empty());
}

TEST(InGameUi, WheelUnderAWindowDoesNotReachTheCamera) {
  for (const bool over_window : {true, false}) {
    GameScreen g;
    g.windows->inventory.open = true;
    (void)g.frame(1.0F);
    const auto rect = g.screen.window_rect(800);
    ASSERT_TRUE(rect.has_value());
    if (over_window) {
      g.screen.pointer(rect->x + 5, rect->y + 5);
    } else {
      g.screen.pointer(rect->x + rect->width + 50, rect->y + rect->height + 50);
    }
    g.screen.ctx.handle_event(ui_core::event::Wheel{ui_core::event::WheelUnit::Line, 0.0, 1.0});
    (void)g.frame(2.0F);
    EXPECT_EQ(g.hovered.has_value(), over_window);
    EXPECT_EQ(g.wheel == 0.0F, over_window);
  }
}

TEST(InGameUi, GuildWindowKnowsThePlayerByTheCharacterId) {
  // The player's member record, at the master's position, is keyed by the
  // character id, not the account id: with it the window offers the
  // emblem button; without it (another character's record) it does not.
  for (const std::uint32_t member_id : {150001U, kOwnAccount}) {
    GameScreen g;
    g.state.session.login_session->char_id = 150001;
    auto& guild = g.state.guild.emplace();
    guild.master_name = "Outro";
    game::GuildMember me;
    me.char_id = member_id;
    me.account_id = kOwnAccount;
    guild.members.push_back(me);
    g.windows->guild.open = true;
    (void)g.frame();
    const auto texts = test_support::text_runs(g.last.draw_calls);
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Editar") != texts.end(), member_id == 150001U)
        << member_id;
  }
}

}  // namespace
}  // namespace kelvanor::client_core::ui_in_game_test
