// The atlas cache is a file the client wrote, but a damaged one must be
// refused, never crash the reader. The input is read as a whole file, then
// as the body of a file whose header and checksum are right, so that the
// fuzzer reaches the body's layout checks behind the checksum.
#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/renderer/font_atlas_cache.hpp>

#include <xxhash.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace {

namespace cache = kelvanor::renderer::font_atlas_cache;

// The header is the first 36 bytes; its last 8 are the body's checksum.
constexpr std::size_t kHeaderSize = 36;
constexpr std::size_t kChecksumAt = 28;

const cache::Key kKey{1, 2};

std::vector<std::uint8_t> header() {
  using kelvanor::renderer::FontAtlas;
  kelvanor::renderer::GlyphPicture picture;
  picture.side = 64;
  picture.texels.assign(64 * 64, 0);
  const auto empty = FontAtlas::from_parts(std::move(picture), {}, 1.0F, 1.0F, 1.0F, 1.0F);
  auto bytes = *cache::encode(empty, kKey);
  bytes.resize(kHeaderSize);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span input(data, size);
  (void)cache::decode(input, kKey);

  static const auto head = header();
  std::vector<std::uint8_t> file = head;
  file.insert(file.end(), input.begin(), input.end());
  const std::uint64_t sum = XXH3_64bits(data, size);
  for (std::size_t i = 0; i < 8; ++i)
    file[kChecksumAt + i] = static_cast<std::uint8_t>(sum >> (8 * i));
  const auto atlas = cache::decode(file, kKey);
  if (atlas) (void)atlas->measure_text("Kelvanor ?");
  return 0;
}

namespace font_atlas_cache_seeds {
// Cache files the cache's own writer makes of small atlases.
void fill(kelvanor::fuzz::Seeds& seeds) {
  using kelvanor::renderer::FontAtlas;
  for (const std::uint32_t side : {16U, 64U}) {
    kelvanor::renderer::GlyphPicture picture;
    picture.side = side;
    picture.texels.assign(std::size_t{side} * side, 0x40);
    const auto atlas = FontAtlas::from_parts(std::move(picture), {}, 1.0F, 2.0F, 3.0F, 4.0F);
    if (auto bytes = cache::encode(atlas, kKey))
      seeds.input("side-" + std::to_string(side), *bytes);
  }
}
}  // namespace font_atlas_cache_seeds
KELVANOR_FUZZ_SEEDS(font_atlas_cache_seeds::fill)
