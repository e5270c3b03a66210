#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/effect_dispatch.hpp>

namespace kelvanor::renderer {
namespace {

// Start capacities of the shared buffers: 4096 vertices and 8192 indices.
constexpr std::size_t kVertexCapacity = 4096;
constexpr std::size_t kIndexCapacity = 8192;

}  // namespace

EffectPrimitiveRegistry::EffectPrimitiveRegistry(RenderDevice& /*device*/,
                                                 gpu::TextureFormat /*color_format*/,
                                                 const gpu::BindGroupLayout& /*global_layout*/,
                                                 const gpu::BindGroupLayout& /*texture_layout*/) {}

std::vector<DrawRecord> build_effect_records(const effects::EffectDrawList& /*list*/,
                                             const Camera& /*camera*/,
                                             const TextureCache& /*textures*/,
                                             const gpu::BindGroup& /*white*/,
                                             const EffectPrimitiveRegistry& /*registry*/,
                                             float /*width*/, float /*height*/) {
  return {};
}

EffectDispatcher::EffectDispatcher(RenderDevice& /*device*/)
    : vertices_(std::make_shared<gpu::Buffer>("effect_dispatch_vertices",
                                              kVertexCapacity * sizeof(SpriteVertex))),
      indices_(std::make_shared<gpu::Buffer>("effect_dispatch_indices",
                                             kIndexCapacity * sizeof(std::uint32_t))) {}

void EffectDispatcher::dispatch(std::span<const DrawRecord> records,
                                const gpu::CommandEncoder& encoder, gpu::View color,
                                gpu::View depth, const gpu::BindGroup& /*globals*/,
                                const SpriteRenderer& /*overlay_sprites*/,
                                const EffectPrimitiveRegistry& /*registry*/) {
  if (records.empty()) return;
  auto pass = encoder.begin_render_pass(
      {"effect_unified", {color, std::nullopt}, gpu::DepthAttachment{depth, std::nullopt}});
}

}  // namespace kelvanor::renderer
