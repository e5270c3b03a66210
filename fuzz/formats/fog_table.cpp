#include <kelvanor/formats/fog_table.hpp>
#include <kelvanor/fuzz/seeds.hpp>

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto table = kelvanor::formats::FogTable::parse(std::span(data, size));
  if (table) (void)table->get("a.rsw");
  return 0;
}

namespace fog_table_seeds {
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.text("two-maps",
             "// fog of the "
             "maps\na.rsw#0.1#0.9#0xff808080#0.2#\nb.rsw#\r\n0.3#\r\n0.5#\r\n0x202020#\r\n1#\n");
  seeds.text("plain", "a.rsw#0.1#0.9#808080#0.2#");
  for (const char* token : {"#", ".rsw", "0x", "//", "\r\n"}) seeds.token(std::string_view(token));
}
}  // namespace fog_table_seeds
KELVANOR_FUZZ_SEEDS(fog_table_seeds::fill)
