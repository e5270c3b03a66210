// The companion settings file is edited by hand: any text must parse or be
// refused without a crash, and an accepted one must save to a text that reads
// back to the same configuration. Compared in written form: a skill count
// that wraps onto 100 or 0 is written as that number and read back as what
// the number means, so the written text, not the first record, is the fixed
// point.
#include <kelvanor/ai/config.hpp>
#include <kelvanor/fuzz/seeds.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvanor::ai;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto config = parse_companion_ai_config(text);
  if (!config) return 0;
  const auto saved = companion_ai_config_to_json(*config);
  const auto again = parse_companion_ai_config(saved);
  if (!again || companion_ai_config_to_json(*again) != saved) std::abort();
  const auto third = parse_companion_ai_config(companion_ai_config_to_json(*again));
  if (!third || !(*third == *again)) std::abort();
  return 0;
}

namespace companion_ai_config_seeds {
void fill(kelvanor::fuzz::Seeds& seeds) {
  using kelvanor::ai::CompanionAiConfig;
  seeds.text("default", kelvanor::ai::companion_ai_config_to_json(CompanionAiConfig::default_()));
  seeds.text("empty-object", "{}");
  kelvanor::fuzz::json_tokens(seeds);
}
}  // namespace companion_ai_config_seeds
KELVANOR_FUZZ_SEEDS(companion_ai_config_seeds::fill)
