#include <kelvanor/resources/paths.hpp>

#include <initializer_list>

namespace kelvanor::resources {

namespace {

std::string join(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (const auto part : parts) size += part.size();
  std::string out;
  out.reserve(size);
  for (const auto part : parts) out += part;
  return out;
}

// A character as UTF-8; a value that is no Unicode scalar value becomes
// U+FFFD.
std::string utf8(char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

constexpr std::string_view kInterface = "data/texture/유저인터페이스/";
constexpr std::string_view kHuman = "data/sprite/인간족/";

}  // namespace

namespace imf {
std::string of(std::string_view name) { return join({"data/imf/", name, ".imf"}); }
std::string for_job(std::string_view job, std::string_view sex) {
  return join({"data/imf/", job, "_", sex, ".imf"});
}
}  // namespace imf

namespace map {
std::string gat(std::string_view map) { return join({"data/", map, ".gat"}); }
std::string gnd(std::string_view map) { return join({"data/", map, ".gnd"}); }
std::string rsw(std::string_view map) { return join({"data/", map, ".rsw"}); }
std::string file(std::string_view name) { return join({"data/", name}); }
}  // namespace map

namespace model {
std::string mob_animation(std::uint32_t monster_id, std::string_view animation) {
  return join({"data/model/3dmob_bone/", std::to_string(monster_id), "_", animation, ".gr2"});
}
std::string mob(std::string_view model) { return join({"data/model/3dmob/", model}); }
}  // namespace model

namespace sound {
std::string bgm(std::string_view file) { return join({"data/wav/bgm/", file}); }
std::string sfx(std::string_view file) { return join({"data/wav/", file}); }
}  // namespace sound

namespace palette {
std::string body(std::string_view job, std::string_view sex, std::uint16_t colour) {
  return join({"data/palette/몸/", job, "_", sex, "_", std::to_string(colour), ".pal"});
}
std::string head(std::string_view hair, std::string_view sex, std::uint16_t colour) {
  return join({"data/palette/머리/머리", hair, "_", sex, "_", std::to_string(colour), ".pal"});
}
}  // namespace palette

namespace texture {
std::string named(std::string_view name) { return join({"data/texture/", name}); }
std::string water(std::int32_t water_type, std::uint64_t frame) {
  auto digits = std::to_string(frame);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return join({"data/texture/워터/water", std::to_string(water_type), digits, ".jpg"});
}
namespace effect {
std::string named(std::string_view name) { return join({"data/texture/effect/", name}); }
std::string str_file(std::string_view name) { return join({"data/texture/effect/", name, ".str"}); }
}  // namespace effect
}  // namespace texture

namespace ui {
namespace collection {
std::string named(std::string_view name) { return join({kInterface, "collection/", name, ".bmp"}); }
}  // namespace collection
namespace item {
std::string icon(std::string_view name) { return join({kInterface, "item/", name, ".bmp"}); }
}  // namespace item
namespace illust {
std::string named(std::string_view name) { return join({kInterface, "illust/", name, ".bmp"}); }
}  // namespace illust
namespace cardbmp {
std::string named(std::string_view name) { return join({kInterface, "cardbmp/", name, ".bmp"}); }
}  // namespace cardbmp
namespace minimap {
std::string of(std::string_view map) { return join({kInterface, "map/", map, ".bmp"}); }
}  // namespace minimap
}  // namespace ui

namespace sprite {
namespace npc {
std::string of(std::string_view name) { return join({"data/sprite/npc/", name}); }
}  // namespace npc
namespace item {
std::string of(std::string_view name) { return join({"data/sprite/아이템/", name}); }
}  // namespace item
namespace homun {
std::string of(std::string_view name) { return join({"data/sprite/homun/", name}); }
}  // namespace homun
namespace monster {
std::string of(std::string_view name) { return join({"data/sprite/몬스터/", name}); }
}  // namespace monster
namespace effect {
std::string cart(std::uint8_t kind) {
  if (kind == 0) return "data/sprite/이팩트/슈노손수레";
  if (kind == 1) return "data/sprite/이팩트/손수레";
  return join({"data/sprite/이팩트/손수레", std::to_string(kind - 1)});
}
}  // namespace effect
namespace player {
std::string body(std::string_view job, std::string_view sex) {
  return join({kHuman, "몸통/", sex, "/", job, "_", sex});
}
std::string head(std::string_view hair, std::string_view sex) {
  return join({kHuman, "머리통/", sex, "/", hair, "_", sex});
}
std::string weapon(std::string_view job, std::string_view sex, std::string_view suffix) {
  return join({kHuman, job, "/", job, "_", sex, suffix});
}
std::string weapon_by_item(std::string_view job, std::string_view sex, std::uint16_t item_view) {
  return join({kHuman, job, "/", job, "_", sex, "_", std::to_string(item_view)});
}
std::string gm_body(std::string_view sex) { return join({kHuman, "몸통/", sex, "/운영자_", sex}); }
std::string gm_weapon(std::string_view sex) { return join({kHuman, "운영자/운영자_", sex, "_검"}); }
std::string mercenary_body(std::string_view name) { return join({kHuman, "몸통/", name}); }
std::string mercenary_weapon(std::string_view name, char32_t letter) {
  return join({kHuman, "용병/", name, "_", utf8(letter)});
}
}  // namespace player
namespace accessory {
std::string of(std::string_view sex, std::string_view accessory) {
  return join({"data/sprite/악세사리/", sex, "/", sex, accessory});
}
}  // namespace accessory
namespace shield {
std::string of(std::string_view job, std::string_view sex, std::string_view shield) {
  return join({"data/sprite/방패/", job, "/", job, "_", sex, "_", shield});
}
std::string of(std::string_view job, std::string_view sex, std::uint16_t shield) {
  return of(job, sex, std::to_string(shield));
}
}  // namespace shield
}  // namespace sprite

namespace table {
std::string book(std::uint16_t book_id) {
  return join({"data/book/", std::to_string(book_id), ".txt"});
}
}  // namespace table

}  // namespace kelvanor::resources
