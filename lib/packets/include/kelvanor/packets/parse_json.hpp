// Reading one message from its JSON form: the type is the one the id table
// gives for the text of the first "/packet_id" member at the packet version,
// and that type reads its fields from the document.
//
// Stateless; any thread may call it. Fails with an error text when the text
// is not a JSON object or array, or when a field value does not convert; a
// document without a known id is no failure and gives an unknown message.
#pragma once

#include <string_view>

#include <kelvanor/packets/json_form.hpp>
#include <kelvanor/packets/packet.hpp>

namespace kelvanor::packets::packets_parser {

// A new message of the type whose id text (the "/packet_id" value, exactly
// six bytes, matched case-sensitively) the id table holds at `packetver`, or a
// `PacketUnknown` with the id text "0x??" when there is none (also when
// "/packet_id" is missing or has no value text). The reader's error text, or
// the type's `from_json` error text, is returned unchanged.
[[nodiscard]] JsonResult parse_json(std::string_view text, PacketVer packetver);

}  // namespace kelvanor::packets::packets_parser
