// The map-to-music table is archive text: any bytes, decoded as UTF-8 with
// replacements, must parse without a crash into lower-case keys and file
// names without folders.
#include <kelvanor/formats/text.hpp>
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
