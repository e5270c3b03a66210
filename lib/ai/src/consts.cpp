#include <kelvanor/ai/consts.hpp>

#include <cstdlib>

namespace kelvanor::ai {

BasicTactic basic_tactic_from_number(std::int32_t number) {
  if (number < -2 || number > 15 || number == 1 || number == 6) return BasicTactic::AttackMed;
  return static_cast<BasicTactic>(number);
}

SkillUse skill_use_from_number(std::int32_t number) {
  if (number == 0) return SkillUse::never();
  if (number == 100) return SkillUse::always();
  // Widened first: the magnitude of the lowest 32-bit integer does not fit.
  const auto magnitude =
      static_cast<std::uint8_t>(std::llabs(static_cast<long long>(number)) % 256);
  return number > 0 ? SkillUse::uses(magnitude) : SkillUse::once_at_level(magnitude);
}

std::int32_t to_number(SkillUse value) {
  switch (value.kind) {
    case SkillUse::Kind::Never:
      return 0;
    case SkillUse::Kind::Always:
      return 100;
    case SkillUse::Kind::Uses:
      return value.amount;
    case SkillUse::Kind::OnceAtLevel:
      return -static_cast<std::int32_t>(value.amount);
  }
  return 0;
}

CastTactic cast_tactic_from_number(std::int32_t number) {
  return number == 0 ? CastTactic::Passive : CastTactic::React;
}

KsTactic ks_tactic_from_number(std::int32_t number) {
  return number == -1 || number == 1 ? static_cast<KsTactic>(number) : KsTactic::Never;
}

ChaseTactic chase_tactic_from_number(std::int32_t number) {
  return number >= 0 && number <= 2 ? static_cast<ChaseTactic>(number) : ChaseTactic::Normal;
}

KiteTactic kite_tactic_from_number(std::int32_t number) {
  return number == 0 || number == 2 ? static_cast<KiteTactic>(number) : KiteTactic::React;
}

PushbackTactic pushback_tactic_from_number(std::int32_t number) {
  return number == 1 || number == 2 ? static_cast<PushbackTactic>(number) : PushbackTactic::Never;
}

SkillClass skill_class_from_number(std::int32_t number) {
  return number >= 0 && number <= 10 ? static_cast<SkillClass>(number) : SkillClass::Both;
}

RescueTactic rescue_tactic_from_number(std::int32_t number) {
  return number >= 0 && number <= 5 ? static_cast<RescueTactic>(number) : RescueTactic::Never;
}

SnipeTactic snipe_tactic_from_number(std::int32_t number) {
  return number == 0 ? SnipeTactic::Disable : SnipeTactic::Ok;
}

}  // namespace kelvanor::ai
