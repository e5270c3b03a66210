// Unit names come from the server: reading their level and HP details must
// never crash, and a parsed record must print and parse back to itself.
#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/game/mob_info.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kelvanor::game::mob_info::MobInfo;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto info = MobInfo::parse(text);
  if (info) {
    const auto again = MobInfo::parse(info->label());
    if (again != info) std::abort();
  }
  return 0;
}

namespace mob_info_seeds {
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.text("label", "Diruru | Lv. 12 | HP: 50%");
  seeds.text("name", "Diruru");
  seeds.text("level", "Big One | Lv. 99");
  for (const char* token : {"|", " | ", "Lv. ", "HP: ", "%"}) seeds.token(std::string_view(token));
}
}  // namespace mob_info_seeds
KELVANOR_FUZZ_SEEDS(mob_info_seeds::fill)
