// The settings file is edited by the player and rewritten by the launcher:
// any text must parse or be refused without a crash, and an accepted one,
// written and read again, must give the same record (the old name-plate
// switch aside, which is read but never written).
#include <kelvanor/client/config/config.hpp>
#include <kelvanor/fuzz/seeds.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvanor::client::config;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto config = parse_config(text);
  if (!config) return 0;
  config->custom.legacy_accessibility = false;
  const auto again = parse_config(config_to_json(*config));
  if (!again || !(*again == *config)) std::abort();
  return 0;
}

namespace config_json_seeds {
void fill(kelvanor::fuzz::Seeds& seeds) {
  using kelvanor::client::config::Config;
  seeds.text("default", kelvanor::client::config::config_to_json(Config::default_()));
  seeds.text("empty-object", "{}");
  kelvanor::fuzz::json_tokens(seeds);
}
}  // namespace config_json_seeds
KELVANOR_FUZZ_SEEDS(config_json_seeds::fill)
