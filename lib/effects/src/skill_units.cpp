#include "entry_sprite.hpp"

#include <kelvanor/effects/skill_units.hpp>

#include <algorithm>
#include <array>

namespace kelvanor::effects::skill_units {
namespace {

using models::enums::EffectId;

// Row types of the generated tables (data/skill_unit_effects.tsv).
struct SkillUnitEffectRow {
  int unit_type;
  // With the skill-effects display setting on, and off.
  EffectId shown;
  EffectId hidden;
};
struct TrapTriggerRow {
  int unit_type;
  EffectId effect;
};

#include "skill_unit_effects_table.inc"

}  // namespace

std::optional<EffectId> skill_unit_effect(std::uint8_t unit_type, bool show_skill_effects) {
  for (const auto& row : kSkillUnitEffects) {
    if (row.unit_type == unit_type) return show_skill_effects ? row.shown : row.hidden;
  }
  return std::nullopt;
}

std::optional<EffectId> trap_trigger_effect(std::uint8_t unit_type) {
  for (const auto& row : kTrapTriggerEffects) {
    if (row.unit_type == unit_type) return row.effect;
  }
  return std::nullopt;
}

std::vector<std::string_view> skill_unit_sprite_paths() {
  std::vector<std::string_view> paths;
  const auto add = [&paths](std::optional<EffectId> id) {
    if (!id) return;
    const auto entry = table::effect_entry(*id);
    if (!entry) return;
    if (const auto path = table::entry_sprite_path(*entry)) paths.push_back(*path);
  };
  for (int type = 0; type <= 0xFF; ++type) {
    const auto unit_type = static_cast<std::uint8_t>(type);
    add(skill_unit_effect(unit_type, true));
    add(skill_unit_effect(unit_type, false));
    add(trap_trigger_effect(unit_type));
  }
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  return paths;
}

}  // namespace kelvanor::effects::skill_units
