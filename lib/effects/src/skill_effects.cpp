#include "mercenary_equivalent.hpp"

#include <kelvanor/effects/skill_effects.hpp>

#include <algorithm>
#include <array>
#include <cstddef>

namespace kelvanor::effects::skill_effects {
namespace {

using models::enums::EffectId;
using models::enums::SkillEnum;

// Row types of the generated tables (data/*.tsv), fields in column order.
struct SkillRow {
  SkillEnum skill;
};
struct SkillEffectRow {
  SkillEnum skill;
  EffectId effect;
};
struct SkillEffectsRow {
  SkillEnum skill;
  std::span<const EffectId> effects;
};
struct EquivalentRow {
  SkillEnum skill;
  SkillEnum equivalent;
};
struct HitDelayRow {
  SkillEnum skill;
  // Frames of 1/60 s.
  std::uint32_t frames;
};

#include "begin_cast_effects_table.inc"
#include "caster_skill_effects_table.inc"
#include "fire_glyph_effects_table.inc"
#include "ground_cast_skills_table.inc"
#include "ground_placed_effects_table.inc"
#include "mercenary_equivalents_table.inc"
#include "target_skill_effects_table.inc"

constexpr float kFramesPerSecond = 60.0F;

// Everything the tables say of one skill, so that each lookup is one access
// by its place in the enumeration.
struct Slot {
  EffectList begin_cast;
  EffectList fire_glyph;
  EffectList caster;
  EffectList placed;
  EffectList on_target;
  EffectList trail;
  EffectList on_hit;
  std::uint32_t hit_frames = 0;
  std::uint16_t equivalent = 0;
  bool ground = false;
  bool cast_on_use = false;
};

constexpr auto kSlots = [] {
  std::array<Slot, SkillEnum::kCount> slots{};
  for (std::size_t i = 0; i < slots.size(); ++i)
    slots[i].equivalent = static_cast<std::uint16_t>(i);
  for (const auto& row : kMercenaryEquivalents) {
    slots[row.skill.index()].equivalent = static_cast<std::uint16_t>(row.equivalent.index());
  }
  for (const auto& row : kBeginCastEffects) slots[row.skill.index()].begin_cast = row.effects;
  for (const auto& row : kCasterSkillEffects) slots[row.skill.index()].caster = row.effects;
  for (const auto& row : kFireGlyphEffects) slots[row.skill.index()].fire_glyph = {&row.effect, 1};
  for (const auto& row : kGroundPlacedEffects) slots[row.skill.index()].placed = {&row.effect, 1};
  for (const auto& row : kGroundCastSkills) slots[row.skill.index()].ground = true;
  for (const auto& row : kCastOnUseSkills) slots[row.skill.index()].cast_on_use = true;
  for (const auto& row : kTargetOnTarget) slots[row.skill.index()].on_target = row.effects;
  for (const auto& row : kTargetTrail) slots[row.skill.index()].trail = row.effects;
  for (const auto& row : kTargetOnHit) slots[row.skill.index()].on_hit = row.effects;
  for (const auto& row : kTargetHitDelays) slots[row.skill.index()].hit_frames = row.frames;
  return slots;
}();

const Slot& slot(SkillEnum skill) { return kSlots[skill.index()]; }

constexpr EffectId kSevenwindAuras[] = {
    EffectId::Beginasura1, EffectId::Beginasura2, EffectId::Beginasura3, EffectId::Beginasura4,
    EffectId::Beginasura5, EffectId::Beginasura6, EffectId::Beginasura7};
constexpr EffectId kSlimes[] = {EffectId::Slim, EffectId::Slim2, EffectId::Slim3};

constexpr EffectId kHit1[] = {EffectId::Hit1};
constexpr EffectId kCriticalHit[] = {EffectId::Hit2, EffectId::Hit1};
constexpr EffectId kLineHit[] = {EffectId::Hitline7};
constexpr EffectId kFireHit[] = {EffectId::Firehit};
constexpr EffectId kColdHit[] = {EffectId::Coldhit};
constexpr EffectId kWindHit[] = {EffectId::Windhit};
constexpr EffectId kHolyHit[] = {EffectId::Holyhit};
constexpr EffectId kEarthHit[] = {EffectId::Earthhit};
constexpr EffectId kDarkHit[] = {EffectId::Hitdark};
constexpr EffectId kBlueHit[] = {EffectId::BlueHit};

// Jobs from this place on (the Taekwon line) strike with a line hit.
constexpr std::uint8_t kLastPlainHitJob = 66;
// Skill ids of the Taekwon and soul-linker skills, which show no generic hit.
constexpr std::uint32_t kNoHitFirstId = 411;
constexpr std::uint32_t kNoHitLastId = 472;
// Skills from this id on show no generic hit.
constexpr std::uint32_t kNoHitFromId = 493;

// The generic hit effect of a skill's hit.
EffectList primary_of(SkillEnum skill) {
  switch (skill.index()) {
    case SkillEnum::SmMagnum:
    case SkillEnum::MsMagnum:
    case SkillEnum::MgFireball:
    case SkillEnum::MgFirebolt:
      return kFireHit;
    case SkillEnum::MgColdbolt:
    case SkillEnum::MgFrostdiver:
      return kColdHit;
    case SkillEnum::MgLightningbolt:
      return kWindHit;
    case SkillEnum::AllResurrection:
      return kHolyHit;
    case SkillEnum::WzEarthspike:
    case SkillEnum::WzHeavendrive:
      return kEarthHit;
    case SkillEnum::NpcDarknessattack:
      return kDarkHit;
    case SkillEnum::SlStin:
    case SkillEnum::SlStun:
      return kBlueHit;
    // Skills whose own hit effect stands alone.
    case SkillEnum::KnPierce:
    case SkillEnum::KnBrandishspear:
    case SkillEnum::KnSpearstab:
    case SkillEnum::KnSpearboomerang:
    case SkillEnum::HtBlitzbeat:
    case SkillEnum::NpcWaterattack:
    case SkillEnum::NpcGroundattack:
    case SkillEnum::NpcFireattack:
    case SkillEnum::NpcWindattack:
    case SkillEnum::NpcPoisonattack:
    case SkillEnum::NpcHolyattack:
    case SkillEnum::NpcUndeadattack:
    case SkillEnum::LkSpiralpierce:
    case SkillEnum::NpcFirebreath:
    case SkillEnum::MlPierce:
    case SkillEnum::MlBrandish:
    case SkillEnum::MlSpiralpierce:
      return {};
    default:
      break;
  }
  const std::uint32_t id = mercenary_equivalent(skill).id();
  if (id >= kNoHitFirstId && id <= kNoHitLastId) return {};
  return id < kNoHitFromId ? EffectList{kHit1} : EffectList{};
}

}  // namespace

SkillEnum mercenary_equivalent(SkillEnum skill) {
  return SkillEnum(static_cast<SkillEnum::Member>(slot(skill).equivalent));
}

std::vector<EffectId> HitEffects::iter() const {
  std::vector<EffectId> ids(primary.begin(), primary.end());
  ids.insert(ids.end(), on_hit.begin(), on_hit.end());
  return ids;
}

EffectList begin_cast_effect(SkillEnum skill) { return slot(skill).begin_cast; }

bool is_ground_cast(SkillEnum skill) { return slot(skill).ground; }

EffectId sevenwind_aura(std::uint16_t level) {
  const auto step = std::clamp<std::uint16_t>(level, 1, std::size(kSevenwindAuras));
  return kSevenwindAuras[step - 1];
}

EffectList fire_glyph_effect(SkillEnum skill) { return slot(skill).fire_glyph; }

bool caster_cast_on_use(SkillEnum skill) { return slot(skill).cast_on_use; }

EffectList caster_skill_effects(SkillEnum skill) { return slot(skill).caster; }

std::optional<std::uint8_t> potion_throw_index(SkillEnum skill, std::uint16_t level) {
  if (skill == SkillEnum::AmPotionpitcher) {
    return static_cast<std::uint8_t>(std::clamp<std::uint16_t>(level, 1, 5));
  }
  if (skill == SkillEnum::CrSlimpitcher) {
    if (level < 6) return 6;
    return level < 10 ? 7 : 8;
  }
  return std::nullopt;
}

EffectList ground_placed_effect(SkillEnum skill, std::uint16_t level) {
  if (skill == SkillEnum::CrSlimpitcher) {
    const std::size_t step = level <= 5 ? 0 : (level < 10 ? 1 : 2);
    return {&kSlimes[step], 1};
  }
  return slot(skill).placed;
}

TargetSkillEffects target_skill_effects(SkillEnum skill) {
  const Slot& s = slot(skill);
  return {s.on_target, s.trail, s.on_hit, static_cast<float>(s.hit_frames) / kFramesPerSecond};
}

HitEffects derive_hit_effect(std::optional<SkillEnum> skill, bool critical,
                             std::uint8_t attacker_job, bool self_hit, std::uint16_t hit_index) {
  if (self_hit) return {};
  if (!skill) {
    if (critical) return {kCriticalHit, {}, false};
    return {attacker_job > kLastPlainHitJob ? EffectList{kLineHit} : EffectList{kHit1}, {}, false};
  }
  const EffectList listed = slot(*skill).on_hit;
  HitEffects out;
  out.spins_target =
      std::find(listed.begin(), listed.end(), EffectId::Sonicblowhit) != listed.end();
  if (hit_index == 0 && !out.spins_target) out.on_hit = listed;
  out.primary = primary_of(*skill);
  return out;
}

bool suppresses_visuals_on_damage(SkillEnum skill, std::int32_t damage) {
  return damage != 0 && mercenary_equivalent(skill) == SkillEnum::AllResurrection;
}

}  // namespace kelvanor::effects::skill_effects
