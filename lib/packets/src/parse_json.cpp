#include <kelvanor/packets/parse_json.hpp>

#include <memory>
#include <utility>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/flat_json.hpp>
#include <kelvanor/packets/packet_unknown.hpp>
#include <kelvanor/packets/packets_parser.hpp>

namespace kelvanor::packets::packets_parser {

namespace {

constexpr std::size_t kIdTextLength = 6;

}  // namespace

JsonResult parse_json(std::string_view text, PacketVer packetver) {
  auto entries = read_flat_json(text);
  if (!entries) return tl::make_unexpected(std::move(entries.error()));
  const TypeDesc* type = nullptr;
  // A "/packet_id" that is null, an object or an array has no value text: it
  // names no type, like a missing one.
  const JsonEntry* id = find_json_entry(*entries, "/packet_id");
  if (id != nullptr && id->value && id->value->size() == kIdTextLength) {
    type = decoded_type(*id->value, packetver);
  }
  if (type == nullptr || type == &PacketUnknown::type_desc()) {
    return JsonResult(std::unique_ptr<Packet>(
        std::make_unique<PacketUnknown>(PacketUnknown::from_json(std::move(*entries), packetver))));
  }
  const NewMessage made = type->make();
  std::unique_ptr<Packet> packet(made.packet);
  void* object = made.object;
  codec::init_id(*type, object, packetver);
  const JsonEntries consumed = std::move(*entries);
  if (auto done = codec::from_json(*type, object, consumed); !done) {
    return tl::make_unexpected(std::move(done.error()));
  }
  return JsonResult(std::move(packet));
}

}  // namespace kelvanor::packets::packets_parser
