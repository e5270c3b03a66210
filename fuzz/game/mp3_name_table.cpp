// The map-to-music table is archive text: any bytes, decoded as UTF-8 with
// replacements, must parse without a crash into lower-case keys and file
// names without folders.
#include <kelvanor/formats/text.hpp>
#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/game/sound/bgm_table.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = kelvanor::formats::decode_utf8_lossy(std::span(data, size));
  for (const auto& [key, file] : kelvanor::game::sound::bgm_table::parse_mp3_name_table(text)) {
    if (key.empty()) std::abort();
    for (const char c : key) {
      if (c >= 'A' && c <= 'Z') std::abort();
    }
    if (file.find('/') != std::string::npos || file.find('\\') != std::string::npos) std::abort();
  }
  return 0;
}

namespace mp3_name_table_seeds {
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.text("table",
             "prontera.rsw#bgm\\\\08.mp3#\ngeffen.rsw#bgm\\\\13.mp3#\n// "
             "comment\nPayon.RSW#bgm\\\\03.mp3#\n");
  for (const char* token : {"#", ".rsw", ".mp3", "bgm\\", "//"})
    seeds.token(std::string_view(token));
}
}  // namespace mp3_name_table_seeds
KELVANOR_FUZZ_SEEDS(mp3_name_table_seeds::fill)
