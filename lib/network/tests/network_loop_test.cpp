#include <kelvanor/network/network_loop.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/network/sender/session_requests.hpp>
#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/test_support/scripted_server.hpp>

#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/message_wire.hpp>
#include "log_capture.hpp"
#include "network_thread.hpp"

namespace kelvanor::network::network_loop_test {
namespace {

using namespace std::chrono_literals;
using game::event::GameEvent;
using game::event::GameEventKind;
using profiling::debug::PacketTrace;
using test_support::ScriptedPeer;
using test_support::ScriptedServer;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr packets::PacketVer kPacketVer = 20120307;
constexpr auto kPeriod = 200ms;

template <class M>
Bytes message_bytes(M message) {
  return test_support::wire(std::move(message), kPacketVer);
}

Bytes notify_time(std::uint32_t time) {
  packets::PacketZcNotifyTime message;
  message.time = time;
  return message_bytes(message);
}

// The thread under test with the shortened keepalive period.
class NetworkThread : public testing::NetworkThread {
 public:
  explicit NetworkThread(std::uint32_t delay_ms = 0, std::vector<NetworkCommand> queued = {})
      : testing::NetworkThread(kPacketVer, kPeriod, delay_ms, std::move(queued)) {}
};

// The loop has taken every command sent before: a connect to `server`
// completes only after they ran.
ScriptedPeer connect_to(NetworkThread& net, ScriptedServer& server, bool bare_aid = false) {
  net.connect(server.address(), bare_aid);
  auto peer = server.accept();
  EXPECT_TRUE(peer.has_value());
  return std::move(*peer);
}

std::vector<std::string> lines_with(std::vector<std::string> lines, std::string_view part) {
  std::erase_if(lines,
                [&](const std::string& line) { return line.find(part) == std::string::npos; });
  return lines;
}

// A connect to a server that never answers has no time-out of its own: a
// stop cancels it at once, asked before the attempt starts or while it
// waits, with the command channel still open, and nothing is reported.
TEST(NetworkLoop, StopCancelsAConnectThatNeverCompletes) {
  test_support::FullListener listener;
  ASSERT_TRUE(listener.full());
  for (const bool while_waiting : {false, true}) {
    SCOPED_TRACE(while_waiting ? "while the connect waits" : "as the connect is sent");
    NetworkThread net;
    net.connect(listener.address());
    if (while_waiting) {
      const auto deadline = Clock::now() + 10s;
      while (!listener.connect_pending() && Clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
      }
      ASSERT_TRUE(listener.connect_pending()) << "the connect never started";
    }
    auto stopped = std::async(std::launch::async, [&net] { net.request_stop_and_join(); });
    ASSERT_EQ(stopped.wait_for(10s), std::future_status::ready)
        << "the stop waited for the connect";
    EXPECT_FALSE(net.events().try_recv().has_value());
  }
}

TEST(NetworkLoop, LoginSequenceSendsTheRequestAndDeliversTheAnswer) {
  testing::LogCapture log(PacketTrace::None, "kelvanor_network");
  ScriptedServer server;
  NetworkThread net;
  auto peer = connect_to(net, server);
  const Bytes login = sender::build_login_packet("user", "secret", kPacketVer);
  net.send(command::Send{login});
  EXPECT_EQ(peer.read_exact(login.size()), login);

  packets::PacketAcAcceptLogin accept;
  accept.aid = 2000001;
  accept.sex = 1;
  ASSERT_TRUE(peer.write(message_bytes(accept)));
  auto event = net.next_event();
  ASSERT_TRUE(event);
  const auto* accepted = event->get_if<game::event::LoginAccepted>();
  ASSERT_NE(accepted, nullptr);
  EXPECT_EQ(accepted->aid, 2000001u);
  EXPECT_EQ(lines_with(log.lines(), "connected to"),
            std::vector<std::string>{"info connected to " + server.address()});
}

TEST(NetworkLoop, SendAndDisconnectWithoutAConnection) {
  testing::LogCapture log(PacketTrace::None, "kelvanor_network");
  ScriptedServer server;
  NetworkThread net;
  net.send(command::Disconnect{});
  net.send(command::Send{sender::build_char_ping_packet(1, kPacketVer)});
  net.send(command::Send{});  // a refused request: dropped without a line
  auto peer = connect_to(net, server);
  // Nothing was queued for later: the new connection carries nothing.
  EXPECT_TRUE(peer.read_for(3 * kPeriod).empty());
  EXPECT_FALSE(net.events().try_recv());
  EXPECT_EQ(lines_with(log.lines(), "error"),
            std::vector<std::string>{"error cannot send packet: not connected"});
}

TEST(NetworkLoop, FailuresOfTheLinkAreReportedAndEndIt) {
  testing::LogCapture log(PacketTrace::None, "kelvanor_network");
  NetworkThread net;

  // Connect refused, without a connection. The request sent behind it, as
  // a login is, adds nothing to the refusal.
  net.connect("127.0.0.1:" + std::to_string(test_support::closed_port()));
  net.send(command::Send{sender::build_char_ping_packet(1, kPacketVer)});
  EXPECT_EQ(net.next_disconnect_reason(), "Connection refused");

  // The server ends the stream.
  ScriptedServer server;
  auto peer = connect_to(net, server);
  peer.close();
  EXPECT_EQ(net.next_disconnect_reason(), "connection closed");

  // The server resets the connection, once the loop holds it (a reset during
  // the handshake fails the connect instead).
  auto second = connect_to(net, server);
  const Bytes ping = sender::build_char_ping_packet(1, kPacketVer);
  net.send(command::Send{ping});
  ASSERT_EQ(second.read_exact(ping.size()), ping);
  second.reset();
  EXPECT_EQ(net.next_disconnect_reason(), "Connection reset by peer");

  const std::vector<std::string> expected = {
      "error connect error: Connection refused",
      "debug dropping a packet for the connection that was refused",
      "info disconnected from server",
      "error network error: Connection reset by peer",
  };
  auto lines = log.lines();
  std::erase_if(lines, [](const std::string& line) { return line.starts_with("info connected"); });
  EXPECT_EQ(lines, expected);
}

TEST(NetworkLoop, FailedConnectKeepsTheOldConnection) {
  ScriptedServer server;
  NetworkThread net;
  auto peer = connect_to(net, server);
  net.connect("127.0.0.1:" + std::to_string(test_support::closed_port()));
  EXPECT_EQ(net.next_disconnect_reason(), "Connection refused");
  const Bytes ping = sender::build_char_ping_packet(5, kPacketVer);
  net.send(command::Send{ping});
  EXPECT_EQ(peer.read_exact(ping.size()), ping);
}

// The main thread switches several times in one frame: only the last
// connect queued is made, the requests queued for the others go nowhere,
// and every event carries the number of the connection it came from (a
// refused connect's too). A disconnect queued last makes none.
TEST(NetworkLoop, OnlyTheLastSwitchQueuedConnectsAndEventsNameTheirConnection) {
  const Bytes ping_a = sender::build_char_ping_packet(1, kPacketVer);
  const Bytes ping_b = sender::build_char_ping_packet(2, kPacketVer);
  {
    ScriptedServer a;
    ScriptedServer b;
    std::vector<NetworkCommand> queued;
    for (std::uint32_t id = 1; id <= 100; ++id) {
      queued.emplace_back(command::Disconnect{});
      queued.emplace_back(command::Connect{a.address(), false, std::nullopt, id});
      queued.emplace_back(command::Send{ping_a});
      queued.emplace_back(command::SetKeepalive{1, 1});
    }
    queued.emplace_back(command::Disconnect{});
    queued.emplace_back(command::Connect{b.address(), false, std::nullopt, 101});
    queued.emplace_back(command::Send{ping_b});
    NetworkThread net(0, std::move(queued));
    auto peer = b.accept();
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->read_exact(ping_b.size()), ping_b);
    EXPECT_FALSE(a.accept(200ms)) << "a superseded connect was made";
    ASSERT_TRUE(peer->write(notify_time(7)));
    const auto event = net.next_event();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind(), GameEventKind::ServerTimeReceived);
    EXPECT_EQ(event->connection(), 101U);
    peer->close();
    const auto lost = net.next_event();
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->kind(), GameEventKind::Disconnected);
    EXPECT_EQ(lost->connection(), 101U);
  }
  {
    ScriptedServer a;
    NetworkThread net(0, {command::Connect{a.address(), false, std::nullopt, 1},
                          command::Send{ping_a}, command::Disconnect{}});
    EXPECT_FALSE(a.accept(200ms)) << "a connect given up before it was made was made";
    net.send(command::Connect{"127.0.0.1:" + std::to_string(test_support::closed_port()), false,
                              std::nullopt, 2});
    const auto refused = net.next_event();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind(), GameEventKind::Disconnected);
    EXPECT_EQ(refused->connection(), 2U);
  }
}

