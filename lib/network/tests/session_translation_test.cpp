#include <kelvanor/network/handler.hpp>

#include <gtest/gtest.h>

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/packets/packets_parser.hpp>

#include <kelvanor/test_support/message_wire.hpp>
#include "log_capture.hpp"
#include "translate.hpp"

namespace kelvanor::network::handler::session_translation_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using ev::GameEventKind;

constexpr pk::PacketVer kPacketVer = 20120307;

using test_support::chars;

template <class M>
Events translate(M message, pk::PacketVer packetver = kPacketVer) {
  return testing::translate(std::move(message), packetver);
}

template <class P, class M>
P one(M message, pk::PacketVer packetver = kPacketVer) {
  return testing::one<P>(std::move(message), packetver);
}

template <class M>
GameEventKind kind_of(M message) {
  Events events = translate(std::move(message));
  return events.size() == 1 ? events[0].kind() : GameEventKind{9999};
}

// The code the event of a one-byte refusal carries.
template <class M, class P>
std::uint8_t code_carried(std::uint8_t code) {
  M refusal;
  refusal.error_code = code;
  return one<P>(refusal).error_code;
}

TEST(SessionTranslation, RefusalCodes) {
  pk::PacketAcRefuseLogin refuse;
  refuse.error_code = 3;
  EXPECT_EQ(one<ev::LoginRefused>(refuse).error_code, 3);
  for (const auto& [code, expected] : {std::pair{259u, 3}, {6u, 6}, {0xFFFFFF00u, 0}}) {
    pk::PacketAcRefuseLoginR2 r2;
    r2.error_code = code;
    EXPECT_EQ(one<ev::LoginRefused>(r2).error_code, expected) << code;
  }
  EXPECT_EQ((code_carried<pk::PacketHcRefuseEnter, ev::CharServerRefused>(4)), 4);
  EXPECT_EQ((code_carried<pk::PacketHcRefuseMakechar, ev::CharacterCreateRefused>(2)), 2);
  EXPECT_EQ((code_carried<pk::PacketHcRefuseSelectchar, ev::CharacterChoiceRefused>(255)), 255);
  EXPECT_EQ((code_carried<pk::PacketZcRefuseEnter, ev::ZoneEntryRefused>(7)), 7);
}

TEST(SessionTranslation, LoginAcceptedListsTheServersInOrder) {
  pk::PacketAcAcceptLogin accept;
  accept.auth_code = -5;
  accept.aid = 2000001;
  accept.user_level = 7;
  accept.sex = 1;
  for (const auto& [name, port] : {std::pair{U"First", 6121}, {U"Second", -1}}) {
    pk::ServerAddr addr;
    addr.ip = 0x0100007F;
    addr.port = static_cast<std::int16_t>(port);
    addr.name = chars<20>(name);
    addr.user_count = 12;
    accept.server_list.push_back(addr);
  }
  const auto event = one<ev::LoginAccepted>(accept);
  EXPECT_EQ(event.aid, 2000001u);
  EXPECT_EQ(event.auth_code, -5);
  EXPECT_EQ(event.user_level, 7u);
  EXPECT_EQ(event.sex, 1);
  ASSERT_EQ(event.servers.size(), 2u);
  EXPECT_EQ(event.servers[0].name, "First");
  EXPECT_EQ(event.servers[0].port, 6121);
  EXPECT_EQ(event.servers[1].name, "Second");
  EXPECT_EQ(event.servers[1].port, 65535);
  EXPECT_EQ(event.servers[1].ip, 0x0100007Fu);
  EXPECT_EQ(event.servers[1].user_count, 12);
}

pk::CharacterInfoNeoUnion character(std::u32string_view name, std::uint32_t gid) {
  pk::CharacterInfoNeoUnion record;
  record.gid = gid;
  record.name = chars<24>(name);
  record.hp = 90000;
  record.hp_16 = 900;
  record.maxhp = 95000;
  record.maxhp_16 = 950;
  record.last_map = chars<16>(U"payon");
  return record;
}

