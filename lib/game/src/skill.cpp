#include <kelvanor/common/log.hpp>
#include <kelvanor/game/event_records.hpp>
#include <kelvanor/game/skill.hpp>
#include <kelvanor/resources/paths.hpp>

#include <algorithm>
#include <utility>

namespace kelvanor::game::skill {
namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool reads_random(std::string_view text) {
  constexpr std::string_view kRandom = "random";
  return text.size() == kRandom.size() &&
         std::equal(text.begin(), text.end(), kRandom.begin(),
                    [](char a, char b) { return ascii_lower(a) == b; });
}

// The use level after the learned level changes.
std::int16_t adjusted_use_level(std::int16_t use_level, std::int16_t level) {
  if (level < 1) return 0;
  return std::clamp<std::int16_t>(use_level, 1, level);
}

SkillData data_of(const SkillInfo& info) {
  SkillData data;
  data.skill = info.skill;
  data.level = static_cast<std::int16_t>(info.level);
  data.use_level_ = data.level;
  data.sp = info.sp;
  data.range = info.range;
  data.upgradable = info.upgradable ? 1 : 0;
  data.target_type = info.target_type;
  return data;
}

}  // namespace

std::string skill_icon_path(SkillEnum skill) {
  std::string name(skill.to_name());
  for (char& c : name) c = ascii_lower(c);
  return resources::ui::item::icon(name);
}

std::int16_t SkillData::use_level() const { return adjusted_use_level(use_level_, level); }

std::int16_t SkillData::increment_use_level() {
  if (level < 1) return level;
  use_level_ = std::min<std::int16_t>(static_cast<std::int16_t>(use_level_ + 1), level);
  return use_level_;
}

void SkillData::decrement_use_level() {
  if (level < 1) return;
  use_level_ = use_level_ >= 3 ? static_cast<std::int16_t>(use_level_ - 1) : 1;
}

void SkillRows::warn_full(const SkillData& refused) {
  // One row per skill the game knows: a list cannot pass it.
  common::logger("kelvanor_game::skill")
      ->warn("{} skills in the list: skill {} is not listed", kBound, refused.skill.id());
}

std::vector<std::string> SkillList::apply_skill_list(std::span<const SkillInfo> skills) {
  std::vector<SkillData> rows;
  rows.reserve(skills.size());
  for (const auto& info : skills) rows.push_back(data_of(info));
  set_skills(std::move(rows));
  std::vector<std::string> icons;
  icons.reserve(skills_.size());
  for (const auto& data : skills_) icons.push_back(data.icon_path());
  return icons;
}

void SkillList::set_skills(std::vector<SkillData> skills) {
  // A list naming a skill twice keeps it once, where it first stands, with
  // the later row.
  skills_.clear();
  for (auto& data : skills) skills_.upsert(std::move(data));
}

void SkillList::step_use_level(SkillEnum skill, bool up) {
  skills_.update(skill, [up](SkillData& entry) {
    if (up) {
      (void)entry.increment_use_level();
    } else {
      entry.decrement_use_level();
    }
  });
}

std::string SkillList::apply_skill_added(const SkillInfo& info) {
  add_skill(data_of(info));
  return skill_icon_path(info.skill);
}

void SkillList::update_skill(SkillEnum skill, std::int16_t level, std::uint16_t sp,
                             std::uint16_t range, std::uint8_t upgradable) {
  skills_.update(skill, [&](SkillData& entry) {
    entry.level = level;
    entry.sp = sp;
    entry.range = range;
    entry.upgradable = upgradable;
    entry.use_level_ = adjusted_use_level(entry.use_level_, level);
  });
}

void SkillList::add_skill(const SkillData& data) {
  if (skills_.find(data.skill) == nullptr) {
    skills_.append(data);
    return;
  }
  update_skill(data.skill, data.level, data.sp, data.range, data.upgradable);
  skills_.update(data.skill, [&data](SkillData& entry) { entry.target_type = data.target_type; });
}

std::uint64_t pack_item_skill_grant(const ItemSkillGrant& grant) {
  return static_cast<std::uint64_t>(grant.level) | static_cast<std::uint64_t>(grant.sp) << 16U |
         static_cast<std::uint64_t>(grant.range) << 32U |
         static_cast<std::uint64_t>(grant.target_type.index() & 0xFFU) << 48U;
}

ItemSkillGrant unpack_item_skill_grant(std::uint64_t grant) {
  const auto field = [grant](unsigned shift) {
    return static_cast<std::uint16_t>((grant >> shift) & 0xFFFFU);
  };
  const auto target = SkillTargetType::from_index((grant >> 48U) & 0xFFU);
  return ItemSkillGrant{field(0), field(16), field(32), target.value_or(SkillTargetType::Target)};
}

void ItemSkills::insert(SkillEnum skill, std::uint64_t grant) { grants_[skill.id()] = grant; }

std::optional<std::uint64_t> ItemSkills::get(SkillEnum skill) const {
  const auto found = grants_.find(skill.id());
  if (found == grants_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> teleport_lvl1_destination(SkillEnum skill,
                                                     std::span<const std::string> destinations) {
  if (skill != SkillEnum::AlTeleport || destinations.size() != 1) return std::nullopt;
  const std::string_view name = destinations[0];
  const bool plain = reads_random(name);
  const bool with_suffix =
      name.size() == 10 && name.ends_with(".gat") && reads_random(name.substr(0, 6));
  if (!plain && !with_suffix) return std::nullopt;
  return std::string(name);
}

}  // namespace kelvanor::game::skill
