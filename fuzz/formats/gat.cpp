// Feeds arbitrary bytes to the altitude grid reader and, when it accepts
// them, samples heights across and around the grid.
#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/map_coordinates.hpp>
#include <kelvanor/fuzz/map_seeds.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto gat = kelvanor::formats::gat::GatFile::parse({data, size});
  if (!gat) return 0;
  const kelvanor::formats::MapCoordinates coordinates{10, gat->width, gat->height, gat->width / 2,
                                                      gat->height / 2};
  for (const float x : {-1.5f, -0.5f, 0.0f, 0.5f, 1.25f, 1e9f}) {
    volatile float h = gat->get_height(x, x) + gat->get_height(static_cast<float>(gat->width), x);
    (void)h;
    volatile float w = coordinates.cell_to_world(x, x).x;
    (void)w;
  }
  for (const int c : {-1, 0, 1}) (void)coordinates.cell_corners_world(*gat, c, c);
  return 0;
}

namespace gat_seeds {
void fill(kelvanor::fuzz::Seeds& seeds) {
  using kelvanor::fuzz::gat_seed;
  seeds.input("one-cell", gat_seed(1, 1));
  seeds.input("3x2", gat_seed(3, 2));
  seeds.input("8x8", gat_seed(8, 8));
  seeds.input("empty", gat_seed(0, 0));
  seeds.input("old-version", gat_seed(2, 2, 1));
  kelvanor::fuzz::gat_tokens(seeds);
}
}  // namespace gat_seeds
KELVANOR_FUZZ_SEEDS(gat_seeds::fill)
