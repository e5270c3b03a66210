// Arbitrary message bytes read as a warp list. No crash, no sanitizer
// report, never more than four names and never an empty one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include <kelvanor/network/handler.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto names = kelvanor::network::handler::warp_destinations(std::span(data, size));
  if (names.size() > 4) std::abort();
  for (const auto& name : names)
    if (name.empty()) std::abort();
  return 0;
}
