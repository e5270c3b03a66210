// The text table readers, all over the same bytes; the accessory builder
// with the bytes split in two texts.
#include <kelvanor/formats/lua_table.hpp>
#include <kelvanor/fuzz/seeds.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace lt = kelvanor::formats::lua_table;
  const std::span<const std::uint8_t> bytes(data, size);
  (void)lt::parse_item_name_table(bytes);
  (void)lt::parse_item_res_table(bytes);
  (void)lt::parse_id_set_table(bytes);
  (void)lt::parse_item_description_table(bytes);
  (void)lt::parse_skill_name_table(bytes);
  (void)lt::parse_skill_description_table(bytes);
  (void)lt::parse_level_use_skill_sp_table(bytes);
  (void)lt::parse_questid2display(bytes);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto half = size / 2;
  (void)lt::build_accessory_table(text.substr(0, half), text.substr(half));
  return 0;
}

namespace text_tables_seeds {
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.text("item-names", "// items\n501#Red_Potion#\n502#Orange_Potion#\n");
  seeds.text("item-descriptions", "501#\nA potion.\n^ff0000Red^000000\n#\n502#\nAnother.\n#\n");
  seeds.text("skill-names", "NV_BASIC#Basic_Skill#\nSM_SWORD#Sword_Mastery#\n");
  seeds.text("skill-sp", "NV_BASIC#1#2#3#\nSM_BASH#8#8#8#\n");
  seeds.text("quests", "1000#A quest#SG_FEEL#QUE_NOIMAGE#\nLine1\nLine2#\nShort#\n");
  seeds.text("id-set", "501#\n502#\n");
  seeds.text("accessories",
             "ACCESSORY_GOGGLES = 1\nACCESSORY_MASK = 2\n"
             "[ACCESSORY_IDs.ACCESSORY_GOGGLES] = \"_goggles\"\n");
  seeds.input("utf-16", kelvanor::fuzz::Bytes{0xFF, 0xFE, '7', 0, '#', 0, 'z', 0, '#', 0});
  for (const char* token :
       {"#", "//", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF", " = ", "[", "]", "\""}) {
    seeds.token(std::string_view(token));
  }
}
}  // namespace text_tables_seeds
KELVANOR_FUZZ_SEEDS(text_tables_seeds::fill)