// A disconnect takes what the server had already sent before the link
// goes: the main thread decides what of it still counts (a later move to
// another zone server does). What comes after is not read.
TEST(NetworkLoop, ADisconnectReadsWhatTheServerHadSentFirst) {
  ScriptedServer server;
  NetworkThread net;
  net.connect(server.address());
  auto peer = server.accept();
  ASSERT_TRUE(peer);
  packets::PacketZcNpcackServermove move;
  Bytes burst;
  constexpr int kMoves = 1000;
  for (int i = 0; i < kMoves; ++i) {
    move.addr.port = static_cast<std::int16_t>(6000 + i);
    const auto one = message_bytes(move);
    burst.insert(burst.end(), one.begin(), one.end());
  }
  ASSERT_TRUE(peer->write(burst));
  net.send(command::Disconnect{});
  int moves = 0;
  std::int16_t last_port = 0;
  while (auto event = net.next_event(500ms)) {
    if (const auto* p = event->get_if<game::event::ZoneServerChanged>()) {
      ++moves;
      last_port = static_cast<std::int16_t>(p->port);
    }
  }
  EXPECT_EQ(moves, kMoves);
  EXPECT_EQ(last_port, 6000 + kMoves - 1);
  // The link is gone: the server sees the end of its stream.
  EXPECT_TRUE(peer->wait_closed(2s));
}

