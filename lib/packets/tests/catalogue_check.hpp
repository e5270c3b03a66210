// Checks message declarations against two short tables written apart from
// them: the decoder's catalogue (which type an id is, its length) and the
// fields another part of the client reads (name, value type, byte range).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include <kelvanor/packets/layout.hpp>

#include "layout_sweep.hpp"

namespace kelvanor::packets::testing {

// One id: the type it decodes to and its fixed length (nullopt: it carries
// its own length and has no fixed one).
struct CatalogueLine {
  std::string_view type;
  std::uint16_t id;
  std::optional<std::size_t> length;
  std::size_t shortest;  // the fewest bytes the type reads
};

// At each version: the id decodes to the type, framed at its fixed length or
// as variable; the type's base length is its length; `shortest` bytes read
// and one fewer fail.
void expect_catalogue(std::span<const CatalogueLine> lines, std::span<const PacketVer> versions);

// Which JSON readers can fail: each line's type reads JSON in which every
// field but the id holds a text that is no number; it gives a message exactly
// for the types named in `never_fails` and an error text for the others.
void expect_json_failure(std::span<const CatalogueLine> lines,
                         std::initializer_list<std::string_view> never_fails);

// A field as a reader of the messages knows it: [start, end) on the wire,
// end nullopt for a field that runs to the end of the message.
struct ReadField {
  std::string_view type;
  std::string_view field;
  std::string_view value_type;  // the word after " as " in the field's type text
  std::size_t start;
  std::optional<std::size_t> end;
};

// Each field exists with that value type and, read from a message of
// distinct bytes (at `packetver`), holds the bytes of its range.
void expect_read_fields(std::span<const ReadField> fields, PacketVer packetver = 0);

// The layout of a message that is the same at every packet version: the id,
// then the fields (name, type text, width) end to end, `length` bytes in all.
struct FixedField {
  std::string_view name;
  std::string_view type_text;
  std::size_t width;
};
LayoutCase fixed_layout(const TypeDesc& type, std::size_t length,
                        std::initializer_list<FixedField> fields);
// The same, for a field list built up in the test.
LayoutCase fixed_layout(const TypeDesc& type, std::size_t length,
                        std::span<const FixedField> fields);

// The six base statistics, each followed by its standard value, then the
// fourteen combat values: the block both the character's status and the
// game-master status answer carry.
std::span<const FixedField> statistics_fields();

// The declared message type of that name, or nullptr.
const TypeDesc* find_type(std::string_view name);

}  // namespace kelvanor::packets::testing
