// Arbitrary name and point bytes for a top-ten list: the first input byte
// says how many of the rest are name bytes. No crash, no sanitizer report,
// and never more than ten entries.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/network/handler.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  // Up to 255 * 2 name bytes, enough to reach past the ten slots.
  const std::size_t split = std::min<std::size_t>(rest.size(), std::size_t{data[0]} * 2);
  const auto ranking =
      kelvanor::network::handler::parse_ranking(rest.first(split), rest.subspan(split));
  if (ranking.size() > 10) std::abort();
  for (const auto& entry : ranking)
    if (entry.name.empty()) std::abort();
  return 0;
}

namespace parse_ranking_seeds {
// The names' length over two, ten 24-byte names, ten points.
kelvanor::fuzz::Bytes ranking(std::size_t named) {
  kelvanor::fuzz::Bytes input = {120};
  for (std::size_t slot = 0; slot < 10; ++slot) {
    std::string name = slot < named ? "Player" + std::to_string(slot) : "";
    name.resize(24, '\0');
    input.insert(input.end(), name.begin(), name.end());
  }
  for (std::size_t slot = 0; slot < 10; ++slot)
    kelvanor::fuzz::append_le(input, 1000 - 50 * slot, 4);
  return input;
}
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.input("full", ranking(10));
  seeds.input("three", ranking(3));
}
}  // namespace parse_ranking_seeds
KELVANOR_FUZZ_SEEDS(parse_ranking_seeds::fill)
