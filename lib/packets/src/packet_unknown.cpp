#include <kelvanor/packets/packet_unknown.hpp>

#include <fmt/format.h>

#include <kelvanor/packets/codec.hpp>

namespace kelvanor::packets {

namespace {

void* unknown_raw(void* object) { return &static_cast<PacketUnknown*>(object)->raw_; }

// The one-line dump shared by all three text forms.
std::string unknown_dump(const void* object) {
  const auto& unknown = *static_cast<const PacketUnknown*>(object);
  return fmt::format("PacketUnknown {{ raw: [{}], packet_id: \"{}\" }}",
                     fmt::join(unknown.raw_, ", "), unknown.packet_id);
}

constexpr RawOps kBytes = codec::raw_ops<std::vector<std::uint8_t>>();
const TypeDesc kUnknownDesc{
    "Unknown", {}, {}, false, false, false, false, unknown_raw, kBytes, {}, nullptr, unknown_dump,
};

}  // namespace

PacketUnknown PacketUnknown::from(std::span<const std::uint8_t> bytes) {
  PacketUnknown unknown;
  unknown.raw_.assign(bytes.begin(), bytes.end());
  if (bytes.size() >= 2) unknown.packet_id = fmt::format("0x{:02X}{:02X}", bytes[0], bytes[1]);
  return unknown;
}

// The entries, taken by value, are freed on return.
PacketUnknown PacketUnknown::from_json(JsonEntries, PacketVer) { return PacketUnknown{}; }

const TypeDesc& PacketUnknown::type_desc() { return kUnknownDesc; }

std::string_view PacketUnknown::id(PacketVer) const { return packet_id; }
std::string_view PacketUnknown::name() const { return "Unknown"; }
std::size_t PacketUnknown::base_len(PacketVer) const { return 0; }
void PacketUnknown::display() const { codec::print_line(unknown_dump(this)); }
void PacketUnknown::debug() const { codec::print_line(unknown_dump(this)); }
void PacketUnknown::pretty_debug() const { codec::print_line(unknown_dump(this)); }
void PacketUnknown::fill_raw() {}
void PacketUnknown::fill_raw_with_packetver(std::optional<PacketVer>) {}
std::string PacketUnknown::to_json(PacketVer) const { return {}; }

}  // namespace kelvanor::packets
