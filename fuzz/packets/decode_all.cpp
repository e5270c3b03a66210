// Decodes arbitrary bytes as every declared message type, at a packet version
// taken from the input, and runs every form of what decodes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/layout.hpp>
#include <kelvanor/packets/packet_unknown.hpp>

using namespace kelvanor::packets;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const PacketVer packetver =
      static_cast<PacketVer>(data[0]) | static_cast<PacketVer>(data[1]) << 8 |
      static_cast<PacketVer>(data[2]) << 16 | static_cast<PacketVer>(data[3]) << 24;
  const std::span<const std::uint8_t> bytes(data + 4, size - 4);
  (void)display_text(PacketUnknown::from(bytes));
  for (const FamilyDesc* family : all_families()) {
    for (const TypeDesc* type : family->messages) {
      auto decoded = type->decode(bytes, packetver);
      if (!decoded) {
        if (decoded.error().index > bytes.size() || decoded.error().length != bytes.size()) {
          std::abort();
        }
        continue;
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
    }
  }
  return 0;
}
