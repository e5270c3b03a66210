#include <kelvanor/common/text.hpp>
#include <kelvanor/game/data_table/message_tables.hpp>
#include <kelvanor/game/sprite_path.hpp>
#include <kelvanor/resources/paths.hpp>

#include <span>

namespace kelvanor::game::sprite_path {
namespace {

namespace paths = kelvanor::resources;

struct ClassRangeRow {
  std::uint16_t first;
  std::uint16_t last;
  std::uint8_t category;
};

struct WeaponViewRow {
  std::uint16_t first;
  std::uint16_t last;
  std::uint8_t type;
};

struct JobWordRow {
  std::uint16_t job;
  std::string_view word;
};

struct HairWordRow {
  std::uint16_t style;
  std::uint16_t female;
  std::uint16_t male;
};

struct WeaponSuffixRow {
  std::uint8_t type;
  std::string_view suffix;
};

struct ShieldViewRow {
  std::uint16_t first;
  std::uint16_t last;
  std::uint8_t type;
};

struct ShieldWordRow {
  std::uint8_t type;
  std::string_view word;
};

#include "sprite_classes_table.inc"
#include "sprite_words_table.inc"

constexpr std::uint8_t kMonsterCategory = 4;
constexpr std::string_view kNoviceWord = "초보자";
constexpr std::string_view kDefaultWeaponSuffix = "_검";
constexpr std::string_view kTrailSuffix = "_검광";
constexpr std::string_view kKickGlowSuffix = "_발광";
// Weapon types with a swing trail: 1..7, 16..21 and 26..31.
constexpr std::uint32_t kTrailTypes = 0xFC3F00FEu;

std::string_view sex_word(bool male) { return male ? "남" : "여"; }

std::uint16_t hair_word(std::uint16_t style, bool male) {
  if (style >= 26) style = 13;
  for (const auto& row : kHairWordRows) {
    if (row.style == style) return male ? row.male : row.female;
  }
  return style;  // 13..25 are their own number
}

std::string_view weapon_suffix(std::uint8_t type) {
  for (const auto& row : kWeaponSuffixRows) {
    if (row.type == type) return row.suffix;
  }
  return kDefaultWeaponSuffix;
}

bool has_trail(std::uint8_t type) { return type < 32 && (kTrailTypes >> type & 1u) != 0; }

std::optional<std::uint8_t> shield_type(std::uint16_t view_id) {
  for (const auto& row : kShieldViewRows) {
    if (view_id >= row.first && view_id <= row.last) return row.type;
  }
  return std::nullopt;
}

// The text after the last "/" or "\" (the whole name without either).
std::string_view last_component(std::string_view name) {
  const auto slash = name.find_last_of("/\\");
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// The first character of a UTF-8 text; U+FFFD for a broken sequence.
char32_t first_character(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::span<const std::uint8_t> span(bytes, text.size());
  if (bytes[0] < 0x80) return bytes[0];
  const auto step = common::text::utf8_step(span, 0);
  if (!step.valid) return U'\uFFFD';
  const std::uint8_t lead_mask = step.length == 2 ? 0x1F : step.length == 3 ? 0x0F : 0x07;
  char32_t c = bytes[0] & lead_mask;
  for (std::size_t i = 1; i < step.length; ++i) c = c << 6 | (bytes[i] & 0x3F);
  return c;
}

}  // namespace

std::string_view job_name_kr(std::uint16_t job) {
  // The high first jobs and the baby jobs borrow the word of their job.
  if (job >= 4002 && job <= 4007) job = static_cast<std::uint16_t>(job - 4001);
  if (job >= 4023 && job <= 4044) job = static_cast<std::uint16_t>(job - 4023);
  for (const auto& row : kJobWordRows) {
    if (row.job == job) return row.word;
  }
  return kNoviceWord;
}

std::string body_sprite_path(std::uint16_t job, bool male) {
  return paths::sprite::player::body(job_name_kr(job), sex_word(male));
}

std::string gm_body_sprite_path(bool male) {
  return paths::sprite::player::gm_body(sex_word(male));
}

std::string head_sprite_path(std::uint16_t hair_style, bool male) {
  return paths::sprite::player::head(std::to_string(hair_word(hair_style, male)), sex_word(male));
}

std::string body_palette_path(std::uint16_t job, bool male, std::uint16_t palette) {
  return paths::palette::body(job_name_kr(job), sex_word(male), palette);
}

std::string head_palette_path(std::uint16_t hair_style, std::uint16_t job, bool male,
                              std::uint16_t palette) {
  if (hair_style > 25) {
    hair_style = 13;
  } else if (hair_style == 0) {
    hair_style = job >= 1 && job <= 6 ? static_cast<std::uint16_t>(job + 1) : 1;
  }
  return paths::palette::head(std::to_string(hair_word(hair_style, male)), sex_word(male), palette);
}

std::string weapon_sprite_path(std::uint16_t job, bool male, std::uint8_t weapon_type) {
  return paths::sprite::player::weapon(job_name_kr(job), sex_word(male),
                                       weapon_suffix(weapon_type));
}

std::string weapon_item_sprite_path(std::uint16_t job, bool male, std::uint16_t item_id) {
  return paths::sprite::player::weapon_by_item(job_name_kr(job), sex_word(male), item_id);
}

std::string kick_glow_sprite_path(std::uint16_t job, bool male) {
  return paths::sprite::player::weapon(job_name_kr(job), sex_word(male), kKickGlowSuffix);
}

std::string gm_weapon_sprite_path(bool male) {
  return paths::sprite::player::gm_weapon(sex_word(male));
}

std::optional<std::string> weapon_trail_sprite_path(std::uint16_t job, bool male,
                                                    std::uint8_t weapon_type) {
  if (!has_trail(weapon_type)) return std::nullopt;
  return weapon_sprite_path(job, male, weapon_type) + std::string(kTrailSuffix);
}

std::optional<std::string> weapon_item_trail_sprite_path(std::uint16_t job, bool male,
                                                         std::uint16_t item_id,
                                                         std::uint8_t weapon_type) {
  if (!has_trail(weapon_type)) return std::nullopt;
  return weapon_item_sprite_path(job, male, item_id) + std::string(kTrailSuffix);
}

std::optional<std::string> shield_sprite_path(std::uint16_t view_id, std::uint16_t job, bool male) {
  const auto type = shield_type(view_id);
  if (!type) return std::nullopt;
  for (const auto& row : kShieldWordRows) {
    if (row.type == *type) {
      return paths::sprite::shield::of(job_name_kr(job), sex_word(male), row.word);
    }
  }
  return std::nullopt;
}

std::string shield_sprite_path_numeric(std::uint16_t view_id, std::uint16_t job, bool male) {
  return paths::sprite::shield::of(job_name_kr(job), sex_word(male), view_id);
}

std::uint16_t resolve_shield_view_id(std::uint16_t view_id) {
  const auto type = shield_type(view_id);
  return type ? *type : view_id;
}

std::string headgear_sprite_path(std::string_view accessory_name, bool male) {
  return paths::sprite::accessory::of(sex_word(male), accessory_name);
}

std::string imf_path(std::uint16_t job, bool male) {
  return paths::imf::for_job(job_name_kr(job), sex_word(male));
}

std::string npc_sprite_path(std::string_view name) { return paths::sprite::npc::of(name); }

std::string monster_sprite_path(std::string_view name) { return paths::sprite::monster::of(name); }

std::string homunculus_sprite_path(std::string_view name) { return paths::sprite::homun::of(name); }

std::string mercenary_sprite_path(std::string_view name) {
  return paths::sprite::player::mercenary_body(name);
}

std::optional<std::string> mercenary_weapon_sprite_path(std::string_view name) {
  const auto component = last_component(name);
  if (component.empty()) return std::nullopt;
  return paths::sprite::player::mercenary_weapon(component, first_character(component));
}

std::optional<std::string> mercenary_imf_path(std::string_view name) {
  const auto component = last_component(name);
  if (component.empty()) return std::nullopt;
  return paths::imf::of(component);
}

std::string cart_sprite_path(std::uint8_t cart_type) {
  return paths::sprite::effect::cart(cart_type);
}

std::optional<std::string> entity_sprite_base_path(const data_table::NameTable& names,
                                                   std::uint16_t class_id) {
  const auto name = names.get_name(class_id);
  if (!name) return std::nullopt;
  if (class_id == 45 || class_id == 104 || class_id == 111 || class_id == 139) {
    return std::nullopt;
  }
  switch (entity_type_from_job(class_id)) {
    case EntityType::Player:
      return std::nullopt;
    case EntityType::Npc:
      return npc_sprite_path(*name);
    case EntityType::Homunculus:
      return homunculus_sprite_path(*name);
    case EntityType::Mercenary:
      return mercenary_sprite_path(*name);
    case EntityType::Monster:
      break;
  }
  return monster_sprite_path(*name);
}

std::uint8_t entity_category_from_job(std::uint16_t class_id) {
  for (const auto& row : kClassRangeRows) {
    if (class_id >= row.first && class_id <= row.last) return row.category;
  }
  return kMonsterCategory;
}

EntityType entity_type_from_job(std::uint16_t class_id) {
  switch (entity_category_from_job(class_id)) {
    case 0:
      return EntityType::Player;
    case 1:
    case 2:
    case 3:
    case 6:
    case 9:
      return EntityType::Npc;
    case 7:
      return EntityType::Homunculus;
    case 8:
      return EntityType::Mercenary;
    default:
      return EntityType::Monster;
  }
}

std::uint8_t weapon_view_id_to_type(std::uint16_t view_id) {
  if (view_id >= 1 && view_id <= 22) return static_cast<std::uint8_t>(view_id);
  if (view_id >= 25 && view_id <= 30) return static_cast<std::uint8_t>(view_id + 1);
  for (const auto& row : kWeaponViewRows) {
    if (view_id >= row.first && view_id <= row.last) return row.type;
  }
  return kNoWeapon;
}

std::optional<models::enums::JobName> transcendent_to_base_class(std::uint16_t job) {
  using models::enums::JobName;
  if (!JobName::try_from_value(job)) return std::nullopt;
  // 4008..4013 advance from 7..12, 4015..4021 from 14..20.
  if ((job >= 4008 && job <= 4013) || (job >= 4015 && job <= 4021)) {
    const auto base = JobName::try_from_value(job - 4001u);
    if (base) return *base;
  }
  return std::nullopt;
}

bool is_baby(std::uint16_t job) { return job >= 4023 && job <= 4045; }

float baby_body_scale(std::uint16_t job) {
  if ((job >= 4023 && job <= 4029) || job == 4045) return 0.75f;
  if (job >= 4030 && job <= 4044) return 0.82f;
  return 1.0f;
}

}  // namespace kelvanor::game::sprite_path
