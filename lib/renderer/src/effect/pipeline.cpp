#include "pipeline.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/renderer/sprite.hpp>

#include "../shaders.hpp"

#include <cstddef>
#include <utility>

namespace kelvanor::renderer::effect::pipeline {
namespace {

auto pipeline_log() { return common::logger("kelvanor_renderer::effect::pipeline"); }

gpu::VertexLayout effect_vertex_layout() {
  return {sizeof(SpriteVertex),
          {{0, 3, offsetof(SpriteVertex, position)},
           {1, 2, offsetof(SpriteVertex, tex_coord)},
           {2, 4, offsetof(SpriteVertex, color)}}};
}

}  // namespace

EffectPipelineLayout effect_pipeline_layout(RenderDevice& /*device*/, std::string_view label,
                                            const gpu::BindGroupLayout& globals,
                                            const gpu::BindGroupLayout& texture) {
  return {std::string(label), globals, texture};
}

tl::expected<gpu::Pipeline, std::string> build_pipeline(RenderDevice& /*device*/,
                                                        gpu::TextureFormat /*color_format*/,
                                                        const EffectPipelineLayout& layout,
                                                        std::string_view shader_text,
                                                        const PipelineSettings& settings) {
  // GL programs depend on neither the target's format nor the layouts; the
  // arguments keep the call where a format change needs it.
  gpu::PipelineDesc desc;
  desc.label = settings.label;
  desc.shader = layout.label;
  desc.vertex = effect_vertex_layout();
  desc.depth = gpu::DepthState{settings.depth_write, settings.depth_compare};
  desc.blend = settings.blend;
  desc.cull = settings.cull;
  return gpu::Pipeline::create_from_source(desc, shader_text);
}

std::vector<std::optional<gpu::Pipeline>> build_pipelines(
    RenderDevice& device, gpu::TextureFormat color_format,
    const gpu::BindGroupLayout& global_layout, const gpu::BindGroupLayout& texture_layout,
    std::string_view label, std::string_view shader_text,
    std::span<const gpu::CompareFunction> depth_compares) {
  const auto layout = effect_pipeline_layout(device, label, global_layout, texture_layout);
  std::vector<std::optional<gpu::Pipeline>> out;
  for (const auto compare : depth_compares) {
    for (const auto blend : {gpu::BlendMode::Alpha, gpu::BlendMode::Additive}) {
      auto built = build_pipeline(device, color_format, layout, shader_text,
                                  {std::string(label), blend, compare});
      if (built) {
        out.emplace_back(std::move(*built));
      } else {
        pipeline_log()->error("Effect pipeline {} not built: {}", label, built.error());
        out.emplace_back(std::nullopt);
      }
    }
  }
  return out;
}

std::string effect_shader_text(std::string_view name, std::string_view defines) {
  const auto source = shaders::source(name);
  if (!source) {
    pipeline_log()->error("No embedded effect shader named {}", name);
    return {};
  }
  std::string text(defines);
  text += *source;
  return text;
}

}  // namespace kelvanor::renderer::effect::pipeline
