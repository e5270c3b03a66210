// Builds the ground's mesh, normals and lightmap pictures (the CPU half of
// the ground renderer) from whatever ground file arbitrary bytes parse to.
#include <kelvanor/formats/gnd.hpp>
#include <kelvanor/fuzz/map_seeds.hpp>
#include <kelvanor/renderer/ground.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace ground = kelvanor::renderer::ground;
  const auto gnd = kelvanor::formats::gnd::GndFile::parse({data, size});
  if (!gnd) return 0;
  (void)ground::build_ground_mesh(*gnd);
  (void)ground::pack_cell_lightmap(*gnd);
  (void)ground::build_lightmap_atlas(*gnd);
  return 0;
}

KELVANOR_FUZZ_SEEDS(kelvanor::fuzz::gnd_seeds)
