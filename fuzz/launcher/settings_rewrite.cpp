// Rewrites arbitrary bytes as the client's settings: no crash, and a
// rewritten document reads back and rewrites to the same text.
#include <kelvanor/fuzz/seeds.hpp>
#include <merovance/settings.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const merovance::Connection connection{"Local", "127.0.0.1", 6900, 20111102, "data", {"bg.jpg"}};
  const auto first = merovance::rewrite_settings(std::span(data, size), connection);
  if (!first) return 0;
  const std::span again(reinterpret_cast<const std::uint8_t*>(first->data()), first->size());
  const auto second = merovance::rewrite_settings(again, connection);
  if (!second || *second != *first) std::abort();
  return 0;
}

namespace settings_rewrite_seeds {
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.text(
      "settings",
      R"({"login_servers": [{"name": "Old", "address": "127.0.0.1", "port": 6900}], "data_dir": "old", "window": {"width": 1024, "height": 768}, "account_backgrounds": []})");
  seeds.text("null", "null");
  seeds.text("empty", "{}");
  kelvanor::fuzz::json_tokens(seeds);
  for (const char* key : {"login_servers", "data_dir", "account_backgrounds"}) {
    seeds.token(std::string_view(key));
  }
}
}  // namespace settings_rewrite_seeds
KELVANOR_FUZZ_SEEDS(settings_rewrite_seeds::fill)
