#include <kelvanor/renderer/global_uniforms.hpp>

#include "gpu_upload.hpp"

#include <algorithm>
#include <vector>

namespace kelvanor::renderer {
GlobalUniforms::GlobalUniforms(RenderDevice& /*device*/)
    : camera_(std::make_shared<gpu::Buffer>("camera_uniform", sizeof(CameraUniform),
                                            bytes_of_value(CameraUniform::from_camera(Camera{})))),
      light_(std::make_shared<gpu::Buffer>("light_uniform", sizeof(LightUniforms),
                                           bytes_of_value(LightUniforms{}))),
      point_lights_(std::make_shared<gpu::Buffer>("point_lights", sizeof(PointLightGpu))),
      fog_(std::make_shared<gpu::Buffer>("fog_uniform", sizeof(FogUniforms),
                                         bytes_of_value(FogUniforms{}))),
      cell_light_buffer_(
          std::make_shared<gpu::Buffer>("cell_light_uniform", sizeof(CellLightUniforms))),
      layout_{"global_uniforms",
              {{0, gpu::BindingKind::UniformBuffer},
               {1, gpu::BindingKind::UniformBuffer},
               {2, gpu::BindingKind::StorageBuffer},
               {3, gpu::BindingKind::UniformBuffer},
               {4, gpu::BindingKind::Texture},
               {6, gpu::BindingKind::UniformBuffer}}} {
  gpu::SamplerDesc sampler;
  sampler.mag_filter = sampler.min_filter = gpu::FilterMode::Linear;
  sampler_ = std::make_shared<gpu::Sampler>("cell_light_sampler", sampler);
  cell_light_texture_ = std::make_shared<gpu::Texture>(
      gpu::TextureDesc{"cell_light", gpu::TextureFormat::Rgba8Unorm, 1, 1, 1});
  cell_light_texture_->write_rgba(0, std::vector<std::uint8_t>(4, 0));
  rebuild_bind_group();
}

void GlobalUniforms::update_camera(const Camera& camera) const {
  camera_->write_value(0, CameraUniform::from_camera(camera));
}

void GlobalUniforms::update_light(const LightUniforms& light) const {
  light_->write_value(0, light);
}

void GlobalUniforms::update_fog(const FogUniforms& fog) const { fog_->write_value(0, fog); }

void GlobalUniforms::update_point_lights(std::span<const PointLightGpu> lights) {
  const PointLightGpu none;
  const auto data = lights.empty() ? std::span(&none, 1) : lights;
  if (point_light_capacity_ < data.size()) {
    point_lights_ =
        std::make_shared<gpu::Buffer>("point_lights", data.size_bytes(), bytes_of(data));
    point_light_capacity_ = data.size();
    rebuild_bind_group();
    return;
  }
  point_lights_->write(0, bytes_of(data));
  // The shaders read every record of the buffer: no light of an earlier map
  // may stay behind the current ones.
  if (data.size() < point_light_capacity_) {
    const std::vector<std::uint8_t> zeros((point_light_capacity_ - data.size()) *
                                          sizeof(PointLightGpu));
    point_lights_->write(data.size_bytes(), zeros);
  }
}

void GlobalUniforms::update_cell_light(const std::optional<RgbaImage>& picture, float cell_size,
                                       float texels_per_cell) {
  static const RgbaImage kBlack{1, 1, {0, 0, 0, 255}};
  const RgbaImage& image = picture ? *picture : kBlack;
  cell_light_texture_ = std::make_shared<gpu::Texture>(
      gpu::TextureDesc{"cell_light", gpu::TextureFormat::Rgba8Unorm, image.width, image.height, 1});
  cell_light_texture_->write_rgba(0, image.pixels);
  has_picture_ = picture.has_value();
  const auto w = static_cast<float>(cell_light_texture_->width());
  const auto h = static_cast<float>(cell_light_texture_->height());
  cell_light_.uv_scale[0] = texels_per_cell / (cell_size * w);
  cell_light_.uv_scale[1] = texels_per_cell / (cell_size * h);
  cell_light_.uv_bias[0] = 0.5F / w;
  cell_light_.uv_bias[1] = 0.5F / h;
  std::fill(std::begin(cell_light_.reserved), std::end(cell_light_.reserved), 0.0F);
  upload_cell_light();
  rebuild_bind_group();
}

void GlobalUniforms::set_cell_light_enabled(bool on) {
  cell_light_.enabled = on ? 1.0F : 0.0F;
  upload_cell_light();
}

void GlobalUniforms::upload_cell_light() const {
  CellLightUniforms uploaded = cell_light_;
  if (!has_picture_) uploaded.enabled = 0.0F;
  cell_light_buffer_->write_value(0, uploaded);
}

void GlobalUniforms::rebuild_bind_group() {
  using gpu::BindingKind;
  bind_group_ = gpu::BindGroup(layout_, "global_uniforms",
                               {{0, BindingKind::UniformBuffer, camera_},
                                {1, BindingKind::UniformBuffer, light_},
                                {2, BindingKind::StorageBuffer, point_lights_},
                                {3, BindingKind::UniformBuffer, fog_},
                                {6, BindingKind::UniformBuffer, cell_light_buffer_}},
                               {{4, cell_light_texture_, sampler_}});
}

}  // namespace kelvanor::renderer
