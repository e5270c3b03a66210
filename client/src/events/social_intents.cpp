#include "events/social_intents.hpp"

#include "events/party.hpp"
#include "events/waits.hpp"

#include <kelvanor/game/events/social.hpp>
#include <kelvanor/network/sender/mail_misc_requests.hpp>
#include <kelvanor/network/sender/social_requests.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/party_helper_window.hpp>

#include <string>
#include <utility>

namespace kelvanor::client_core::events::social_intents {

namespace {

namespace ev = game::event;
namespace sender = network::sender;

// The name a party made for an invitation gets without a chosen character.
constexpr std::string_view kDefaultPartyName = "Party";

}  // namespace

void whisper(App& app, std::string receiver, std::string text) {
  // The answer names neither: it takes the oldest whisper awaited.
  auto request = sender::build_whisper_packet(receiver, text);
  waits::request(app, std::move(request), {.name = std::move(receiver)}, {.text = std::move(text)});
}

void make_party(App& app, std::string_view name, std::optional<std::uint32_t> invite) {
  waits::request(app, sender::build_make_party_packet(name), {}, {.invite = invite});
}

void invite_to_party_by_name(App& app, const std::string& name) {
  waits::request(app, sender::build_party_invite_by_name_packet(name, app.network.packet_version),
                 {.name = name});
}

void on_set_config(App& app, EventLoop& /*loop*/, const ev::SetConfig& p) {
  const auto config_switch = static_cast<std::uint8_t>(p.kind_and_value >> 8);
  const auto value = static_cast<std::uint8_t>(p.kind_and_value & 0xFF);
  // The request names the server's configuration type of the switch: kind
  // 0 (the party's refusal, which the server reports apart) is type -1.
  app.send_request(sender::build_config_packet(GameState::config_type_of(config_switch), value));
}

void on_send_whisper(App& app, EventLoop& /*loop*/, ev::SendWhisper& p) {
  whisper(app, std::move(p.receiver), std::move(p.text));
}

void on_start_whisper_to(App& app, EventLoop& /*loop*/, const ev::StartWhisperTo& p) {
  app.world.windows.chat.start_whisper(p.name);
}

void on_invite_to_party(App& app, EventLoop& /*loop*/, const ev::InviteToParty& p) {
  auto& state = app.game.game_state;
  if (state.party) {
    party::invite(app, p.account_id);
    return;
  }
  // The invitation goes out once the party is made.
  const auto& selected = app.account.selected_character;
  const std::string name = selected ? selected->name : std::string(kDefaultPartyName);
  make_party(app, name, p.account_id);
}

void on_answer_party_invite(App& app, EventLoop& /*loop*/, const ev::AnswerPartyInvite& p) {
  app.send_answer(sender::build_join_party_reply_packet(p.party_id, p.answer));
}

void on_leave_party(App& app, EventLoop& /*loop*/) {
  app.send_request(sender::build_leave_party_packet());
}

void on_expel_party_member(App& app, EventLoop& /*loop*/, const ev::ExpelPartyMember& p) {
  app.send_request(sender::build_expel_party_member_packet(p.account_id, p.name));
}

void on_set_party_exp_share(App& app, EventLoop& /*loop*/, const ev::SetPartyExpShare& p) {
  app.send_request(sender::build_change_party_exp_option_packet(p.share_flag));
}

void on_send_party_chat(App& app, EventLoop& /*loop*/, const ev::SendPartyChat& p) {
  app.send_request(sender::build_party_chat_packet(p.text));
}

void on_create_party(App& app, EventLoop& /*loop*/, const ev::CreateParty& p) {
  waits::request(app, sender::build_make_party2_packet(p.party_name, p.item_pickup_option,
                                                       p.item_share_option));
}

void on_change_party_leader(App& app, EventLoop& /*loop*/, const ev::ChangePartyLeader& p) {
  app.send_request(sender::build_change_party_leader_packet(p.account_id));
}

void on_invite_to_party_by_name(App& app, EventLoop& /*loop*/, const ev::InviteToPartyByName& p) {
  invite_to_party_by_name(app, p.name);
}

void on_toggle_party_settings(App& app, EventLoop& /*loop*/, const ev::TogglePartyMemberMenu& p) {
  const auto& state = app.game.game_state;
  const auto& session = state.session.login_session;
  const std::uint32_t own_account = session ? session->account_id : 0;
  const auto& party = state.party;
  const auto leader = party ? party->leader_aid() : std::nullopt;
  const bool leads = leader && *leader == own_account;
  auto& window = app.world.windows.party_helper;
  const std::uint8_t mode = p.member_slot;
  if (window.open && window.mode == mode) {
    window.open = false;
    return;
  }
  window.open_with(mode, mode == 0 || leads, party ? party->exp_option : 0,
                   party ? party->item_pickup_rule : 0, party ? party->item_division_rule : 0);
}

void on_add_friend(App& app, EventLoop& /*loop*/, const ev::AddFriend& p) {
  waits::request(app, sender::build_add_friend_packet(p.name, app.network.packet_version),
                 {.name = p.name});
}

void on_answer_friend_request(App& app, EventLoop& /*loop*/, const ev::AnswerFriendRequest& p) {
  // Accepted, the server tells both players of their new friend.
  waits::reply(app, sender::build_ack_add_friend_packet(p.account_id, p.character_id, p.answer),
               {.character_id = p.character_id, .account_id = p.account_id}, p.answer != 0);
}

void on_remove_friend(App& app, EventLoop& /*loop*/, const ev::RemoveFriend& p) {
  app.send_request(sender::build_delete_friend_packet(p.account_id, p.character_id));
}

}  // namespace kelvanor::client_core::events::social_intents
