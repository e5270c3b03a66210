// The per-frame CPU work of a map's animated models: 200 instances of a
// ten-node model with rotation and position tracks, every node matrix
// recomputed and the clocks advanced once per frame.
#include <kelvanor/renderer/model_animation.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using kelvanor::formats::rsm::PosKeyframe;
using kelvanor::formats::rsm::RotKeyframe;
using kelvanor::formats::rsm::RsmFace;
using kelvanor::formats::rsm::RsmFile;
using kelvanor::formats::rsm::RsmNode;
using kelvanor::renderer::InstanceList;
using kelvanor::renderer::Mat4;
using kelvanor::renderer::ModelInstance;
using kelvanor::renderer::translation;

// A chain of ten nodes, each turning and sliding over 1,000 frames.
std::shared_ptr<RsmFile> windmill() {
  auto f = std::make_shared<RsmFile>();
  f->version_major = 1;
  f->version_minor = 5;
  f->animation_length = 1000;
  f->shade_type = 1;
  f->textures = {"a.bmp"};
  f->root_node_names = {"n0"};
  for (int k = 0; k < 10; ++k) {
    RsmNode n;
    n.name = "n" + std::to_string(k);
    n.parent_name = k == 0 ? "" : "n" + std::to_string(k - 1);
    n.offset_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    n.first_translation = kelvanor::formats::Vec3{1, 0, 0};
    n.texture_ids = {0};
    n.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    n.faces = {RsmFace{{0, 1, 2}, {0, 0, 0}, 0, 0, 0, 0, {}}};
    n.rotation_keyframes = {RotKeyframe{0, {0, 0, 0, 1}},
                            RotKeyframe{500, {0, 0.7071F, 0, 0.7071F}},
                            RotKeyframe{1000, {0, 1, 0, 0}}};
    n.position_keyframes = {PosKeyframe{0, {0, 0, 0}, 0}, PosKeyframe{1000, {5, 0, 0}, 0}};
    f->nodes.push_back(std::move(n));
  }
  return f;
}

void BM_AnimatedNodeMatrices(benchmark::State& state) {
  InstanceList list{"windmill.rsm", windmill(), {}};
  for (int i = 0; i < 200; ++i) {
    list.instances.push_back(
        ModelInstance{translation({static_cast<float>(i) * 10.0F, 0, 0}), 1.0F, 2, 1.0F});
  }
  auto bake = kelvanor::renderer::model::bake_animated({list});
  for (auto _ : state) {
    bake.nodes.update(1.0F / 60.0F);
    benchmark::DoNotOptimize(bake.nodes.slot_matrices.data());
  }
}
BENCHMARK(BM_AnimatedNodeMatrices);

}  // namespace