TEST(SessionTranslation, CharacterListsFollowTheRecordLayoutOfTheVersion) {
  for (const auto& [packetver, hp] : {std::pair{20081217u, 900u}, {20081218u, 90000u}}) {
    pk::PacketHcAcceptEnterNeoUnion list(packetver);
    list.char_info = {character(U"Ana", 1), character(U"Bo", 2)};
    const auto event = one<ev::CharacterListReceived>(list, packetver);
    ASSERT_EQ(event.characters.size(), 2u) << packetver;
    EXPECT_EQ(event.characters[0].name, "Ana");
    EXPECT_EQ(event.characters[1].name, "Bo");
    EXPECT_EQ(event.characters[1].gid, 2u);
    EXPECT_EQ(event.characters[0].hp, hp) << packetver;
    EXPECT_EQ(event.characters[0].last_map, "");
  }
  EXPECT_TRUE(one<ev::CharacterListReceived>(pk::PacketHcAcceptEnterNeoUnion(kPacketVer))
                  .characters.empty());
}

TEST(SessionTranslation, CharacterListInsideTheHeaderMessage) {
  constexpr pk::PacketVer kHeaderVer = 20130320;
  pk::PacketHcAcceptEnterNeoUnionHeader header(kHeaderVer);
  header.char_slot = 9;
  // On the wire the message is of fixed length: its acceptance part holds no
  // characters.
  EXPECT_TRUE(one<ev::CharacterListReceived>(header, kHeaderVer).characters.empty());
  // The records it does hold are taken as the acceptance's.
  header.char_info.char_info = {character(U"Cy", 3)};
  const auto events = dispatch_packet(header, kHeaderVer);
  ASSERT_EQ(events.size(), 1u);
  const auto* list = events[0].get_if<ev::CharacterListReceived>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->characters.size(), 1u);
  EXPECT_EQ(list->characters[0].name, "Cy");
  EXPECT_EQ(list->characters[0].last_map, "payon");
}

TEST(SessionTranslation, CharacterServerAnswers) {
  pk::PacketHcNotifyZonesvr zone;
  zone.gid = 150001;
  zone.map_name = chars<16>(U"prontera.gat");
  zone.addr.ip = 0x0100007F;
  zone.addr.port = 5121;
  const auto assigned = one<ev::ZoneServerAssigned>(zone);
  EXPECT_EQ(assigned.map_name, "prontera.gat");
  EXPECT_EQ(assigned.gid, 150001u);
  EXPECT_EQ(assigned.ip, 0x0100007Fu);
  EXPECT_EQ(assigned.port, 5121);

  pk::PacketHcNotifyAccessibleMapname maps;
  for (const auto& [name, status] : {std::pair{U"a", 0u}, {U"b", 0xFFFFFFFFu}}) {
    pk::AccessibleMapnameInfo info;
    info.map_name = chars<16>(name);
    info.status = status;
    maps.maps.push_back(info);
  }
  const auto offered = one<ev::AccessibleMapsReceived>(maps);
  ASSERT_EQ(offered.maps.size(), 2u);
  EXPECT_EQ(offered.maps[1].map_name, "b");
  EXPECT_EQ(offered.maps[1].status, -1);

  pk::PacketHcAcceptMakecharNeoUnion made(kPacketVer);
  made.charinfo = character(U"Dee", 4);
  EXPECT_EQ(one<ev::CharacterCreated>(made).character.name, "Dee");

  pk::PacketHcDeleteChar3Reserved reserved;
  reserved.gid = 4;
  reserved.result = 1;
  reserved.delete_reserved_date = -86400;
  const auto r = one<ev::CharacterDeletionReserved>(reserved);
  EXPECT_EQ((std::tuple{r.gid, r.result, r.delete_reserved_date}), (std::tuple{4u, 1, -86400}));
  pk::PacketHcDeleteChar3 deleted;
  deleted.gid = 5;
  deleted.result = 2;
  const auto d = one<ev::CharacterDeleted>(deleted);
  EXPECT_EQ((std::tuple{d.gid, d.result}), (std::tuple{5u, 2}));
  pk::PacketHcDeleteChar3Cancel canceled;
  canceled.gid = 6;
  canceled.result = -1;
  const auto c = one<ev::CharacterDeletionCanceled>(canceled);
  EXPECT_EQ((std::tuple{c.gid, c.result}), (std::tuple{6u, -1}));
}

TEST(SessionTranslation, BothZoneEntryVersionsGiveTheSameEvent) {
  pk::PacketZcAcceptEnter first;
  first.start_time = 123456;
  first.pos_dir = {0x25, 0x8B, 0x47};
  pk::PacketZcAcceptEnter2 second;
  second.start_time = 123456;
  second.pos_dir = {0x25, 0x8B, 0x47};
  second.font = 3;
  const auto a = one<ev::ZoneEntered>(first);
  const auto b = one<ev::ZoneEntered>(second);
  EXPECT_EQ((std::tuple{a.start_time, a.x, a.y, a.dir}),
            (std::tuple{123456u, std::uint16_t{150}, std::uint16_t{180}, std::uint8_t{7}}));
  EXPECT_EQ((std::tuple{a.start_time, a.x, a.y, a.dir}),
            (std::tuple{b.start_time, b.x, b.y, b.dir}));
}

