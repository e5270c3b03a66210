#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/texture_cache.hpp>
#include <kelvanor/renderer/ui_renderer.hpp>

#include <array>
#include <type_traits>
#include <variant>

namespace kelvanor::renderer {
namespace ui_renderer {

const gpu::BindGroup* resolve_texture(const ui_core::UiTextureRef& ref,
                                      const UiTextureSources& sources) {
  return std::visit(
      [&](const auto& r) -> const gpu::BindGroup* {
        using T = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<T, ui_core::texture_ref::FontAtlas>) {
          return sources.font_atlas;
        } else if constexpr (std::is_same_v<T, ui_core::texture_ref::White>) {
          return sources.white;
        } else if constexpr (std::is_same_v<T, ui_core::texture_ref::Path>) {
          const gpu::BindGroup* found =
              sources.cache != nullptr ? sources.cache->get(r.path) : nullptr;
          return found != nullptr ? found : sources.white;
        } else {
          return r.index < sources.frame_textures.size() ? &sources.frame_textures[r.index]
                                                         : sources.white;
        }
      },
      ref);
}

std::vector<UiDrawCommand> to_draw_commands(std::span<const ui_core::UiDrawCall> calls,
                                            const UiTextureSources& sources) {
  std::vector<UiDrawCommand> out;
  out.reserve(calls.size());
  for (const auto& call : calls) {
    out.push_back({call.vertices, call.indices, resolve_texture(call.texture, sources)});
  }
  return out;
}

std::vector<SpriteBatch> to_sprite_batches(std::span<const ui_core::UiDrawCall> calls,
                                           const UiTextureSources& sources) {
  std::vector<SpriteBatch> out;
  out.reserve(calls.size());
  for (const auto& call : calls) {
    SpriteBatch batch;
    batch.vertices.reserve(call.vertices.size());
    for (const auto& v : call.vertices) {
      SpriteVertex s;
      s.position[0] = v.position[0];
      s.position[1] = v.position[1];
      s.position[2] = 0.0F;
      s.tex_coord[0] = v.tex_coord[0];
      s.tex_coord[1] = v.tex_coord[1];
      for (int i = 0; i < 4; ++i) s.color[i] = v.color[i];
      batch.vertices.push_back(s);
    }
    batch.indices = call.indices;
    if (const auto* texture = resolve_texture(call.texture, sources)) batch.texture = *texture;
    out.push_back(std::move(batch));
  }
  return out;
}

}  // namespace ui_renderer

UiRenderer::UiRenderer(RenderDevice& /*device*/, gpu::TextureFormat /*color_format*/,
                       const gpu::BindGroupLayout& /*texture_layout*/, float width, float height)
    : uniforms_(std::make_shared<gpu::Buffer>("ui_uniforms", 16)) {
  resize(width, height);
}

void UiRenderer::render(const gpu::CommandEncoder& encoder, gpu::View color,
                        std::span<const UiDrawCommand> commands) {
  std::size_t vertices = 0;
  for (const auto& command : commands) vertices += command.vertices.size();
  if (vertices == 0) return;
  auto pass = encoder.begin_render_pass({"ui-core", {color, std::nullopt}, std::nullopt});
}

void UiRenderer::resize(float width, float height) const {
  uniforms_->write_value(0, std::array<float, 4>{width, height, 0.0F, 0.0F});
}

}  // namespace kelvanor::renderer
