// Baking a 2,000-triangle model (a smooth-shaded grid over four nodes) into
// world-space batches, the CPU work of a map load per placed model.
#include <kelvanor/renderer/model_bake.hpp>

#include <benchmark/benchmark.h>

namespace {

using kelvanor::formats::rsm::RsmFace;
using kelvanor::formats::rsm::RsmFile;
using kelvanor::formats::rsm::RsmNode;
using kelvanor::formats::rsm::TexVertex;
namespace model = kelvanor::renderer::model;

RsmFile grid_model() {
  RsmFile f;
  f.version_major = 1;
  f.version_minor = 5;
  f.shade_type = 2;
  f.textures = {"a.bmp", "b.bmp"};
  f.root_node_names = {"n0"};
  constexpr int kSide = 16;  // 16 × 16 quads: 512 triangles a node
  for (int k = 0; k < 4; ++k) {
    RsmNode n;
    n.name = "n" + std::to_string(k);
    n.parent_name = k == 0 ? "" : "n0";
    n.offset_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    n.first_translation = kelvanor::formats::Vec3{static_cast<float>(k) * 10.0F, 0, 0};
    n.texture_ids = {0, 1};
    for (int j = 0; j <= kSide; ++j) {
      for (int i = 0; i <= kSide; ++i) {
        n.vertices.push_back(
            {static_cast<float>(i), static_cast<float>((i * j) % 5), static_cast<float>(j)});
        n.texture_vertices.push_back(
            TexVertex{0, static_cast<float>(i) / kSide, static_cast<float>(j) / kSide});
      }
    }
    for (int j = 0; j < kSide; ++j) {
      for (int i = 0; i < kSide; ++i) {
        const auto a = static_cast<std::uint16_t>(j * (kSide + 1) + i);
        const auto b = static_cast<std::uint16_t>(a + 1);
        const auto c = static_cast<std::uint16_t>(a + kSide + 1);
        const auto d = static_cast<std::uint16_t>(c + 1);
        const auto tex = static_cast<std::uint16_t>((i + j) % 2);
        n.faces.push_back(RsmFace{{a, b, c}, {a, b, c}, tex, 0, 0, 1, {}});
        n.faces.push_back(RsmFace{{b, d, c}, {b, d, c}, tex, 0, 0, 1, {}});
      }
    }
    f.nodes.push_back(std::move(n));
  }
  // Trim to exactly 2,000 triangles.
  std::size_t total = 0;
  for (auto& n : f.nodes) total += n.faces.size();
  f.nodes.back().faces.resize(f.nodes.back().faces.size() - (total - 2000));
  return f;
}

void BM_BakeModel(benchmark::State& state) {
  const RsmFile file = grid_model();
  const auto instance = model::standalone_instance(file, {100, 0, 100}, 1.5F);
  for (auto _ : state) {
    kelvanor::renderer::BatchMap batches;
    model::compile_instances(file, {instance}, batches);
    auto baked = model::flatten_texture_batches(batches);
    benchmark::DoNotOptimize(baked.vertices.data());
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_BakeModel)->Unit(benchmark::kMicrosecond);

}  // namespace