// A zone server refusing the entry sends its 3-byte refusal in place of the
// account id; with an id whose first three bytes are the refusal's, only a
// fourth byte tells the two apart. The refusal alone is delivered once the
// short wait for that byte ends; a preamble sent whole, or split with its
// fourth byte within the wait, is removed, and the message after it is
// the first event.
TEST(NetworkLoop, ARefusalLikeTheAccountIdsStartIsDeliveredWhenNoFourthByteComes) {
  packets::PacketZcRefuseEnter refusal;
  refusal.error_code = 3;
  const Bytes refused = message_bytes(refusal);
  ASSERT_EQ(refused.size(), 3U);
  const std::uint32_t account_id =
      0x01000000U | refused[0] | (refused[1] << 8) | (static_cast<std::uint32_t>(refused[2]) << 16);
  const Bytes preamble = test_support::FixtureWriter().u32(account_id).take();
  const Bytes fourth(preamble.begin() + 3, preamble.end());
  struct Case {
    const char* name;
    std::vector<Bytes> writes;  // a short pause between two
    GameEventKind first;
  };
  const auto with_time = [](Bytes bytes) {
    const auto time = notify_time(7);
    bytes.insert(bytes.end(), time.begin(), time.end());
    return bytes;
  };
  const Case cases[] = {
      {"the refusal alone", {refused}, GameEventKind::ZoneEntryRefused},
      {"a whole preamble", {with_time(preamble)}, GameEventKind::ServerTimeReceived},
      {"a preamble split after its third byte",
       {refused, with_time(fourth)},
       GameEventKind::ServerTimeReceived},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedServer server;
    NetworkThread net;
    net.connect(server.address(), true, account_id);
    auto peer = server.accept();
    ASSERT_TRUE(peer);
    for (std::size_t i = 0; i < c.writes.size(); ++i) {
      if (i > 0) std::this_thread::sleep_for(kPreambleRestWait / 10);
      ASSERT_TRUE(peer->write(c.writes[i]));
    }
    const auto event = net.next_event();
    ASSERT_TRUE(event) << "nothing delivered";
    EXPECT_EQ(event->kind(), c.first);
    if (const auto* refused_entry = event->get_if<game::event::ZoneEntryRefused>()) {
      EXPECT_EQ(refused_entry->error_code, 3);
    }
    const auto later = net.next_event(2 * kPreambleRestWait);
    EXPECT_FALSE(later) << "then " << fmt::format("{}", later->kind());
  }
}

