// The render pipelines of the effect primitives: one pipeline from its
// settings, the two-group layout they share, and the alpha and additive
// pair (or two pairs) each primitive renderer holds.
//
// Threads: main thread only, with the device's context current.
// Failure: a shader that does not compile or link is logged at error level
// with the renderer's label; that pipeline is left out (absent), and the
// dispatcher skips what it would have drawn.
#pragma once

#include <kelvanor/renderer/effect_dispatch.hpp>
#include <kelvanor/renderer/gpu.hpp>

#include <tl/expected.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::renderer {
class RenderDevice;
}

namespace kelvanor::renderer::effect::pipeline {

// What differs between effect pipelines. Every one draws filled triangle
// lists without culling and never writes depth unless told.
struct PipelineSettings {
  std::string label;
  gpu::BlendMode blend = gpu::BlendMode::Alpha;
  gpu::CompareFunction depth_compare = gpu::CompareFunction::LessEqual;
  gpu::CullMode cull = gpu::CullMode::None;
  bool depth_write = false;
};

// The bind groups an effect pipeline reads: group 0 the global uniforms
// (the camera block at binding 0), group 1 a texture and its sampler. GL
// programs carry no layout object; this keeps the contract in one place.
struct EffectPipelineLayout {
  std::string label;
  gpu::BindGroupLayout globals;
  gpu::BindGroupLayout texture;
};

[[nodiscard]] EffectPipelineLayout effect_pipeline_layout(RenderDevice& device,
                                                          std::string_view label,
                                                          const gpu::BindGroupLayout& globals,
                                                          const gpu::BindGroupLayout& texture);

// One effect pipeline from GLSL text (stages `vs_main` and `fs_main`) over
// `SpriteVertex` vertices, drawing into the colour format with the device's
// depth buffer.
[[nodiscard]] tl::expected<gpu::Pipeline, std::string> build_pipeline(
    RenderDevice& device, gpu::TextureFormat color_format, const EffectPipelineLayout& layout,
    std::string_view shader_text, const PipelineSettings& settings);

// The alpha-blend and then the additive pipeline for each depth compare in
// turn, all labelled `label`: two pipelines for one compare, four for two.
// A pipeline that fails to build is logged and left absent.
[[nodiscard]] std::vector<std::optional<gpu::Pipeline>> build_pipelines(
    RenderDevice& device, gpu::TextureFormat color_format,
    const gpu::BindGroupLayout& global_layout, const gpu::BindGroupLayout& texture_layout,
    std::string_view label, std::string_view shader_text,
    std::span<const gpu::CompareFunction> depth_compares);

// The embedded effect shader `name` ("effect_shaped", "effect_plain",
// "effect_screen"), after `defines` (lines such as "#define ALPHA_CUTOFF
// 0.002"); empty when there is no such shader.
[[nodiscard]] std::string effect_shader_text(std::string_view name, std::string_view defines = {});

}  // namespace kelvanor::renderer::effect::pipeline
