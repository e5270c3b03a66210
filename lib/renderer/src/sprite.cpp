#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/sprite.hpp>

namespace kelvanor::renderer {

SpriteRenderer::SpriteRenderer(RenderDevice& /*device*/, gpu::TextureFormat /*color_format*/,
                               const gpu::BindGroupLayout& /*texture_layout*/, float width,
                               float height)
    : uniform_buffer_(std::make_shared<gpu::Buffer>("sprite_uniforms", sizeof(SpriteUniforms))) {
  uniforms_.screen_size[0] = width;
  uniforms_.screen_size[1] = height;
  upload_uniforms();
}

void SpriteRenderer::upload_uniforms() const { uniform_buffer_->write_value(0, uniforms_); }

void SpriteRenderer::render(const gpu::CommandEncoder& encoder, gpu::View color,
                            std::optional<gpu::View> depth,
                            std::span<const SpriteBatch> /*batches*/) {
  gpu::RenderPassDesc desc{"sprite", {color, std::nullopt}, std::nullopt};
  if (depth) desc.depth = gpu::DepthAttachment{*depth, std::nullopt};
  auto pass = encoder.begin_render_pass(desc);
}

void SpriteRenderer::render_silhouette(const gpu::CommandEncoder& encoder, gpu::View color,
                                       gpu::View depth,
                                       std::span<const SpriteBatch> /*silhouettes*/) {
  auto pass = encoder.begin_render_pass(
      {"sprite_silhouette", {color, std::nullopt}, gpu::DepthAttachment{depth, std::nullopt}});
}

}  // namespace kelvanor::renderer
