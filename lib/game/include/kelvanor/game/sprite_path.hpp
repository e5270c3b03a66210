// Archive paths of unit sprites and the classification of class ids: turns
// the numbers a server sends for a unit (job or class, sex, hair style,
// colours, weapon, shield and headgear view ids) into the Korean folder and
// file names of the game data, and tells players, NPCs, monsters, homunculi
// and mercenaries apart by class id.
//
// Sprite paths carry no extension (the loaders append ".spr" and ".act");
// palette paths end in ".pal", layer-order paths in ".imf". The sex is a
// bool that is true for a male.
// Owns: pure functions over constant tables. Any thread.
// Failure: none; an id outside every table gets its stated fallback.
#pragma once

#include <kelvanor/game/entity.hpp>
#include <kelvanor/models/enums/class.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvanor::game::data_table {
struct NameTable;
}  // namespace kelvanor::game::data_table

namespace kelvanor::game::sprite_path {

// Weapon type 255: no weapon.
inline constexpr std::uint8_t kNoWeapon = 255;

// The Korean word of a job in folder and file names; "초보자" (novice) for
// every id without one of its own.
[[nodiscard]] std::string_view job_name_kr(std::uint16_t job);

[[nodiscard]] std::string body_sprite_path(std::uint16_t job, bool male);
[[nodiscard]] std::string gm_body_sprite_path(bool male);
[[nodiscard]] std::string head_sprite_path(std::uint16_t hair_style, bool male);
[[nodiscard]] std::string body_palette_path(std::uint16_t job, bool male, std::uint16_t palette);
// Hair style 0 takes the job's default hair first (job + 1 for jobs 1..6,
// else 1).
[[nodiscard]] std::string head_palette_path(std::uint16_t hair_style, std::uint16_t job, bool male,
                                            std::uint16_t palette);
[[nodiscard]] std::string weapon_sprite_path(std::uint16_t job, bool male,
                                             std::uint8_t weapon_type);
[[nodiscard]] std::string weapon_item_sprite_path(std::uint16_t job, bool male,
                                                  std::uint16_t item_id);
// The glow of the taekwon kicks, in the weapon folder of the job.
[[nodiscard]] std::string kick_glow_sprite_path(std::uint16_t job, bool male);
[[nodiscard]] std::string gm_weapon_sprite_path(bool male);
// The swing trail of a weapon; none for a weapon type without one.
[[nodiscard]] std::optional<std::string> weapon_trail_sprite_path(std::uint16_t job, bool male,
                                                                  std::uint8_t weapon_type);
[[nodiscard]] std::optional<std::string> weapon_item_trail_sprite_path(std::uint16_t job, bool male,
                                                                       std::uint16_t item_id,
                                                                       std::uint8_t weapon_type);
// The shield by its word; none when the view id has no shield word.
[[nodiscard]] std::optional<std::string> shield_sprite_path(std::uint16_t view_id,
                                                            std::uint16_t job, bool male);
// The shield by its view id in decimal.
[[nodiscard]] std::string shield_sprite_path_numeric(std::uint16_t view_id, std::uint16_t job,
                                                     bool male);
// The shield type 1..4 of a view id with a shield word, else the id itself.
[[nodiscard]] std::uint16_t resolve_shield_view_id(std::uint16_t view_id);
// Accessory names of the game data begin with "_".
[[nodiscard]] std::string headgear_sprite_path(std::string_view accessory_name, bool male);
[[nodiscard]] std::string imf_path(std::uint16_t job, bool male);
[[nodiscard]] std::string npc_sprite_path(std::string_view name);
[[nodiscard]] std::string monster_sprite_path(std::string_view name);
[[nodiscard]] std::string homunculus_sprite_path(std::string_view name);
[[nodiscard]] std::string mercenary_sprite_path(std::string_view name);
// By the last component of the sprite name (after the last "/" or "\") and
// its first character; none when that component is empty.
[[nodiscard]] std::optional<std::string> mercenary_weapon_sprite_path(std::string_view name);
[[nodiscard]] std::optional<std::string> mercenary_imf_path(std::string_view name);
// 0 the super novice's cart, 1 the plain cart, from 2 the numbered carts.
[[nodiscard]] std::string cart_sprite_path(std::uint8_t cart_type);
// The sprite of an NPC, monster, homunculus or mercenary by its class name;
// none for a class without a name, without a sprite, or for a player.
[[nodiscard]] std::optional<std::string> entity_sprite_base_path(const data_table::NameTable& names,
                                                                 std::uint16_t class_id);

// The category of a class id: 0 player, 1 NPC talked to on a click, 2 warp
// portal, 3 other NPC, 4 monster (also every id in no range), 7 homunculus,
// 8 mercenary, 9 NPC. Categories 5 (a monster) and 6 (an NPC) belong to the
// same scheme, though no class id yields them.
[[nodiscard]] std::uint8_t entity_category_from_job(std::uint16_t class_id);

// The unit kind of a class id, through its category.
[[nodiscard]] EntityType entity_type_from_job(std::uint16_t class_id);

// The weapon type (1 to 31) of a weapon view id, which is either a weapon
// type already or a weapon's item id; 255 for none.
[[nodiscard]] std::uint8_t weapon_view_id_to_type(std::uint16_t view_id);

// The second job a transcendent second job advances from; none for every
// other job and for unknown ids.
[[nodiscard]] std::optional<models::enums::JobName> transcendent_to_base_class(std::uint16_t job);

// True for the baby jobs 4023..4045.
[[nodiscard]] bool is_baby(std::uint16_t job);

// The scale of a unit's whole sprite: 0.75 for the baby novice, the baby
// first jobs and the super baby, 0.82 for the baby second jobs, else 1.
[[nodiscard]] float baby_body_scale(std::uint16_t job);

}  // namespace kelvanor::game::sprite_path
