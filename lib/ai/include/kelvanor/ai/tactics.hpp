// How a companion treats one kind of monster (`Tactic`) or one class of
// player (`PvpTactic`), and the per-frame lookup table of monster rows.
//
// Owns: `Tactic`, `PvpTactic`, `TacticTable`. Threads: main thread.
// Failure: none.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

namespace kelvanor::ai {

// One monster row of the settings.
struct Tactic {
  std::uint32_t id = 0;  // the monster class
  std::string name;
  std::int32_t basic = 3;

  friend bool operator==(const Tactic&, const Tactic&) = default;
};

// One player row of the settings.
struct PvpTactic {
  std::int32_t key = 0;  // the friend class it applies to
  std::int32_t basic = 0;

  friend bool operator==(const PvpTactic&, const PvpTactic&) = default;
};

// The monster rows by class id.
class TacticTable {
 public:
  // Copies the rows; of two rows with one id the later wins.
  [[nodiscard]] static TacticTable from_rows(std::span<const Tactic> rows);

  [[nodiscard]] const std::map<std::uint32_t, Tactic>& rows() const { return rows_; }

 private:
  std::map<std::uint32_t, Tactic> rows_;
};

}  // namespace kelvanor::ai
