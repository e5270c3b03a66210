// The text table readers, all over the same bytes; the accessory builder
// with the bytes split in two texts.
#include <kelvanor/formats/lua_table.hpp>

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
