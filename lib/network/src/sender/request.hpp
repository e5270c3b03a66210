// What every request builder shares: the id a request is sent with, always
// one its message declaration gives; the end of the record recipe with its
// check that the id means this request to the server; and the length rules of
// variable-length requests. Internal to the network library.
//
// Pure functions apart from the error lines (target
// "kelvanor_network::sender"); any thread. An id a builder names that its
// message type's declaration lacks stops the build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <kelvanor/packets/codec.hpp>
#include <kelvanor/packets/layout.hpp>
#include <kelvanor/packets/lengths.hpp>

namespace kelvanor::network::sender {

using packets::PacketVer;
using Bytes = std::vector<std::uint8_t>;

// A message type's declared id bands hold `id`.
[[nodiscard]] constexpr bool declares_id(std::span<const packets::IdBand> bands, std::uint16_t id) {
  for (const auto& band : bands) {
    if (band.id == id) return true;
  }
  return false;
}

// Never defined: a constant evaluation that reaches it fails, and the
// compiler names the call and the message type it was checked for.
void request_id_is_not_in_the_message_declaration();

// The id a request of message type `T` is sent with, always one of the ids
// generated from T's declaration (`T::kIdBands`). A builder names a fixed id
// as a literal, checked when the builder is compiled; a request whose id
// follows the packet version takes the id of the version's band (`at`).
template <class T>
class RequestId {
 public:
  // Implicit, so that a builder writes the literal alone.
  // NOLINTNEXTLINE(google-explicit-constructor)
  consteval RequestId(std::uint16_t id) : id_(id) {
    if (!declares_id(T::kIdBands, id)) request_id_is_not_in_the_message_declaration();
  }

  // The id of the last band whose first version is not after `packetver`;
  // below the first band, the first id.
  [[nodiscard]] static RequestId at(PacketVer packetver) {
    return RequestId(packets::codec::id_number(T::type_desc(), packetver), Declared{});
  }

  [[nodiscard]] constexpr std::uint16_t value() const { return id_; }

 private:
  struct Declared {};
  constexpr RequestId(std::uint16_t id, Declared) : id_(id) {}

  std::uint16_t id_;
};

// Sets a record's id and the id's raw bytes (low byte first).
template <class T>
void set_request_id(T& record, std::type_identity_t<RequestId<T>> request_id) {
  const std::uint16_t id = request_id.value();
  record.packet_id = static_cast<std::int16_t>(id);
  record.packet_id_raw = {static_cast<std::uint8_t>(id & 0xff), static_cast<std::uint8_t>(id >> 8)};
}

// Sets the id of a request whose id follows the packet version.
template <class T>
void set_request_id_at(T& record, PacketVer packetver) {
  set_request_id(record, RequestId<T>::at(packetver));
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
[[nodiscard]] Bytes id_only_request(std::string_view builder,
                                    std::type_identity_t<RequestId<T>> id) {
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
