// The generated id and length tables (tools/packets_tables.py writes their
// definitions from lib/packets/data): per id one slot with its runs, each run
// holding from its first packet version until the next run of the same id.
#pragma once

#include <cstdint>
#include <limits>

#include <kelvanor/packets/layout.hpp>

namespace kelvanor::packets::tables {

inline constexpr std::uint32_t kNoLength = std::numeric_limits<std::uint32_t>::max();
inline constexpr PacketVer kNeverVariable = std::numeric_limits<PacketVer>::max();

// From `first` on the id decodes to `type`.
struct TypeRun {
  PacketVer first;
  const TypeDesc* type;
};

// From `first` on the id's fixed length is `length`, or the base length of
// `type` at the packet version where `type` is set; kNoLength: none.
struct LengthRun {
  PacketVer first;
  std::uint32_t length;
  const TypeDesc* type;
};

struct IdSlot {
  std::uint16_t type_begin, type_end;      // kTypeRuns[type_begin, type_end)
  std::uint16_t length_begin, length_end;  // kLengthRuns[length_begin, length_end)
  PacketVer variable_from;                 // kNeverVariable: never variable
};

extern const TypeRun kTypeRuns[];
extern const LengthRun kLengthRuns[];
extern const IdSlot kSlots[];

// The slot of `id` in kSlots, or -1 for an id no table names.
[[nodiscard]] int slot_of(std::uint16_t id);

}  // namespace kelvanor::packets::tables
