#include <kelvanor/client_core/game_state.hpp>
#include <kelvanor/client_core/network_link.hpp>
#include <kelvanor/game/event_kind.hpp>

#include <kelvanor/test_support/scripted_server.hpp>

#include <gtest/gtest.h>

#include "support/channel_seam.hpp"

#include <array>
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <future>
#include <new>
#include <thread>
#include <type_traits>
#include <vector>

namespace kelvanor::client_core {
namespace {

using namespace std::chrono_literals;
using game::event::GameEventKind;

// Nothing but the waits (and this seam) sends to a server, nor writes what
// the client awaits: each of these would compile if the program could.
using Bytes = std::vector<std::uint8_t>;
template <class Channel>
concept SendsWithoutAKey = requires(const Channel& c, Bytes b, NetworkCommand command) {
  c.send_packet(std::move(b));
}
|| requires(const Channel& c, NetworkCommand command) { c.send_command(std::move(command)); };
// A key made on the spot (`{}`); `SendKey{}` is the constructor below.
template <class Channel>
concept SendsWithAKeyOfItsOwn = requires(const Channel& c, NetworkCommand command) {
  c.send_command({}, std::move(command));
};
template <class Waits>
concept WritesWhatIsAwaited = requires(Waits& w) {
  w.records_.clear();
}
|| requires(Waits& w) { w.records.clear(); };
static_assert(!std::is_default_constructible_v<SendKey>);
static_assert(!SendsWithoutAKey<GameChannel>);
static_assert(!SendsWithAKeyOfItsOwn<GameChannel>);
static_assert(!WritesWhatIsAwaited<ServerWaits>);

// No key is had from another: not by a copy or a move of a real one, nor
// from bytes (`std::bit_cast`, or storage a key was copied into, reached
// through a cast).
static_assert(!std::is_copy_constructible_v<SendKey> && !std::is_move_constructible_v<SendKey>);
static_assert(!std::is_copy_assignable_v<SendKey> && !std::is_move_assignable_v<SendKey>);
static_assert(!std::is_trivially_copyable_v<SendKey>);
template <class Key>
concept BitCastFromBytes = requires(const std::array<std::byte, sizeof(Key)>& bytes) {
  std::bit_cast<Key>(bytes);
};
static_assert(!BitCastFromBytes<SendKey>);
// The channel takes a key made on the spot: the seam's, which sends...
template <class Key>
concept SendsWithAMadeKey = requires(const GameChannel& c, NetworkCommand command) {
  c.send_command(testing::ChannelSeam::key(), std::move(command));
};
static_assert(SendsWithAMadeKey<SendKey>);
// ...and no key reached any other way: a real key held by reference (copied
// or moved on), nor the bytes of one copied into storage and cast back.
template <class Key>
concept SendsWithAHeldKey = requires(const GameChannel& c, const Key& held,
                                     NetworkCommand command) {
  c.send_command(held, std::move(command));
}
|| requires(const GameChannel& c, Key& held, NetworkCommand command) {
  c.send_command(std::move(held), std::move(command));
};
template <class Key>
concept SendsWithCastStorage = requires(const GameChannel& c, std::byte* storage,
                                        NetworkCommand command) {
  c.send_command(*std::launder(reinterpret_cast<Key*>(storage)), std::move(command));
}
|| requires(const GameChannel& c, std::byte* storage, NetworkCommand command) {
  c.send_command(std::move(*reinterpret_cast<Key*>(storage)), std::move(command));
};
static_assert(!SendsWithAHeldKey<SendKey>);
static_assert(!SendsWithCastStorage<SendKey>);

std::vector<GameEventKind> kinds(const std::vector<GameEvent>& events) {
  std::vector<GameEventKind> out;
  for (const auto& event : events) out.push_back(event.kind());
  return out;
}

// A game channel with the network thread's two ends.
struct Linked {
  GameChannel channel;
  common::Receiver<NetworkCommand> commands;
  common::Sender<GameEvent> events;
};
Linked linked_channel() {
  auto [command_tx, command_rx] = common::make_channel<NetworkCommand>();
  auto [event_tx, event_rx] = common::make_channel<GameEvent>();
  GameChannel channel;
  channel.replace(std::move(command_tx), std::move(event_rx));
  return {std::move(channel), std::move(command_rx), std::move(event_tx)};
}

TEST(GameChannel, WithoutChannelsSendsNothingAndDrainsNothing) {
  GameChannel channel;
  testing::ChannelSeam::send_packet(channel, {1, 2, 3});
  testing::ChannelSeam::send_command(channel, network::command::Disconnect{});
  EXPECT_TRUE(channel.drain_events().empty());
  EXPECT_FALSE(channel.has_command_sender());

  // Channels made afterwards hold nothing from before.
  auto linked = linked_channel();
  EXPECT_FALSE(linked.commands.try_recv().has_value());
}

TEST(GameChannel, DrainsInArrivalOrderThenNothing) {
  auto [channel, command_rx, event_tx] = linked_channel();

  const std::vector<GameEventKind> sent{GameEventKind::CloseNpcShop,
                                        GameEventKind::CancelCharCreate, GameEventKind::Ignored};
  for (const auto kind : sent) ASSERT_TRUE(event_tx.send(GameEvent::from_kind(kind)));
  EXPECT_EQ(kinds(channel.drain_events()), sent);
  EXPECT_TRUE(channel.drain_events().empty());

  testing::ChannelSeam::send_packet(channel, {0x64, 0x00});
  auto command = command_rx.try_recv();
  ASSERT_TRUE(command.has_value());
  const auto* send = std::get_if<network::command::Send>(&*command);
  ASSERT_NE(send, nullptr);
  EXPECT_EQ(send->bytes, (std::vector<std::uint8_t>{0x64, 0x00}));
}

// The network thread queues two events and ends: the main thread still gets
// both, then nothing, and its sends go nowhere without a word.
TEST(NetworkThread, AfterTheThreadEndedQueuedEventsArriveAndSendsAreDropped) {
  auto [channel, command_rx, event_tx] = linked_channel();
  packets::PacketVer seen_packetver = 0;
  {
    auto thread = NetworkThread::spawn(
        NetworkStart{{}, std::move(command_rx), std::move(event_tx), 20120410, 0, {}},
        [&](NetworkStart start) {
          seen_packetver = start.packetver;
          (void)start.events.send(GameEvent::from_kind(GameEventKind::CloseNpcShop));
          (void)start.events.send(GameEvent::from_kind(GameEventKind::Ignored));
        });
    ASSERT_TRUE(thread.has_value());
  }  // joined
  EXPECT_EQ(seen_packetver, 20120410U);
  testing::ChannelSeam::send_packet(channel, {1});
  EXPECT_EQ(kinds(channel.drain_events()),
            (std::vector{GameEventKind::CloseNpcShop, GameEventKind::Ignored}));
  EXPECT_TRUE(channel.drain_events().empty());
}

// The real loop ends once the command channel closes, so dropping the
// sender before the handle never hangs.
TEST(NetworkThread, LoopEndsWhenTheCommandsClose) {
  auto [channel, command_rx, event_tx] = linked_channel();
  auto thread = NetworkThread::spawn(
      NetworkStart{
          std::chrono::steady_clock::now(), std::move(command_rx), std::move(event_tx), 0, 0, {}},
      default_network_body());
  ASSERT_TRUE(thread.has_value());
  channel.set_packet_version(20111102);
  channel.close_commands();
  { auto joined = std::move(*thread); }
  testing::ChannelSeam::send_packet(channel, {1});
  EXPECT_TRUE(channel.drain_events().empty());
}

// Closing the client while it connects to a server that never answers: the
// commands close and the thread's handle goes, as when the App is dropped;
// the connect in progress is cancelled instead of waited for.
TEST(NetworkThread, DroppingItWhileAConnectWaitsEndsAtOnce) {
  test_support::FullListener listener;
  ASSERT_TRUE(listener.full());
  auto linked = linked_channel();
  auto& channel = linked.channel;
  auto thread = NetworkThread::spawn(NetworkStart{std::chrono::steady_clock::now(),
                                                  std::move(linked.commands),
                                                  std::move(linked.events),
                                                  0,
                                                  0,
                                                  {}},
                                     default_network_body());
  ASSERT_TRUE(thread.has_value());
  testing::ChannelSeam::send_command(
      channel, network::command::Connect{listener.address(), false, std::nullopt});
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!listener.connect_pending() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_TRUE(listener.connect_pending()) << "the connect never started";
  auto closed = std::async(std::launch::async, [&] {
    channel.close_commands();
    auto joined = std::move(*thread);
  });
  ASSERT_EQ(closed.wait_for(10s), std::future_status::ready) << "closing waited for the connect";
  EXPECT_TRUE(channel.drain_events().empty()) << "a cancelled connect reports nothing";
}

}  // namespace
}  // namespace kelvanor::client_core
