// Seeds of the message targets: one framed message of each declared layout,
// a default value of its type encoded at the first packet version of each id
// band and of each version range of its fields, with the id of that band and
// its length (a message that ends in a text gets a short one), kept when the
// decoder reads it back; and the dictionary entries the framing and the decoders
// compare: every id in wire order and every packet version that opens a band
// or a field's range. Needs kelvanor_packets linked.
#pragma once

#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/layout.hpp>
#include <kelvanor/packets/packet.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace kelvanor::fuzz {

struct MessageWire {
  const packets::TypeDesc* type = nullptr;
  std::size_t index = 0;  // the type's place counted across all_families()
  packets::PacketVer packetver = 0;
  Bytes bytes;  // id, length where the message carries one, fields
};

// The packet versions at which `type`'s layout under its band `b` starts or
// changes.
inline std::vector<packets::PacketVer> layout_versions(const packets::TypeDesc& type,
                                                       std::size_t b) {
  const packets::PacketVer first = type.ids[b].first;
  const packets::PacketVer end =
      b + 1 < type.ids.size() ? type.ids[b + 1].first : packets::kAnyPacketVer;
  std::set<packets::PacketVer> versions = {first};
  for (const auto& field : type.fields) {
    if (field.min_pv > first && field.min_pv < end) versions.insert(field.min_pv);
    if (field.max_pv >= first && field.max_pv < end - 1) versions.insert(field.max_pv + 1);
  }
  return {versions.begin(), versions.end()};
}

inline Bytes encode_default(const packets::TypeDesc& type, packets::PacketVer packetver) {
  const packets::NewMessage made = type.make();
  const std::unique_ptr<packets::Packet> packet(made.packet);
  packets::codec::init_id(type, made.object, packetver);
  packet->fill_raw_with_packetver(packetver);
  Bytes bytes = packet->raw();
  const std::uint16_t id = packets::codec::id_number(type, packetver);
  if (bytes.size() >= 2) {
    bytes[0] = static_cast<std::uint8_t>(id);
    bytes[1] = static_cast<std::uint8_t>(id >> 8);
  }
  if (type.variable && bytes.size() >= 4) {
    bytes[2] = static_cast<std::uint8_t>(bytes.size());
    bytes[3] = static_cast<std::uint8_t>(bytes.size() >> 8);
  }
  return bytes;
}

// A default value of `type` framed at `packetver` (a message that ends in a
// text gets a short one), or nothing when the decoder does not read it back.
inline std::optional<Bytes> encode_valid(const packets::TypeDesc& type,
                                         packets::PacketVer packetver) {
  auto bytes = encode_default(type, packetver);
  if (!type.decode(bytes, packetver) && type.variable && bytes.size() >= 4) {
    bytes.insert(bytes.end(), {'s', 'e', 'e', 'd', 0});
    bytes[2] = static_cast<std::uint8_t>(bytes.size());
    bytes[3] = static_cast<std::uint8_t>(bytes.size() >> 8);
  }
  if (!type.decode(bytes, packetver)) return std::nullopt;
  return bytes;
}

inline std::vector<MessageWire> message_wires() {
  std::vector<MessageWire> wires;
  std::size_t index = 0;
  for (const packets::FamilyDesc* family : packets::all_families()) {
    for (const packets::TypeDesc* type : family->messages) {
      for (std::size_t b = 0; b < type->ids.size(); ++b) {
        for (const packets::PacketVer pv : layout_versions(*type, b)) {
          if (auto bytes = encode_valid(*type, pv)) {
            wires.push_back({type, index, pv, std::move(*bytes)});
          }
        }
      }
      ++index;
    }
  }
  return wires;
}

inline void message_tokens(Seeds& seeds) {
  std::set<std::uint16_t> ids;
  std::set<packets::PacketVer> versions;
  for (const packets::FamilyDesc* family : packets::all_families()) {
    for (const packets::TypeDesc* type : family->messages) {
      for (std::size_t b = 0; b < type->ids.size(); ++b) {
        ids.insert(type->ids[b].id);
        for (const packets::PacketVer pv : layout_versions(*type, b)) {
          if (pv != 0) versions.insert(pv);
        }
      }
    }
  }
  for (const std::uint16_t id : ids) seeds.le16(id);
  for (const packets::PacketVer pv : versions) seeds.le32(pv);
}

inline std::string wire_name(const MessageWire& wire) {
  return std::string(wire.type->name) + "-" + std::to_string(wire.packetver);
}

// Every wire as a seed: `head` (the type's place, the packet version, ...)
// and then the message.
template <class Head>
void wire_seeds(Seeds& seeds, const std::vector<MessageWire>& wires, Head head) {
  for (const auto& wire : wires) {
    Bytes input = head(wire);
    input.insert(input.end(), wire.bytes.begin(), wire.bytes.end());
    seeds.input(wire_name(wire), std::move(input));
  }
}

}  // namespace kelvanor::fuzz
