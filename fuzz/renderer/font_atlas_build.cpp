// Archive fonts are outside bytes: an atlas built from arbitrary data at a
// small size, ASCII only, then measured.
#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/renderer/font_atlas.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>
#include <kelvanor/test_support/truetype_writer.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto atlas =
      kelvanor::renderer::FontAtlas::build_with_extra_chars(std::span(data, size), 8.0F, 1.0F, {});
  if (atlas) (void)atlas->measure_text("Kelvanor ?");
  return 0;
}

namespace font_atlas_build_seeds {
// A small TrueType font of four glyphs laid out by our own writer, and font
// headers laid out by hand: the table directory of a TrueType and of a CFF
// font, naming the tables the reader looks for; the dictionary holds their
// tags. The font library is not instrumented, so only inputs that reach its
// glyphs from a whole font get past its first checks.
constexpr const char* kTags[] = {"cmap", "glyf", "head", "hhea", "hmtx", "loca",
                                 "maxp", "name", "post", "CFF ", "OS/2"};
kelvanor::fuzz::Bytes directory(std::uint32_t version, std::size_t tables) {
  kelvanor::test_support::FixtureWriter w;
  w.u32(__builtin_bswap32(version)).u16(__builtin_bswap16(static_cast<std::uint16_t>(tables)));
  w.u16(__builtin_bswap16(128)).u16(__builtin_bswap16(3)).u16(0);
  const std::uint32_t data_at = static_cast<std::uint32_t>(12 + 16 * tables);
  for (std::size_t i = 0; i < tables; ++i) {
    w.text(kTags[i]).u32(0).u32(__builtin_bswap32(data_at + static_cast<std::uint32_t>(64 * i)));
    w.u32(__builtin_bswap32(64));
  }
  w.zeros(64 * tables);
  return w.take();
}
void fill(kelvanor::fuzz::Seeds& seeds) {
  // A font the atlas cannot be built from would be a seed in name only: it
  // goes in as no bytes, which fails the seeds.
  auto font = kelvanor::test_support::write_truetype_font();
  if (!kelvanor::renderer::FontAtlas::build_with_extra_chars(font, 8.0F, 1.0F, {})) font.clear();
  seeds.input("truetype-font", std::move(font));
  seeds.input("truetype", directory(0x00010000, 9));
  seeds.input("cff", directory(0x4F54544F, 10));
  for (const char* tag : kTags) seeds.token(std::string_view(tag));
  seeds.token(kelvanor::fuzz::Bytes{0, 1, 0, 0});
  seeds.token("OTTO");
  seeds.token("true");
}
}  // namespace font_atlas_build_seeds
KELVANOR_FUZZ_SEEDS(font_atlas_build_seeds::fill)
