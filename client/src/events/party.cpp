#include "events/party.hpp"

#include "events/waits.hpp"

#include <kelvanor/game/data_table/map_tables.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/network/sender/social_requests.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/party_friends_window.hpp>

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace kelvanor::client_core::events::party {

namespace {

namespace ev = game::event;
namespace sender = network::sender;
using game::party::Party;
using game::party::PartyMember;

// The map's lookup key, none for a missing or blank name.
std::optional<std::string> party_map_key(std::string_view name) {
  auto key = game::map_key(name);
  if (key.empty()) return std::nullopt;
  return key;
}

const char* invite_answer_format(std::uint8_t answer) {
  switch (answer) {
    case 0:
      return "{} is already in a party.";
    case 1:
      return "{} rejected the party invitation.";
    case 2:
      return "{} joined the party.";
    case 3:
      return "The party is full.";
    case 4:
      return "{} is already a party member.";
    default:
      return "Party invitation to {} failed.";
  }
}

}  // namespace

void invite(App& app, std::uint32_t account_id) {
  const auto& units = app.game.game_state.world.entities;
  std::optional<std::string> name;
  if (const auto* unit = units.get(units.resolve_key(account_id)); unit != nullptr && unit->name) {
    name = *unit->name;
  }
  waits::request(app, sender::build_req_join_party_packet(account_id),
                 {.account_id = account_id, .name = name});
}

void on_create_result(App& app, EventLoop& /*loop*/, const ev::PartyCreateResult& p) {
  const auto creation =
      waits::take(app, ev::GameEventKind::PartyCreateResult, waits::Stage::PartyCreation);
  if (!creation) return;
  if (p.result != 0) {
    app.world.windows.chat.add_system("Failed to create party.");
    return;
  }
  app.world.windows.party_friends.open = true;
  if (const auto whom = creation->kept.invite) invite(app, *whom);
}

void on_list(App& app, EventLoop& /*loop*/, ev::PartyListReceived& p) {
  auto& state = app.game.game_state;
  Party party(std::move(p.party_name));
  auto old = std::exchange(state.party, std::nullopt);
  if (old) {
    party.exp_option = old->exp_option;
    party.item_pickup_rule = old->item_pickup_rule;
    party.item_division_rule = old->item_division_rule;
  }
  for (auto& data : p.members) {
    PartyMember member;
    member.name = std::move(data.name);
    member.map_name = std::move(data.map_name);
    member.account_id = data.account_id;
    member.leader = data.is_leader ? 1 : 0;
    member.status = data.online ? 1 : 0;
    if (const auto* known = old ? old->member(data.account_id) : nullptr) {
      member.hp = known->hp;
      member.max_hp = known->max_hp;
      member.x = known->x;
      member.y = known->y;
      member.has_position = known->has_position;
    }
    party.members.append(std::move(member));
  }
  state.party = std::move(party);
}

void on_member_added(App& app, EventLoop& /*loop*/, ev::PartyMemberAdded& p) {
  auto& state = app.game.game_state;
  const auto& current = state.session.current_map;
  const auto here = current ? party_map_key(*current) : std::nullopt;
  const auto there = party_map_key(p.map_name);
  if (!state.party) state.party.emplace(std::string());
  PartyMember member;
  member.name = std::move(p.name);
  member.map_name = std::move(p.map_name);
  member.account_id = p.aid;
  member.x = p.x;
  member.y = p.y;
  member.leader = p.leader ? 1 : 0;
  member.status = p.online ? 1 : 0;
  member.has_position = here == there;
  state.party->upsert_member(std::move(member));
}

void on_member_removed(App& app, EventLoop& /*loop*/, const ev::PartyMemberRemoved& p) {
  auto& state = app.game.game_state;
  const auto& login = state.session.login_session;
  const std::uint32_t own = login ? login->account_id : 0;
  if (p.aid == own) {
    state.party.reset();
    app.world.windows.party_friends.open = false;
  } else if (state.party) {
    state.party->remove_member(p.aid);
  }
}

void on_member_hp(App& app, EventLoop& /*loop*/, const ev::PartyMemberHpChanged& p) {
  auto& party = app.game.game_state.party;
  if (party) party->set_hp(p.aid, p.hp, p.max_hp);
}

void on_member_moved(App& app, EventLoop& /*loop*/, const ev::PartyMemberMoved& p) {
  auto& party = app.game.game_state.party;
  if (!party) return;
  // A coordinate of 32768 or more is the server's "position unknown".
  if (static_cast<std::int16_t>(p.x | p.y) < 0) {
    party->clear_position_of(p.aid);
  } else {
    party->set_position(p.aid, p.x, p.y);
  }
}

void on_invite_received(App& app, EventLoop& /*loop*/, const ev::PartyInviteReceived& p) {
  auto& state = app.game.game_state;
  // Refused by the server's switch or by the player's own setting: the
  // answer the dialog's "no" gives, and nothing shown.
  if (state.config_switches[GameState::kPartyRefusalSwitch] != 0 ||
      state.prefs.refuse_party_invite) {
    app.send_answer(sender::build_join_party_reply_packet(p.grid, 0));
    return;
  }
  state.arm_confirm(app.world.windows, fmt::format("Join party \"{}\"?", p.party_name),
                    confirm::party_invitation(p.grid));
}

void on_invite_answered(App& app, EventLoop& /*loop*/, const ev::PartyInviteAnswered& p) {
  if (!waits::take(app, ev::GameEventKind::PartyInviteAnswered, waits::Stage::PartyInvitation,
                   {.name = p.name})) {
    return;
  }
  app.world.windows.chat.add_system(
      fmt::format(fmt::runtime(invite_answer_format(p.answer)), p.name));
}

void on_exp_option(App& app, EventLoop& /*loop*/, const ev::PartyExpOptionChanged& p) {
  auto& party = app.game.game_state.party;
  if (party) party->exp_option = p.exp_option != 0 ? 1 : 0;
}

void on_options(App& app, EventLoop& /*loop*/, const ev::PartyOptionsChanged& p) {
  auto& party = app.game.game_state.party;
  if (!party) return;
  party->exp_option = p.exp_option != 0 ? 1 : 0;
  party->item_pickup_rule = p.item_pickup_rule;
  party->item_division_rule = p.item_division_rule;
}

void on_config(App& app, EventLoop& /*loop*/, const ev::ConfigReceived& p) {
  auto& switches = app.game.game_state.config_switches;
  if (p.kind < switches.size()) switches[p.kind] = p.value ? 1 : 0;
}

void on_chat(App& app, EventLoop& /*loop*/, ev::PartyChatReceived& p) {
  auto& state = app.game.game_state;
  std::optional<std::string> name;
  if (const auto* member = state.party ? state.party->member(p.aid) : nullptr) {
    name = member->name;
  } else if (const auto* unit = state.world.entities.get(state.world.entities.resolve_key(p.aid))) {
    name = unit->name;
  }
  auto& chat = app.world.windows.chat;
  if (name) {
    chat.add_party(fmt::format("{} : {}", *name, p.text));
  } else {
    chat.add_party(std::move(p.text));
  }
}

}  // namespace kelvanor::client_core::events::party