// The old server goes on writing after the disconnect, far past the 64 KiB
// a closing link reads of it: the link goes all the same, the next connect
// is made and its events come, and none of the old server's comes after
// them.
TEST(NetworkLoop, AnOldServerWritingOnPastTheDrainHoldsBackNoNextConnect) {
  constexpr std::size_t kUnreadAtDisconnect = 256 * 1024;
  ScriptedServer old_server;
  ScriptedServer next_server;
  NetworkThread net;
  net.send(command::Connect{old_server.address(), false, std::nullopt, 1});
  auto old_peer = old_server.accept();
  ASSERT_TRUE(old_peer);
  const auto one = notify_time(1);
  Bytes chunk;
  for (int i = 0; i < 1000; ++i) chunk.insert(chunk.end(), one.begin(), one.end());
  // What the reads take before they pause at the waiting events' bound,
  // with a read's worth to spare.
  const std::size_t read_before_pause = kMaxWaitingEvents * one.size() + 4096;
  std::atomic<std::size_t> written{0};
  std::atomic<bool> stop{false};
  std::atomic<bool> closed{false};
  std::thread writer([&] { closed = old_peer->write_until_closed(chunk, written, stop); });
  const auto end_writer = [&] {
    stop = true;
    if (writer.joinable()) writer.join();
  };
  const std::unique_ptr<void, std::function<void(void*)>> writer_guard(
      &writer, [&](void*) { end_writer(); });

  // Nothing more is taken before the disconnect: the reads pause at the
  // waiting events' bound, so that most of what the server wrote is still
  // unread when the link closes.
  const auto first = net.next_event();
  ASSERT_TRUE(first) << "the old server's flood never came";
  EXPECT_EQ(first->connection(), 1U);
  const auto filled = Clock::now() + 10s;
  while (written < kUnreadAtDisconnect + read_before_pause && Clock::now() < filled) {
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_GE(written, kUnreadAtDisconnect + read_before_pause)
      << "the old server could not write ahead";
  net.send(command::Disconnect{});
  net.send(command::Connect{next_server.address(), false, std::nullopt, 2});

  // The events are taken as they come, as the main thread takes them, so
  // that the reads never pause for them.
  std::optional<ScriptedPeer> next_peer;
  bool next_heard = false;
  std::size_t old_after_next = 0;
  const auto take_events = [&] {
    while (auto event = net.events().try_recv()) {
      if (event->connection() == 2U) {
        next_heard = true;
      } else if (next_heard) {
        ++old_after_next;
      }
    }
  };
  const auto deadline = Clock::now() + 30s;
  while (!next_heard && Clock::now() < deadline) {
    take_events();
    if (!next_peer) {
      next_peer = next_server.accept(5ms);
      if (next_peer) {
        ASSERT_TRUE(next_peer->write(notify_time(2)));
      }
    } else {
      std::this_thread::sleep_for(2ms);
    }
  }
  ASSERT_TRUE(next_peer) << "the next connect was not made";
  EXPECT_TRUE(next_heard) << "the next server's event never came";
  std::this_thread::sleep_for(200ms);
  take_events();
  EXPECT_EQ(old_after_next, 0U);
  // The old server wrote until the client closed its end: it never stopped
  // on its own.
  const auto closing = Clock::now() + 5s;
  while (!closed && Clock::now() < closing) {
    std::this_thread::sleep_for(2ms);
  }
  end_writer();
  EXPECT_TRUE(closed) << "the old link was never closed";
}

TEST(NetworkLoop, CharacterServerPingCarriesTheAccountIdEveryPeriod) {
  ScriptedServer server;
  NetworkThread net;
  auto peer = connect_to(net, server);
  net.send(command::SetKeepalive{1, 123});
  const Bytes ping{0x87, 0x01, 0x7B, 0x00, 0x00, 0x00};
  const auto before = Clock::now();
  EXPECT_EQ(peer.read_exact(6), ping);
  EXPECT_EQ(peer.read_exact(6), ping);
  EXPECT_GE(Clock::now() - before, 2 * kPeriod);
}

TEST(NetworkLoop, ServerTimeCarriesTheLatestRequestsClientTime) {
  ScriptedServer server;
  NetworkThread net;
  auto peer = connect_to(net, server);
  net.send(command::SetKeepalive{2, 0});
  const std::size_t length = sender::build_request_time_packet(0, kPacketVer).size();
  std::uint32_t latest = 0;
  for (int i = 0; i < 2; ++i) {
    const auto request = peer.read_exact(length);
    ASSERT_TRUE(request);
    const auto decoded = packets::PacketCzRequestTime::from(*request, kPacketVer);
    ASSERT_TRUE(decoded);
    EXPECT_GE(decoded->client_time, latest);
    latest = decoded->client_time;
  }
  EXPECT_GE(latest, static_cast<std::uint32_t>(kPeriod.count()));
  ASSERT_TRUE(peer.write(notify_time(99)));
  auto event = net.next_event();
  ASSERT_TRUE(event);
  const auto* time = event->get_if<game::event::ServerTimeReceived>();
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->time, 99u);
  // No third request went out before the answer was read: the period is
  // long beside one read, and the answer is served before the next tick.
  EXPECT_TRUE(time->request_time == latest ||
              time->request_time >= latest + static_cast<std::uint32_t>(kPeriod.count()));
}

