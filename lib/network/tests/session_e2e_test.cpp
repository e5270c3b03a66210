// One whole session against three scripted servers in turn (account,
// character and zone server), driven as the client core drives it: every
// request built by the session builders from the session record and compared
// byte for byte where the server receives it.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <kelvanor/common/log.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/network/helpers.hpp>
#include <kelvanor/network/network_loop.hpp>
#include <kelvanor/network/sender/session_requests.hpp>
#include <kelvanor/network/session.hpp>
#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/packets/messages/movement.hpp>
#include <kelvanor/packets/messages/moving_unit.hpp>
#include <kelvanor/packets/messages/standing_unit.hpp>
#include <kelvanor/packets/messages/unit_spawn.hpp>
#include <kelvanor/profiling/debug.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/scripted_server.hpp>

#include <kelvanor/test_support/message_wire.hpp>
#include "network_thread.hpp"

namespace kelvanor::network::session_e2e_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using namespace std::chrono_literals;
using test_support::ScriptedPeer;
using test_support::ScriptedServer;
using test_support::wire;
using testing::NetworkThread;
using Bytes = std::vector<std::uint8_t>;

constexpr auto kPeriod = 500ms;
constexpr char kPassword[] = "hunter22";
constexpr std::int32_t kAuthCode = 0x5EC2E7A1;
constexpr std::uint32_t kCharId = 150001;

struct Script {
  pk::PacketVer packetver;
  std::uint32_t account_id;
  bool trace_all;
  // What the versions change: the zone enter id, the time request's id and
  // length.
  std::uint16_t zone_enter_id;
  std::uint16_t time_request_id;
  std::size_t time_request_len;
};

