// The intents of the skill, status, hotkey and option windows: the requests
// they send, the windows they open and close, and the settings they change.
#include "events/intents.hpp"
#include "support/intent_fixture.hpp"

#include <kelvanor/game/entity.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/hotkey.hpp>
#include <kelvanor/game/skill.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/network/sender/item_requests.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/ui_component/game/emotion_window.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/graphic_options_window.hpp>
#include <kelvanor/ui_component/game/hotkey_config_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/minimap_window.hpp>
#include <kelvanor/ui_component/game/party_friends_window.hpp>
#include <kelvanor/ui_component/game/shortcut_list_window.hpp>
#include <kelvanor/ui_component/game/skill_tree_window.hpp>
#include <kelvanor/ui_component/game/sound_options_window.hpp>
#include <kelvanor/ui_component/game/status_window.hpp>
#include <kelvanor/ui_component/game/system_menu.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kelvanor::client_core::events_intents_local_test {
namespace {

namespace ev = game::event;
namespace sender = network::sender;
using ev::GameEventKind;
using models::enums::SkillEnum;
using ui_component::game::PartyFriendsTab;

using Local = testing::IntentFixture;
using Bytes = Local::Bytes;
constexpr std::uint32_t kVersion = Local::kVersion;

std::uint16_t id_of(SkillEnum skill) { return static_cast<std::uint16_t>(skill.id()); }

TEST(LocalIntents, SkillStatusAndHotkeyRequests) {
  struct Case {
    const char* name;
    std::function<GameEvent()> intent;
    std::vector<Bytes> expected;
  };
  const auto heal = SkillEnum::AlHeal;
  const Case cases[] = {
      {"skill upgrade",
       [&] { return GameEvent::make(ev::UpgradeSkill{id_of(heal)}); },
       {sender::build_upgrade_skill_packet(heal)}},
      {"skill upgrade of no known skill",
       [] { return GameEvent::make(ev::UpgradeSkill{60000}); },
       {}},
      {"stat raise",
       [] {
         return GameEvent::make(ev::RaiseStat{15, 1});
       },
       {sender::build_stat_change_packet(15, 1)}},
      {"hotkey slot with a skill",
       [&] {
         return GameEvent::make(ev::SetHotkey{7, true, id_of(heal), 3});
       },
       {sender::build_shortcut_key_change_packet(7, 1, id_of(heal), 3)}},
      {"hotkey slot with an item",
       [] {
         return GameEvent::make(ev::SetHotkey{0, false, 501, 12});
       },
       {sender::build_shortcut_key_change_packet(0, 0, 501, 12)}},
      {"ground skill with a text",
       [] {
         return GameEvent::make(
             ev::UseGroundSkillWithText{id_of(SkillEnum::MgSafetywall), 4, 120, 88, "ola"});
       },
       {sender::build_use_skill_to_ground_with_talkbox_packet(SkillEnum::MgSafetywall, 4, 120, 88,
                                                              "ola", kVersion)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Local local;
    std::vector<GameEvent> list;
    list.push_back(c.intent());
    local.run(std::move(list));
    EXPECT_EQ(local.sent(), c.expected);
    EXPECT_FALSE(local.saved());
  }
}

TEST(LocalIntents, StatRaisesOfOneFrameGoOutInOrder) {
  Local local;
  std::vector<GameEvent> list;
  list.push_back(GameEvent::make(ev::RaiseStat{13, 1}));
  list.push_back(GameEvent::make(ev::RaiseStat{18, 2}));
  list.push_back(GameEvent::make(ev::RaiseStat{14, 1}));
  local.run(std::move(list));
  EXPECT_EQ(local.sent(), (std::vector<Bytes>{sender::build_stat_change_packet(13, 1),
                                              sender::build_stat_change_packet(18, 2),
                                              sender::build_stat_change_packet(14, 1)}));
}

TEST(LocalIntents, SkillUseAimsOrSendsByTargetType) {
  // A skill the character has not learned is aimed at a unit.
  {
    Local local;
    local.run_one(ev::UseSkill{id_of(SkillEnum::AlHeal), 5});
    const auto& actions = local.app().game.game_state.actions;
    EXPECT_EQ(actions.targeting_mode, 0);
    EXPECT_EQ(actions.targeting_skill, id_of(SkillEnum::AlHeal));
    EXPECT_EQ(actions.targeting_level, 5);
    EXPECT_EQ(actions.pending_unit_skill, id_of(SkillEnum::AlHeal));
    EXPECT_TRUE(local.sent().empty());
  }
  // An id that names no skill changes nothing.
  {
    Local local;
    local.run_one(ev::UseSkill{60000, 1});
    EXPECT_EQ(local.app().game.game_state.actions.targeting_mode, kNoSkill);
  }
}

void learn(App& app, SkillEnum skill, models::enums::SkillTargetType kind) {
  game::skill::SkillData data;
  data.skill = skill;
  data.level = 5;
  data.target_type = kind;
  app.game.game_state.skills.add_skill(data);
}

TEST(LocalIntents, SkillUseFollowsTheLearnedTargetType) {
  using models::enums::SkillTargetType;
  constexpr std::uint32_t kPlayer = 150001;
  struct Case {
    const char* name;
    SkillEnum skill;
    SkillTargetType kind;
    bool hidden;
    bool cooling;
    std::uint16_t targeting;  // kNoSkill: none
    bool sends;
  };
  const Case cases[] = {
      {"ground skill aims at a cell", SkillEnum::MgSafetywall, SkillTargetType::Ground, false,
       false, 1, false},
      {"trap aims at a trap cell", SkillEnum::HtLandmine, SkillTargetType::Trap, false, false, 2,
       false},
      {"self skill goes out at once", SkillEnum::SmEndure, SkillTargetType::MySelf, false, false,
       kNoSkill, true},
      {"self skill cooling down stays", SkillEnum::SmEndure, SkillTargetType::MySelf, false, true,
       kNoSkill, false},
      {"hidden: heal is refused", SkillEnum::AlHeal, SkillTargetType::Friend, true, false, kNoSkill,
       false},
      {"hidden: hiding goes on", SkillEnum::TfHiding, SkillTargetType::MySelf, true, false,
       kNoSkill, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Local local;
    auto& app = local.app();
    auto& state = app.game.game_state;
    learn(app, c.skill, c.kind);
    state.world.entities.insert(game::Entity::new_(kPlayer, game::EntityType::Player, 0, 0, 0, 0, 0,
                                                   0, 0, 0, 0, 5, 5, 0, 0));
    state.world.entities.set_player_id(kPlayer);
    if (c.hidden) state.world.entities.get_mut(kPlayer)->effect_state = 0x02;
    if (c.cooling) state.cooldowns.set_skill_cooldown(c.skill, {0.0F, 1.0e6F});
    local.run_one(ev::UseSkill{id_of(c.skill), 3});
    EXPECT_EQ(state.actions.targeting_mode, c.targeting);
    const auto expected =
        c.sends ? std::vector<Bytes>{sender::build_use_skill_packet(c.skill, 3, kPlayer, kVersion)}
                : std::vector<Bytes>{};
    EXPECT_EQ(local.sent(), expected);
  }
}

TEST(LocalIntents, HotkeysFromTheServerReplaceTheBar) {
  Local local;
  auto& bar = local.app().world.windows.hotkey_bar;
  bar.slots[5] = {game::hotkey::HotkeySlot::kItem, 909};
  ev::HotkeysReceived received;
  received.entries = {{1, id_of(SkillEnum::AlHeal), 9}, {0, 501, 3}, {0, 0, 0}};
  received.entries.resize(game::hotkey::HotkeyBar::kSlots);
  local.run_one(std::move(received));
  EXPECT_EQ(bar.slots[0],
            (game::hotkey::HotkeySlot{
                static_cast<std::uint16_t>(SkillEnum{SkillEnum::AlHeal}.index()), 9}));
  EXPECT_EQ(bar.slots[1], (game::hotkey::HotkeySlot{game::hotkey::HotkeySlot::kItem, 501}));
  EXPECT_EQ(bar.slots[5], game::hotkey::HotkeySlot{});
  EXPECT_TRUE(local.sent().empty());
}

TEST(LocalIntents, PlainWindowTogglesFlipTheirWindow) {
  struct Case {
    GameEventKind kind;
    std::function<bool(const App&)> shown;
  };
  const Case cases[] = {
      {GameEventKind::ToggleStatus, [](const App& a) { return a.world.windows.status.open; }},
      {GameEventKind::ToggleInventory, [](const App& a) { return a.world.windows.inventory.open; }},
      {GameEventKind::ToggleEquipment, [](const App& a) { return a.world.windows.equipment.open; }},
      {GameEventKind::ToggleSkillTree,
       [](const App& a) { return a.world.windows.skill_tree.open; }},
      {GameEventKind::ToggleEmotion, [](const App& a) { return a.world.windows.emotion.open; }},
      {GameEventKind::ToggleSystemMenu,
       [](const App& a) { return a.world.windows.system_menu.visible; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    Local local;
    local.run_kind(c.kind);
    EXPECT_TRUE(c.shown(local.app()));
    local.run_kind(c.kind);
    EXPECT_FALSE(c.shown(local.app()));
    EXPECT_TRUE(local.sent().empty());
  }
}

TEST(LocalIntents, ListWindowsLoadOnlyWhenTheyOpen) {
  Local local;
  auto& app = local.app();
  auto& windows = app.world.windows;
  auto& config = app.screens.config;

  config.shortcut_commands = {"/sit", "/stand"};
  local.run_kind(GameEventKind::ToggleShortcutList);
  EXPECT_TRUE(windows.shortcut_list.open);
  EXPECT_EQ(windows.shortcut_list.saved_texts,
            (std::vector<std::string>{"/sit", "/stand", "", "", "", "", "", "", "", ""}));
  config.shortcut_commands = {"/changed"};
  local.run_kind(GameEventKind::ToggleShortcutList);
  EXPECT_FALSE(windows.shortcut_list.open);
  EXPECT_EQ(windows.shortcut_list.entries[1].text, "/stand") << "kept until the next opening";

  config.fog = true;
  config.dpi_scale = 125.0F;
  local.run_kind(GameEventKind::ToggleGraphicOptions);
  EXPECT_TRUE(windows.graphic_options.open);
  EXPECT_TRUE(windows.graphic_options.values.fog);
  EXPECT_EQ(windows.graphic_options.values.dpi_scale, 125.0F);
  config.fog = false;
  local.run_kind(GameEventKind::ToggleGraphicOptions);
  EXPECT_FALSE(windows.graphic_options.open);
  EXPECT_TRUE(windows.graphic_options.values.fog);

  config.emotion_keys = {};
  local.run_kind(GameEventKind::ToggleHotkeyConfig);
  EXPECT_TRUE(windows.hotkey_config.open);
  EXPECT_EQ(windows.hotkey_config.bindings, config.keybindings);
  EXPECT_EQ(windows.hotkey_config.emotion_bindings, config.emotion_keys);
  // Open: closes and keeps what it was loaded with.
  const auto loaded = windows.hotkey_config.bindings;
  config.keybindings = {};
  local.run_kind(GameEventKind::ToggleHotkeyConfig);
  EXPECT_FALSE(windows.hotkey_config.open);
  EXPECT_EQ(windows.hotkey_config.bindings, loaded);
}

TEST(LocalIntents, MinimapModeCyclesThroughThree) {
  Local local;
  auto& minimap = local.app().world.windows.minimap;
  local.run_kind(GameEventKind::CycleMinimap);
  EXPECT_EQ(minimap.mode, 1);
  local.run_kind(GameEventKind::CycleMinimap, 2);
  EXPECT_EQ(minimap.mode, 0);
}

TEST(LocalIntents, SoundOptionsTakeTheSettingsBeforeOpening) {
  Local local;
  auto& config = local.app().screens.config;
  auto& window = local.app().world.windows.sound_options;
  config.bgm_volume = 0.25F;
  config.sfx_volume = 0.5F;
  config.bgm_enabled = false;
  config.sfx_enabled = true;
  config.custom.sound.stereo = false;
  config.custom.sound.play_when_unfocused = true;
  local.run_kind(GameEventKind::ToggleSoundOptions);
  EXPECT_TRUE(window.open);
  EXPECT_EQ(window.bgm_volume, 0.25F);
  EXPECT_EQ(window.sfx_volume, 0.5F);
  EXPECT_FALSE(window.bgm_enabled);
  EXPECT_TRUE(window.sfx_enabled);
  EXPECT_FALSE(window.stereo);
  EXPECT_TRUE(window.play_when_unfocused);
  local.run_kind(GameEventKind::ToggleSoundOptions);
  EXPECT_FALSE(window.open);
}

TEST(LocalIntents, PartyAndFriendsTabsAlternate) {
  Local local;
  auto& window = local.app().world.windows.party_friends;
  local.run_kind(GameEventKind::ToggleFriends);
  EXPECT_TRUE(window.open);
  EXPECT_EQ(window.tab, PartyFriendsTab::Friends);
  window.selected = 1;
  // The party tab while the friends tab shows switches, with no selection.
  local.run_kind(GameEventKind::ToggleParty);
  EXPECT_TRUE(window.open);
  EXPECT_EQ(window.tab, PartyFriendsTab::Party);
  EXPECT_FALSE(window.selected.has_value());
  local.run_kind(GameEventKind::ToggleParty);
  EXPECT_FALSE(window.open);
}

TEST(LocalIntents, ShortcutCommandsAreStoredWithoutAWrite) {
  Local local;
  ev::SetShortcutCommands commands;
  for (std::size_t i = 0; i < commands.commands.size(); ++i) {
    commands.commands[i] = "/c" + std::to_string(i);
  }
  local.run_one(commands);
  EXPECT_EQ(local.app().screens.config.shortcut_commands,
            std::vector<std::string>(commands.commands.begin(), commands.commands.end()));
  EXPECT_FALSE(local.saved());
}

TEST(LocalIntents, SoundSettingsApplyAndSaveOnlyWhenAsked) {
  struct Case {
    const char* name;
    bool play_when_unfocused;
    bool focused;
    bool save;
    bool paused;
  };
  const Case cases[] = {
      {"unfocused without playing in the background pauses", false, false, false, true},
      {"unfocused but playing in the background", true, false, true, false},
      {"focused", false, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Local local;
    auto& app = local.app();
    app.screens.window_focused = c.focused;
    local.run_one(
        ev::ApplySoundSettings{0.3F, 0.6F, true, false, false, c.play_when_unfocused, c.save});
    const auto& config = app.screens.config;
    EXPECT_EQ(config.bgm_volume, 0.3F);
    EXPECT_EQ(config.sfx_volume, 0.6F);
    EXPECT_TRUE(config.bgm_enabled);
    EXPECT_FALSE(config.sfx_enabled);
    EXPECT_FALSE(config.custom.sound.stereo);
    EXPECT_EQ(config.custom.sound.play_when_unfocused, c.play_when_unfocused);
    EXPECT_EQ(app.assets.sound.paused(), c.paused);
    EXPECT_EQ(local.saved(), c.save);
    if (c.save) {
      EXPECT_EQ(client::config::Config::load_or_default(app.screens.config_path), config);
    }
    EXPECT_TRUE(local.sent().empty());
  }
}

TEST(LocalIntents, GraphicsSettingsReachTheSettingsInTheWindowsOrder) {
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save);
    Local local;
    ev::ApplyGraphicsSettings s{};
    s.scale_percent = 150.0F;
    s.show_other_damage = false;
    s.hide_name_npc = true;
    s.snap_item = true;
    s.snap_monster_skill = false;
    s.fog = true;
    s.refuse_party_invite = true;
    s.bold_name_plates = true;
    s.filter_effects = true;
    s.save = save;
    local.run_one(s);
    const auto& config = local.app().screens.config;
    EXPECT_EQ(config.dpi_scale, 150.0F);
    EXPECT_FALSE(config.display.show_other_damage);
    EXPECT_TRUE(config.display.hide_name_npc);
    EXPECT_FALSE(config.display.hide_name_player);
    EXPECT_TRUE(config.snap.item);
    EXPECT_FALSE(config.snap.monster_skill);
    EXPECT_TRUE(config.fog);
    EXPECT_FALSE(config.fullscreen);
    EXPECT_TRUE(config.refuse_party_invite);
    EXPECT_TRUE(config.accessibility.bold_name_plates);
    EXPECT_TRUE(config.custom.filtering.effects);
    EXPECT_FALSE(config.custom.filtering.world);
    EXPECT_EQ(local.saved(), save);
  }
}

}  // namespace
}  // namespace kelvanor::client_core::events_intents_local_test