TEST(NetworkLoop, NoKeepaliveOnANewConnectionAfterALoss) {
  ScriptedServer server;
  NetworkThread net;
  auto peer = connect_to(net, server);
  net.send(command::SetKeepalive{1, 7});
  ASSERT_TRUE(peer.read_exact(6));
  peer.close();
  EXPECT_EQ(net.next_disconnect_reason(), "connection closed");
  auto next = connect_to(net, server);
  EXPECT_TRUE(next.read_for(3 * kPeriod).empty());
}

TEST(NetworkLoop, UnhandledMessageIsLoggedWhateverTheTraceMode) {
  testing::LogCapture log(PacketTrace::None, "kelvanor_network");
  ScriptedServer server;
  NetworkThread net;
  auto peer = connect_to(net, server);
  packets::PacketAcNotifyError notice;
  notice.msg = "maintenance";
  ASSERT_TRUE(peer.write(message_bytes(notice)));
  // A repeat is logged at debug level: a server repeating it cannot fill
  // the log at info level.
  ASSERT_TRUE(peer.write(message_bytes(notice)));
  ASSERT_TRUE(peer.write(notify_time(5)));
  // The time answer comes after the notices: once it is here, the lines
  // are written.
  ASSERT_TRUE(net.next_event());
  EXPECT_EQ(lines_with(log.lines(), "unhandled"),
            (std::vector<std::string>{"info unhandled packet: PacketAcNotifyError (id=0xf101)",
                                      "debug unhandled packet: PacketAcNotifyError (id=0xf101)"}));
}

