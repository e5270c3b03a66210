// Decodes arbitrary bytes through the id dispatch at a packet version taken
// from the input, asks the framing tables about the id, and runs every form of
// what decodes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include <kelvanor/fuzz/message_seeds.hpp>
#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/layout.hpp>
#include <kelvanor/packets/packets_parser.hpp>

using namespace kelvanor::packets;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const PacketVer packetver =
      static_cast<PacketVer>(data[0]) | static_cast<PacketVer>(data[1]) << 8 |
      static_cast<PacketVer>(data[2]) << 16 | static_cast<PacketVer>(data[3]) << 24;
  const std::span<const std::uint8_t> bytes(data + 4, size - 4);
  const TypeDesc* type = nullptr;
  if (bytes.size() >= 2) {
    const auto id = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
    (void)packets_parser::packet_len(id, packetver);
    (void)packets_parser::is_variable_length(id, packetver);
    type = packets_parser::decoded_type(id, packetver);
  }
  auto decoded = packets_parser::parse(bytes, packetver);
  if (!decoded) {
    // A failure names where the missing bytes start, inside the input, except
    // for a message whose record list is read first: a message shorter than
    // the list's start names its first record, which lies beyond the input.
    const auto& error = decoded.error();
    const bool past_end_allowed =
        type != nullptr && type->list_first && error.range_end.has_value();
    if ((error.index > bytes.size() && !past_end_allowed) || error.length != bytes.size()) {
      std::abort();
    }
    return 0;
  }
  Packet& packet = **decoded;
  if (packet.raw().size() > bytes.size()) std::abort();
  (void)display_text(packet);
  (void)debug_text(packet);
  (void)packet.to_json(packetver);
  packet.fill_raw_with_packetver(packetver);
  return 0;
}

namespace parse_seeds {
// The packet version, then the message.
void fill(kelvanor::fuzz::Seeds& seeds) {
  kelvanor::fuzz::wire_seeds(seeds, kelvanor::fuzz::message_wires(), [](const auto& wire) {
    kelvanor::fuzz::Bytes head;
    kelvanor::fuzz::append_le(head, wire.packetver, 4);
    return head;
  });
  kelvanor::fuzz::message_tokens(seeds);
}
}  // namespace parse_seeds
KELVANOR_FUZZ_SEEDS(parse_seeds::fill)
