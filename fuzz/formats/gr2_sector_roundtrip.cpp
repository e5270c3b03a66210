// Sector codec round trip: the input's first bytes choose the block
// parameters, block ends and encoder choices, the rest is the sector's
// contents. The test-side encoder compresses it and the decompressor must
// give it back byte for byte; anything else aborts.
#include <kelvanor/formats/gr2/oodle.hpp>
#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/test_support/gr2_sector_encoder.hpp>
#include <kelvanor/test_support/gr2_tree_writer.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace enc = kelvanor::test_support::gr2;
  constexpr std::size_t kHead = 24;
  if (size < kHead) return 0;
  const std::vector<std::uint8_t> contents(data + kHead, data + size);
  const auto n = static_cast<std::uint32_t>(contents.size());

  static constexpr std::uint32_t kOffsetLimits[] = {1, 2, 3, 4, 5, 9, 64, 1000, 1U << 22};
  static constexpr std::uint32_t kHighLimits[] = {0, 1, 2, 3, 7, 64, 4096, 65535};
  static constexpr std::uint8_t kLengthLimits[] = {1, 2, 4, 65, 200};
  enc::SectorEncodeOptions options;
  for (std::size_t k = 0; k < 3; ++k) {
    auto& b = options.blocks[k];
    const std::uint8_t* p = data + 4 * k;
    // A literal range and limit of at least 256 keep every byte codable.
    b.literal_range = 256 + p[0] % 256;
    b.literal_limit = 256 + (p[0] >> 1);
    b.offset_limit = kOffsetLimits[p[1] % std::size(kOffsetLimits)];
    b.high_offset_limit = kHighLimits[p[2] % std::size(kHighLimits)];
    for (std::size_t i = 0; i < 4; ++i) {
      b.length_limits[i] = kLengthLimits[(p[3] >> (2 * i)) % std::size(kLengthLimits)];
    }
  }
  const auto word = [&](std::size_t at) {
    return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8;
  };
  options.block_end_0 = n == 0 ? 0 : word(12) % (n + 1);
  options.block_end_1 = n == 0 ? 0 : word(14) % (n + 1);
  options.literal_chance = data[16] / 255.0;
  options.high_literal_chance = data[17] / 255.0;
  options.min_match = 2 + data[18] % 4;
  options.seed = word(20);

  enc::EncodedSector coded;
  try {
    coded = enc::encode_sector(contents, options);
  } catch (const std::invalid_argument&) {
    return 0;  // parameters under which this data cannot be coded
  }
  coded.bytes.insert(coded.bytes.end(), 4, 0);
  std::vector<std::uint8_t> out(contents.size());
  const auto r = kelvanor::formats::gr2::oodle::decompress(coded.bytes, out, options.block_end_0,
                                                           options.block_end_1);
  if (!r || out != contents) std::abort();
  return 0;
}

namespace gr2_sector_roundtrip_seeds {
// Coding parameters (24 bytes) over the sample model's bytes and over a run
// of one byte.
void fill(kelvanor::fuzz::Seeds& seeds) {
  const auto sample = kelvanor::test_support::make_gr2_sample_model();
  const kelvanor::fuzz::Bytes heads[] = {
      {0x00, 0x05, 0x02, 0x55, 0x80, 0x06, 0x04, 0xAA, 0xFF, 0x08, 0x07, 0x00,
       0x40, 0x00, 0x80, 0x00, 0x40, 0x10, 0x01, 0x00, 0x2A, 0x00, 0x00, 0x00},
      {0x7F, 0x01, 0x00, 0x00, 0x7F, 0x01, 0x00, 0x00, 0x7F, 0x01, 0x00, 0x00,
       0x00, 0x01, 0x00, 0x02, 0xF0, 0xF0, 0x03, 0x00, 0x07, 0x00, 0x00, 0x00}};
  for (std::size_t i = 0; i < std::size(heads); ++i) {
    auto model = heads[i];
    model.insert(model.end(), sample.data.begin(),
                 sample.data.begin() + std::min<std::size_t>(sample.data.size(), 1024));
    seeds.input("model-" + std::to_string(i), std::move(model));
    auto run = heads[i];
    run.insert(run.end(), 300, 0x61);
    seeds.input("run-" + std::to_string(i), std::move(run));
  }
}
}  // namespace gr2_sector_roundtrip_seeds
KELVANOR_FUZZ_SEEDS(gr2_sector_roundtrip_seeds::fill)
