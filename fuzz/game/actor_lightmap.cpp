// Builds actor lightmaps from damaged ground and walkability files: sizes
// that disagree with each other, surfaces and lightmaps pointed at out of
// range, grids claiming more than they hold. The first two bytes give the
// ground file's length; the rest after it is the walkability file. A few
// lookups then sample the result, also off the grid.
#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/gnd.hpp>
#include <kelvanor/fuzz/map_seeds.hpp>
#include <kelvanor/game/lightmap.hpp>

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::span<const std::uint8_t> input(data, size);
  const std::size_t gnd_len = std::min<std::size_t>(input[0] | input[1] << 8, size - 2);
  const auto gnd = kelvanor::formats::gnd::GndFile::parse(input.subspan(2, gnd_len));
  const auto gat = kelvanor::formats::gat::GatFile::parse(input.subspan(2 + gnd_len));
  if (!gnd || !gat) return 0;
  const auto light = kelvanor::game::lightmap::ActorLightmap::build(*gnd, *gat);
  if (!light) return 0;
  const float w = static_cast<float>(gat->width);
  const float h = static_cast<float>(gat->height);
  for (const auto& [x, y] :
       {std::pair{0.0f, 0.0f}, std::pair{w * 0.5f, h * 0.5f}, std::pair{w - 0.01f, h - 0.01f},
        std::pair{w, h}, std::pair{-1.0f, 2.0f}}) {
    (void)light->intensity_at_pos(x, y);
  }
  (void)light->intensity_at(gat->width - 1, gat->height - 1);
  return 0;
}

namespace actor_lightmap_seeds {
// The ground's length in two bytes, the ground, then the altitude grid.
void fill(kelvanor::fuzz::Seeds& seeds) {
  using kelvanor::fuzz::gat_seed;
  using kelvanor::fuzz::gnd_seed;
  seeds.input("2x2", kelvanor::fuzz::length_split(gnd_seed(2, 2), gat_seed(4, 4)));
  seeds.input("3x2", kelvanor::fuzz::length_split(gnd_seed(3, 2), gat_seed(6, 4)));
  seeds.input("narrow-cells",
              kelvanor::fuzz::length_split(gnd_seed(2, 2, false, 6), gat_seed(4, 4)));
  kelvanor::fuzz::gat_tokens(seeds);
  kelvanor::fuzz::gnd_tokens(seeds);
}
}  // namespace actor_lightmap_seeds
KELVANOR_FUZZ_SEEDS(actor_lightmap_seeds::fill)
