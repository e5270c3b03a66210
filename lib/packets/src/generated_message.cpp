#include <kelvanor/packets/message_support.hpp>

namespace kelvanor::packets {

std::string_view GeneratedMessage::id(PacketVer packetver) const {
  return codec::id_text(as_any().type(), packetver);
}

std::string_view GeneratedMessage::name() const { return as_any().type().name; }

std::size_t GeneratedMessage::base_len(PacketVer packetver) const {
  return codec::base_len(as_any().type(), packetver);
}

void GeneratedMessage::display() const { codec::print_line(display_text(*this)); }
void GeneratedMessage::debug() const { codec::print_line(debug_text(*this)); }
void GeneratedMessage::pretty_debug() const { codec::print_line(pretty_debug_text(*this)); }

void GeneratedMessage::fill_raw() { fill_raw_with_packetver(std::nullopt); }

void GeneratedMessage::fill_raw_with_packetver(std::optional<PacketVer> packetver) {
  const AnyMut any = as_any_mut();
  codec::encode(any.type(), any.object(), packetver);
}

std::string GeneratedMessage::to_json(PacketVer packetver) const {
  const AnyRef any = as_any();
  return codec::to_json(any.type(), any.object(), packetver);
}

}  // namespace kelvanor::packets
