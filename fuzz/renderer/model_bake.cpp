// Model files are outside bytes: whatever parses is placed and baked into
// batches as a map load does (no GPU), faces naming indices outside their
// lists included.
#include <kelvanor/fuzz/model_seeds.hpp>
#include <kelvanor/renderer/model_bake.hpp>

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace model = kelvanor::renderer::model;
  const auto file = kelvanor::formats::rsm::RsmFile::parse(std::span(data, size));
  if (!file) return 0;
  // Transforms and normals must cope with every file, trusted or not.
  (void)kelvanor::renderer::model::calc_bounding_box(*file);
  (void)model::find_bad_index(*file);
  kelvanor::renderer::BatchMap batches;
  model::compile_instances(*file, {model::standalone_instance(*file, {1, 2, 3}, 2.0F)}, batches);
  (void)model::flatten_texture_batches(batches);
  return 0;
}

KELVANOR_FUZZ_SEEDS(kelvanor::fuzz::rsm_seeds)
