// Skills the companion uses of its own accord (buffs, heals, the guard on
// the owner, attack skills) and the plain attack.
#include <kelvanor/ai/companion_ai.hpp>
#include <kelvanor/ai/skill_table.hpp>

#include "engine_support.hpp"

#include <algorithm>

namespace kelvanor::ai {

namespace {

constexpr std::uint32_t kGuardSpacingMs = 3000;
constexpr std::uint32_t kDefaultAttackDelayMs = 1000;

// The first learned entry of the skill (level 0 is not learned).
const CompanionSkill* learned(const AiContext& context, std::uint16_t skill) {
  for (const auto& entry : context.skills) {
    if (entry.skill == skill && entry.level > 0) return &entry;
  }
  return nullptr;
}

// The first skill of the purpose the companion has learned.
const CompanionSkill* skill_for(const AiContext& context, bool mercenary,
                                std::optional<std::int32_t> family, SkillPurpose purpose) {
  if (!mercenary && !family) return nullptr;
  for (const auto id : purpose_skills(mercenary, family.value_or(0), purpose)) {
    if (const auto* entry = learned(context, id)) return entry;
  }
  return nullptr;
}

bool affordable(const AiContext& context, const CompanionSkill& skill) {
  return context.sp >= skill.sp_cost;
}

std::uint32_t skill_delay(const AiContext& context) {
  return static_cast<std::uint32_t>(std::max(context.auto_skill_delay, 0));
}

AiIntent use_skill(const CompanionSkill& skill, std::uint8_t level, std::uint32_t target) {
  return AiIntent{
      .kind = AiIntent::UseSkill, .level = level, .skill = skill.skill, .target = target};
}

}  // namespace

bool CompanionAi::cast_held_back(std::uint16_t skill) const {
  return cast_pending && cast_skill == skill && clock < cast_wait_until;
}

void CompanionAi::note_skill_use(std::uint16_t skill, std::uint8_t level,
                                 const AiContext& context) {
  skill_lockout = clock + skill_delay(context);
  cast_pending = true;
  cast_skill = skill;
  cast_wait_until = clock + cast_wait(skill, level);
}

bool CompanionAi::do_auto_buffs(const AiContext& context, std::int32_t phase,
                                std::vector<AiIntent>& intents) {
  const bool mercenary = kind_ == kMercenary;
  const auto family = homunculus_family(context.companion_type);
  struct Buff {
    std::int32_t setting;
    std::uint32_t& next;
    SkillPurpose purpose;
  };
  // The offensive buff first; when it is not due or cannot be cast, the
  // defensive one may go in the same call.
  for (const Buff buff :
       {Buff{context.use_offensive_buff, next_offensive_buff, SkillPurpose::OffensiveBuff},
        Buff{context.use_defensive_buff, next_defensive_buff, SkillPurpose::DefensiveBuff}}) {
    if (buff.setting != phase || clock < buff.next) continue;
    const auto* skill = skill_for(context, mercenary, family, buff.purpose);
    if (skill == nullptr || !affordable(context, *skill)) continue;
    intents.push_back(use_skill(*skill, skill->level, context.companion_id));
    note_skill_use(skill->skill, skill->level, context);
    buff.next = skill_lockout + buff_duration(skill->skill, skill->level);
    return true;
  }
  return false;
}

bool CompanionAi::auto_heal(const AiContext& context, std::vector<AiIntent>& intents) {
  if (context.use_auto_heal <= 0) return false;
  const auto family = homunculus_family(context.companion_type);
  if (!family) return false;
  const bool on_owner = *family == 1;
  if (!on_owner && *family != 0) return false;
  const auto* skill = skill_for(context, false, family,
                                on_owner ? SkillPurpose::HealOwner : SkillPurpose::HealSelf);
  if (skill == nullptr || !affordable(context, *skill) || cast_held_back(skill->skill)) {
    return false;
  }
  std::uint32_t heal_target = 0;
  if (on_owner) {
    if (std::int64_t{context.owner_hp.value_or(100)} >= context.heal_owner_hp) return false;
    heal_target = context.owner_id;
  } else {
    if (engine::hp_percent(context) >= context.heal_self_hp) return false;
    heal_target = context.companion_id;
  }
  intents.push_back(use_skill(*skill, skill->level, heal_target));
  note_skill_use(skill->skill, skill->level, context);
  return true;
}

bool CompanionAi::guard_owner(const AiContext& context, std::vector<AiIntent>& intents) {
  if (!context.use_castle_defend || context.skills.empty()) return false;
  const auto family = homunculus_family(context.companion_type);
  if (family != 2) return false;
  const auto* skill = skill_for(context, false, family, SkillPurpose::Guard);
  if (skill == nullptr || !affordable(context, *skill) || clock < next_castle) return false;
  const auto attackers = std::count_if(context.actors.begin(), context.actors.end(), [&](auto& a) {
    return a.hostile != 0 && a.target.value_or(0) == context.owner_id;
  });
  if (attackers < context.castle_defend_threshold) return false;
  // The guard keeps clear of the lockout and the hold-back of other skills.
  intents.push_back(use_skill(*skill, skill->level, context.owner_id));
  next_castle = clock + kGuardSpacingMs;
  return true;
}

bool CompanionAi::attack_skill(const AiContext& context, std::vector<AiIntent>& intents) {
  const auto* skill = skill_for(context, kind_ == kMercenary,
                                homunculus_family(context.companion_type), SkillPurpose::Attack);
  const auto* unit = engine::find_actor(context, target);
  if (skill == nullptr || unit == nullptr) return false;
  const Tactic& row = engine::resolve(context, unit->class_);
  std::uint8_t level = skill->level;
  switch (row.skill.kind) {
    case SkillUse::Kind::Never:
      return false;
    case SkillUse::Kind::Always:
      break;
    case SkillUse::Kind::Uses:
      if (uses_on_target >= row.skill.amount) return false;
      break;
    case SkillUse::Kind::OnceAtLevel:
      if (uses_on_target != 0) return false;
      level = std::min(level, row.skill.amount);
      break;
  }
  if (cast_held_back(skill->skill)) return false;
  const auto distance = cell_distance(engine::companion_cell(context), engine::cell_of(*unit));
  if (std::int64_t{skill->range} < distance) return false;
  const std::int64_t reserve = row.sp == -1 ? context.attack_skill_reserve_sp : row.sp;
  if (std::int64_t{context.sp} - reserve < skill->sp_cost) return false;

  intents.push_back(use_skill(*skill, level, target));
  ++uses_on_target;
  note_skill_use(skill->skill, level, context);
  // Watched by the success check of the next steps.
  verify = true;
  sp_at_cast = context.sp;
  cast_clock = clock;
  return true;
}

void CompanionAi::emit_attack(std::uint32_t companion_id, std::uint32_t attack_delay,
                              std::vector<AiIntent>& intents) {
  if (target == 0 || target == companion_id) {
    drop_target();
    return;
  }
  if (clock < next_attack) return;
  intents.push_back(AiIntent{.kind = AiIntent::Attack, .target = target});
  next_attack = clock + (attack_delay == 0 ? kDefaultAttackDelayMs : attack_delay);
}

}  // namespace kelvanor::ai
