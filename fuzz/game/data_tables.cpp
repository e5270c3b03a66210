// The table parsers of the game library over arbitrary bytes: the skill
// tree, the message table with its placeholder substitution, the map name
// and position tables and the indoor set. Any bytes must give a table, and
// what the tables hold must keep the promises of their formats.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/game/data_table/map_tables.hpp>
#include <kelvanor/game/data_table/message_tables.hpp>
#include <kelvanor/game/data_table/skill_tables.hpp>

using namespace kelvanor::game::data_table;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);

  const auto trees = SkillTreeTable::parse(bytes);
  for (const auto& [job, entries] : trees.trees) {
    if (entries.empty()) std::abort();
  }

  const auto messages = MsgStringTable::parse(bytes);
  const std::vector<std::string> arguments = {"a", "%s", ""};
  for (std::size_t i = 0; i < messages.texts.size() && i < 64; ++i) {
    const auto id = static_cast<std::uint16_t>(i);
    if (messages.format(id, arguments).has_value() != messages.get(id).has_value()) std::abort();
  }

  const auto names = MapNameTable::parse(bytes);
  for (const auto& [key, name] : names.names) {
    if (name.empty()) std::abort();
  }

  const auto positions = MapPositionTable::parse(bytes);
  for (const auto& [key, rect] : positions.rects) {
    const auto hit = positions.at_pixel(rect.x_min, rect.y_min);
    if (rect.x_min <= rect.x_max && rect.y_min <= rect.y_max && !hit) std::abort();
  }

  for (const auto& name : parse_indoor_table(bytes)) {
    if (name.empty()) std::abort();
  }
  return 0;
}

namespace data_tables_seeds {
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.text("skill-tree",
             "// comment\n0\n{\n  NV_BASIC#0#\n  NV_FIRSTAID#1#2#x#300#3#@@\n}\n1\n{\n  "
             "SM_BASH#0#10#\n}\n");
  seeds.text("messages", "First text#\r\nSecond %s text #\n%d and %s#\n");
  seeds.text("map-names", "prontera.rsw#Capital#\ngeffen.rsw#Magic Town#\n");
  seeds.text("map-positions", "0#field#0#0#100#100#\n1#town#10#20#30#40#\n");
  seeds.text("indoor", "Prt_In.rsw#\ngef_in.rsw#\n");
  for (const char* token : {"#", "{", "}", "//", ".rsw", "%s", "%d", "@"})
    seeds.token(std::string_view(token));
}
}  // namespace data_tables_seeds
KELVANOR_FUZZ_SEEDS(data_tables_seeds::fill)
