// Reading the JSON form of messages and records: the generic `from_json` that
// walks a type's layout table over the flat JSON entries of one document, and
// `from_json<T>`, the JSON reader of each generated type.
//
// Stateless; any thread may call them. Values that do not convert give the
// error text "Invalid value <text> for <field>" (fixed texts for the members
// of a packed position); nothing throws on outside input.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include <tl/expected.hpp>

#include <kelvanor/packets/flat_json.hpp>
#include <kelvanor/packets/layout.hpp>
#include <kelvanor/packets/packet.hpp>

namespace kelvanor::packets {

// A message read from JSON behind the interface, or the error text.
using JsonResult = tl::expected<std::unique_ptr<Packet>, std::string>;

}  // namespace kelvanor::packets

namespace kelvanor::packets::codec {

// Fills `object`, a new value of `type` (its id already set), from the first
// entry of each field's key path "/<name>". Numbers, booleans, character
// arrays and texts are read; a missing entry, or one without a value text,
// leaves the field as it is. Packed positions read "/<name>/x", "/y" and
// "/dir". Number arrays, records and lists are not read. Stops at the first
// value that does not convert.
[[nodiscard]] tl::expected<void, std::string> from_json(const TypeDesc& type, void* object,
                                                        const JsonEntries& entries);

}  // namespace kelvanor::packets::codec

namespace kelvanor::packets {

// The JSON reader of a generated message or record type T: a new value (a
// message holds its id for `packetver`) filled from `entries`, which are
// consumed. A template rather than a generated member of each type, so that
// only the types read from JSON pay for it in build time.
template <class T>
requires requires { T::type_desc(); }
[[nodiscard]] tl::expected<T, std::string> from_json(JsonEntries entries, PacketVer packetver = 0) {
  const JsonEntries consumed = std::move(entries);
  tl::expected<T, std::string> value = [&] {
    if constexpr (std::is_constructible_v<T, PacketVer>) {
      return tl::expected<T, std::string>(tl::in_place, packetver);
    } else {
      return tl::expected<T, std::string>(tl::in_place);
    }
  }();
  if (auto done = codec::from_json(T::type_desc(), &*value, consumed); !done) {
    return tl::make_unexpected(std::move(done.error()));
  }
  return value;
}

}  // namespace kelvanor::packets
