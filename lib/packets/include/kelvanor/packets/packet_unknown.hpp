// `PacketUnknown`: the message that bytes with an id no type claims decode to.
// It keeps a copy of every byte and the id text made from the first two.
//
// Plain data; any thread may use a value it owns. `from` never fails.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <kelvanor/packets/flat_json.hpp>
#include <kelvanor/packets/layout.hpp>
#include <kelvanor/packets/packet.hpp>

namespace kelvanor::packets {

class PacketUnknown final : public Packet {
 public:
  // A copy of all `bytes`; the id text is "0x" and bytes 0 and 1 as upper-case
  // hex ("0xFFFF"), or "0x??" for fewer than two bytes.
  [[nodiscard]] static PacketUnknown from(std::span<const std::uint8_t> bytes);
  // What a JSON text without a known id reads as: nothing of the entries is
  // read (they are freed), `raw` is empty and the id text "0x??".
  [[nodiscard]] static PacketUnknown from_json(JsonEntries entries, PacketVer packetver);
  [[nodiscard]] static const TypeDesc& type_desc();

  std::string_view id(PacketVer packetver) const override;
  std::string_view name() const override;
  std::size_t base_len(PacketVer packetver) const override;
  // All three print the same one-line dump of `raw` and `packet_id`.
  void display() const override;
  void debug() const override;
  void pretty_debug() const override;
  // An unknown message is never rebuilt: both fills leave it unchanged.
  void fill_raw() override;
  void fill_raw_with_packetver(std::optional<PacketVer> packetver) override;
  const std::vector<std::uint8_t>& raw() const override { return raw_; }
  std::vector<std::uint8_t>& raw_mut() override { return raw_; }
  AnyRef as_any() const override { return {this, &type_desc()}; }
  AnyMut as_any_mut() override { return {this, &type_desc()}; }
  // Always the empty text.
  std::string to_json(PacketVer packetver) const override;

  std::vector<std::uint8_t> raw_;
  std::string packet_id = "0x??";
};

}  // namespace kelvanor::packets
