// Checks a message type's declaration against its layout table, written out
// in the test apart from the declaration: the field list with each field's
// type text and printed range, and for every packet-version band which bytes
// each field reads, what a shorter or a longer input gives and what writing
// back at the band gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <kelvanor/packets/layout.hpp>

namespace kelvanor::packets::testing {

// The newest packet version: every band that runs "from" a date holds it.
inline constexpr PacketVer kNewest = 4294967295u;

// The type texts of the text form, as the layout tables write them.
inline constexpr std::string_view kI8 = "char as i8";
inline constexpr std::string_view kU8 = "unsigned char as u8";
inline constexpr std::string_view kI16 = "short as i16";
inline constexpr std::string_view kU16 = "unsigned short as u16";
inline constexpr std::string_view kI32 = "int as i32";
inline constexpr std::string_view kU32 = "unsigned long as u32";
inline constexpr std::string_view kLong = "long as i32";
inline constexpr std::string_view kBool = "bool as bool";
inline constexpr std::string_view kChars = "char[] as char[]";
inline constexpr std::string_view kFiller = "unsigned char[] as u8[]";
inline constexpr std::string_view kList = "[] as Vec";

struct LayoutBand {
  PacketVer first;
  PacketVer last;
  std::size_t length;
};

struct LayoutField {
  std::string_view name;
  std::string_view type_text;  // "short as i16": the text form's type text
  std::size_t width;
  std::vector<int> offsets;  // one per band; -1 where the band lacks the field
  // The printed range where it is not the field's range ("10, ?" for a nested
  // record; the first record's span for a list of a fixed count, whose width
  // is that of all its records).
  std::string_view label = {};
};

struct LayoutCase {
  const TypeDesc* type;
  std::vector<LayoutBand> bands;
  std::vector<LayoutField> fields;
  // False where the printed ranges are not those of the newest band (padded
  // requests print the layout that holds every filler).
  bool labels_from_newest_band = true;
};

// The declared fields are those of the table, in its order, with its type
// texts; a field's printed range is its range in the newest band that has it.
// Then, at both bounds of every band: `base_len`; a message of exactly the
// band's length whose byte k is 0xFF - k reads every field from its slice
// (value and raw bytes), and every field the band lacks as zero; each shorter
// prefix fails; 5 more bytes are neither read nor kept; writing back at the
// version gives the bytes read, each boolean byte (never 0 or 1 here) as 0.
void expect_layout(const LayoutCase& layout);

// A fixed-length message with one layout at every packet version: `packet_id`
// and then `fields` at their offsets.
LayoutCase single_band_layout(const TypeDesc& type, std::size_t length,
                              std::vector<LayoutField> fields);

// A field of a single-band layout, named, at its offset.
LayoutField u8_at(std::string_view name, int offset);
LayoutField i16_at(std::string_view name, int offset);
LayoutField u16_at(std::string_view name, int offset);
LayoutField i32_at(std::string_view name, int offset);
LayoutField u32_at(std::string_view name, int offset);
LayoutField bool_at(std::string_view name, int offset);
LayoutField chars_at(std::string_view name, int offset, std::size_t width);
// A name of 24 characters, the width of every character and party name.
LayoutField name_at(std::string_view name, int offset);

// A declared field as printed: name, type text and range.
struct DeclaredField {
  std::string_view name;
  std::string_view type_text;
  std::string_view label;
};

// The fixed part of a type (a variable message or a record) and its fields,
// for the types the byte sweep does not cover.
struct DeclaredType {
  const TypeDesc* type;
  std::size_t base_len;
  std::vector<DeclaredField> fields;
};
void expect_declared(std::span<const DeclaredType> types);

// A message whose last field is a list of records, read from `length` bytes
// (byte k is 0xFF - k): it holds `records` records, each read from its slice
// after the fixed part, one raw copy per record, and keeps the bytes up to
// the end of the last whole record.
struct ListCountCase {
  const TypeDesc* type;
  std::size_t length;
  std::size_t records;
};
void expect_list_counts(std::span<const ListCountCase> cases, PacketVer pv = 0);

// A type's identity at one packet version: its id text and length.
struct IdentityCase {
  const TypeDesc* type;
  PacketVer pv;
  std::string_view id;
  std::size_t length;
};

// A new value of each type reports its name, and the id text and length of
// the case's version.
void expect_identity(std::span<const IdentityCase> cases);

// A type of one length whose id text changes by packet version: the id text
// at each (packet version, id text) pair.
void expect_id_bands(const TypeDesc& type, std::size_t length,
                     std::initializer_list<std::pair<PacketVer, std::string_view>> ids);

// A padded request's table: each declared field with its range in the layout
// that holds every filler, and per band the wire offset of each field on the
// wire there (the id at 0 is implied).
struct PaddedField {
  std::string_view name;
  std::string_view type_text;
  std::size_t width;
  std::size_t start;
};

struct WireBand {
  PacketVer first;
  PacketVer last;
  std::size_t length;
  std::vector<std::pair<std::string_view, int>> at;
};

// The sweep's table of a padded request, whose printed ranges are those of the
// layout that holds every filler (checked by `expect_declared_ranges`).
LayoutCase padded_layout(const TypeDesc& type, std::span<const PaddedField> fields,
                         std::span<const WireBand> bands);

// Every field of `type` prints the declared range of its table entry.
void expect_declared_ranges(const TypeDesc& type, std::span<const PaddedField> fields);

// Which message type an id decodes to at a packet version (nullptr: none).
struct DecodedCase {
  std::uint16_t id;
  PacketVer pv;
  const TypeDesc* type;
};

// The decoder gives each case's id its type and, where the id is cut at a
// fixed length, frames it at the type's length of that version.
void expect_decoded(std::span<const DecodedCase> cases);

// At both edges of every band, the id `type` holds there frames a message at
// the band's length, wherever the decoder gives that id to `type` as a
// fixed-length message.
void expect_band_framing(const TypeDesc& type, std::span<const WireBand> bands);
// A message type whose id, id text and length hold at every packet version,
// and whether its messages carry their own length.
struct FramedIdentity {
  const TypeDesc* type;
  std::uint16_t id;
  std::string_view id_text;
  std::size_t base_len;
  bool variable = false;
};

// At each of `versions`: the identity, and the decoder's view of the id: it
// decodes to the type, framed by the fixed length or as variable.
void expect_framing(std::span<const FramedIdentity> types, std::span<const PacketVer> versions);

}  // namespace kelvanor::packets::testing
