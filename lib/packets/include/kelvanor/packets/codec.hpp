// The one generic codec, printer and JSON writer of every message and record
// type: each walks a type's layout table (layout.hpp). Generated types call
// these; tests and tools may call them on any `TypeDesc` with an object of
// that type.
//
// Stateless; any thread may call them on objects it owns. `decode` reports
// short input as a `DecodeError` value and never throws on outside bytes;
// nothing else fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <tl/expected.hpp>

#include <kelvanor/packets/layout.hpp>
#include <kelvanor/packets/packet.hpp>

namespace kelvanor::packets::codec {

// Reads `object` (a fresh value of `type`) from `bytes`: the fields that exist
// at `packetver` (every field without one), then `raw`.
[[nodiscard]] tl::expected<void, DecodeError> decode(const TypeDesc& type, void* object,
                                                     std::span<const std::uint8_t> bytes,
                                                     std::optional<PacketVer> packetver);

// Rebuilds every field's raw bytes from its value, then `raw` from the fields
// that exist at `packetver` (every field without one).
void encode(const TypeDesc& type, void* object, std::optional<PacketVer> packetver);

// Sets the id field, value and raw bytes, to the type's id at `packetver`.
void init_id(const TypeDesc& type, void* object, PacketVer packetver);

[[nodiscard]] std::uint16_t id_number(const TypeDesc& type, PacketVer packetver);
[[nodiscard]] std::string_view id_text(const TypeDesc& type, PacketVer packetver);
// Length of the fixed part: every field that exists at `packetver` before a
// trailing text, array or list.
[[nodiscard]] std::size_t base_len(const TypeDesc& type, PacketVer packetver);

// Whether a value of the type can hold a secret (a field, or a field of a
// nested record, shown as ***): a packet trace must not dump its raw bytes.
[[nodiscard]] bool carries_secret(const TypeDesc& type);

[[nodiscard]] std::string display_text(const TypeDesc& type, const void* object);
[[nodiscard]] std::string debug_text(const TypeDesc& type, const void* object);
[[nodiscard]] std::string pretty_debug_text(const TypeDesc& type, const void* object);
[[nodiscard]] std::string to_json(const TypeDesc& type, const void* object, PacketVer packetver);

// Writes `text` and a line break to standard output in one call, so that lines
// printed from several threads do not interleave.
void print_line(std::string text);

template <class T>
constexpr ListOps list_ops() {
  return ListOps{
      [](const void* list) { return static_cast<const std::vector<T>*>(list)->size(); },
      [](void* list, std::size_t count) { static_cast<std::vector<T>*>(list)->resize(count); },
      [](void* list, std::size_t index) -> void* {
        return &(*static_cast<std::vector<T>*>(list))[index];
      }};
}

// The operations on a raw-byte holder of type `Raw` (a std::vector of bytes
// or an InlineBytes).
template <class Raw>
constexpr RawOps raw_ops() {
  return RawOps{[](void* raw, std::span<const std::uint8_t> bytes) {
                  if constexpr (std::is_same_v<Raw, std::vector<std::uint8_t>>) {
                    static_cast<Raw*>(raw)->assign(bytes.begin(), bytes.end());
                  } else {
                    static_cast<Raw*>(raw)->assign(bytes);
                  }
                },
                [](void* raw, std::vector<std::uint8_t>& bytes) {
                  if constexpr (std::is_same_v<Raw, std::vector<std::uint8_t>>) {
                    *static_cast<Raw*>(raw) = std::move(bytes);
                  } else {
                    static_cast<Raw*>(raw)->assign(bytes);
                  }
                },
                [](const void* raw) -> std::span<const std::uint8_t> {
                  return *static_cast<const Raw*>(raw);
                },
                list_ops<Raw>()};
}

}  // namespace kelvanor::packets::codec

namespace kelvanor::packets {

// The readable, debug and pretty-debug forms and the JSON form of any
// generated message or record value (and of `PacketUnknown`).
template <class T>
requires requires { T::type_desc(); }
[[nodiscard]] std::string display_text(const T& value) {
  return codec::display_text(T::type_desc(), &value);
}
template <class T>
requires requires { T::type_desc(); }
[[nodiscard]] std::string debug_text(const T& value) {
  return codec::debug_text(T::type_desc(), &value);
}
template <class T>
requires requires { T::type_desc(); }
[[nodiscard]] std::string pretty_debug_text(const T& value) {
  return codec::pretty_debug_text(T::type_desc(), &value);
}

// The same forms of a message known only through the interface.
[[nodiscard]] std::string display_text(const Packet& packet);
[[nodiscard]] std::string debug_text(const Packet& packet);
[[nodiscard]] std::string pretty_debug_text(const Packet& packet);

}  // namespace kelvanor::packets
