// The messages that carry a player through the three servers: the account
// server's answer to the login, the character server's lists, creation,
// deletion, zone notice and refusal of a chosen character, and the zone
// server's entry and its refusal, moves, time, restart and quit answers;
// with the disconnection notice any server sends and the session messages
// that need no action.
#include <algorithm>

#include <kelvanor/game/events/session.hpp>
#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/packets/messages/map_session.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {
namespace {

struct BanReason {
  std::uint8_t code;
  std::string_view reason;
};

#include "handler/ban_reasons_table.inc"

// The text shown for a disconnection notice's code.
std::string_view ban_reason(std::uint8_t error_code) {
  const auto found = std::find_if(std::begin(kBanReasons), std::end(kBanReasons),
                                  [&](const BanReason& row) { return row.code == error_code; });
  return found != std::end(kBanReasons) ? found->reason
                                        : "You have been disconnected from the server.";
}

namespace ev = game::event;
namespace pk = packets;
using pk::PacketVer;

void accept_login(const pk::PacketAcAcceptLogin& m, PacketVer, Events& out) {
  ev::LoginAccepted event;
  event.servers.reserve(m.server_list.size());
  for (const auto& addr : m.server_list) event.servers.push_back(server_info_from_addr(addr));
  event.aid = m.aid;
  event.auth_code = m.auth_code;
  event.user_level = m.user_level;
  event.sex = m.sex;
  push(out, std::move(event));
}

void refuse_login(const pk::PacketAcRefuseLogin& m, PacketVer, Events& out) {
  push(out, ev::LoginRefused{m.error_code});
}

void refuse_login_r2(const pk::PacketAcRefuseLoginR2& m, PacketVer, Events& out) {
  push(out, ev::LoginRefused{static_cast<std::uint8_t>(m.error_code & 0xFF)});
}

void refuse_enter(const pk::PacketHcRefuseEnter& m, PacketVer, Events& out) {
  push(out, ev::CharServerRefused{m.error_code});
}

ev::CharacterListReceived character_list(const pk::PacketHcAcceptEnterNeoUnion& m,
                                         PacketVer packetver) {
  ev::CharacterListReceived event;
  event.characters.reserve(m.char_info.size());
  for (const auto& record : m.char_info)
    event.characters.push_back(character_info_from_neo_union(record, packetver));
  return event;
}

void accept_enter(const pk::PacketHcAcceptEnterNeoUnion& m, PacketVer packetver, Events& out) {
  push(out, character_list(m, packetver));
}

void accept_enter_header(const pk::PacketHcAcceptEnterNeoUnionHeader& m, PacketVer packetver,
                         Events& out) {
  push(out, character_list(m.char_info, packetver));
}

void refuse_selectchar(const pk::PacketHcRefuseSelectchar& m, PacketVer, Events& out) {
  push(out, ev::CharacterChoiceRefused{m.error_code});
}

void notify_zonesvr(const pk::PacketHcNotifyZonesvr& m, PacketVer, Events& out) {
  push(out, ev::ZoneServerAssigned{cstr(m.map_name), m.gid, m.addr.ip,
                                   static_cast<std::uint16_t>(m.addr.port)});
}

void accessible_maps(const pk::PacketHcNotifyAccessibleMapname& m, PacketVer, Events& out) {
  ev::AccessibleMapsReceived event;
  event.maps.reserve(m.maps.size());
  for (const auto& entry : m.maps)
    event.maps.push_back(
        ev::AccessibleMap{cstr(entry.map_name), static_cast<std::int32_t>(entry.status)});
  push(out, std::move(event));
}

void accept_makechar(const pk::PacketHcAcceptMakecharNeoUnion& m, PacketVer packetver,
                     Events& out) {
  push(out, ev::CharacterCreated{character_info_from_neo_union(m.charinfo, packetver)});
}

void refuse_makechar(const pk::PacketHcRefuseMakechar& m, PacketVer, Events& out) {
  push(out, ev::CharacterCreateRefused{m.error_code});
}

void delete_reserved(const pk::PacketHcDeleteChar3Reserved& m, PacketVer, Events& out) {
  push(out, ev::CharacterDeletionReserved{m.gid, m.result, m.delete_reserved_date});
}

void deleted(const pk::PacketHcDeleteChar3& m, PacketVer, Events& out) {
  push(out, ev::CharacterDeleted{m.gid, m.result});
}

void deletion_canceled(const pk::PacketHcDeleteChar3Cancel& m, PacketVer, Events& out) {
  push(out, ev::CharacterDeletionCanceled{m.gid, m.result});
}

template <class M>
void zone_entered(const M& m, PacketVer, Events& out) {
  const CellDir pos = decode_pos(m.pos_dir);
  push(out, ev::ZoneEntered{m.start_time, pos.x, pos.y, pos.dir});
}

void refuse_zone_enter(const pk::PacketZcRefuseEnter& m, PacketVer, Events& out) {
  push(out, ev::ZoneEntryRefused{m.error_code});
}

void map_move(const pk::PacketZcNpcackMapmove& m, PacketVer, Events& out) {
  push(out, ev::MapChanged{cstr(m.map_name), static_cast<std::uint16_t>(m.x_pos),
                           static_cast<std::uint16_t>(m.y_pos)});
}

void server_move(const pk::PacketZcNpcackServermove& m, PacketVer, Events& out) {
  push(out,
       ev::ZoneServerChanged{cstr(m.map_name), m.addr.ip, static_cast<std::uint16_t>(m.addr.port)});
}

// The request time is the network loop's to fill in.
void notify_time(const pk::PacketZcNotifyTime& m, PacketVer, Events& out) {
  push(out, ev::ServerTimeReceived{m.time, 0});
}

void restart_ack(const pk::PacketZcRestartAck&, PacketVer, Events& out) {
  push_kind(out, ev::GameEventKind::RestartAccepted);
}

void quit_answer(const pk::PacketZcAckReqDisconnect& m, PacketVer, Events& out) {
  push(out, ev::QuitAnswered{m.result == 0});
}

void notify_ban(const pk::PacketScNotifyBan& m, PacketVer, Events& out) {
  push(out, ev::Disconnected{std::string(ban_reason(m.error_code))});
}

// Map property types beyond the known ones read as the plain type 0.
std::uint8_t map_property_type(std::int16_t atype) {
  return atype >= 0 && atype <= 6 ? static_cast<std::uint8_t>(atype) : 0;
}

void map_property(const pk::PacketZcNotifyMapproperty& m, PacketVer, Events& out) {
  push(out, ev::MapPropertyReceived{map_property_type(m.atype), 0});
}

void map_property2(const pk::PacketZcNotifyMapproperty2& m, PacketVer, Events& out) {
  push(out, ev::MapPropertyReceived{map_property_type(m.atype), m.flags});
}

void zone_aid(const pk::PacketZcAid& m, PacketVer, Events& out) {
  handler_log().debug("zone server confirmed AID={}", m.aid);
  push_kind(out, ev::GameEventKind::Ignored);
}

template <class M>
void ignored(const M&, PacketVer, Events& out) {
  push_kind(out, ev::GameEventKind::Ignored);
}

}  // namespace

