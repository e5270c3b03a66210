#include <kelvanor/formats/pettalk.hpp>

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto table = kelvanor::formats::PetTalkTable::parse(std::span(data, size));
  (void)table.lines("p", "s", "t");
  return 0;
}
