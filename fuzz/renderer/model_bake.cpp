// Model files are outside bytes: whatever parses is checked, placed and
// baked into batches as a map load does (no GPU).
#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/renderer/model_bake.hpp>
#include <kelvanor/test_support/rsm_writer.hpp>

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace model = kelvanor::renderer::model;
  const auto file = kelvanor::formats::rsm::RsmFile::parse(std::span(data, size));
  if (!file) return 0;
  // Transforms and normals must cope with every file, trusted or not.
  (void)kelvanor::renderer::model::calc_bounding_box(*file);
  if (model::find_bad_index(*file)) return 0;
  kelvanor::renderer::BatchMap batches;
  model::compile_instances(*file, {model::standalone_instance(*file, {1, 2, 3}, 2.0F)}, batches);
  (void)model::flatten_texture_batches(batches);
  return 0;
}

namespace model_bake_seeds {
void fill(kelvanor::fuzz::Seeds& seeds) {
  using namespace kelvanor::test_support;
  seeds.input("v1.5-triangle", write_rsm(kRsmV15, flat_triangle_model("wall.bmp")));
  auto two = flat_triangle_model("wall.bmp");
  two.textures.push_back("roof.bmp");
  auto child = two.nodes.front();
  child.name = "child";
  child.parent_name = "tri";
  child.texture_ids = {1};
  two.nodes.push_back(child);
  seeds.input("v1.5-two-nodes", write_rsm(kRsmV15, two));
  seeds.token("GRSM");
}
}  // namespace model_bake_seeds
KELVANOR_FUZZ_SEEDS(model_bake_seeds::fill)
