#include "trace.hpp"

#include <array>

#include <kelvanor/common/log.hpp>
#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/profiling/debug.hpp>

#include "byte_text.hpp"

namespace kelvanor::network {

spdlog::logger& connection_log() {
  static const auto log = common::logger("kelvanor_network::connection");
  return *log;
}

bool is_quiet_in_trace(std::string_view name) {
  static constexpr std::array<std::string_view, 4> kQuiet = {
      "PacketCzPing", "PacketPing", "PacketZcNotifyTime", "PacketCzRequestTime"};
  for (auto quiet : kQuiet) {
    if (name == quiet) return true;
  }
  return false;
}

bool hides_bytes_in_trace(const packets::TypeDesc& type) {
  // The named types are listed as well, for those whose declaration does not
  // mark its secret fields yet.
  static constexpr std::array<std::string_view, 9> kNamed = {
      "PacketCaLogin",          "PacketCzAckStorePassword", "PacketCzCreateChatroom",
      "PacketCzChangeChatroom", "PacketCzReqEnterRoom",     "PacketChEnter",
      "PacketCzEnter",          "PacketCzEnter2",           "PacketChDeleteChar3"};
  for (auto name : kNamed) {
    if (type.name == name) return true;
  }
  return packets::codec::carries_secret(type);
}

void trace_send(std::span<const std::uint8_t> bytes, packets::PacketVer packetver) {
  if (profiling::debug::packet_trace() != profiling::debug::PacketTrace::All) return;
  auto& log = connection_log();
  const auto decoded = packets::packets_parser::parse(bytes, packetver);
  if (!decoded) {
    // The bytes may still hold a secret under another version's layout.
    log.info("send packet: {} ({} bytes)", "<parse panic>", bytes.size());
    return;
  }
  const auto& packet = **decoded;
  if (is_quiet_in_trace(packet.name())) return;
  if (hides_bytes_in_trace(packet.as_any().type())) {
    log.info("send packet: {} ({} bytes)", packet.name(), bytes.size());
    return;
  }
  log.info("send packet: {} ({} bytes) [{}]", packet.name(), bytes.size(),
           byte_run(bytes.first(std::min(bytes.size(), kTraceBytes))));
}

}  // namespace kelvanor::network
