// The right-click menus of units: which menu opens for which unit, and the
// entries each condition adds.
#include "support/event_app.hpp"

#include <gtest/gtest.h>

#include <kelvanor/ui_component/game/context_menu.hpp>
#include <string>
#include <vector>

namespace kelvanor::client_core::hover_menus_test {
namespace {

using game::Entity;
using game::EntityType;
using testing::EventApp;
namespace action = ui_component::game::context_menu_action;

constexpr std::uint32_t kPlayer = 100;
constexpr std::uint32_t kOwnPet = 200;
constexpr std::uint32_t kOtherPet = 201;
constexpr std::uint32_t kOther = 300;
constexpr std::uint32_t kNpc = 400;
constexpr std::uint32_t kMonster = 500;
constexpr std::uint32_t kOwnAccount = 2000001;
constexpr std::uint32_t kOwnCharacter = 150001;

Entity unit_of(std::uint32_t id, EntityType type, std::uint16_t class_id, bool pet = false) {
  auto unit = Entity::new_(id, type, class_id, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 0, 150);
  unit.is_pet = pet;
  return unit;
}

// A local player in a session, its pet out, and one unit of every kind.
void populate(App& app) {
  auto& entities = app.game.game_state.world.entities;
  entities.insert(unit_of(kPlayer, EntityType::Player, 4));
  entities.set_player_id(kPlayer);
  entities.insert(unit_of(kOwnPet, EntityType::Monster, 1002, true));
  entities.insert(unit_of(kOtherPet, EntityType::Monster, 1002, true));
  entities.insert(unit_of(kOther, EntityType::Player, 4));
  entities.insert(unit_of(kNpc, EntityType::Npc, 50));
  entities.insert(unit_of(kMonster, EntityType::Monster, 1002));
  app.game.game_state.companions.pet = kOwnPet;
  network::Session session;
  session.account_id = kOwnAccount;
  session.char_id = kOwnCharacter;
  app.game.game_state.session.login_session = session;
  app.input.cursor = {40.0, 60.0};
}

std::vector<std::string> labels(const App& app) {
  std::vector<std::string> out;
  for (const auto& item : app.world.windows.context_menu.items) out.push_back(item.label);
  return out;
}

// What a right press on the unit opens: the pet menu first, else the
// player menu.
std::vector<std::string> right_press(App& app, std::uint32_t unit) {
  app.world.windows.context_menu = {};
  if (!app.open_pet_context_menu(unit)) app.open_entity_context_menu(unit);
  if (!app.world.windows.context_menu.open) return {};
  return labels(app);
}

TEST(UnitMenus, OpenOnlyForTheOwnPetAndOtherPlayers) {
  EventApp client;
  populate(*client.app);
  const std::vector<std::string> pet_menu{"Pet Information", "Feed", "Performance",
                                          "Take off Accessory", "Return to Egg"};
  EXPECT_EQ(right_press(*client.app, kOwnPet), pet_menu);
  const auto& menu = client.app->world.windows.context_menu;
  EXPECT_FLOAT_EQ(menu.position.x, 40.0F);
  EXPECT_FLOAT_EQ(menu.position.y, 60.0F);
  EXPECT_EQ(std::get<action::PetCommand>(menu.items[3].action).command, 4);
  EXPECT_EQ(std::get<action::PetCommand>(menu.items[4].action).command, 3);

  EXPECT_EQ(right_press(*client.app, kOther),
            (std::vector<std::string>{"Deal", "Invite to Party", "Adopt as Baby"}));
  for (const auto unit : {kOtherPet, kPlayer, kNpc, kMonster, 999U}) {
    SCOPED_TRACE(unit);
    EXPECT_TRUE(right_press(*client.app, unit).empty());
  }
  EXPECT_FALSE(client.app->open_pet_context_menu(std::nullopt));
  client.app->open_entity_context_menu(std::nullopt);
  EXPECT_FALSE(client.app->world.windows.context_menu.open);
}

TEST(UnitMenus, PlayerMenuEntriesFollowTheirConditions) {
  struct Case {
    const char* name;
    std::uint16_t job;
    std::optional<std::uint32_t> guild_rights;  // none: not in a guild
    bool master;
    bool gm;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"novice", 0, {}, false, false, {"Deal", "Invite to Party", "Adopt as Baby"}},
      {"second job", 7, {}, false, false, {"Deal", "Invite to Party"}},
      {"super novice", 23, {}, false, false, {"Deal", "Invite to Party", "Adopt as Baby"}},
      {"guild member without the right", 7, 0x10, false, false, {"Deal", "Invite to Party"}},
      {"guild member who may invite",
       7,
       0x01,
       false,
       false,
       {"Deal", "Invite to Party", "Invite to Guild"}},
      {"guild master",
       7,
       0x11,
       true,
       false,
       {"Deal", "Invite to Party", "Invite to Guild", "Request Alliance", "Declare Hostility"}},
      {"game master account",
       7,
       {},
       false,
       true,
       {"Deal", "Invite to Party", "Give Manner Point", "Take Manner Point", "Account Name"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EventApp client;
    populate(*client.app);
    client.app->game.game_state.world.entities.get_mut(kOther)->class_ = c.job;
    // The target's account id differs from its unit id.
    client.app->game.game_state.world.entities.register_account_id(2000099, kOther);
    if (c.guild_rights) {
      game::guild::Guild guild;
      guild.guild_id = 5;
      guild.positions.append({"rank", 3, *c.guild_rights, 0, 0});
      game::GuildMember me;
      me.char_id = kOwnCharacter;
      me.account_id = kOwnAccount;
      me.position_id = c.master ? 0 : 3;
      guild.members.push_back(me);
      if (c.master) guild.positions.append({"master", 0, *c.guild_rights, 0, 0});
      client.app->game.game_state.guild = guild;
    }
    if (c.gm) client.app->screens.config.admin_account_ids = {kOwnAccount};
    EXPECT_EQ(right_press(*client.app, kOther), c.expected);
    for (const auto& item : client.app->world.windows.context_menu.items) {
      std::visit(
          [](const auto& a) {
            if constexpr (requires { a.account_id; }) {
              EXPECT_EQ(a.account_id, 2000099U);
            }
          },
          item.action);
    }
  }
}

}  // namespace
}  // namespace kelvanor::client_core::hover_menus_test
