// The constant layout tables that describe every message and record type: one
// `TypeDesc` per type with one `FieldDesc` per wire field, in wire order. The
// generator in tools/ writes them from the message declarations; the generic
// codec, printers and JSON writer (codec.hpp) walk them.
//
// Tables are immutable constants; any thread may read them. Nothing here
// fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <tl/expected.hpp>

#include <kelvanor/packets/packet.hpp>

namespace kelvanor::packets {

enum class FieldKind : std::uint8_t {
  I8,
  U8,
  I16,
  U16,
  I32,
  U32,
  U64,
  Bool,        // true exactly when the byte is 1
  Chars,       // char[N]: std::array<char32_t, N>, one character per byte
  Array,       // N numbers of kind `elem`: std::array<E, N>
  ArrayToEnd,  // numbers of kind `elem` up to the end: std::vector<E>
  Text,        // trailing text: std::string (UTF-8), raw std::vector<uint8_t>
  Record,      // nested record: the record type, raw std::vector<uint8_t>
  RecordList,  // records up to the end: std::vector<R>, raw vector of vectors
};

// How `to_json` writes a field.
enum class JsonForm : std::uint8_t {
  Value,      // the kind's own form
  PackedPos,  // 3 bytes of x, y and direction, written as an object
  Omit,       // no line (nested records and record lists)
};

enum class FieldRole : std::uint8_t {
  Plain,
  PacketId,  // the message id: printed as its bytes in hex, written to JSON as the id text
};

// Where a field's value and raw bytes live in one object. For fixed arrays
// these point at the first element (a std::array starts with its elements);
// for vectors, strings and records at the object itself.
struct FieldPtrs {
  void* value;
  void* raw;
};

struct FieldDesc {
  std::string_view name;
  std::string_view descriptor;  // "unsigned long as u32"
  std::string_view label;       // the printed byte range without brackets: "2, 6"
  FieldKind kind;
  FieldKind elem;       // element kind of Array and ArrayToEnd
  std::uint32_t count;  // characters of Chars, elements of Array
  PacketVer min_pv;     // the field exists when min_pv <= packetver <= max_pv
  PacketVer max_pv;
  FieldRole role;
  JsonForm json;
  bool secret;  // masked in every text form: *** in the readable and debug
                // forms, "***" or 0 in the JSON form
  // A Record whose type ends in a variable part, read from its fixed part
  // only: the bytes after it are not its tail.
  bool fixed_part;
  const TypeDesc* record;  // Record and RecordList
  // Offsets of the value and raw members in the generated class (a class
  // without virtual bases, so they are fixed).
  std::uint32_t value_offset;
  std::uint32_t raw_offset;

  [[nodiscard]] FieldPtrs locate(void* object) const {
    auto* base = static_cast<unsigned char*>(object);
    return {base + value_offset, base + raw_offset};
  }

  [[nodiscard]] bool exists_at(PacketVer packetver) const {
    return min_pv <= packetver && packetver <= max_pv;
  }
};

inline constexpr PacketVer kAnyPacketVer = std::numeric_limits<PacketVer>::max();

// One band of a message id: from packet version `first` on (until the next
// band's first), the id is `id` with the id text `text`.
struct IdBand {
  PacketVer first;
  std::uint16_t id;
  std::string_view text;
};

// What the codec needs to grow and walk a std::vector of one record type.
struct ListOps {
  std::size_t (*size)(const void* list);
  void (*resize)(void* list, std::size_t count);
  void* (*at)(void* list, std::size_t index);
};

// What the codec needs to keep one type's raw bytes: a std::vector, or the
// InlineBytes of a record of one length at every packet version. A nested
// record field keeps its copy in the same kind of holder as the record, and
// a list of records keeps a std::vector of them (walked through `list`).
struct RawOps {
  void (*assign)(void* raw, std::span<const std::uint8_t> bytes);
  // Takes the bytes of `bytes`, which may be left empty.
  void (*adopt)(void* raw, std::vector<std::uint8_t>& bytes);
  std::span<const std::uint8_t> (*view)(const void* raw);
  ListOps list;
};

using DecodeResult = tl::expected<std::unique_ptr<Packet>, DecodeError>;

struct NewMessage {
  Packet* packet;
  void* object;
};

struct TypeDesc {
  std::string_view name;
  std::span<const FieldDesc> fields;
  std::span<const IdBand> ids;  // bands in ascending order; empty for records
  bool is_record;
  bool takes_packetver;  // `from` reads the layout of a packet version
  bool variable;         // the message carries its own length
  // Messages that end in a record list: bytes shorter than the list's start
  // fail on the range of the first record, before any other field is read.
  bool list_first;
  // The holder of the whole value's raw bytes, of the kind `raw_ops` handles.
  void* (*raw)(void* object);
  RawOps raw_ops;
  ListOps list;  // records only: to hold them in a list field
  // Messages only: a new default value, as the interface and as the object
  // the layout describes.
  NewMessage (*make)();
  // Set for a type printed by its own rule (the unknown message): every text
  // form is this one-line dump.
  std::string (*dump)(const void* object);

  // Messages only: decodes `bytes` into a new object of this type (the packet
  // version is ignored by types whose layout does not depend on it).
  [[nodiscard]] DecodeResult decode(std::span<const std::uint8_t> bytes, PacketVer packetver) const;
};

// All message types of one declaration file, in declaration order.
struct FamilyDesc {
  std::string_view name;
  std::span<const TypeDesc* const> messages;
};

// Every generated family (see tools/packets_gen.py), in name order.
[[nodiscard]] std::span<const FamilyDesc* const> all_families();

}  // namespace kelvanor::packets
