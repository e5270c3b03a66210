// How a companion treats one kind of monster (`Tactic`) or one class of
// player (`PvpTactic`), the built-in rows, and the per-frame lookup table of
// monster rows.
//
// Owns: `Tactic`, `PvpTactic`, `TacticTable`, the built-in row lists.
// Threads: main thread. Failure: none; a lookup always finds a row.
#pragma once

#include <kelvanor/ai/consts.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelvanor::ai {

// One monster row of the settings, members in their written key order. The
// initialisers are the built-in default row's values.
struct Tactic {
  std::uint32_t id = 0;  // the monster class; 0 and 13 name the fallback rows
  std::string name = "Default";
  BasicTactic basic = BasicTactic::AttackMed;
  SkillUse skill = SkillUse::always();
  KiteTactic kite = KiteTactic::React;
  CastTactic cast = CastTactic::React;
  PushbackTactic pushback = PushbackTactic::Never;
  std::int32_t debuff = 0;
  SkillClass skill_class = SkillClass::Both;
  RescueTactic rescue = RescueTactic::Never;
  std::int32_t sp = -1;  // -1: the companion's attack-skill SP reserve applies
  SnipeTactic snipe = SnipeTactic::Ok;
  KsTactic ks = KsTactic::Never;
  float weight = 1.0F;
  ChaseTactic chase = ChaseTactic::Normal;

  // A fresh copy of the built-in default row (id 0, "Default").
  [[nodiscard]] static Tactic default_row();
  // The built-in row of treasure boxes (id 13, "Treasure Box").
  [[nodiscard]] static Tactic treasure_row();

  friend bool operator==(const Tactic&, const Tactic&) = default;
};

// One player row of the settings, members in their written key order.
struct PvpTactic {
  std::int32_t key = 0;  // the friend class it applies to; 0 for any class
  BasicTactic basic = BasicTactic::Ignore;
  SkillUse skill = SkillUse::never();
  KiteTactic kite = KiteTactic::Never;
  CastTactic cast = CastTactic::Passive;
  PushbackTactic pushback = PushbackTactic::Never;
  std::int32_t debuff = 0;
  SkillClass skill_class = SkillClass::Both;
  RescueTactic rescue = RescueTactic::Never;

  friend bool operator==(const PvpTactic&, const PvpTactic&) = default;
};

// Fresh lists of the built-in rows: the homunculus' monster rows, the
// mercenary's, and the player rows each companion starts with.
[[nodiscard]] std::vector<Tactic> default_tactics();
[[nodiscard]] std::vector<Tactic> default_merc_tactics();
[[nodiscard]] std::vector<PvpTactic> default_pvp_tactics();

// The monster rows by class id, with the rows that classes without their own
// row fall back on.
class TacticTable {
 public:
  // The table of the built-in homunculus rows.
  TacticTable();

  // Copies the rows; of two rows with one id the later wins. The default row
  // is the id-0 row, else the built-in one; the treasure row the id-13 row,
  // else the built-in one.
  [[nodiscard]] static TacticTable from_rows(std::span<const Tactic> rows);

  // The class's own row; else the treasure row for the treasure box classes
  // (1324 to 1363, 1938 to 1946); else the default row.
  [[nodiscard]] const Tactic& resolve(std::uint32_t class_id) const;

 private:
  struct Empty {};
  explicit TacticTable(Empty /*unused*/) {}

  std::unordered_map<std::uint32_t, Tactic> rows_;
  Tactic default_row_;
  Tactic treasure_row_;
};

}  // namespace kelvanor::ai
