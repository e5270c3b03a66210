// Every frame each skinned model on screen is posed: 200 instances of a
// 30-bone model, three curves a bone, should pose in well under 2 ms (an
// eighth of a 60 Hz frame).
#include <kelvanor/game/gr2_model.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace gr2_model = kelvanor::game::gr2_model;

constexpr int kBones = 30;
constexpr int kKnots = 24;
constexpr int kInstances = 200;

gr2_model::Gr2Curve quadratic(int dimension, float phase) {
  gr2_model::Gr2Curve curve;
  curve.degree = 2;
  for (int k = 0; k < kKnots; ++k) {
    curve.knots.push_back(static_cast<float>(k) / (kKnots - 1));
    for (int d = 0; d < dimension; ++d) {
      curve.controls.push_back(phase + static_cast<float>(k * dimension + d) * 0.01f);
    }
  }
  return curve;
}

std::shared_ptr<gr2_model::Gr2Asset> make_asset() {
  auto asset = std::make_shared<gr2_model::Gr2Asset>();
  auto& skeleton = asset->skeleton;
  gr2_model::AnimationClip clip;
  clip.duration = 1.0f;
  for (int b = 0; b < kBones; ++b) {
    const auto name = "bone" + std::to_string(b);
    skeleton.bone_names.push_back(name);
    skeleton.parent_indices.push_back(b - 1);
    gr2_model::BindTransform bind;
    bind.position = {0, 1, 0};
    skeleton.bind_transforms.push_back(bind);
    skeleton.inverse_world_transforms.push_back(gr2_model::kIdentity4);
    const float phase = static_cast<float>(b) * 0.1f;
    clip.tracks.push_back(
        gr2_model::Track{name, quadratic(3, phase), quadratic(4, phase), quadratic(9, phase)});
  }
  asset->clips[1] = std::move(clip);
  return asset;
}

void PoseTwoHundredModels(benchmark::State& state) {
  const auto asset = make_asset();
  std::vector<gr2_model::Gr2ModelInstance> instances;
  for (int i = 0; i < kInstances; ++i) {
    gr2_model::Gr2ModelInstance instance(asset);
    instance.slot = 1;
    instance.slot_start_time = static_cast<float>(i) * 0.013f;
    instances.push_back(std::move(instance));
  }
  float now = 10.0f;
  for (auto _ : state) {
    for (auto& instance : instances) benchmark::DoNotOptimize(instance.pose(now).data());
    now += 1.0f / 60;
  }
}
BENCHMARK(PoseTwoHundredModels)->Unit(benchmark::kMicrosecond);

}  // namespace
