// The identifier lists of data/effect_kinds.tsv, shared by the effect tables
// (which kind of entry an identifier is) and the factory (which identifiers
// it must build): the fixed and the second procedural list, the identifiers
// without a visual and the hybrid ones. Constant data: any thread.
#pragma once

#include <kelvanor/models/enums/effect_id.hpp>

#include <array>

namespace kelvanor::effects::table::kinds {

using models::enums::EffectId;

struct IdRow {
  EffectId id;
};

#include "effect_kinds_table.inc"

// Per identifier, whether the tables make it a procedural effect: it is on
// the fixed list, or on the second one, which no other table answers for
// (the tables check that).
inline constexpr auto kIsProcedural = [] {
  std::array<bool, EffectId::kCount> procedural{};
  for (const auto& row : kFixedProcedural) procedural[row.id.index()] = true;
  for (const auto& row : kSecondProcedural) procedural[row.id.index()] = true;
  return procedural;
}();

}  // namespace kelvanor::effects::table::kinds
