// Skinned-model container parse, including the sector codec and fixups.
// Each input is parsed as it is, and once more with its size and checksum
// words made to match, so that mutations reach the sectors behind them.
#include <kelvanor/formats/gr2/container.hpp>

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
