// Which animation action a unit draws for its state, the attack key frame,
// the skill motions and the bobbing of floating units.
#include <kelvanor/formats/act.hpp>
#include <kelvanor/game/entity.hpp>
#include <kelvanor/game/skill_action.hpp>
#include <kelvanor/models/enums/class.hpp>

#include <optional>

#include "taekwon_motion.hpp"

namespace kelvanor::game {
namespace {

using models::enums::JobName;

constexpr std::uint64_t kCastAction = 12;
constexpr std::uint64_t kNonJobAttack = 5;
constexpr std::uint16_t kHoverClass = 4048;

std::optional<JobName> job_of(std::uint16_t class_id) {
  const auto job = JobName::try_from_value(class_id);
  if (!job) return std::nullopt;
  return *job;
}

bool is_male(std::uint8_t sex) { return sex == 1; }

bool in(std::uint8_t w, std::uint8_t first, std::uint8_t last) { return w >= first && w <= last; }

bool is_katar_or_dual(std::uint8_t w) { return w == 16 || in(w, 26, 31); }

// Whether a job with a weapon of type `w` uses the second attack motion.
bool second_motion_with_weapon(JobName job, bool male, std::uint8_t w) {
  switch (job) {
    case JobName::Novice:
    case JobName::SuperNovice:
    case JobName::NoviceHigh:
    case JobName::BabyNovice:
    case JobName::SuperBaby:
      return male ? w != 1 : w == 1;
    case JobName::Mage:
    case JobName::Merchant:
    case JobName::MageHigh:
    case JobName::MerchantHigh:
    case JobName::BabyMage:
    case JobName::BabyMerchant:
      return w == 1;
    case JobName::Swordsman:
    case JobName::Knight:
    case JobName::Crusader:
    case JobName::SwordsmanHigh:
    case JobName::LordKnight:
    case JobName::Paladin:
    case JobName::BabySwordsman:
    case JobName::BabyKnight:
    case JobName::BabyCrusader:
      return w == 4 || w == 5;
    case JobName::Archer:
    case JobName::ArcherHigh:
    case JobName::BabyArcher:
      return w != 11;
    case JobName::Priest:
    case JobName::HighPriest:
    case JobName::BabyPriest:
      return w == 15;
    case JobName::Wizard:
    case JobName::HighWizard:
    case JobName::BabyWizard:
    case JobName::SoulLinker:
      return male ? w == 1 : (w == 10 || w == 24);
    case JobName::Blacksmith:
    case JobName::Alchemist:
    case JobName::Whitesmith:
    case JobName::Creator:
    case JobName::BabyBlacksmith:
    case JobName::BabyAlchemist:
      return w == 2 || in(w, 6, 8);
    case JobName::Assassin:
    case JobName::AssassinCross:
    case JobName::BabyAssassin:
      return is_katar_or_dual(w);
    case JobName::Monk:
    case JobName::Champion:
    case JobName::BabyMonk:
      return w == 12;
    case JobName::Sage:
    case JobName::Professor:
    case JobName::BabySage:
      return w == 5 || w == 10 || w == 15 || w == 24;
    case JobName::Gunslinger:
      return in(w, 18, 21);
    case JobName::Ninja:
      return w == 23;
    case JobName::Thief:
    case JobName::Hunter:
    case JobName::Rogue:
    case JobName::Bard:
    case JobName::Dancer:
    case JobName::ThiefHigh:
    case JobName::Sniper:
    case JobName::Stalker:
    case JobName::Clown:
    case JobName::Gypsy:
    case JobName::BabyThief:
    case JobName::BabyHunter:
    case JobName::BabyRogue:
    case JobName::BabyBard:
    case JobName::BabyDancer:
      return w == 11;
    default:  // acolytes, wedding and seasonal outfits, the taekwon line
      return false;
  }
}

// Motion type 8 (by job): the ready pose for some jobs, the cast pose for
// the others.
std::uint64_t job_motion_action(std::optional<JobName> job, bool male) {
  if (!job) return kCastAction;
  switch (*job) {
    case JobName::Crusader:
    case JobName::Bard:
    case JobName::Dancer:
    case JobName::Gunslinger:
    case JobName::BabyCrusader:
    case JobName::BabyBard:
    case JobName::BabyDancer:
    case JobName::Taekwon:
    case JobName::StarGladiator:
    case JobName::StarGladiatorUnion:
      return 4;
    case JobName::Monk:
    case JobName::Champion:
    case JobName::BabyMonk:
      return male ? kCastAction : 4;
    default:
      return kCastAction;
  }
}

using detail::taekwon_step;

}  // namespace

std::uint64_t Entity::attack_action_for_weapon() const {
  const auto job = job_of(class_);
  if (!job) return kNonJobAttack;
  if (*job == JobName::Taekwon || *job == JobName::StarGladiator ||
      *job == JobName::StarGladiatorUnion) {
    return attack_variant ? 11 : 10;
  }
  if (weapon_type == 255) {
    switch (*job) {
      case JobName::Archer:
      case JobName::Monk:
      case JobName::ArcherHigh:
      case JobName::Champion:
      case JobName::BabyArcher:
      case JobName::BabyMonk:
        return 11;
      default:
        return 10;
    }
  }
  return second_motion_with_weapon(*job, is_male(sex), weapon_type) ? 11 : 10;
}

std::uint64_t Entity::attack_action_index() const {
  switch (type) {
    case EntityType::Player:
      return attack_action_for_weapon();
    case EntityType::Mercenary:
      return 10;
    default:
      return 2;
  }
}

bool Entity::is_second_attack() const {
  return type == EntityType::Player && attack_action_for_weapon() == 11;
}

std::uint64_t Entity::action_index() const {
  const bool monster_like =
      type == EntityType::Npc || type == EntityType::Monster || type == EntityType::Homunculus;
  switch (state) {
    case EntityState::Standing:
      return 0;
    case EntityState::Moving:
      return 1;
    case EntityState::Sitting:
      return monster_like ? 0 : 2;
    case EntityState::Attacking:
      return monster_like ? 2 : attack_action_index();
    case EntityState::Casting:
      return monster_like ? 2 : kCastAction;
    case EntityState::SkillExec:
      if (monster_like) return 2;
      return type == EntityType::Mercenary ? 10 : skill_exec_action_index();
    case EntityState::ReadyFight:
      return monster_like ? 0 : 4;
    case EntityState::Hurt:
      return monster_like ? 3 : 6;
    case EntityState::Dead:
      return monster_like ? 4 : 8;
    case EntityState::Pickup:
      return monster_like ? 0 : 3;
  }
  return 0;
}

namespace {

// A player's action 5 (the attack of a class that is no job) falls back to
// the first attack motion when the sprite does not animate group 5.
std::uint64_t resolve_static_group(const Entity& unit, std::uint64_t index,
                                   const formats::act::ActFile& act) {
  if (unit.type != EntityType::Player || index != kNonJobAttack) return index;
  return act.action_group_is_static(kNonJobAttack) ? 10 : kNonJobAttack;
}

}  // namespace

std::uint64_t Entity::resolved_action_index(const formats::act::ActFile& act) const {
  return resolve_static_group(*this, action_index(), act);
}

std::uint64_t Entity::resolved_attack_action_index(const formats::act::ActFile& act) const {
  return resolve_static_group(*this, attack_action_index(), act);
}

std::uint64_t Entity::skill_exec_action_index() const {
  if (!skill_in_use) return kCastAction;
  switch (skill_action::skill_motion_type(*skill_in_use)) {
    case 0:
      return attack_action_index();
    case 1:
      return 5;
    case 2:
      return 10;
    case 3:
      return 3;
    case 6:
      return 0;
    case 7:
      return 1;
    case skill_action::kMotionByJob:
      return job_motion_action(job_of(class_), is_male(sex));
    case 9: {
      const auto* step = taekwon_step(*skill_in_use);
      return step ? step->action : 0;
    }
    default:  // motion types 4 and 5
      return kCastAction;
  }
}

std::uint64_t Entity::skill_exec_start_frame() const {
  if (!skill_in_use) return 1;
  switch (skill_action::skill_motion_type(*skill_in_use)) {
    case 4:
    case 5:
    case skill_action::kMotionByJob:
      return 1;
    case 9: {
      const auto* step = taekwon_step(*skill_in_use);
      return step ? step->start_frame : 0;
    }
    default:
      return 0;
  }
}

void Entity::apply_skill_motion_override() {
  if (!skill_in_use ||
      skill_action::skill_motion_type(*skill_in_use) != skill_action::kMotionByJob) {
    return;
  }
  const auto job = job_of(class_);
  if (!job) return;
  const auto set = [this](std::uint8_t kind, std::uint32_t frames, std::uint64_t start, float ms,
                          bool first, bool second) {
    action_override.kind = kind;
    if (kind == ActionOverride::kWithFrameCount) action_override.frame_count = frames;
    action_override.action_index = kCastAction;
    action_override.start_frame = start;
    action_override.duration_ms = ms;
    action_override.first_flag = first;
    action_override.second_flag = second;
    action_override.third_flag = false;
  };
  switch (*job) {
    case JobName::Monk:
    case JobName::Champion:
    case JobName::BabyMonk:
      if (is_male(sex)) set(ActionOverride::kPlain, 0, 0, 400, true, false);
      return;
    case JobName::Paladin:
    case JobName::Clown:
    case JobName::Gypsy:
      set(ActionOverride::kPlain, 0, 0, 400, true, false);
      return;
    case JobName::Gunslinger:
      set(ActionOverride::kWithFrameCount, 3, 0, 1000, false, true);
      return;
    case JobName::Ninja:
      set(ActionOverride::kWithFrameCount, 5, 2, 1000, false, true);
      return;
    default:
      return;
  }
}

float Entity::player_attack_keyframe() const {
  const auto job = job_of(class_);
  if (!is_second_attack()) {
    if (job == JobName::Thief) return 5.75f;
    if (job == JobName::Merchant) return 5.85f;
    return 6.0f;
  }
  if (job == JobName::Novice || job == JobName::SuperNovice || job == JobName::SuperBaby) {
    return is_male(sex) ? 3.0f : 6.0f;
  }
  if (is_katar_or_dual(weapon_type) &&
      (job == JobName::Assassin || job == JobName::AssassinCross || job == JobName::BabyAssassin)) {
    return 5.85f;
  }
  return 6.0f;
}

void Entity::roll_attack_variant(std::uint32_t random) {
  if (is_taekwon_job(class_)) attack_variant = random % 10 < 7;
}

void Entity::tick_hover(float dt, bool keep_hovering) {
  if (class_ != kHoverClass && hover.height == 0) return;
  hover.accumulator += dt * 60.0f;
  if (hover.accumulator < 1.0f) return;
  const auto frames = static_cast<std::uint32_t>(hover.accumulator);
  hover.accumulator -= static_cast<float>(frames);
  const bool hovering =
      (class_ == kHoverClass && (state == EntityState::Standing || state == EntityState::Moving ||
                                 state == EntityState::Sitting)) ||
      keep_hovering;
  const std::uint16_t target = state == EntityState::Sitting ? 100 : 20;
  for (std::uint32_t frame = 0; frame < frames; ++frame) {
    hover.angle = static_cast<std::uint16_t>((hover.angle + 2) % 360);
    if (hovering) {
      if (hover.angle % 30 != 0) continue;
      if (hover.height < target)
        ++hover.height;
      else if (hover.height > target)
        --hover.height;
    } else if (hover.height > 0) {
      --hover.height;
    }
  }
}

}  // namespace kelvanor::game
