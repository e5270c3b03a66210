// Bind group 0 of every world pipeline: the camera, the map's sun light and
// point lights, the fog, and the cell-light picture that tints models with
// the ground's lightmap colours. The records below are the shaders' blocks
// byte for byte (std140 uniform blocks; the point lights a std430 storage
// block whose length is its buffer's record count); what shaders do with
// them is the shared GLSL include "world_uniforms.inc".
//
// Threads: main thread only.
// Failure: nothing fails.
#pragma once

#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/gpu.hpp>
#include <kelvanor/renderer/texture.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <span>

namespace kelvanor::renderer {

class RenderDevice;

struct LightUniforms {
  float light_dir[4] = {0.0F, -1.0F, 0.0F, 0.0F};  // towards the light, w = 0
  float diffuse_color[4] = {1.0F, 1.0F, 1.0F, 1.0F};
  float ambient_color[4] = {0.3F, 0.3F, 0.3F, 1.0F};
  float shadow_strength = 1.0F;
  float reserved[3] = {0.0F, 0.0F, 0.0F};

  friend bool operator==(const LightUniforms&, const LightUniforms&) = default;
};
static_assert(sizeof(LightUniforms) == 64);
static_assert(offsetof(LightUniforms, ambient_color) == 32);
static_assert(offsetof(LightUniforms, shadow_strength) == 48);

struct PointLightGpu {
  float position[4] = {0.0F, 0.0F, 0.0F, 0.0F};     // world, w = 0
  float color_range[4] = {0.0F, 0.0F, 0.0F, 0.0F};  // red, green, blue, range
};
static_assert(sizeof(PointLightGpu) == 32);

struct FogUniforms {
  float color[4] = {0.0F, 0.0F, 0.0F, 0.0F};
  float near = 0.0F;  // world units from the eye
  float far = 1.0F;
  float enabled = 0.0F;  // on when > 0
  float reserved = 0.0F;

  friend bool operator==(const FogUniforms&, const FogUniforms&) = default;
};
static_assert(sizeof(FogUniforms) == 32);
static_assert(offsetof(FogUniforms, near) == 16);

struct CellLightUniforms {
  float uv_scale[2] = {0.0F, 0.0F};
  float uv_bias[2] = {0.0F, 0.0F};
  float enabled = 0.0F;
  float reserved[3] = {0.0F, 0.0F, 0.0F};
};
static_assert(sizeof(CellLightUniforms) == 32);
static_assert(offsetof(CellLightUniforms, enabled) == 16);

class GlobalUniforms {
 public:
  // Buffers with their start contents: a start camera at 4:3, the default
  // sun light, one zero point light, fog off, no cell-light picture.
  explicit GlobalUniforms(RenderDevice& device);

  void update_camera(const Camera& camera) const;
  void update_light(const LightUniforms& light) const;
  void update_fog(const FogUniforms& fog) const;
  // At least one record is uploaded; a larger list than ever before gets a
  // new buffer, else the records past the list are cleared.
  void update_point_lights(std::span<const PointLightGpu> lights);
  // The picture (or one opaque black texel) becomes the cell-light texture;
  // a world position x maps to texel x / cell_size × texels_per_cell + 0.5.
  void update_cell_light(const std::optional<RgbaImage>& picture, float cell_size,
                         float texels_per_cell);
  // Shaders see the cell light only while a picture exists.
  void set_cell_light_enabled(bool on);

  [[nodiscard]] const gpu::BindGroupLayout& layout() const { return layout_; }
  [[nodiscard]] const gpu::BindGroup& bind_group() const { return bind_group_; }

  [[nodiscard]] const gpu::Buffer& camera_buffer() const { return *camera_; }
  [[nodiscard]] const gpu::Buffer& light_buffer() const { return *light_; }
  [[nodiscard]] const gpu::Buffer& point_light_buffer() const { return *point_lights_; }
  [[nodiscard]] const gpu::Buffer& fog_buffer() const { return *fog_; }
  [[nodiscard]] const gpu::Buffer& cell_light_buffer() const { return *cell_light_buffer_; }
  [[nodiscard]] const gpu::Texture& cell_light_texture() const { return *cell_light_texture_; }
  [[nodiscard]] std::size_t point_light_capacity() const { return point_light_capacity_; }
  [[nodiscard]] bool has_cell_light_picture() const { return has_picture_; }

 private:
  void upload_cell_light() const;
  void rebuild_bind_group();

  CellLightUniforms cell_light_;
  std::shared_ptr<gpu::Buffer> camera_;
  std::shared_ptr<gpu::Buffer> light_;
  std::shared_ptr<gpu::Buffer> point_lights_;
  std::shared_ptr<gpu::Buffer> fog_;
  std::shared_ptr<gpu::Buffer> cell_light_buffer_;
  std::size_t point_light_capacity_ = 1;
  gpu::BindGroupLayout layout_;
  gpu::BindGroup bind_group_;
  std::shared_ptr<gpu::Sampler> sampler_;
  std::shared_ptr<gpu::Texture> cell_light_texture_;
  bool has_picture_ = false;
};

}  // namespace kelvanor::renderer
