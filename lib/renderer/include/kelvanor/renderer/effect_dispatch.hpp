// Effect primitives on the GPU: the self-contained draw record every effect
// shape becomes, the registry of primitive renderers by kind, the record
// builder and the dispatcher that draws one list of records in one pass.
//
// The shapes, their pipelines and the drawing come with the effect
// renderers; until then the builder makes no records and a dispatch opens
// its pass and draws nothing.
//
// Threads: main thread only.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/effects/effect.hpp>
#include <kelvanor/renderer/gpu.hpp>
#include <kelvanor/renderer/sprite.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kelvanor::renderer {

class Camera;
class RenderDevice;
class TextureCache;

// One drawable mesh of an effect.
struct DrawRecord {
  std::vector<SpriteVertex> vertices;
  std::vector<std::uint32_t> indices;  // into this record's own vertices
  gpu::BindGroup texture;
  float view_z = 0.0F;      // of the record's reference point
  std::uint32_t order = 0;  // of its source draw in the list
  std::uint8_t bucket = 0;  // blend bucket 0 to 4, also the drawing order
  std::uint8_t kind = 0;    // the registry kind that made it
};

class EffectPrimitiveRegistry {
 public:
  EffectPrimitiveRegistry(RenderDevice& device, gpu::TextureFormat color_format,
                          const gpu::BindGroupLayout& global_layout,
                          const gpu::BindGroupLayout& texture_layout);
};

// The records of the draw list's front list: billboards first, then each
// registered primitive kind in order.
[[nodiscard]] std::vector<DrawRecord> build_effect_records(const effects::EffectDrawList& list,
                                                           const Camera& camera,
                                                           const TextureCache& textures,
                                                           const gpu::BindGroup& white,
                                                           const EffectPrimitiveRegistry& registry,
                                                           float width, float height);

class EffectDispatcher {
 public:
  explicit EffectDispatcher(RenderDevice& device);

  // Nothing for an empty list; else every record in the pass
  // "effect_unified", keeping colour and depth. The overlay sprite renderer
  // lends its pipelines and uniforms to the billboards.
  void dispatch(std::span<const DrawRecord> records, const gpu::CommandEncoder& encoder,
                gpu::View color, gpu::View depth, const gpu::BindGroup& globals,
                const SpriteRenderer& overlay_sprites, const EffectPrimitiveRegistry& registry);

 private:
  std::shared_ptr<gpu::Buffer> vertices_;
  std::shared_ptr<gpu::Buffer> indices_;
};

}  // namespace kelvanor::renderer
