// The primitive renderers of the effect registry, one per GPU shape, and
// the billboard records drawn with the overlay sprite pipelines.
//
// Each renderer holds its pipelines: alpha-blend then additive, depth-tested
// (less-or-equal); the ground disc, the sphere and the world quad hold a
// second pair with the depth test off; the full-screen overlay's only pair
// ignores depth. Every renderer meshes its draws in primitives/, one source
// per shape.
//
// Threads: main thread only, with the device's context current.
// Failure: see pipeline.hpp; a renderer whose pipeline is absent answers
// null for the buckets that pipeline serves.
#pragma once

#include <kelvanor/renderer/effect_dispatch.hpp>
#include <kelvanor/renderer/gpu.hpp>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::renderer::effect::primitives {

// What a renderer's pipelines are built from.
struct PipelineRecipe {
  std::string_view label;
  std::string_view shader;   // embedded effect shader name
  std::string_view defines;  // put before the shader text
  // Depth compares, one pipeline pair each: a second pair turns the depth
  // test off for the buckets that ask for it.
  std::span<const gpu::CompareFunction> depth_compares;
  // Whether `recreate` rebuilds the pipelines from the text it is given.
  bool replaceable = true;
};

// The pipelines and the bucket rule every primitive renderer shares.
class PipelineSetRenderer : public EffectPrimitiveRenderer {
 public:
  [[nodiscard]] const gpu::Pipeline* pipeline(BlendBucket bucket) const override;
  void recreate(RenderDevice& device, gpu::TextureFormat color_format,
                const gpu::BindGroupLayout& global_layout,
                const gpu::BindGroupLayout& texture_layout, std::string_view shader) override;

 protected:
  PipelineSetRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                      const gpu::BindGroupLayout& global_layout,
                      const gpu::BindGroupLayout& texture_layout, const PipelineRecipe& recipe);

 private:
  PipelineRecipe recipe_;
  std::vector<std::optional<gpu::Pipeline>> pipelines_;
};

// Every renderer is made from the device, the colour format, the global
// uniforms layout (group 0) and the texture layout (group 1).

// Kind 0: cones and tubes with a waving rim.
class FrustumRenderer final : public PipelineSetRenderer {
 public:
  FrustumRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                  const gpu::BindGroupLayout& global_layout,
                  const gpu::BindGroupLayout& texture_layout);
  void prepare(const effects::EffectDrawList& list, const Camera& camera,
               const gpu::BindGroup& white, const TextureLookup& lookup,
               DrawRecordList& out) const override;
};

// Kind 1: tilted truncated cones.
class CylinderRenderer final : public PipelineSetRenderer {
 public:
  CylinderRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                   const gpu::BindGroupLayout& global_layout,
                   const gpu::BindGroupLayout& texture_layout);
  void prepare(const effects::EffectDrawList& list, const Camera& camera,
               const gpu::BindGroup& white, const TextureLookup& lookup,
               DrawRecordList& out) const override;
};

// Kind 2: flat ring bands.
class GroundDiscRenderer final : public PipelineSetRenderer {
 public:
  GroundDiscRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                     const gpu::BindGroupLayout& global_layout,
                     const gpu::BindGroupLayout& texture_layout);
  void prepare(const effects::EffectDrawList& list, const Camera& camera,
               const gpu::BindGroup& white, const TextureLookup& lookup,
               DrawRecordList& out) const override;
};

// Kind 3: four-sided pyramids.
class QuadHornRenderer final : public PipelineSetRenderer {
 public:
  QuadHornRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                   const gpu::BindGroupLayout& global_layout,
                   const gpu::BindGroupLayout& texture_layout);
  void prepare(const effects::EffectDrawList& list, const Camera& camera,
               const gpu::BindGroup& white, const TextureLookup& lookup,
               DrawRecordList& out) const override;
};

// Kind 4: spheres and sphere segments.
class SphereRenderer final : public PipelineSetRenderer {
 public:
  SphereRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                 const gpu::BindGroupLayout& global_layout,
                 const gpu::BindGroupLayout& texture_layout);
  void prepare(const effects::EffectDrawList& list, const Camera& camera,
               const gpu::BindGroup& white, const TextureLookup& lookup,
               DrawRecordList& out) const override;
};

