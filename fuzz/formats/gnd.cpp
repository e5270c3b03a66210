// Feeds arbitrary bytes to the ground mesh reader.
#include <kelvanor/formats/gnd.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)kelvanor::formats::gnd::GndFile::parse({data, size});
  return 0;
}
