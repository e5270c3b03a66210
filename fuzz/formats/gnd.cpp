// Feeds arbitrary bytes to the ground mesh reader.
#include <kelvanor/formats/gnd.hpp>
#include <kelvanor/fuzz/map_seeds.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)kelvanor::formats::gnd::GndFile::parse({data, size});
  return 0;
}

KELVANOR_FUZZ_SEEDS(kelvanor::fuzz::gnd_seeds)
