#include <kelvanor/game/gm.hpp>

#include <fmt/format.h>

#include <cstdint>

namespace kelvanor::game::gm {
namespace {

// The record keeps the wire's 16 bits; the values are signed.
std::int16_t s(std::uint16_t value) { return static_cast<std::int16_t>(value); }

}  // namespace

std::array<std::string, 4> GmStatus::lines() const {
  const event::GmStatusRecord& r = record;
  return {
      fmt::format("STR {}  AGI {}  VIT {}  INT {}  DEX {}  LUK {}", r.str, r.agi, r.vit, r.int_,
                  r.dex, r.luk),
      fmt::format("Point cost: STR {}  AGI {}  VIT {}  INT {}  DEX {}  LUK {}", r.standard_str,
                  r.standard_agi, r.standard_vit, r.standard_int, r.standard_dex, r.standard_luk),
      fmt::format("ATK {}+{}  MATK {}~{}  HIT {}  CRIT {}", s(r.att_power), s(r.refining_power),
                  s(r.min_matt_power), s(r.max_matt_power), s(r.hit_success_value),
                  s(r.critical_success_value)),
      fmt::format("DEF {}+{}  MDEF {}+{}  FLEE {}+{}  ASPD {}+{}", s(r.itemdef_power),
                  s(r.plusdef_power), s(r.mdef_power), s(r.plusmdef_power),
                  s(r.avoid_success_value), s(r.plus_avoid_success_value), s(r.aspd),
                  s(r.plus_aspd)),
  };
}

std::string manner_given_line(bool plus, std::string_view giver) {
  return fmt::format("You received a {} manner point from {}.", plus ? "plus" : "minus", giver);
}

}  // namespace kelvanor::game::gm
