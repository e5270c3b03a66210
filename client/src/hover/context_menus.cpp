// The right-click menus of the player's own pet and of other player
// characters. The entries only shape the menu; the server decides what
// each request may do.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/ui_component/game/context_menu.hpp>

#include <utility>
#include <vector>

namespace kelvanor::client_core {

namespace {

namespace action = ui_component::game::context_menu_action;
using ui_component::game::ContextMenuItem;

// Novices and the first jobs (below 7) and the Super Novice (23) may be
// adopted.
bool adoptable_job(std::uint16_t job) { return job < 7 || job == 23; }

}  // namespace

bool App::open_pet_context_menu(std::optional<std::uint32_t> target) {
  const auto& state = game.game_state;
  if (!target || !state.companions.pet || *state.companions.pet != *target) return false;
  const auto* unit = state.world.entities.get(*target);
  if (unit == nullptr || !unit->is_pet) return false;
  std::vector<ContextMenuItem> items;
  items.push_back({"Pet Information", action::PetInformation{}});
  items.push_back({"Feed", action::FeedPet{}});
  items.push_back({"Performance", action::PetCommand{2}});
  items.push_back({"Take off Accessory", action::PetCommand{4}});
  items.push_back({"Return to Egg", action::PetCommand{3}});
  world.windows.context_menu.open_at(static_cast<float>(input.cursor[0]),
                                     static_cast<float>(input.cursor[1]), std::move(items));
  return true;
}

void App::open_entity_context_menu(std::optional<std::uint32_t> target) {
  const auto& state = game.game_state;
  const auto& entities = state.world.entities;
  if (!target || entities.player_id() == target) return;
  const auto* unit = entities.get(*target);
  if (unit == nullptr || unit->type != game::EntityType::Player) return;
  const std::uint32_t account = entities.account_id_of(*target);
  const auto& session = state.session.login_session;
  const std::uint32_t own_account = session ? session->account_id : 0;
  // The guild's member list is keyed by character id.
  const std::uint32_t own_character = session ? session->char_id : 0;

  std::vector<ContextMenuItem> items;
  items.push_back({"Deal", action::RequestTrade{account}});
  items.push_back({"Invite to Party", action::InviteToParty{account}});
  if (adoptable_job(unit->class_))
    items.push_back({"Adopt as Baby", action::RequestAdoption{account}});
  if (state.guild) {
    if (state.guild->my_rights(own_character).invite) {
      items.push_back({"Invite to Guild", action::InviteToGuild{account}});
    }
    if (state.guild->is_master(own_character)) {
      items.push_back({"Request Alliance", action::RequestAlliance{account}});
      items.push_back({"Declare Hostility", action::DeclareHostility{account}});
    }
  }
  if (screens.config.is_gm_account(own_account)) {
    items.push_back({"Give Manner Point", action::MannerPoint{account, true}});
    items.push_back({"Take Manner Point", action::MannerPoint{account, false}});
    items.push_back({"Account Name", action::AccountName{account}});
  }
  world.windows.context_menu.open_at(static_cast<float>(input.cursor[0]),
                                     static_cast<float>(input.cursor[1]), std::move(items));
}

}  // namespace kelvanor::client_core
