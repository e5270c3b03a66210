#include <kelvanor/ai/tactics.hpp>

namespace kelvanor::ai {

TacticTable TacticTable::from_rows(std::span<const Tactic> rows) {
  TacticTable table;
  for (const auto& row : rows) table.rows_.insert_or_assign(row.id, row);
  return table;
}

}  // namespace kelvanor::ai
