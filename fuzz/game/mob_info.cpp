// Unit names come from the server: reading their level and HP details must
// never crash, and a parsed record must print and parse back to itself.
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
