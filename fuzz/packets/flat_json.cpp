// Flattens arbitrary text with the flat JSON reader and checks what every
// entry promises: a depth within the limit, a position inside the text, and
// value texts only for strings, numbers and booleans, always valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <kelvanor/fuzz/message_seeds.hpp>
#include <kelvanor/packets/flat_json.hpp>

using namespace kelvanor::packets;

namespace {

bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t need = 0;
    char32_t c = 0;
    if (b < 0x80) {
      ++i;
      continue;
    }
    if ((b & 0xE0) == 0xC0) {
      need = 1, c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      need = 2, c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      need = 3, c = b & 0x07;
    } else {
      return false;
    }
    if (i + need >= s.size()) return false;
    for (std::size_t k = 1; k <= need; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      c = (c << 6) | (t & 0x3F);
    }
    const char32_t min = need == 1 ? 0x80 : need == 2 ? 0x800 : 0x10000;
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += need + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto entries = read_flat_json(text);
  if (!entries) return 0;
  for (const JsonEntry& entry : *entries) {
    if (entry.depth < 1 || entry.depth > kFlatJsonDepthLimit) std::abort();
    if (entry.position >= size) std::abort();
    const bool has_text = entry.kind == JsonKind::String || entry.kind == JsonKind::Number ||
                          entry.kind == JsonKind::Boolean;
    if (entry.value.has_value() != has_text) std::abort();
    if (entry.value && !valid_utf8(*entry.value)) std::abort();
    if (!valid_utf8(entry.key_path)) std::abort();
  }
  return 0;
}

namespace flat_json_seeds {
// Messages' JSON forms, one of each family's first types.
void fill(kelvanor::fuzz::Seeds& seeds) {
  std::size_t kept = 0;
  for (const auto& wire : kelvanor::fuzz::message_wires()) {
    if (kept++ % 16 != 0) continue;
    auto decoded = wire.type->decode(wire.bytes, wire.packetver);
    if (decoded) seeds.text(kelvanor::fuzz::wire_name(wire), (*decoded)->to_json(wire.packetver));
  }
  seeds.text("escapes", R"({"a": "\u00e9\n\"\\", "b": [1, -2.5e3, true, null], "c": {"d": []}})");
  kelvanor::fuzz::json_tokens(seeds);
  seeds.token("\\\"");
  seeds.token("-0.5e+1");
}
}  // namespace flat_json_seeds
KELVANOR_FUZZ_SEEDS(flat_json_seeds::fill)
