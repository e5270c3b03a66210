// The party messages: creation, the member list, members joining, leaving,
// their HP and positions, invitations and their answers, and the sharing
// options.
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/packets/messages/party.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {
namespace {

namespace ev = game::event;
namespace pk = packets;
using pk::PacketVer;

// The unit in view and the party's record of the member change together.
void member_hp(Events& out, std::uint32_t aid, std::int32_t hp, std::int32_t max_hp) {
  push(out, ev::UnitHpChanged{aid, hp, max_hp});
  push(out, ev::PartyMemberHpChanged{aid, hp, max_hp});
}

template <class M>
void hp(const M& m, PacketVer, Events& out) {
  member_hp(out, m.aid, m.hp, m.maxhp);
}

void position(const pk::PacketZcNotifyPositionToGroupm& m, PacketVer, Events& out) {
  push(out, ev::PartyMemberMoved{m.aid, bits16(m.x_pos), bits16(m.y_pos)});
}

void created(const pk::PacketZcAckMakeGroup& m, PacketVer, Events& out) {
  push(out, ev::PartyCreateResult{m.result});
}

// A role and a state of 0 mean the leader and a member online.
void member_list(const pk::PacketZcGroupList& m, PacketVer, Events& out) {
  ev::PartyListReceived event;
  event.party_name = cstr(m.group_name);
  event.members.reserve(m.group_info.size());
  for (const auto& r : m.group_info)
    event.members.push_back(ev::PartyMemberData{cstr(r.character_name), cstr(r.map_name), r.aid,
                                                r.role == 0, r.state == 0});
  push(out, std::move(event));
}

template <class M>
void member_added(const M& m, PacketVer, Events& out) {
  push(out, ev::PartyMemberAdded{cstr(m.character_name), cstr(m.map_name), m.aid, bits16(m.x_pos),
                                 bits16(m.y_pos), m.role == 0, m.state == 0});
}

void member_left(const pk::PacketZcDeleteMemberFromGroup& m, PacketVer, Events& out) {
  push(out, ev::PartyMemberRemoved{cstr(m.character_name), m.aid, m.result});
}

template <class M>
void invited(const M& m, PacketVer, Events& out) {
  push(out, ev::PartyInviteReceived{cstr(m.group_name), m.grid});
}

template <class M>
void invite_answered(const M& m, PacketVer, Events& out) {
  push(out,
       ev::PartyInviteAnswered{cstr(m.character_name), static_cast<std::uint8_t>(m.answer & 0xFF)});
}

void exp_option(const pk::PacketZcGroupinfoChange& m, PacketVer, Events& out) {
  push(out, ev::PartyExpOptionChanged{m.exp_option});
}

void options(const pk::PacketZcReqGroupinfoChangeV2& m, PacketVer, Events& out) {
  push(out, ev::PartyOptionsChanged{m.exp_option, m.item_pickup_rule, m.item_division_rule});
}

}  // namespace

void register_party_translations(TranslationTable& table) {
  table.on<pk::PacketZcNotifyHpToGroupm, hp<pk::PacketZcNotifyHpToGroupm>>();
  table.on<pk::PacketZcNotifyHpToGroupmR2, hp<pk::PacketZcNotifyHpToGroupmR2>>();
  table.on<pk::PacketZcNotifyPositionToGroupm, position>();
  table.on<pk::PacketZcAckMakeGroup, created>();
  table.on<pk::PacketZcGroupList, member_list>();
  table.on<pk::PacketZcAddMemberToGroup, member_added<pk::PacketZcAddMemberToGroup>>();
  table.on<pk::PacketZcAddMemberToGroup2, member_added<pk::PacketZcAddMemberToGroup2>>();
  table.on<pk::PacketZcDeleteMemberFromGroup, member_left>();
  table.on<pk::PacketZcPartyJoinReq, invited<pk::PacketZcPartyJoinReq>>();
  table.on<pk::PacketZcReqJoinGroup, invited<pk::PacketZcReqJoinGroup>>();
  table.on<pk::PacketZcPartyJoinReqAck, invite_answered<pk::PacketZcPartyJoinReqAck>>();
  table.on<pk::PacketZcAckReqJoinGroup, invite_answered<pk::PacketZcAckReqJoinGroup>>();
  table.on<pk::PacketZcGroupinfoChange, exp_option>();
  table.on<pk::PacketZcReqGroupinfoChangeV2, options>();
}

}  // namespace kelvanor::network::handler
