#include <kelvanor/formats/fog_table.hpp>

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto table = kelvanor::formats::FogTable::parse(std::span(data, size));
  if (table) (void)table->get("a.rsw");
  return 0;
}
