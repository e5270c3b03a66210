// Rewrites arbitrary bytes as the client's settings: no crash, and a
// rewritten document reads back and rewrites to the same text.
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
