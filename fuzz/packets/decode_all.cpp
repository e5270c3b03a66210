// Decodes arbitrary bytes as one declared message type, chosen by the first
// two input bytes (every type is reachable), at a packet version taken from
// the next four, and runs every form of what decodes. One type per run keeps
// the runs fast enough for the fuzzer to explore each layout.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include <kelvanor/fuzz/message_seeds.hpp>
#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/layout.hpp>
#include <kelvanor/packets/packet_unknown.hpp>

using namespace kelvanor::packets;

namespace {

// Every declared message type, then the unknown message.
std::vector<const TypeDesc*> all_types() {
  std::vector<const TypeDesc*> types;
  for (const FamilyDesc* family : all_families()) {
    for (const TypeDesc* type : family->messages) types.push_back(type);
  }
  types.push_back(&PacketUnknown::type_desc());
  return types;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<const TypeDesc*> types = all_types();
  if (size < 6) return 0;
  const std::size_t choice = static_cast<std::size_t>(data[0]) | std::size_t{data[1]} << 8;
  const TypeDesc& type = *types[choice % types.size()];
  const PacketVer packetver =
      static_cast<PacketVer>(data[2]) | static_cast<PacketVer>(data[3]) << 8 |
      static_cast<PacketVer>(data[4]) << 16 | static_cast<PacketVer>(data[5]) << 24;
  const std::span<const std::uint8_t> bytes(data + 6, size - 6);
  auto decoded = type.decode(bytes, packetver);
  if (!decoded) {
    // A failure names where the missing bytes start, inside the input, except
    // for a message whose record list is read first: a message shorter than
    // the list's start names its first record, which lies beyond the input.
    const auto& error = decoded.error();
    const bool past_end_allowed = type.list_first && error.range_end.has_value();
    if ((error.index > bytes.size() && !past_end_allowed) || error.length != bytes.size()) {
      std::abort();
    }
    return 0;
  }
  Packet& packet = **decoded;
  if (packet.raw().size() > bytes.size()) std::abort();
  (void)display_text(packet);
  (void)debug_text(packet);
  (void)pretty_debug_text(packet);
  (void)packet.to_json(packetver);
  (void)packet.id(packetver);
  (void)packet.base_len(packetver);
  packet.fill_raw_with_packetver(packetver);
  packet.fill_raw();
  return 0;
}

namespace decode_all_seeds {
// The type's place, the packet version, then the message.
void fill(kelvanor::fuzz::Seeds& seeds) {
  kelvanor::fuzz::wire_seeds(seeds, kelvanor::fuzz::message_wires(), [](const auto& wire) {
    kelvanor::fuzz::Bytes head;
    kelvanor::fuzz::append_le(head, wire.index, 2);
    kelvanor::fuzz::append_le(head, wire.packetver, 4);
    return head;
  });
  kelvanor::fuzz::message_tokens(seeds);
}
}  // namespace decode_all_seeds
KELVANOR_FUZZ_SEEDS(decode_all_seeds::fill)
