#include <kelvanor/packets/packets_parser.hpp>

#include <memory>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/packet_unknown.hpp>

#include "message_tables.hpp"

namespace kelvanor::packets::packets_parser {

namespace {

// The last run of [begin, end) whose first packet version has begun, or end.
template <class Run>
const Run* run_at(const Run* begin, const Run* end, PacketVer packetver) {
  const Run* found = end;
  for (const Run* run = begin; run != end && run->first <= packetver; ++run) found = run;
  return found;
}

// The one text whose letters are upper case: the id 0x0B1B.
constexpr std::string_view kUpperIdText = "0x1B0B";
constexpr std::uint16_t kUpperId = 0x0b1b;

int lower_hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

const TypeDesc* decoded_type(std::uint16_t id, PacketVer packetver) {
  const int slot = tables::slot_of(id);
  if (slot < 0) return nullptr;
  const tables::IdSlot& s = tables::kSlots[slot];
  const tables::TypeRun* end = tables::kTypeRuns + s.type_end;
  const tables::TypeRun* run = run_at(tables::kTypeRuns + s.type_begin, end, packetver);
  return run == end ? nullptr : run->type;
}

const TypeDesc* decoded_type(std::string_view id_text, PacketVer packetver) {
  if (id_text == kUpperIdText) return decoded_type(kUpperId, packetver);
  if (id_text.size() != 6 || id_text[0] != '0' || id_text[1] != 'x') return nullptr;
  int digits[4];
  for (int i = 0; i < 4; ++i) {
    digits[i] = lower_hex_digit(id_text[2 + i]);
    if (digits[i] < 0) return nullptr;
  }
  const auto id =
      static_cast<std::uint16_t>((digits[0] << 4 | digits[1]) | (digits[2] << 4 | digits[3]) << 8);
  if (id == kUpperId) return nullptr;
  return decoded_type(id, packetver);
}

DecodeResult parse(std::span<const std::uint8_t> bytes, PacketVer packetver) {
  if (bytes.size() < 2) {
    return tl::make_unexpected(DecodeError{bytes.size(), std::nullopt, bytes.size()});
  }
  const auto id = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
  if (const TypeDesc* type = decoded_type(id, packetver)) return type->decode(bytes, packetver);
  return DecodeResult(std::make_unique<PacketUnknown>(PacketUnknown::from(bytes)));
}

std::optional<std::size_t> packet_len(std::uint16_t id, PacketVer packetver) {
  const int slot = tables::slot_of(id);
  if (slot < 0) return std::nullopt;
  const tables::IdSlot& s = tables::kSlots[slot];
  const tables::LengthRun* end = tables::kLengthRuns + s.length_end;
  const tables::LengthRun* run = run_at(tables::kLengthRuns + s.length_begin, end, packetver);
  if (run == end) return std::nullopt;
  if (run->type != nullptr) return codec::base_len(*run->type, packetver);
  if (run->length == tables::kNoLength) return std::nullopt;
  return run->length;
}

bool is_variable_length(std::uint16_t id, PacketVer packetver) {
  const int slot = tables::slot_of(id);
  return slot >= 0 && tables::kSlots[slot].variable_from != tables::kNeverVariable &&
         tables::kSlots[slot].variable_from <= packetver;
}

}  // namespace kelvanor::packets::packets_parser
