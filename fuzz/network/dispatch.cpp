// Server bytes translated into game events, in one of two shapes chosen by
// the first input byte:
// - even: one declared message type, chosen by the next two bytes, decoded
//   at a packet version taken from the next four from the rest of the input,
//   then translated;
// - odd: a packet version from the next four bytes, then a whole stream of
//   server messages cut by the real framing, every message translated and,
//   where the client core is built alongside, applied to a client without a
//   window that then runs a few frames, so that what a stream makes the
//   client keep shows as an out-of-memory finding.
// No crash, no sanitizer report: a translation reads decoded values only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include <spdlog/sinks/null_sink.h>

#include <kelvanor/common/log.hpp>
#include <kelvanor/fuzz/message_seeds.hpp>
#include <kelvanor/network/framing.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/layout.hpp>
#include <kelvanor/profiling/debug.hpp>

#if KELVANOR_FUZZ_CLIENT_CORE
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/common/channel.hpp>
#include <kelvanor/test_support/fake_audio_output.hpp>
#endif

using namespace kelvanor::packets;

namespace {

// The declared message type at `index`, counted across the families and
// wrapping round.
const TypeDesc& type_at(std::size_t index) {
  static const std::size_t total = [] {
    std::size_t count = 0;
    for (const FamilyDesc* family : all_families()) count += family->messages.size();
    return count;
  }();
  index %= total;
  for (const FamilyDesc* family : all_families()) {
    if (index < family->messages.size()) return *family->messages[index];
    index -= family->messages.size();
  }
  return *all_families().front()->messages.front();
}

PacketVer packetver_at(const std::uint8_t* bytes) {
  return static_cast<PacketVer>(bytes[0]) | static_cast<PacketVer>(bytes[1]) << 8 |
         static_cast<PacketVer>(bytes[2]) << 16 | static_cast<PacketVer>(bytes[3]) << 24;
}

void one_message(std::span<const std::uint8_t> input) {
  if (input.size() < 6) return;
  const std::size_t choice = static_cast<std::size_t>(input[0]) | std::size_t{input[1]} << 8;
  const TypeDesc& type = type_at(choice);
  const PacketVer packetver = packetver_at(input.data() + 2);
  auto decoded = type.decode(input.subspan(6), packetver);
  if (!decoded) return;
  const auto events = kelvanor::network::handler::dispatch_packet(**decoded, packetver);
  (void)events;
}

// Frames the client runs after the stream.
constexpr int kFramesAfter = 3;

void stream(std::span<const std::uint8_t> input) {
  if (input.size() < 4) return;
  const PacketVer packetver = packetver_at(input.data());
  kelvanor::network::Framing framing;
  const auto messages = framing.receive(input.subspan(4), packetver);
#if KELVANOR_FUZZ_CLIENT_CORE
  namespace client = kelvanor::client_core;
  auto config = kelvanor::client::config::Config::default_();
  config.grf_paths.clear();
  auto app =
      client::App::create(std::move(config), kelvanor::test_support::open_fake_sound_manager());
  auto [command_tx, command_rx] = kelvanor::common::make_channel<client::NetworkCommand>();
  auto [event_tx, event_rx] = kelvanor::common::make_channel<client::GameEvent>();
  app->network.game_channel.replace(std::move(command_tx), std::move(event_rx));
  app->network.packet_version = packetver;
  // Nothing the stream does may write settings beside the fuzzer.
  app->screens.config_path = "/dev/null/config.json";
  app->game.game_state.session.screen = client::screen::kInGame;
  for (const auto& message : messages) {
    for (auto& event : kelvanor::network::handler::dispatch_packet(*message, packetver)) {
      (void)event_tx.send(std::move(event));
    }
  }
  client::EventLoop loop;
  for (int i = 0; i < kFramesAfter && !loop.exiting(); ++i) app->run_frame(loop);
#else
  for (const auto& message : messages) {
    const auto events = kelvanor::network::handler::dispatch_packet(*message, packetver);
    (void)events;
  }
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    // Every line is formatted and dropped by the sink.
    kelvanor::common::LogFilter all;
    all.default_level = spdlog::level::trace;
    kelvanor::profiling::debug::init(kelvanor::profiling::debug::PacketTrace::All, false, false,
                                     false, false);
    return kelvanor::common::install_logging(all, std::make_shared<spdlog::sinks::null_sink_mt>());
  }();
  (void)quiet;
  if (size < 1) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  if ((data[0] & 1) == 0) {
    one_message(rest);
  } else {
    stream(rest);
  }
  return 0;
}

namespace dispatch_seeds {
// For each family one stream (an odd first byte, the packet version, every
// message of the family framed at it), and one message (an even first byte,
// the type's place, the packet version, the message) of each layout of a
// later packet version: the streams reach most of the handlers, and loading
// a single message of every layout took longer than the check's run.
void fill(kelvanor::fuzz::Seeds& seeds) {
  auto wires = kelvanor::fuzz::message_wires();
  std::erase_if(wires, [](const auto& wire) { return wire.packetver == 0; });
  kelvanor::fuzz::wire_seeds(seeds, wires, [](const auto& wire) {
    kelvanor::fuzz::Bytes head = {0};
    kelvanor::fuzz::append_le(head, wire.index, 2);
    kelvanor::fuzz::append_le(head, wire.packetver, 4);
    return head;
  });
  constexpr PacketVer kStreamVersion = 20180620;
  for (const FamilyDesc* family : all_families()) {
    kelvanor::fuzz::Bytes input = {1};
    kelvanor::fuzz::append_le(input, kStreamVersion, 4);
    for (const TypeDesc* type : family->messages) {
      if (type->ids.empty()) continue;
      const auto bytes = kelvanor::fuzz::encode_valid(*type, kStreamVersion);
      if (bytes) input.insert(input.end(), bytes->begin(), bytes->end());
    }
    seeds.input("stream-" + std::string(family->name), std::move(input));
  }
  kelvanor::fuzz::message_tokens(seeds);
}
}  // namespace dispatch_seeds
KELVANOR_FUZZ_SEEDS(dispatch_seeds::fill)
