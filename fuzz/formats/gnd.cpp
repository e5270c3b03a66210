// Feeds arbitrary bytes to the ground mesh reader.
#include <kelvanor/formats/gnd.hpp>
#include <kelvanor/fuzz/map_seeds.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)kelvanor::formats::gnd::GndFile::parse({data, size});
  return 0;
}

namespace gnd_seeds {
void fill(kelvanor::fuzz::Seeds& seeds) {
  using kelvanor::fuzz::gnd_seed;
  seeds.input("2x2", gnd_seed(2, 2));
  seeds.input("4x3", gnd_seed(4, 3));
  seeds.input("narrow-cells", gnd_seed(2, 2, false, 6));
  seeds.input("empty", gnd_seed(0, 0));
  kelvanor::fuzz::gnd_tokens(seeds);
}
}  // namespace gnd_seeds
KELVANOR_FUZZ_SEEDS(gnd_seeds::fill)
