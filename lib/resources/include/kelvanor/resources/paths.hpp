// The archive paths the client builds from names and numbers, grouped by
// topic, and the list of fixed paths it names directly.
//
// Each builder writes its template once with its arguments in place: no
// case change, no trimming, no separator translation, no check (the archive
// normalises names when it reads them). Texts are UTF-8. Pure functions that
// cannot fail: any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kelvanor::resources {

namespace imf {
[[nodiscard]] std::string of(std::string_view name);
[[nodiscard]] std::string for_job(std::string_view job, std::string_view sex);
}  // namespace imf

namespace map {
[[nodiscard]] std::string gat(std::string_view map);
[[nodiscard]] std::string gnd(std::string_view map);
[[nodiscard]] std::string rsw(std::string_view map);
[[nodiscard]] std::string file(std::string_view name);
}  // namespace map

namespace model {
[[nodiscard]] std::string mob_animation(std::uint32_t monster_id, std::string_view animation);
[[nodiscard]] std::string mob(std::string_view model);
}  // namespace model

namespace sound {
[[nodiscard]] std::string bgm(std::string_view file);
[[nodiscard]] std::string sfx(std::string_view file);
}  // namespace sound

namespace palette {
[[nodiscard]] std::string body(std::string_view job, std::string_view sex, std::uint16_t colour);
[[nodiscard]] std::string head(std::string_view hair, std::string_view sex, std::uint16_t colour);
}  // namespace palette

namespace texture {
[[nodiscard]] std::string named(std::string_view name);
// The frame is written with at least two digits.
[[nodiscard]] std::string water(std::int32_t water_type, std::uint64_t frame);
namespace effect {
[[nodiscard]] std::string named(std::string_view name);
[[nodiscard]] std::string str_file(std::string_view name);
}  // namespace effect
}  // namespace texture

namespace ui {
namespace collection {
[[nodiscard]] std::string named(std::string_view name);
}  // namespace collection
namespace item {
[[nodiscard]] std::string icon(std::string_view name);
}  // namespace item
namespace illust {
[[nodiscard]] std::string named(std::string_view name);
}  // namespace illust
namespace cardbmp {
[[nodiscard]] std::string named(std::string_view name);
}  // namespace cardbmp
namespace minimap {
[[nodiscard]] std::string of(std::string_view map);
}  // namespace minimap
}  // namespace ui

// Sprite paths are bases: the caller appends ".spr" or ".act".
namespace sprite {
namespace npc {
[[nodiscard]] std::string of(std::string_view name);
}  // namespace npc
namespace item {
[[nodiscard]] std::string of(std::string_view name);
}  // namespace item
namespace homun {
[[nodiscard]] std::string of(std::string_view name);
}  // namespace homun
namespace monster {
[[nodiscard]] std::string of(std::string_view name);
}  // namespace monster
namespace effect {
// Kinds 0 and 1 are the two named carts, 2 and above the numbered ones.
[[nodiscard]] std::string cart(std::uint8_t kind);
}  // namespace effect
namespace player {
[[nodiscard]] std::string body(std::string_view job, std::string_view sex);
[[nodiscard]] std::string head(std::string_view hair, std::string_view sex);
[[nodiscard]] std::string weapon(std::string_view job, std::string_view sex,
                                 std::string_view suffix);
[[nodiscard]] std::string weapon_by_item(std::string_view job, std::string_view sex,
                                         std::uint16_t item_view);
[[nodiscard]] std::string gm_body(std::string_view sex);
[[nodiscard]] std::string gm_weapon(std::string_view sex);
[[nodiscard]] std::string mercenary_body(std::string_view name);
[[nodiscard]] std::string mercenary_weapon(std::string_view name, char32_t letter);
}  // namespace player
namespace accessory {
[[nodiscard]] std::string of(std::string_view sex, std::string_view accessory);
}  // namespace accessory
namespace shield {
[[nodiscard]] std::string of(std::string_view job, std::string_view sex, std::string_view shield);
[[nodiscard]] std::string of(std::string_view job, std::string_view sex, std::uint16_t shield);
}  // namespace shield
}  // namespace sprite

namespace table {
[[nodiscard]] std::string book(std::uint16_t book_id);
}  // namespace table

// The fixed archive paths the client names directly, in a fixed order.
[[nodiscard]] std::span<const std::string_view> all_static_paths();

}  // namespace kelvanor::resources
