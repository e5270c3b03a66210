// Arbitrary message bytes read as a warp list. No crash, no sanitizer
// report, never more than four names and never an empty one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include <kelvanor/fuzz/message_seeds.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto names = kelvanor::network::handler::warp_destinations(std::span(data, size));
  if (names.size() > 4) std::abort();
  for (const auto& name : names)
    if (name.empty()) std::abort();
  return 0;
}

namespace warp_list_seeds {
// Warp lists of four, two and no destinations, as the message carries them.
void fill(kelvanor::fuzz::Seeds& seeds) {
  using kelvanor::packets::PacketZcWarplist;
  const auto empty = kelvanor::fuzz::encode_default(PacketZcWarplist::type_desc(), 20180620);
  static constexpr char kFour[] =
      "prontera.gat\0\0\0\0geffen.gat\0\0\0\0\0\0payon.gat\0\0\0\0\0\0\0alberta.gat\0\0\0\0\0";
  static constexpr char kTwo[] = "Random\0\0\0\0\0\0\0\0\0\0\xE9l\xE9gie.gat";
  for (const std::string_view names :
       {std::string_view(kFour, sizeof kFour - 1), std::string_view(kTwo, sizeof kTwo - 1)}) {
    auto bytes = empty;
    std::copy(names.begin(), names.begin() + std::min(names.size(), bytes.size() - 4),
              bytes.begin() + 4);
    seeds.input(std::to_string(seeds.inputs().size()), bytes);
  }
  seeds.input("empty", empty);
  seeds.token(".gat");
}
}  // namespace warp_list_seeds
KELVANOR_FUZZ_SEEDS(warp_list_seeds::fill)
