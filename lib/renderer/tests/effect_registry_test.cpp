// The primitive registry: which pipeline draws each kind in each bucket,
// and which renderers keep their pipelines when asked to rebuild them.
#include <kelvanor/renderer/effect_dispatch.hpp>
#include <kelvanor/renderer/renderer.hpp>

#include "gl_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelvanor::renderer::effect_registry_test {
namespace {

using kelvanor::renderer::BlendBucket;
using kelvanor::renderer::EffectPrimitiveRegistry;
using kelvanor::renderer::kBlendBucketCount;
using kelvanor::renderer::kPrimitiveKindCount;
using kelvanor::renderer::Renderer;
using kelvanor::renderer::testing::open_renderer;
namespace gpu = kelvanor::renderer::gpu;

// One bucket's pipeline: 'a' alpha blend or 'd' additive, then 'L'
// depth-tested (less-or-equal) or 'A' depth test off (always).
std::string registry_state(const gpu::Pipeline& pipeline) {
  const auto& desc = pipeline.desc();
  std::string out;
  out += desc.blend == gpu::BlendMode::Alpha      ? 'a'
         : desc.blend == gpu::BlendMode::Additive ? 'd'
                                                  : '?';
  if (!desc.depth) return out + '-';
  out += desc.depth->compare == gpu::CompareFunction::LessEqual ? 'L'
         : desc.depth->compare == gpu::CompareFunction::Always  ? 'A'
                                                                : '?';
  return out;
}

class EffectRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(renderer); }

  std::unique_ptr<Renderer> renderer = open_renderer(32, 32);
};

TEST_F(EffectRegistryTest, EachKindDrawsEachBucketWithItsPipeline) {
  struct Row {
    std::uint8_t kind;
    const char* label;
    const char* buckets;  // the states of buckets 0 to 4
  };
  const Row rows[] = {
      {0, "effect_frustum", "aL aL dL dL dL"},     {1, "effect_cylinder", "aL aL dL dL dL"},
      {2, "effect_ground_disc", "aL aA dL dA dL"}, {3, "effect_quad_horn", "aL aL dL dL dL"},
      {4, "effect_sphere", "aL aA dL dA dL"},      {5, "effect_world_quad", "aL aA dL dA dL"},
      {6, "effect_world_quad", "aL aA dL dA dL"},  {7, "effect_texture3d", "aL aL dL dL dL"},
      {8, "effect_radial_ring", "aL aL dL dL dL"}, {9, "effect_line_strip", "aL aL dL dL dL"},
      {11, "effect_fullscreen", "aA aA dA dA dA"},
  };
  const auto& registry = renderer->primitive_registry();
  std::vector<std::uint8_t> filled;
  for (const auto& [kind, primitive] : registry.iter()) filled.push_back(kind);
  EXPECT_EQ(filled, (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11}));
  EXPECT_EQ(registry.renderer(10), nullptr);
  EXPECT_EQ(registry.renderer(kPrimitiveKindCount), nullptr);

  for (const auto& row : rows) {
    const auto* primitive = registry.renderer(row.kind);
    ASSERT_NE(primitive, nullptr) << static_cast<int>(row.kind);
    std::string states;
    for (std::size_t b = 0; b < kBlendBucketCount; ++b) {
      const auto* pipeline = primitive->pipeline(static_cast<BlendBucket>(b));
      ASSERT_NE(pipeline, nullptr) << row.label << " bucket " << b;
      EXPECT_EQ(pipeline->desc().label, row.label);
      ASSERT_TRUE(pipeline->desc().depth) << row.label;
      EXPECT_FALSE(pipeline->desc().depth->write_enabled) << row.label;
      EXPECT_EQ(pipeline->desc().cull, gpu::CullMode::None) << row.label;
      if (b > 0) states += ' ';
      states += registry_state(*pipeline);
    }
    EXPECT_EQ(states, row.buckets) << row.label << " (kind " << static_cast<int>(row.kind) << ")";
  }
}

TEST_F(EffectRegistryTest, RecreateRebuildsOnlyTheReplaceableShaders) {
  auto& device = renderer->device();
  const auto& globals = renderer->global_uniforms().layout();
  const auto& textures = renderer->texture_cache().layout();
  EffectPrimitiveRegistry registry(device, device.view_format(), globals, textures);
  auto programs = [&](std::uint8_t kind) {
    std::vector<std::uint32_t> out;
    for (std::size_t b = 0; b < kBlendBucketCount; ++b) {
      const auto* pipeline = registry.renderer(kind)->pipeline(static_cast<BlendBucket>(b));
      out.push_back(pipeline != nullptr ? pipeline->program() : 0);
    }
    return out;
  };
  // A shader that draws opaque red wherever it is asked to.
  const std::string red = R"(
layout(std140, binding = 0) uniform CameraUniforms { mat4 view_proj; } camera;
#ifdef VERTEX_STAGE
layout(location = 0) in vec3 in_position;
void vs_main() { gl_Position = camera.view_proj * vec4(in_position, 1.0); }
#endif
#ifdef FRAGMENT_STAGE
layout(location = 0) out vec4 out_color;
void fs_main() { out_color = vec4(1.0, 0.0, 0.0, 1.0); }
#endif
)";
  struct Row {
    std::uint8_t kind;
    bool rebuilt;
  };
  const Row rows[] = {{0, true},  {1, true},  {2, true},  {3, true}, {4, true},  {5, false},
                      {6, false}, {7, false}, {8, false}, {9, true}, {11, false}};
  for (const auto& row : rows) {
    const auto before = programs(row.kind);
    registry.recreate(row.kind, device, device.view_format(), globals, textures, red);
    const auto after = programs(row.kind);
    for (std::size_t b = 0; b < after.size(); ++b) EXPECT_NE(after[b], 0U);
    if (row.rebuilt) {
      EXPECT_NE(after, before) << static_cast<int>(row.kind);
      // The same states, from the new text.
      EXPECT_EQ(registry.renderer(row.kind)->pipeline(BlendBucket::AdditiveDepth)->desc().blend,
                gpu::BlendMode::Additive);
    } else {
      EXPECT_EQ(after, before) << static_cast<int>(row.kind);
    }
  }
  // The empty slot asks nothing of anyone.
  registry.recreate(10, device, device.view_format(), globals, textures, red);
  EXPECT_EQ(registry.renderer(10), nullptr);
}

}  // namespace
}  // namespace kelvanor::renderer::effect_registry_test