// Kind 7: textured rectangles, flat or upright.
class Texture3DRenderer final : public PipelineSetRenderer {
 public:
  Texture3DRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                    const gpu::BindGroupLayout& global_layout,
                    const gpu::BindGroupLayout& texture_layout);
  void prepare(const effects::EffectDrawList& list, const Camera& camera,
               const gpu::BindGroup& white, const TextureLookup& lookup,
               DrawRecordList& out) const override;
};

// Kind 8: rings of wall segments.
class RadialRingRenderer final : public PipelineSetRenderer {
 public:
  RadialRingRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                     const gpu::BindGroupLayout& global_layout,
                     const gpu::BindGroupLayout& texture_layout);
  void prepare(const effects::EffectDrawList& list, const Camera& camera,
               const gpu::BindGroup& white, const TextureLookup& lookup,
               DrawRecordList& out) const override;
};

// Kind 9: camera-facing ribbons.
class LineStripRenderer final : public PipelineSetRenderer {
 public:
  LineStripRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                    const gpu::BindGroupLayout& global_layout,
                    const gpu::BindGroupLayout& texture_layout);
  void prepare(const effects::EffectDrawList& list, const Camera& camera,
               const gpu::BindGroup& white, const TextureLookup& lookup,
               DrawRecordList& out) const override;

 private:
  // The samples of the curve being drawn, kept for their storage.
  mutable std::vector<effects::Float3> samples_;
};

// Kind 11: quads and meshes in clip coordinates, over everything.
class FullscreenOverlayRenderer final : public PipelineSetRenderer {
 public:
  FullscreenOverlayRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                            const gpu::BindGroupLayout& global_layout,
                            const gpu::BindGroupLayout& texture_layout);
  void prepare(const effects::EffectDrawList& list, const Camera& camera,
               const gpu::BindGroup& white, const TextureLookup& lookup,
               DrawRecordList& out) const override;
};

// Kinds 5 and 6: quads with four free world corners. With the flag off it
// draws the quads of every blend but `AlphaPlain`, shaping the texture's
// alpha; with it on, only the `AlphaPlain` ones, with the texture's alpha
// as it is.
class WorldQuadRenderer final : public PipelineSetRenderer {
 public:
  WorldQuadRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                    const gpu::BindGroupLayout& global_layout,
                    const gpu::BindGroupLayout& texture_layout, bool gamma_space);

  [[nodiscard]] static std::unique_ptr<WorldQuadRenderer> with_curve(
      RenderDevice& device, gpu::TextureFormat color_format,
      const gpu::BindGroupLayout& global_layout, const gpu::BindGroupLayout& texture_layout,
      bool gamma_space);
  // Flag off (kind 5).
  [[nodiscard]] static std::unique_ptr<WorldQuadRenderer> new_(
      RenderDevice& device, gpu::TextureFormat color_format,
      const gpu::BindGroupLayout& global_layout, const gpu::BindGroupLayout& texture_layout);
  // Flag on (kind 6).
  [[nodiscard]] static std::unique_ptr<WorldQuadRenderer> gamma_space(
      RenderDevice& device, gpu::TextureFormat color_format,
      const gpu::BindGroupLayout& global_layout, const gpu::BindGroupLayout& texture_layout);

  void prepare(const effects::EffectDrawList& list, const Camera& camera,
               const gpu::BindGroup& white, const TextureLookup& lookup,
               DrawRecordList& out) const override;
  [[nodiscard]] bool draws_plain_alpha() const { return gamma_space_; }

 private:
  bool gamma_space_ = false;
};

// The records of the list's camera-facing shapes (billboards, discs, fans
// and rings), kind 10, in screen pixels with a depth, in list order; a
// shape whose point is behind the camera and a ring of no outer radius
// have none.
[[nodiscard]] std::vector<DrawRecord> prepare_billboard_records(const effects::EffectDrawList& list,
                                                                const Camera& camera, float width,
                                                                float height,
                                                                const gpu::BindGroup& white,
                                                                const TextureLookup& lookup);

}  // namespace kelvanor::renderer::effect::primitives
