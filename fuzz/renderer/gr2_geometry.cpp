// Feeds the skinned-model geometry builder with models read from damaged
// data trees (the forms of gr2_fuzz_input.hpp). Every model of a file that
// parses is built, and every index it emits must lie inside its vertices.

#include <kelvanor/formats/gr2/model.hpp>
#include <kelvanor/fuzz/model_seeds.hpp>
#include <kelvanor/renderer/gr2_geometry.hpp>
#include <kelvanor/test_support/gr2_fuzz_input.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto file = kelvanor::formats::gr2::model::Gr2File::parse(
      kelvanor::test_support::gr2_fuzz_container(data, size));
  if (!file) return 0;
  for (std::size_t m = 0; m <= file->models.size(); ++m) {
    const auto geometry = kelvanor::renderer::gr2_model::build_gr2_geometry(*file, m);
    if (!geometry) continue;
    for (const auto index : geometry->indices) {
      if (index >= geometry->vertices.size()) __builtin_trap();
    }
  }
  return 0;
}

KELVANOR_FUZZ_SEEDS(kelvanor::fuzz::gr2_container_input_seeds)
