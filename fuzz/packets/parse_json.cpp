// Reads arbitrary text as the JSON form of a message, at a packet version
// taken from the input, and runs every form of what it gives. The JSON form
// of the result must always read back as JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <kelvanor/fuzz/message_seeds.hpp>
#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/flat_json.hpp>
#include <kelvanor/packets/parse_json.hpp>

using namespace kelvanor::packets;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const PacketVer packetver =
      static_cast<PacketVer>(data[0]) | static_cast<PacketVer>(data[1]) << 8 |
      static_cast<PacketVer>(data[2]) << 16 | static_cast<PacketVer>(data[3]) << 24;
  const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);
  auto parsed = packets_parser::parse_json(text, packetver);
  if (!parsed) return 0;
  Packet& packet = **parsed;
  if (!packet.raw().empty()) std::abort();
  (void)display_text(packet);
  (void)debug_text(packet);
  const std::string json = packet.to_json(packetver);
  if (!json.empty() && !read_flat_json(json)) std::abort();
  (void)packets_parser::parse_json(json, packetver);
  packet.fill_raw_with_packetver(packetver);
  packet.fill_raw();
  return 0;
}

namespace parse_json_seeds {
// The packet version, then the JSON form of each type's first layout (the
// forms of every layout came to a third of a megabyte).
void fill(kelvanor::fuzz::Seeds& seeds) {
  const kelvanor::packets::TypeDesc* last = nullptr;
  for (const auto& wire : kelvanor::fuzz::message_wires()) {
    if (wire.type == last) continue;
    last = wire.type;
    auto decoded = wire.type->decode(wire.bytes, wire.packetver);
    if (!decoded) continue;
    const std::string json = (*decoded)->to_json(wire.packetver);
    kelvanor::fuzz::Bytes input;
    kelvanor::fuzz::append_le(input, wire.packetver, 4);
    input.insert(input.end(), json.begin(), json.end());
    seeds.input(kelvanor::fuzz::wire_name(wire), std::move(input));
  }
  for (const auto* family : kelvanor::packets::all_families()) {
    for (const auto* type : family->messages) seeds.token(type->name);
  }
  kelvanor::fuzz::message_tokens(seeds);
}
}  // namespace parse_json_seeds
KELVANOR_FUZZ_SEEDS(parse_json_seeds::fill)