// A main thread that takes nothing (a map load) pauses the reads: the
// events waiting stay near the bound while the server's bytes wait in TCP,
// and once the main thread takes them every one arrives.
TEST(NetworkLoop, WaitingEventsPauseTheReadsAndNothingIsDropped) {
  testing::LogCapture log(PacketTrace::None, "kelvanor_network");
  ScriptedServer server;
  NetworkThread net;
  auto peer = connect_to(net, server);
  constexpr std::size_t kMessages = 50'000;
  Bytes flood;
  for (std::size_t i = 0; i < kMessages; ++i) {
    const auto one = notify_time(static_cast<std::uint32_t>(i));
    flood.insert(flood.end(), one.begin(), one.end());
  }
  std::thread writer([&] { EXPECT_TRUE(peer.write(flood)); });
  // One read's worth of messages may arrive past the bound.
  constexpr std::size_t kOneRead = 4096 / 6 + 1;
  const auto deadline = Clock::now() + 10s;
  while (net.events().queued() < kMaxWaitingEvents && Clock::now() < deadline) {
    std::this_thread::sleep_for(2ms);
  }
  std::this_thread::sleep_for(200ms);
  EXPECT_GE(net.events().queued(), kMaxWaitingEvents);
  EXPECT_LE(net.events().queued(), kMaxWaitingEvents + kOneRead);
  EXPECT_EQ(lines_with(log.lines(), "reading paused").size(), 1U);

  std::size_t received = 0;
  std::uint32_t last = 0;
  bool in_order = true;
  while (received < kMessages) {
    auto event = net.next_event(10s);
    if (!event) break;
    const auto* time = event->get_if<game::event::ServerTimeReceived>();
    if (time == nullptr) continue;
    if (received > 0 && time->time != last + 1) in_order = false;
    last = time->time;
    ++received;
  }
  writer.join();
  EXPECT_EQ(received, kMessages);
  EXPECT_TRUE(in_order);
}

TEST(NetworkLoop, DelayHoldsBackSendsAndEventsButNotTheDisconnection) {
  ScriptedServer server;
  constexpr auto kDelay = 500ms;
  NetworkThread net(static_cast<std::uint32_t>(kDelay.count()));
  auto peer = connect_to(net, server);

  const Bytes ping = sender::build_char_ping_packet(9, kPacketVer);
  const auto sent_at = Clock::now();
  net.send(command::Send{ping});
  EXPECT_EQ(peer.read_exact(ping.size()), ping);
  EXPECT_GE(Clock::now() - sent_at, kDelay);

  const auto written_at = Clock::now();
  Bytes two = notify_time(1);
  const Bytes second = notify_time(2);
  two.insert(two.end(), second.begin(), second.end());
  ASSERT_TRUE(peer.write(two));
  for (const std::uint32_t expected : {1u, 2u}) {
    auto event = net.next_event();
    ASSERT_TRUE(event);
    EXPECT_GE(Clock::now() - written_at, kDelay);
    const auto* time = event->get_if<game::event::ServerTimeReceived>();
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->time, expected);
  }

  // Events still held when the connection ends come after the disconnection,
  // with the next command.
  ASSERT_TRUE(peer.write(notify_time(3)));
  peer.close();
  EXPECT_EQ(net.next_disconnect_reason(), "connection closed");
  std::this_thread::sleep_for(kDelay + 100ms);
  EXPECT_FALSE(net.events().try_recv());
  net.send(command::SetPacketver{kPacketVer});
  auto held = net.next_event();
  ASSERT_TRUE(held);
  ASSERT_NE(held->get_if<game::event::ServerTimeReceived>(), nullptr);
  EXPECT_EQ(held->get_if<game::event::ServerTimeReceived>()->time, 3u);
}

TEST(NetworkLoop, ClosingTheCommandChannelEndsTheLoopWithAConnectionOpen) {
  ScriptedServer server;
  NetworkThread net(2000);
  auto peer = connect_to(net, server);
  ASSERT_TRUE(peer.write(notify_time(4)));
  // The message is read and its event held for the delay; then the loop ends.
  std::this_thread::sleep_for(100ms);
  net.stop();
  EXPECT_TRUE(peer.wait_closed());
  EXPECT_FALSE(net.events().try_recv());
  EXPECT_TRUE(net.events().closed());
}

}  // namespace
}  // namespace kelvanor::network::network_loop_test
