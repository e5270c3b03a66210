// Skinned-model container parse, including the sector codec and fixups.
// Each input is parsed as it is, and once more with its size and checksum
// words made to match, so that mutations reach the sectors behind them.
#include <kelvanor/formats/gr2/container.hpp>
#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/test_support/gr2_container_writer.hpp>
#include <kelvanor/test_support/gr2_tree_writer.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

void put_u32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace gr2 = kelvanor::formats::gr2;
  const std::span<const std::uint8_t> input(data, size);
  (void)gr2::Gr2Container::parse(input);

  if (size < 68) return 0;
  std::vector<std::uint8_t> sealed(input.begin(), input.end());
  put_u32(sealed, 36, static_cast<std::uint32_t>(size));
  const auto sectors_offset = static_cast<std::uint64_t>(*gr2::read_u32(sealed, 44)) + 32;
  if (sectors_offset <= size) {
    put_u32(sealed, 40, gr2::crc32(std::span(sealed).subspan(sectors_offset)));
  }
  auto parsed = gr2::Gr2Container::parse(sealed);
  if (parsed && parsed->data.size() > (std::uint64_t{256} << 20)) __builtin_trap();
  return 0;
}

namespace gr2_container_seeds {
namespace ts = kelvanor::test_support;
// The sample model in containers of both magics, in one stored sector or
// split over two with a pointer fix-up between them.
void fill(kelvanor::fuzz::Seeds& seeds) {
  const auto sample = ts::make_gr2_sample_model();
  for (const bool second_magic : {false, true}) {
    ts::gr2::ContainerLayout one;
    one.second_magic = second_magic;
    one.type_offset = sample.root_type;
    one.root_offset = sample.root_object;
    one.sectors.push_back({sample.data, 0, {}, 0, 0, {}, 0});
    seeds.input(second_magic ? "one-sector-b" : "one-sector-a", ts::gr2::write_container(one));
  }
  ts::gr2::ContainerLayout two;
  two.info_padding = 8;
  const auto half = sample.data.size() / 2;
  two.sectors.push_back(
      {{sample.data.begin(), sample.data.begin() + half}, 0, {}, 0, 0, {{0, 1, 4}}, 0});
  two.sectors.push_back({{sample.data.begin() + half, sample.data.end()}, 0, {}, 0, 0, {}, 0});
  seeds.input("two-sectors", ts::gr2::write_container(two));
  seeds.token(kelvanor::fuzz::Bytes(std::begin(ts::gr2::kContainerMagicA),
                                    std::end(ts::gr2::kContainerMagicA)));
  seeds.token(kelvanor::fuzz::Bytes(std::begin(ts::gr2::kContainerMagicB),
                                    std::end(ts::gr2::kContainerMagicB)));
  for (const std::uint32_t version : {6, 7}) seeds.le32(version);
  for (const std::uint32_t compression : {0, 1, 2, 3, 4}) seeds.le32(compression);
}
}  // namespace gr2_container_seeds
KELVANOR_FUZZ_SEEDS(gr2_container_seeds::fill)
