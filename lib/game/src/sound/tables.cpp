#include <kelvanor/game/sound/tables.hpp>

#include <fmt/format.h>

#include <span>

namespace kelvanor::game::sound::tables {
namespace {

using models::enums::SkillEnum;

struct SkillCueRow {
  SkillEnum::Member skill;
  std::string_view file;
  CuePlacement placement;
  float depth;
};

struct SkillFileRow {
  SkillEnum::Member skill;
  std::string_view file;
};

#include "sound_cues_table.inc"

template <class Row>
const Row* find_row(std::span<const Row> rows, SkillEnum skill) {
  for (const auto& row : rows) {
    if (row.skill == skill) return &row;
  }
  return nullptr;
}

std::optional<SkillCue> find_cue(std::span<const SkillCueRow> rows, SkillEnum skill) {
  const auto* row = find_row(rows, skill);
  if (row == nullptr) return std::nullopt;
  return SkillCue{row->file, row->placement, row->depth};
}

}  // namespace

std::string skill_hit_sound(std::uint32_t variant) {
  return fmt::format("_enemy_hit_normal{}.wav", (variant & 3u) + 1);
}

std::string weapon_hit_sound(std::uint8_t weapon_type, std::uint32_t variant, bool bare_hand) {
  switch (weapon_type) {
    case 0:
    case 255:
      if (bare_hand) return "_hit_mace.wav";
      return fmt::format("_hit_fist{}.wav", (variant & 3u) + 1);
    case 2:
    case 3:
      return "_hit_sword.wav";
    case 4:
    case 5:
      return "_hit_spear.wav";
    case 6:
    case 7:
      return "_hit_axe.wav";
    case 10:
    case 24:
      return "_hit_rod.wav";
    case 11:
      return "_hit_arrow.wav";
    case 17:
      return "_hit_권총.wav";
    case 18:
      return "_hit_라이플.wav";
    case 19:
      return "_hit_개틀링한발.wav";
    case 20:
      return "_hit_샷건.wav";
    case 21:
      return "_hit_그레네이드런쳐.wav";
    default:
      return "_hit_mace.wav";
  }
}

std::optional<SkillCue> skill_use_sound(SkillEnum skill) { return find_cue(kSkillUseCues, skill); }

std::optional<SkillCue> skill_cast_begin_sound(SkillEnum skill) {
  return find_cue(kSkillCastBeginCues, skill);
}

std::optional<std::string_view> skill_projectile_sound(SkillEnum skill) {
  const auto* row = find_row<SkillFileRow>(kSkillProjectileCues, skill);
  if (row == nullptr) return std::nullopt;
  return row->file;
}

void queue_skill_cue(SoundQueue& queue, const SkillCue& cue,
                     const std::optional<formats::Vec3>& unit_position) {
  switch (cue.placement) {
    case CuePlacement::Interface:
      queue.ui(std::string(cue.file));
      return;
    case CuePlacement::InterfaceAtDepth:
      queue.ui_at_depth(std::string(cue.file), cue.depth);
      return;
    case CuePlacement::AtUnit:
      if (unit_position) {
        queue.world_at_depth(std::string(cue.file), *unit_position, 0.0f);
      } else {
        queue.ui(std::string(cue.file));
      }
      return;
  }
}

}  // namespace kelvanor::game::sound::tables
