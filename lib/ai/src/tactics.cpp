#include <kelvanor/ai/tactics.hpp>

#include <string_view>

namespace kelvanor::ai {
namespace {

// The built-in rows as literal records, in written key order; the enumerations
// go through their reading rules like a row from the settings file.
struct TacticRow {
  std::uint32_t id;
  std::string_view name;
  std::int32_t basic, skill, kite, cast, pushback, debuff, skill_class, rescue, sp, snipe, ks;
  float weight;
  std::int32_t chase;
};

struct PvpTacticRow {
  std::int32_t key, basic, skill, kite, cast, pushback, debuff, skill_class, rescue;
};

#include "default_tactics_table.inc"

Tactic to_tactic(const TacticRow& row) {
  return {row.id,
          std::string(row.name),
          basic_tactic_from_number(row.basic),
          skill_use_from_number(row.skill),
          kite_tactic_from_number(row.kite),
          cast_tactic_from_number(row.cast),
          pushback_tactic_from_number(row.pushback),
          row.debuff,
          skill_class_from_number(row.skill_class),
          rescue_tactic_from_number(row.rescue),
          row.sp,
          snipe_tactic_from_number(row.snipe),
          ks_tactic_from_number(row.ks),
          row.weight,
          chase_tactic_from_number(row.chase)};
}

std::vector<Tactic> to_tactics(std::span<const TacticRow> rows) {
  std::vector<Tactic> tactics;
  tactics.reserve(rows.size());
  for (const auto& row : rows) tactics.push_back(to_tactic(row));
  return tactics;
}

bool is_treasure_box(std::uint32_t class_id) {
  return (class_id >= 1324 && class_id <= 1363) || (class_id >= 1938 && class_id <= 1946);
}

constexpr std::uint32_t kDefaultRowId = 0;
constexpr std::uint32_t kTreasureRowId = 13;

}  // namespace

Tactic Tactic::default_row() { return Tactic{}; }

Tactic Tactic::treasure_row() {
  Tactic row;
  row.id = kTreasureRowId;
  row.name = "Treasure Box";
  row.basic = BasicTactic::ReactLow;
  row.skill = SkillUse::never();
  row.kite = KiteTactic::Never;
  row.weight = 0.0F;
  return row;
}

std::vector<Tactic> default_tactics() { return to_tactics(kDefaultTacticRows); }

std::vector<Tactic> default_merc_tactics() { return to_tactics(kDefaultMercTacticRows); }

std::vector<PvpTactic> default_pvp_tactics() {
  std::vector<PvpTactic> tactics;
  for (const auto& row : kDefaultPvpTacticRows) {
    tactics.push_back({row.key, basic_tactic_from_number(row.basic),
                       skill_use_from_number(row.skill), kite_tactic_from_number(row.kite),
                       cast_tactic_from_number(row.cast), pushback_tactic_from_number(row.pushback),
                       row.debuff, skill_class_from_number(row.skill_class),
                       rescue_tactic_from_number(row.rescue)});
  }
  return tactics;
}

TacticTable::TacticTable() : TacticTable(from_rows(default_tactics())) {}

TacticTable TacticTable::from_rows(std::span<const Tactic> rows) {
  TacticTable table{Empty{}};
  table.rows_.reserve(rows.size());
  for (const auto& row : rows) table.rows_.insert_or_assign(row.id, row);
  const auto default_row = table.rows_.find(kDefaultRowId);
  table.default_row_ =
      default_row != table.rows_.end() ? default_row->second : Tactic::default_row();
  const auto treasure_row = table.rows_.find(kTreasureRowId);
  table.treasure_row_ =
      treasure_row != table.rows_.end() ? treasure_row->second : Tactic::treasure_row();
  return table;
}

const Tactic& TacticTable::resolve(std::uint32_t class_id) const {
  if (const auto found = rows_.find(class_id); found != rows_.end()) return found->second;
  return is_treasure_box(class_id) ? treasure_row_ : default_row_;
}

}  // namespace kelvanor::ai