std::uint16_t id_of(const Bytes& bytes) {
  return bytes.size() < 2 ? 0 : static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

Bytes le32(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

using test_support::chars;

pk::CharacterInfoNeoUnion character(std::u32string_view name, std::uint32_t gid, std::int8_t slot) {
  pk::CharacterInfoNeoUnion record;
  record.gid = gid;
  record.name = chars<24>(name);
  record.char_num = slot;
  record.level = 50;
  record.hp = 4000;
  record.hp_16 = 4000;
  record.last_map = chars<16>(U"prontera");
  return record;
}

// The next request of `length` bytes, passing over keepalive pings that the
// character server may receive before it.
std::optional<Bytes> next_request(ScriptedPeer& peer, std::size_t length, const Bytes& ping) {
  for (;;) {
    auto head = peer.read_exact(2);
    if (!head) return std::nullopt;
    if (*head == Bytes(ping.begin(), ping.begin() + 2)) {
      if (!peer.read_exact(ping.size() - 2)) return std::nullopt;
      continue;
    }
    auto rest = peer.read_exact(length - 2);
    if (!rest) return std::nullopt;
    head->insert(head->end(), rest->begin(), rest->end());
    return head;
  }
}

class SessionScript : public ::testing::TestWithParam<Script> {};

TEST_P(SessionScript, AccountCharacterAndZoneServersInTurn) {
  const Script& script = GetParam();
  const pk::PacketVer pv = script.packetver;
  std::optional<test_support::LogCapture> log;
  if (script.trace_all) {
    log.emplace();
    profiling::debug::init(profiling::debug::PacketTrace::All, false, false, false, false);
  }

  ScriptedServer account_server;
  ScriptedServer char_server;
  ScriptedServer zone_server;
  NetworkThread net(pv, kPeriod);

  // 1. The account server: the login request and its acceptance.
  net.send(command::SetPacketver{pv});
  net.connect(account_server.address(), false);
  const Bytes login = sender::build_login_packet("player", kPassword, pv);
  ASSERT_EQ(login.size(), 55u);
  net.send(command::Send{login});
  auto account = account_server.accept();
  ASSERT_TRUE(account);
  EXPECT_EQ(account->read_exact(login.size()), login);

  pk::PacketAcAcceptLogin accept;
  accept.auth_code = kAuthCode;
  accept.aid = script.account_id;
  accept.user_level = 1;
  accept.sex = 1;
  pk::ServerAddr char_addr;
  char_addr.ip = 0x0100007F;  // 7F 00 00 01 on the wire
  char_addr.port = static_cast<std::int16_t>(char_server.port());
  char_addr.name = chars<20>(U"Kelvanor");
  accept.server_list.push_back(char_addr);
  ASSERT_TRUE(account->write(wire(accept, pv)));

  const auto accepted = net.next<ev::LoginAccepted>();
  ASSERT_TRUE(accepted);
  ASSERT_EQ(accepted->servers.size(), 1u);
  Session session;
  session.packetver = pv;
  session.account_id = accepted->aid;
  session.auth_code = static_cast<std::uint32_t>(accepted->auth_code);
  session.user_level = accepted->user_level;
  session.sex = accepted->sex;
  EXPECT_EQ(session.account_id, script.account_id);

  // 2. The character server: the preamble, the character list, the ping.
  const auto& server = accepted->servers[0];
  session.char_server_addr =
      helpers::ip_u32_to_string(server.ip) + ":" + std::to_string(server.port);
  EXPECT_EQ(*session.char_server_addr, char_server.address());
  const Bytes enter = sender::build_char_enter_packet(session);
  net.send(command::Disconnect{});
  net.connect(*session.char_server_addr, true, session.account_id);
  net.send(command::Send{enter});
  net.send(command::SetKeepalive{1, session.account_id});
  auto chars_peer = char_server.accept();
  ASSERT_TRUE(chars_peer);
  EXPECT_TRUE(account->wait_closed());
  EXPECT_EQ(chars_peer->read_exact(enter.size()), enter);

  ASSERT_TRUE(chars_peer->write(le32(session.account_id)));
  pk::PacketHcAcceptEnterNeoUnion list(pv);
  list.char_info = {character(U"Ana", kCharId, 0), character(U"Bo", kCharId + 1, 1)};
  ASSERT_TRUE(chars_peer->write(wire(list, pv)));
  const auto characters = net.next<ev::CharacterListReceived>();
  ASSERT_TRUE(characters);
  ASSERT_EQ(characters->characters.size(), 2u);
  EXPECT_EQ(characters->characters[0].name, "Ana");
  EXPECT_EQ(characters->characters[1].name, "Bo");
  EXPECT_EQ(characters->characters[1].gid, kCharId + 1);
  EXPECT_EQ(characters->characters[0].hp, 4000u);

  const Bytes ping = sender::build_char_ping_packet(session.account_id, pv);
  ASSERT_EQ(ping.size(), 6u);
  EXPECT_EQ(chars_peer->read_exact(ping.size()), ping);

  const Bytes select = sender::build_select_char_packet(0, pv);
  net.send(command::Send{select});
  EXPECT_EQ(next_request(*chars_peer, select.size(), ping), select);
  pk::PacketHcNotifyZonesvr zone_notice;
  zone_notice.gid = kCharId;
  zone_notice.map_name = chars<16>(U"prontera.gat");
  zone_notice.addr.ip = 0x0100007F;
  zone_notice.addr.port = static_cast<std::int16_t>(zone_server.port());
  ASSERT_TRUE(chars_peer->write(wire(zone_notice, pv)));
  const auto assigned = net.next<ev::ZoneServerAssigned>();
  ASSERT_TRUE(assigned);
  session.store_zone_info(assigned->gid, assigned->map_name);

  // 3. The zone server: the enter request, the preamble, an entry answer cut
  // inside its id, the time request and its answer.
  const Bytes zone_enter = sender::build_zone_enter_packet(session);
  EXPECT_EQ(id_of(zone_enter), script.zone_enter_id);
  EXPECT_EQ(zone_enter.size(), 19u);
  net.send(command::Disconnect{});
  net.connect(helpers::ip_u32_to_string(assigned->ip) + ":" + std::to_string(assigned->port), true,
              session.account_id);
  net.send(command::Send{zone_enter});
  net.send(command::SetKeepalive{2, 0});
  auto zone = zone_server.accept();
  ASSERT_TRUE(zone);
  EXPECT_TRUE(chars_peer->wait_closed());
  EXPECT_EQ(zone->read_exact(zone_enter.size()), zone_enter);

  Bytes first = le32(session.account_id);
  if (script.account_id == 0x12340283) {
    // The preamble looks like the start of the zone server's own account-id
    // message; the message that follows it must still arrive whole.
    pk::PacketZcAid aid;
    aid.aid = session.account_id;
    const Bytes aid_bytes = wire(aid, pv);
    first.insert(first.end(), aid_bytes.begin(), aid_bytes.end());
  }
  pk::PacketZcAcceptEnter2 entry;
  entry.start_time = 987654;
  entry.pos_dir = {0x19, 0x06, 0x45};
  const Bytes entry_bytes = wire(entry, pv);
  first.push_back(entry_bytes[0]);
  ASSERT_TRUE(zone->write(first));
  if (script.account_id == 0x12340283) {
    const auto ignored = net.next_event();
    ASSERT_TRUE(ignored);
    EXPECT_EQ(ignored->kind(), ev::GameEventKind::Ignored);
  }
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(net.events().try_recv());
  ASSERT_TRUE(zone->write(std::span(entry_bytes).subspan(1)));
  const auto entered = net.next<ev::ZoneEntered>();
  ASSERT_TRUE(entered);
  EXPECT_EQ((std::tuple{entered->start_time, entered->x, entered->y, entered->dir}),
            (std::tuple{987654u, std::uint16_t{100}, std::uint16_t{100}, std::uint8_t{5}}));

  const auto request = zone->read_exact(script.time_request_len);
  ASSERT_TRUE(request);
  EXPECT_EQ(id_of(*request), script.time_request_id);
  const auto decoded = pk::PacketCzRequestTime::from(*request, pv);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*request, sender::build_request_time_packet(decoded->client_time, pv));
  pk::PacketZcNotifyTime time;
  time.time = 31337;
  ASSERT_TRUE(zone->write(wire(time, pv)));
  const auto server_time = net.next<ev::ServerTimeReceived>();
  ASSERT_TRUE(server_time);
  EXPECT_EQ(server_time->time, 31337u);
  std::vector<std::uint32_t> request_times{decoded->client_time};
  if (server_time->request_time != decoded->client_time) {
    // On a slow machine the next period's request may go out before the
    // answer is read; it was written first, so it is on its way here.
    const Bytes later = zone->read_for(300ms);
    for (std::size_t at = 0; at + script.time_request_len <= later.size();
         at += script.time_request_len) {
      const auto next =
          pk::PacketCzRequestTime::from(std::span(later).subspan(at, script.time_request_len), pv);
      if (next) request_times.push_back(next->client_time);
    }
  }
  EXPECT_NE(std::find(request_times.begin(), request_times.end(), server_time->request_time),
            request_times.end());
  // Nothing else came: the entry answer gave one event.
  EXPECT_FALSE(net.events().try_recv());

  // Units in view, in one write: a standing unit without a shown effect
  // state, a walking one with it, a walk and a unit leaving view. (The
  // newest entry types are not spoken by the oldest version.)
  if (pv >= 20130320) {
    pk::PacketZcNotifyStandentry7 stand;
    stand.aid = 2000002;
    stand.gid = 150002;
    stand.pos_dir = {0x19, 0x0c, 0x84};
    pk::PacketZcNotifyMoveentry9 walker;
    walker.gid = 110000001;
    walker.virtue = 4;
    walker.move_data = {0x19, 0x06, 0x41, 0xa4, 0x62, 0x88};
    pk::PacketZcNotifyMove walk;
    walk.gid = 150002;
    walk.move_data = {0x19, 0x0c, 0x86, 0x50, 0xc8, 0x88};
    pk::PacketZcNotifyVanish vanish;
    vanish.gid = 110000001;
    vanish.atype = 1;
    Bytes units;
    for (const Bytes& bytes : {wire(stand, pv), wire(walker, pv), wire(walk, pv), wire(vanish, pv)})
      units.insert(units.end(), bytes.begin(), bytes.end());
    ASSERT_TRUE(zone->write(units));
    std::vector<int> kinds;
    for (int i = 0; i < 6; ++i) {
      const auto event = net.next_event();
      ASSERT_TRUE(event) << "after " << i << " events";
      kinds.push_back(static_cast<int>(event->kind()));
    }
    EXPECT_EQ(kinds, (std::vector<int>{38, 38, 39, 50, 39, 40}));
    EXPECT_FALSE(net.events().try_recv());
  }

  // 4. The server ends the stream; a new connection gets no keepalive.
  zone->close();
  EXPECT_EQ(net.next_disconnect_reason(), "connection closed");
  net.connect(zone_server.address(), true, session.account_id);
  auto again = zone_server.accept();
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->read_for(2 * kPeriod + 100ms).empty());
  net.stop();

  if (!log) return;
  profiling::debug::init(profiling::debug::PacketTrace::None, false, false, false, false);
  const auto lines = log->lines();
  const auto auth = static_cast<std::uint32_t>(kAuthCode);
  const std::vector<std::string> secrets = {
      kPassword,
      "68, 75, 6e, 74",  // the password's bytes as the trace writes bytes
      std::to_string(auth),
      std::to_string(kAuthCode),
      fmt::format("{:x}", auth),
      fmt::format("{:X}", auth),
      fmt::format("{:02x}, {:02x}, {:02x}, {:02x}", auth & 0xFF, (auth >> 8) & 0xFF,
                  (auth >> 16) & 0xFF, auth >> 24),
      fmt::format("{}, {}, {}, {}", auth & 0xFF, (auth >> 8) & 0xFF, (auth >> 16) & 0xFF,
                  auth >> 24),
  };
  int preambles = 0;
  for (const auto& line : lines) {
    for (const auto& secret : secrets)
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.target << ": " << line.text;
    EXPECT_FALSE(line.text.starts_with("send packet: PacketCzPing")) << line.text;
    EXPECT_FALSE(line.text.starts_with("send packet: PacketCzRequestTime")) << line.text;
    EXPECT_FALSE(line.text.starts_with("recv PacketZcNotifyTime")) << line.text;
    if (line.text == fmt::format("consumed account_id preamble: {}", script.account_id))
      ++preambles;
  }
  EXPECT_EQ(preambles, 2);
}

INSTANTIATE_TEST_SUITE_P(Versions, SessionScript,
                         ::testing::Values(Script{20080910, 2000001, true, 0x0436, 0x0089, 8},
                                           Script{20130320, 2000001, false, 0x086A, 0x0887, 6},
                                           Script{20130320, 0x12340283, false, 0x086A, 0x0887, 6}),
                         [](const ::testing::TestParamInfo<Script>& info) {
                           return fmt::format("v{}_aid{:x}{}", info.param.packetver,
                                              info.param.account_id,
                                              info.param.trace_all ? "_traced" : "");
                         });

}  // namespace
}  // namespace kelvanor::network::session_e2e_test
