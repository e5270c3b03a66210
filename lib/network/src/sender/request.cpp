#include "sender/request.hpp"

#include <kelvanor/network/sender/request_name.hpp>

#include <kelvanor/common/log.hpp>
#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/layout.hpp>
#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/packets/packets_parser.hpp>

namespace kelvanor::network::sender {
namespace {

spdlog::logger& sender_log() {
  static const auto log = common::logger("kelvanor_network::sender");
  return *log;
}

struct Twin {
  const packets::TypeDesc* request;
  const packets::TypeDesc* decoded_as;
};

// Requests that the decode table knows under another name with the same
// layout: the keepalive ping is decoded as `PacketPing` in every version,
// the zone entry's oldest id as the older `PacketCzEnter`, and public chat's
// oldest id as the older chat request `PacketCzRequestChat`.
const std::array<Twin, 3>& twins() {
  static const std::array<Twin, 3> list = {{
      {&packets::PacketCzPing::type_desc(), &packets::PacketPing::type_desc()},
      {&packets::PacketCzEnter2::type_desc(), &packets::PacketCzEnter::type_desc()},
      {&packets::PacketCzPlayerChat::type_desc(), &packets::PacketCzRequestChat::type_desc()},
  }};
  return list;
}

// The request the encoder gives `id` at `packetver`, for an id the decode
// table does not know there (the server's table may be older than the
// request): requests are the messages a client sends ("PacketCa…",
// "PacketCh…", "PacketCz…").
const packets::TypeDesc* encoded_request(std::uint16_t id, PacketVer packetver) {
  for (const auto* family : packets::all_families()) {
    for (const auto* type : family->messages) {
      if (type->name.starts_with("PacketC") && packets::codec::id_number(*type, packetver) == id) {
        return type;
      }
    }
  }
  return nullptr;
}

}  // namespace

bool id_means_request(const packets::TypeDesc& type, std::uint16_t id, PacketVer packetver) {
  const packets::TypeDesc* decoded = packets::packets_parser::decoded_type(id, packetver);
  if (decoded == nullptr || decoded == &type) return true;
  for (const auto& twin : twins()) {
    if (twin.request == &type && twin.decoded_as == decoded) return true;
  }
  return false;
}

std::string_view request_name(std::span<const std::uint8_t> bytes, std::uint32_t packetver) {
  if (bytes.size() < 2) return {};
  const auto id = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
  const packets::TypeDesc* decoded = packets::packets_parser::decoded_type(id, packetver);
  if (decoded == nullptr) {
    const auto* request = encoded_request(id, packetver);
    return request != nullptr ? request->name : std::string_view();
  }
  for (const auto& twin : twins()) {
    if (twin.decoded_as == decoded) return twin.request->name;
  }
  return decoded->name;
}

Bytes finish_request(std::string_view builder, packets::Packet& record,
                     const packets::TypeDesc& type, PacketVer packetver, Layout layout) {
  if (layout == Layout::ByVersion) {
    record.fill_raw_with_packetver(packetver);
  } else {
    record.fill_raw();
  }
  Bytes bytes = std::move(record.raw_mut());
  const auto id = static_cast<std::uint16_t>(bytes.size() >= 2 ? bytes[0] | bytes[1] << 8 : 0);
  if (!id_means_request(type, id, packetver)) {
    const auto* decoded = packets::packets_parser::decoded_type(id, packetver);
    sender_log().error("{}: not built for packet version {}: its id 0x{:02x}{:02x} means {} there",
                       builder, packetver, id & 0xff, id >> 8, decoded->name);
    return {};
  }
  return bytes;
}

std::string_view fit_text_tail(std::string_view text, std::size_t used) {
  if (used >= packets::kLargestMessageBytes) return {};
  std::size_t room = packets::kLargestMessageBytes - used;
  if (text.size() <= room) return text;
  // Back off to the start of the character that does not fit whole.
  while (room > 0 && (static_cast<unsigned char>(text[room]) & 0xC0) == 0x80) --room;
  return text.substr(0, room);
}

std::optional<std::int16_t> length_field(std::string_view builder, std::size_t total) {
  if (total > packets::kLargestMessageBytes) {
    sender_log().error("{}: not built: {} bytes do not fit in one message", builder, total);
    return std::nullopt;
  }
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(total));
}

}  // namespace kelvanor::network::sender