TEST(SessionTranslation, ZoneSessionAnswers) {
  pk::PacketZcNpcackMapmove move;
  move.map_name = chars<16>(U"geffen.gat");
  move.x_pos = 120;
  move.y_pos = -1;
  const auto changed = one<ev::MapChanged>(move);
  EXPECT_EQ(changed.map_name, "geffen.gat");
  EXPECT_EQ(changed.x, 120);
  EXPECT_EQ(changed.y, 65535);

  pk::PacketZcNpcackServermove server_move;
  server_move.map_name = chars<16>(U"izlude.gat");
  server_move.x_pos = 10;
  server_move.y_pos = 20;
  server_move.addr.ip = 0x0200007F;
  server_move.addr.port = 5122;
  const auto moved = one<ev::ZoneServerChanged>(server_move);
  EXPECT_EQ(moved.map_name, "izlude.gat");
  EXPECT_EQ(moved.ip, 0x0200007Fu);
  EXPECT_EQ(moved.port, 5122);

  pk::PacketZcNotifyTime time;
  time.time = 4242;
  const auto server_time = one<ev::ServerTimeReceived>(time);
  EXPECT_EQ(server_time.time, 4242u);
  EXPECT_EQ(server_time.request_time, 0u);

  pk::PacketZcRestartAck restart;
  restart.atype = 1;
  EXPECT_EQ(kind_of(restart), GameEventKind::RestartAccepted);

  for (const auto& [result, allowed] : {std::pair{0, true}, {1, false}, {-1, false}}) {
    pk::PacketZcAckReqDisconnect quit;
    quit.result = static_cast<std::int16_t>(result);
    EXPECT_EQ(one<ev::QuitAnswered>(quit).allowed, allowed) << result;
  }
}

TEST(SessionTranslation, BanNoticeGivesTheReasonText) {
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "Server closed the connection."},
      {2, "Someone else has logged in with your account."},
      {3, "Connection timed out."},
      {4, "Server is full."},
      {8, "The server still recognizes your last connection. Please try again shortly."},
      {9, "Too many connections from this IP address."},
      {10, "Your paid game time has run out."},
      {15, "You were disconnected by a GM."},
      {0, "You have been disconnected from the server."},
      {5, "You have been disconnected from the server."},
      {200, "You have been disconnected from the server."},
      {255, "You have been disconnected from the server."},
  };
  for (const auto& [code, reason] : cases) {
    pk::PacketScNotifyBan ban;
    ban.error_code = static_cast<std::uint8_t>(code);
    EXPECT_EQ(one<ev::Disconnected>(ban).reason, reason) << code;
  }
}

TEST(SessionTranslation, MapPropertyTypes) {
  for (const auto& [atype, expected] : {std::pair{0, 0}, {6, 6}, {7, 0}, {-1, 0}}) {
    pk::PacketZcNotifyMapproperty property;
    property.atype = static_cast<std::int16_t>(atype);
    const auto event = one<ev::MapPropertyReceived>(property);
    EXPECT_EQ(event.property_type, expected) << atype;
    EXPECT_EQ(event.flags, 0u);
  }
  pk::PacketZcNotifyMapproperty2 second;
  second.atype = 4;
  second.flags = 0x80000001;
  const auto event = one<ev::MapPropertyReceived>(second);
  EXPECT_EQ(event.property_type, 4);
  EXPECT_EQ(event.flags, 0x80000001u);
}

TEST(SessionTranslation, SessionMessagesWithoutActionAreIgnored) {
  testing::LogCapture log(profiling::debug::PacketTrace::None, "kelvanor_network::handler");
  pk::PacketZcAid aid;
  aid.aid = 2000001;
  EXPECT_EQ(kind_of(aid), GameEventKind::Ignored);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"debug zone server confirmed AID=2000001"});
  EXPECT_EQ(kind_of(pk::PacketHcBlockCharacter()), GameEventKind::Ignored);
  EXPECT_EQ(kind_of(pk::PacketPincodeLoginstate()), GameEventKind::Ignored);
}

}  // namespace
}  // namespace kelvanor::network::handler::session_translation_test
