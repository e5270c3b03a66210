// The companion commands, the hotkey actions, the chat shortcuts and the
// camera flags, on a windowless client with a recording command channel.
#include "support/chat_log.hpp"
#include "support/event_app.hpp"

#include <kelvanor/models/enums/class.hpp>
#include <kelvanor/models/enums/key_action.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/ui_component/game/cart_window.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/graphic_options_window.hpp>
#include <kelvanor/ui_component/game/guild_window.hpp>
#include <kelvanor/ui_component/game/homun_window.hpp>
#include <kelvanor/ui_component/game/mercenary_window.hpp>
#include <kelvanor/ui_component/game/minimap_window.hpp>
#include <kelvanor/ui_component/game/party_friends_window.hpp>
#include <kelvanor/ui_component/game/pet_window.hpp>
#include <kelvanor/ui_component/game/shortcut_list_window.hpp>
#include <kelvanor/ui_component/game/sound_options_window.hpp>

#include <gtest/gtest.h>

namespace kelvanor::client_core::hover_commands_test {
namespace {

using test_support::LogCapture;
using testing::EventApp;
namespace command = ai::owner_command;

std::vector<std::string> hover_info(LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.lines()) {
    if (line.level == spdlog::level::info && line.target == "kelvanor_client::hover") {
      out.push_back(line.text);
    }
  }
  return out;
}

TEST(PushOwnerCommand, FillsTheSlotItIsToldAndReplacesWhatWaited) {
  EventApp client;
  auto& companions = client.app->game.game_state.companions;
  companions.mercenary = game::companion::MercenaryState::new_(700);
  LogCapture log;
  client.app->push_owner_command_to(true, command::Move{3, 4}, false);
  client.app->push_owner_command_to(true, command::Attack{9}, false);
  client.app->push_owner_command_to(true, command::Standby{}, true);
  EXPECT_EQ(companions.mercenary->ai.command_slot, ai::OwnerCommand{command::Attack{9}});
  EXPECT_EQ(companions.mercenary->ai.reserved_slot, ai::OwnerCommand{command::Standby{}});
  EXPECT_EQ(hover_info(log).back(), "push_owner_command_to: is_mercenary=true reserved=true");
}

TEST(PushOwnerCommand, DropsACommandForACompanionThatIsNotOut) {
  struct Case {
    const char* name;
    bool mercenary;
    std::uint32_t id;
    bool away;
  };
  for (const auto& c : {Case{"mercenary without a unit id", true, 0, false},
                        Case{"homunculus without a unit id", false, 0, false},
                        Case{"homunculus away", false, 500, true}}) {
    SCOPED_TRACE(c.name);
    EventApp client;
    auto& companions = client.app->game.game_state.companions;
    companions.mercenary = game::companion::MercenaryState::new_(c.mercenary ? c.id : 0);
    companions.homunculus = game::companion::HomunculusState::new_(c.mercenary ? 0 : c.id);
    companions.homunculus->away = c.away;
    LogCapture log;
    client.app->push_owner_command_to(c.mercenary, command::Move{1, 1}, false);
    EXPECT_FALSE(companions.mercenary->ai.command_slot);
    EXPECT_FALSE(companions.homunculus->ai.command_slot);
    EXPECT_EQ(
        hover_info(log),
        std::vector<std::string>{fmt::format(
            "push_owner_command_to: no companion AI (is_mercenary={}) — dropped", c.mercenary)});
  }
}

TEST(OwnerCommands, TheFirstClickMarksTheSecondSendsAndShiftSendsAtOnce) {
  EventApp client;
  auto& app = *client.app;
  auto& companions = app.game.game_state.companions;
  companions.homunculus = game::companion::HomunculusState::new_(500);
  app.game.game_state.world.entities.insert(game::Entity::new_(
      9, game::EntityType::Monster, 1002, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 0, 150));
  auto& targets = app.hover.companion_targets;
  targets.homunculus_move = std::array<std::int32_t, 2>{4, 4};

  app.issue_owner_command(0, 9);
  EXPECT_EQ(targets.homunculus_attack, std::optional<std::uint32_t>{9});
  EXPECT_FALSE(targets.homunculus_move);
  EXPECT_FALSE(companions.homunculus->ai.command_slot);

  app.issue_owner_command(0, 9);
  EXPECT_FALSE(targets.homunculus_attack);
  EXPECT_EQ(companions.homunculus->ai.command_slot, ai::OwnerCommand{command::Attack{9}});

  app.input.shift_held = true;
  app.issue_owner_command(0, 9);
  EXPECT_EQ(companions.homunculus->ai.reserved_slot, ai::OwnerCommand{command::Attack{9}});
  EXPECT_FALSE(targets.homunculus_attack);

  // Without a unit and without a map to pick a cell on, nothing is sent.
  companions.homunculus->ai.reserved_slot.reset();
  app.issue_owner_command(0, std::nullopt);
  EXPECT_FALSE(companions.homunculus->ai.reserved_slot);
}

using game::keybinding::HotkeyAction;

game::Entity player_unit(std::uint32_t id, std::uint16_t job) {
  return game::Entity::new_player(id, job, 1, 0, 0, 0, 0, 0, 0, 0, 10, 10, 0);
}

// The network requests sent since the last call.
std::vector<std::vector<std::uint8_t>> sent_requests(EventApp& client) {
  std::vector<std::vector<std::uint8_t>> out;
  for (auto& command : client.sent()) {
    if (auto* send = std::get_if<network::command::Send>(&command)) out.push_back(send->bytes);
  }
  return out;
}

TEST(HotkeyActions, WindowTogglesNeedWhatTheyShow) {
  EventApp client;
  auto& app = *client.app;
  auto& windows = app.world.windows;
  // Without a guild: the chat explains and nothing opens.
  app.dispatch_action(HotkeyAction::ToggleGuild);
  EXPECT_FALSE(windows.guild.open);
  EXPECT_EQ(testing::system_texts(windows.chat),
            std::vector<std::string>{"You are not in a guild."});
  // Without a player, cart, homunculus, mercenary or pet: nothing opens.
  for (const auto action : {HotkeyAction::ToggleCart, HotkeyAction::ToggleHomunculus,
                            HotkeyAction::ToggleMercenary, HotkeyAction::TogglePet}) {
    app.dispatch_action(action);
  }
  app.game.game_state.world.entities.insert(player_unit(1, 0));
  app.game.game_state.world.entities.set_player_id(1);
  app.dispatch_action(HotkeyAction::ToggleCart);
  EXPECT_FALSE(windows.cart.open || windows.homunculus.open || windows.mercenary.open ||
               windows.pet.open);

  app.game.game_state.world.entities.get_mut(1)->has_cart = true;
  app.game.game_state.guild.emplace();
  windows.guild.tab = 3;
  windows.guild.members_scroll = 40;
  app.game.game_state.companions.homunculus = game::companion::HomunculusState::new_(0);
  app.game.game_state.companions.mercenary = game::companion::MercenaryState::new_(0);
  app.game.game_state.companions.pet = 77;
  for (const auto action :
       {HotkeyAction::ToggleCart, HotkeyAction::ToggleGuild, HotkeyAction::ToggleHomunculus,
        HotkeyAction::ToggleMercenary, HotkeyAction::TogglePet}) {
    app.dispatch_action(action);
  }
  EXPECT_TRUE(windows.cart.open && windows.guild.open && windows.homunculus.open &&
              windows.mercenary.open && windows.pet.open);
  EXPECT_EQ(windows.guild.tab, 0);
  EXPECT_EQ(windows.guild.members_scroll, 0U);
  app.dispatch_action(HotkeyAction::ToggleGuild);
  EXPECT_FALSE(windows.guild.open);
}

TEST(HotkeyActions, PartyAndFriendsShareOneWindow) {
  EventApp client;
  auto& window = client.app->world.windows.party_friends;
  using Tab = ui_component::game::PartyFriendsTab;
  client.app->dispatch_action(HotkeyAction::ToggleFriends);
  EXPECT_TRUE(window.open);
  EXPECT_EQ(window.tab, Tab::Friends);
  window.selected = 2;
  // Open on friends: the party key switches the tab instead of closing,
  // and forgets the friend that was selected.
  client.app->dispatch_action(HotkeyAction::ToggleParty);
  EXPECT_TRUE(window.open);
  EXPECT_EQ(window.tab, Tab::Party);
  EXPECT_FALSE(window.selected.has_value());
  client.app->dispatch_action(HotkeyAction::ToggleParty);
  EXPECT_FALSE(window.open);
}

TEST(HotkeyActions, OptionWindowsAreLoadedFromTheSettings) {
  EventApp client;
  auto& app = *client.app;
  auto& config = app.screens.config;
  config.shortcut_commands = {"/hello", ""};
  config.bgm_volume = 0.25F;
  config.custom.sound.stereo = false;
  config.custom.sound.play_when_unfocused = true;
  config.fog = false;
  config.snap.item = true;
  config.custom.filtering.sprite_upscale = true;
  app.dispatch_action(HotkeyAction::ToggleShortcutList);
  app.dispatch_action(HotkeyAction::ToggleSoundOptions);
  app.dispatch_action(HotkeyAction::ToggleGraphicOptions);
  const auto& windows = app.world.windows;
  EXPECT_TRUE(windows.shortcut_list.open);
  for (std::size_t k = 0; k < config.shortcut_commands.size() && k < 10; ++k) {
    EXPECT_EQ(windows.shortcut_list.entries[k].text, config.shortcut_commands[k]) << k;
  }
  EXPECT_TRUE(windows.sound_options.open);
  EXPECT_EQ(windows.sound_options.bgm_volume, 0.25F);
  EXPECT_FALSE(windows.sound_options.stereo);
  EXPECT_TRUE(windows.sound_options.play_when_unfocused);
  EXPECT_TRUE(windows.graphic_options.open);
  EXPECT_FALSE(windows.graphic_options.values.fog);
  EXPECT_TRUE(windows.graphic_options.values.snap.item);
  EXPECT_TRUE(windows.graphic_options.values.sprite_upscale);
  EXPECT_EQ(windows.graphic_options.values.dpi_scale, config.dpi_scale);

  for (int i = 0; i < 3; ++i) app.dispatch_action(HotkeyAction::CycleMinimap);
  EXPECT_EQ(windows.minimap.mode, 0);
  app.dispatch_action(HotkeyAction::CycleMinimap);
  EXPECT_EQ(windows.minimap.mode, 1);
}

TEST(HotkeyActions, SitStandSendsTheActionForTheCurrentPose) {
  EventApp client;
  auto& app = *client.app;
  const auto packetver = app.network.packet_version;
  app.dispatch_action(HotkeyAction::SitStand);  // no player
  EXPECT_TRUE(sent_requests(client).empty());
  auto& entities = app.game.game_state.world.entities;
  entities.insert(player_unit(1, 0));
  entities.set_player_id(1);
  entities.get_mut(1)->effect_state = 0x2;  // hidden
  app.dispatch_action(HotkeyAction::SitStand);
  EXPECT_TRUE(sent_requests(client).empty());
  entities.get_mut(1)->effect_state = 0;
  app.dispatch_action(HotkeyAction::SitStand);
  entities.get_mut(1)->state = game::EntityState::Sitting;
  app.dispatch_action(HotkeyAction::SitStand);
  EXPECT_EQ(sent_requests(client),
            (std::vector<std::vector<std::uint8_t>>{
                network::sender::build_action_request_packet(0, 2, packetver),
                network::sender::build_action_request_packet(0, 3, packetver)}));
}

TEST(HotkeyActions, MercenaryFollowNeedsAMercenaryInView) {
  EventApp client;
  auto& companions = client.app->game.game_state.companions;
  companions.mercenary = game::companion::MercenaryState::new_(0);
  client.app->dispatch_action(HotkeyAction::MercenaryFollow);
  EXPECT_FALSE(companions.mercenary->ai.command_slot);
  companions.mercenary->id = 600;
  client.app->dispatch_action(HotkeyAction::MercenaryFollow);
  EXPECT_EQ(companions.mercenary->ai.command_slot, ai::OwnerCommand{command::Standby{}});
  EXPECT_FALSE(companions.mercenary->ai.reserved_slot);
}

TEST(ChatShortcuts, RunTheSlotTextUnlessItIsMissingOrEmpty) {
  EventApp client;
  auto& app = *client.app;
  app.game.game_state.world.entities.insert(player_unit(1, 0));
  app.game.game_state.world.entities.set_player_id(1);
  app.screens.config.shortcut_commands = {"/sit", "", "/smile"};
  for (const std::size_t slot : {0U, 1U, 2U, 3U, 9U}) app.trigger_shortcut(slot);
  const auto sent = client.sent();
  ASSERT_EQ(sent.size(), 1U);
  const auto* send = std::get_if<network::command::Send>(&sent[0]);
  ASSERT_NE(send, nullptr);
  EXPECT_EQ(send->bytes,
            network::sender::build_action_request_packet(0, 2, app.network.packet_version));
  EXPECT_EQ(testing::system_texts(app.world.windows.chat),
            (std::vector<std::string>{"Unknown command: /smile"}));
}

TEST(CameraControl, SkyViewForASittingStarGladiatorWithoutDevil) {
  EventApp client;
  auto& app = *client.app;
  auto& entities = app.game.game_state.world.entities;
  const auto star_gladiator = static_cast<std::uint16_t>(
      models::enums::JobName(models::enums::JobName::StarGladiator).value());
  entities.insert(player_unit(1, star_gladiator));
  entities.set_player_id(1);
  EXPECT_FALSE(app.camera_control().sky_view);  // standing
  entities.get_mut(1)->state = game::EntityState::Sitting;
  EXPECT_TRUE(app.camera_control().sky_view);
  game::skill::SkillData devil;
  devil.skill = models::enums::SkillEnum::SgDevil;
  app.game.game_state.skills.add_skill(devil);  // learned at level 0
  EXPECT_TRUE(app.camera_control().sky_view);
  app.game.game_state.skills.update_skill(models::enums::SkillEnum::SgDevil, 1, 0, 0, 0);
  EXPECT_FALSE(app.camera_control().sky_view);
  app.game.game_state.skills.update_skill(models::enums::SkillEnum::SgDevil, 0, 0, 0, 0);
  entities.get_mut(1)->health_state = 0x10;
  EXPECT_FALSE(app.camera_control().sky_view);
  entities.get_mut(1)->health_state = 0;
  entities.get_mut(1)->class_ = 0;
  EXPECT_FALSE(app.camera_control().sky_view);
}

TEST(CameraControl, FlagsFollowTheMapTheKeysAndTheSettings) {
  EventApp client;
  auto& app = *client.app;
  const auto start = app.camera_control();
  EXPECT_FALSE(start.restricted || start.gm_account || start.ctrl || start.free_camera);
  app.game.game_state.session.indoor = true;
  app.input.ctrl_held = true;
  app.screens.config.free_camera = true;
  app.screens.config.admin_account_ids = {42};
  network::Session session;
  session.account_id = 42;
  app.game.game_state.session.login_session = session;
  const auto flags = app.camera_control();
  EXPECT_TRUE(flags.restricted && flags.gm_account && flags.ctrl && flags.free_camera);
  EXPECT_FALSE(flags.shift || flags.alt || flags.sky_view);
}

}  // namespace
}  // namespace kelvanor::client_core::hover_commands_test
