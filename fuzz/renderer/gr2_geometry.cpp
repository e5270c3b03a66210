// Feeds the skinned-model geometry builder with models read from damaged
// data trees (the forms of gr2_fuzz_input.hpp). Every model of a file that
// parses is built, and every index it emits must lie inside its vertices.

#include <kelvanor/formats/gr2/model.hpp>
#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/renderer/gr2_geometry.hpp>
#include <kelvanor/test_support/gr2_fuzz_input.hpp>
#include <kelvanor/test_support/gr2_tree_writer.hpp>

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

namespace gr2_geometry_seeds {
// The sample model whole (odd first byte, nothing xor-ed in, or a few bytes
// xor-ed in at two places) and as given (even first byte, the four header
// words, the data in two sectors).
void fill(kelvanor::fuzz::Seeds& seeds) {
  seeds.input("sample", kelvanor::fuzz::Bytes{1, 0, 0});
  seeds.input("sample-touched", kelvanor::fuzz::Bytes{1, 0x40, 0, 1, 0, 0, 0x80});
  seeds.input("sample-touched-late", kelvanor::fuzz::Bytes{1, 0x00, 0x02, 0xFF, 0x01});
  const auto sample = kelvanor::test_support::make_gr2_sample_model();
  kelvanor::fuzz::Bytes given = {0};
  for (const std::uint32_t word : {0U, sample.root_type, 0U, sample.root_object}) {
    kelvanor::fuzz::append_le(given, word, 4);
  }
  given.insert(given.end(), sample.data.begin(), sample.data.end());
  seeds.input("given", std::move(given));
  for (const std::uint32_t code : {1, 2, 3, 4, 6, 7, 8, 9, 10, 12, 16, 19}) seeds.le32(code);
}
}  // namespace gr2_geometry_seeds
KELVANOR_FUZZ_SEEDS(gr2_geometry_seeds::fill)