void register_session_translations(TranslationTable& table) {
  table.on<pk::PacketAcAcceptLogin, accept_login>();
  table.on<pk::PacketAcRefuseLogin, refuse_login>();
  table.on<pk::PacketAcRefuseLoginR2, refuse_login_r2>();
  table.on<pk::PacketHcRefuseEnter, refuse_enter>();
  table.on<pk::PacketHcAcceptEnterNeoUnion, accept_enter>();
  table.on<pk::PacketHcAcceptEnterNeoUnionHeader, accept_enter_header>();
  table.on<pk::PacketHcRefuseSelectchar, refuse_selectchar>();
  table.on<pk::PacketHcNotifyZonesvr, notify_zonesvr>();
  table.on<pk::PacketHcNotifyAccessibleMapname, accessible_maps>();
  table.on<pk::PacketHcAcceptMakecharNeoUnion, accept_makechar>();
  table.on<pk::PacketHcRefuseMakechar, refuse_makechar>();
  table.on<pk::PacketHcDeleteChar3Reserved, delete_reserved>();
  table.on<pk::PacketHcDeleteChar3, deleted>();
  table.on<pk::PacketHcDeleteChar3Cancel, deletion_canceled>();
  table.on<pk::PacketZcAcceptEnter, zone_entered<pk::PacketZcAcceptEnter>>();
  table.on<pk::PacketZcAcceptEnter2, zone_entered<pk::PacketZcAcceptEnter2>>();
  table.on<pk::PacketZcRefuseEnter, refuse_zone_enter>();
  table.on<pk::PacketZcNpcackMapmove, map_move>();
  table.on<pk::PacketZcNpcackServermove, server_move>();
  table.on<pk::PacketZcNotifyTime, notify_time>();
  table.on<pk::PacketZcRestartAck, restart_ack>();
  table.on<pk::PacketZcAckReqDisconnect, quit_answer>();
  table.on<pk::PacketScNotifyBan, notify_ban>();
  table.on<pk::PacketZcNotifyMapproperty, map_property>();
  table.on<pk::PacketZcNotifyMapproperty2, map_property2>();
  table.on<pk::PacketZcAid, zone_aid>();
  table.on<pk::PacketHcBlockCharacter, ignored<pk::PacketHcBlockCharacter>>();
  table.on<pk::PacketPincodeLoginstate, ignored<pk::PacketPincodeLoginstate>>();
}

}  // namespace kelvanor::network::handler
