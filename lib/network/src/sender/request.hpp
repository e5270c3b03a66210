// What every request builder shares: the id bands of a request whose id
// changed over the protocol's history, the end of the record recipe with its
// check that the id means this request to the server, and the length rules of
// variable-length requests. Internal to the network library.
//
// Pure functions apart from the error lines (target
// "kelvanor_network::sender"); any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <kelvanor/packets/layout.hpp>

namespace kelvanor::network::sender {

using packets::PacketVer;
using Bytes = std::vector<std::uint8_t>;

// From packet version `first` on (until the next band), the request's id is
// `id`.
struct RequestIdBand {
  PacketVer first;
  std::uint16_t id;
};

// The id of the last band whose first version is not after `packetver`;
// below the first band, the first id.
[[nodiscard]] std::uint16_t request_id(std::span<const RequestIdBand> bands, PacketVer packetver);

// Sets a record's id and the id's raw bytes (low byte first).
template <class T>
void set_request_id(T& record, std::uint16_t id) {
  record.packet_id = static_cast<std::int16_t>(id);
  record.packet_id_raw = {static_cast<std::uint8_t>(id & 0xff), static_cast<std::uint8_t>(id >> 8)};
}

// Whether the decoder, which speaks for the server, takes `id` at
// `packetver` for the request `type`: as no type at all, as `type` itself or
// as its twin (the same request under another name, with the same layout).
[[nodiscard]] bool id_means_request(const packets::TypeDesc& type, std::uint16_t id,
                                    PacketVer packetver);

// The recipe's end for a record whose fields are set: the writer (given the
// version for a version-padded type), then the bytes. A record whose id means
// another request at `packetver` is refused: an error line naming `builder`
// and the version, and no bytes.
enum class Layout : std::uint8_t { Fixed, ByVersion };
[[nodiscard]] Bytes finish_request(std::string_view builder, packets::Packet& record,
                                   const packets::TypeDesc& type, PacketVer packetver,
                                   Layout layout);

template <class T>
[[nodiscard]] Bytes finish_request(std::string_view builder, T& record, PacketVer packetver,
                                   Layout layout = Layout::Fixed) {
  return finish_request(builder, record, T::type_desc(), packetver, layout);
}

// The requests with one id in every version are checked against the newest
// decode table: their ids mean them in every version the client speaks.
inline constexpr PacketVer kOneIdVersion = std::numeric_limits<PacketVer>::max();

// The largest message the 16-bit length field can describe.
inline constexpr std::size_t kMaxMessageLength = 65535;

// The longest start of `text` that fits in a message whose other parts take
// `used` bytes, cut at a UTF-8 character boundary.
[[nodiscard]] std::string_view fit_text_tail(std::string_view text, std::size_t used);

// The length field of a message of `total` bytes; none, with an error line
// naming `builder`, when it cannot be described (the request is then not
// built: a field that disagrees with the bytes would make the server lose
// step).
[[nodiscard]] std::optional<std::int16_t> length_field(std::string_view builder, std::size_t total);

// A request of its id alone, the same in every version.
template <class T>
[[nodiscard]] Bytes id_only_request(std::string_view builder, std::uint16_t id) {
  T record;
  set_request_id(record, id);
  return finish_request(builder, record, kOneIdVersion);
}

// Sets a chat line as the text tail of a message whose other fields take
// `fixed` bytes: the line's bytes, cut to fit, then one NUL; and the length.
template <class T>
void set_text_tail(T& record, std::size_t fixed, std::string_view line) {
  record.msg.assign(fit_text_tail(line, fixed + 1));
  record.msg.push_back('\0');
  record.packet_length =
      static_cast<std::int16_t>(static_cast<std::uint16_t>(fixed + record.msg.size()));
}

}  // namespace kelvanor::network::sender
