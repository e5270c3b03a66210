#include <kelvanor/renderer/global_uniforms.hpp>
#include <kelvanor/test_support/image_compare.hpp>

#include "gl_fixture.hpp"
#include "shaders.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace kelvanor::renderer::global_uniforms_test {
namespace {

using kelvanor::renderer::Camera;
using kelvanor::renderer::CameraUniform;
using kelvanor::renderer::CellLightUniforms;
using kelvanor::renderer::FogUniforms;
using kelvanor::renderer::GlobalUniforms;
using kelvanor::renderer::LightUniforms;
using kelvanor::renderer::PointLightGpu;
using kelvanor::renderer::RgbaImage;
using kelvanor::renderer::testing::GlWindow;
using kelvanor::renderer::testing::read_as;
using kelvanor::test_support::Rgba;
namespace gpu = kelvanor::renderer::gpu;
namespace shaders = kelvanor::renderer::shaders;

std::vector<float> floats_of(const void* data, std::size_t bytes) {
  std::vector<float> out(bytes / sizeof(float));
  std::memcpy(out.data(), data, bytes);
  return out;
}

// A draw with the world include and one more shader, on the global group.
std::string with_world_include(const char* body) {
  const auto include = shaders::source("world_uniforms.inc");
  return std::string(include.value_or("")) + body;
}

class GlobalUniformsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gl.device); }
  GlWindow gl = GlWindow::open(64, 48);
};

TEST_F(GlobalUniformsTest, StartContents) {
  GlobalUniforms globals(*gl.device);
  const auto camera = read_as<CameraUniform>(globals.camera_buffer());
  const auto expected = CameraUniform::from_camera(Camera{});
  EXPECT_EQ(camera.view_proj, expected.view_proj);
  EXPECT_EQ(camera.eye_pos, expected.eye_pos);
  EXPECT_EQ(read_as<LightUniforms>(globals.light_buffer()), LightUniforms{});
  EXPECT_EQ(read_as<FogUniforms>(globals.fog_buffer()), FogUniforms{});
  EXPECT_EQ(globals.point_light_buffer().read_back(0, 64), std::vector<std::uint8_t>(32, 0));
  EXPECT_EQ(globals.cell_light_buffer().read_back(0, 32), std::vector<std::uint8_t>(32, 0));
  EXPECT_EQ(globals.point_light_capacity(), 1u);
  EXPECT_FALSE(globals.has_cell_light_picture());
  EXPECT_EQ(globals.cell_light_texture().width(), 1u);
  EXPECT_EQ(globals.bind_group().buffers().size(), 5u);
  EXPECT_EQ(globals.bind_group().textures().size(), 1u);
}

TEST_F(GlobalUniformsTest, PointLightBufferGrowsAndIsClearedBehindFewerLights) {
  GlobalUniforms globals(*gl.device);
  std::vector<PointLightGpu> ten(10);
  for (std::size_t i = 0; i < ten.size(); ++i) {
    ten[i] = {{static_cast<float>(i), 0, 0, 0}, {1, 1, 1, 50}};
  }
  globals.update_point_lights(ten);
  EXPECT_EQ(globals.point_light_capacity(), 10u);
  const auto* ten_buffer = &globals.point_light_buffer();
  EXPECT_EQ(globals.bind_group().buffers()[2].buffer.get(), ten_buffer);

  const std::vector<PointLightGpu> three(3, {{7, 8, 9, 0}, {0.5F, 0.25F, 1, 20}});
  globals.update_point_lights(three);
  EXPECT_EQ(globals.point_light_capacity(), 10u);
  EXPECT_EQ(&globals.point_light_buffer(), ten_buffer);
  const auto bytes = globals.point_light_buffer().read_back(0, 320);
  ASSERT_EQ(bytes.size(), 320u);
  EXPECT_EQ(floats_of(bytes.data(), 32), floats_of(&three[0], 32));
  EXPECT_EQ(floats_of(bytes.data() + 64, 32), floats_of(&three[2], 32));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 96, bytes.end()),
            std::vector<std::uint8_t>(224, 0));

  globals.update_point_lights({});  // one zero record
  EXPECT_EQ(globals.point_light_buffer().read_back(0, 320), std::vector<std::uint8_t>(320, 0));
}

TEST_F(GlobalUniformsTest, CellLightPictureAndSwitch) {
  GlobalUniforms globals(*gl.device);
  // A 2 × 1 map with zoom 10: 15 × 8 texels at 7 per cell.
  RgbaImage picture{15, 8, std::vector<std::uint8_t>(15 * 8 * 4, 200)};
  globals.set_cell_light_enabled(true);
  globals.update_cell_light(picture, 10.0F, 7.0F);
  EXPECT_TRUE(globals.has_cell_light_picture());
  auto uniform = read_as<CellLightUniforms>(globals.cell_light_buffer());
  EXPECT_FLOAT_EQ(uniform.uv_scale[0], 7.0F / 150.0F);
  EXPECT_FLOAT_EQ(uniform.uv_scale[1], 7.0F / 80.0F);
  EXPECT_FLOAT_EQ(uniform.uv_bias[0], 0.5F / 15.0F);
  EXPECT_FLOAT_EQ(uniform.uv_bias[1], 0.5F / 8.0F);
  EXPECT_EQ(uniform.enabled, 1.0F);
  EXPECT_EQ(globals.bind_group().textures()[0].texture.get(), &globals.cell_light_texture());
  EXPECT_EQ(globals.cell_light_texture().read_rgba(0), picture.pixels);

  globals.set_cell_light_enabled(false);
  EXPECT_EQ(read_as<CellLightUniforms>(globals.cell_light_buffer()).enabled, 0.0F);

  // Without a picture: one opaque black texel, and the shaders see the cell
  // light off whatever the switch says.
  globals.set_cell_light_enabled(true);
  globals.update_cell_light(std::nullopt, 10.0F, 7.0F);
  EXPECT_FALSE(globals.has_cell_light_picture());
  EXPECT_EQ(globals.cell_light_texture().read_rgba(0), (std::vector<std::uint8_t>{0, 0, 0, 255}));
  uniform = read_as<CellLightUniforms>(globals.cell_light_buffer());
  EXPECT_EQ(uniform.enabled, 0.0F);
  EXPECT_FLOAT_EQ(uniform.uv_scale[0], 0.7F);
  globals.set_cell_light_enabled(true);
  EXPECT_EQ(read_as<CellLightUniforms>(globals.cell_light_buffer()).enabled, 0.0F);
}

// The GLSL blocks read the C++ records member by member: a vertex shader
// copies every member into a storage buffer, which must hold exactly what
// was uploaded.
constexpr const char* kCopyShader = R"glsl(
layout(std430, binding = 7) buffer Copied { float values[]; } copied;
#ifdef VERTEX_STAGE
int k = 0;
void put(float v) { copied.values[k++] = v; }
void put(vec2 v) { put(v.x); put(v.y); }
void put(vec4 v) { put(v.x); put(v.y); put(v.z); put(v.w); }
void put(mat4 m) { for (int c = 0; c < 4; ++c) put(m[c]); }
void vs_main() {
  gl_Position = vec4(0.0, 0.0, 0.0, 1.0);
  if (gl_VertexID != 0) return;
  put(camera.view_proj); put(camera.view); put(camera.proj); put(camera.eye_pos);
  put(light.light_dir); put(light.diffuse_color); put(light.ambient_color);
  put(light.shadow_strength);
  put(float(point_lights.length()));
  for (int i = 0; i < point_lights.length(); ++i) {
    put(point_lights[i].position); put(point_lights[i].color_range);
  }
  put(fog.color); put(fog.near); put(fog.far); put(fog.enabled);
  put(cell_light.uv_scale); put(cell_light.uv_bias); put(cell_light.enabled);
}
#endif
#ifdef FRAGMENT_STAGE
void fs_main() {}
#endif
)glsl";

TEST_F(GlobalUniformsTest, ShaderBlocksMatchTheRecords) {
  GlobalUniforms globals(*gl.device);
  Camera camera;
  camera.target = {100, -20, 300};
  camera.yaw = 0.7F;
  camera.aspect = 1.6F;
  globals.update_camera(camera);
  const LightUniforms light{
      {0.1F, -0.9F, 0.2F, 0}, {0.9F, 0.8F, 0.7F, 1}, {0.4F, 0.5F, 0.6F, 1}, 0.75F, {}};
  globals.update_light(light);
  const std::vector<PointLightGpu> lights{{{1, 2, 3, 0}, {0.5F, 0.6F, 0.7F, 40}},
                                          {{4, 5, 6, 0}, {0.1F, 0.2F, 0.3F, 80}}};
  globals.update_point_lights(lights);
  const FogUniforms fog{{0.3F, 0.2F, 0.1F, 1}, 159, 1351, 1, 0};
  globals.update_fog(fog);
  RgbaImage picture{8, 8, std::vector<std::uint8_t>(256, 0)};
  globals.update_cell_light(picture, 12.0F, 7.0F);
  globals.set_cell_light_enabled(true);

  auto pipeline = gpu::Pipeline::create_from_source({"copy", "copy", {}, {}, {}, {}},
                                                    with_world_include(kCopyShader));
  ASSERT_TRUE(pipeline.has_value()) << pipeline.error();
  const gpu::BindGroupLayout out_layout{"copied", {{7, gpu::BindingKind::StorageBuffer}}};
  auto out = std::make_shared<gpu::Buffer>("copied", 1024);
  const gpu::BindGroup out_group(out_layout, "copied", {{7, gpu::BindingKind::StorageBuffer, out}},
                                 {});
  {
    gpu::CommandEncoder encoder(*gl.device, "test");
    auto pass = encoder.begin_render_pass({"copy", {gpu::View::surface(), {}}, std::nullopt});
    pass.set_pipeline(*pipeline);
    pass.set_bind_group(0, globals.bind_group());
    out_group.apply(0);
    pass.draw(0, 3);
  }
  const auto bytes = out->read_back(0, 1024);
  const auto got = floats_of(bytes.data(), bytes.size());

  std::vector<float> expected;
  const auto add = [&](const auto& value) {
    const auto f = floats_of(&value, sizeof(value));
    expected.insert(expected.end(), f.begin(), f.end());
  };
  const auto uniform = CameraUniform::from_camera(camera);
  add(uniform);
  add(light.light_dir);
  add(light.diffuse_color);
  add(light.ambient_color);
  add(light.shadow_strength);
  expected.push_back(2.0F);
  add(lights[0]);
  add(lights[1]);
  add(fog.color);
  add(fog.near);
  add(fog.far);
  add(fog.enabled);
  const float scale = 7.0F / 96.0F;
  const float bias = 0.5F / 8.0F;
  expected.insert(expected.end(), {scale, scale, bias, bias, 1.0F});
  ASSERT_GE(got.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_FLOAT_EQ(got[i], expected[i]) << "value " << i;
  }
}

// A full-window quad of flat ground (normal pointing up, -y) at y = 0: the
// pixel at column c, row r (from the top) lies at world (c + 0.5 - 32, 0,
// 24 - r - 0.5), and shows the light the point lights add there.
constexpr const char* kPointLightShader = R"glsl(
#ifdef VERTEX_STAGE
layout(location = 0) out vec3 world_position;
void vs_main() {
  vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
  vec2 ndc = vec2(corner.x * 2.0 - 1.0, 1.0 - corner.y * 2.0);
  world_position = vec3(ndc.x * 32.0, 0.0, ndc.y * 24.0);
  gl_Position = vec4(ndc, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT_STAGE
layout(location = 0) in vec3 world_position;
layout(location = 0) out vec4 color;
void fs_main() {
  color = vec4(point_light_color(world_position, vec3(0.0, -1.0, 0.0)), 1.0);
}
#endif
)glsl";

TEST_F(GlobalUniformsTest, PointLightLightsFlatGround) {
  GlobalUniforms globals(*gl.device);
  // 30 units above the centre of pixel (31, 23), reaching 40 units; a light
  // of range 0 adds nothing.
  const std::vector<PointLightGpu> lights{{{-0.5F, -30, 0.5F, 0}, {1.0F, 0.5F, 0.25F, 40}},
                                          {{0, -1, 0, 0}, {1, 1, 1, 0}}};
  globals.update_point_lights(lights);
  auto pipeline = gpu::Pipeline::create_from_source({"lit", "lit", {}, {}, {}, {}},
                                                    with_world_include(kPointLightShader));
  ASSERT_TRUE(pipeline.has_value()) << pipeline.error();
  const std::uint32_t indices[] = {0, 1, 2, 2, 1, 3};
  const gpu::Buffer index_buffer("indices", sizeof(indices),
                                 {reinterpret_cast<const std::uint8_t*>(indices), sizeof(indices)});
  {
    gpu::CommandEncoder encoder(*gl.device, "test");
    auto pass = encoder.begin_render_pass(
        {"main", {gpu::View::surface(), std::array{0.0, 0.0, 0.0, 1.0}}, std::nullopt});
    pass.set_pipeline(*pipeline);
    pass.set_bind_group(0, globals.bind_group());
    pass.set_index_buffer(index_buffer);
    pass.draw_indexed(0, 6);
  }
  const auto frame = gl.device->read_pixels();
  // Straight below: d = 30, n = 30 / 40.0001 = 0.75, a = 1 - n² = 0.4375,
  // a² = 0.19141 of (1, 0.5, 0.25): (48.8, 24.4, 12.2).
  EXPECT_TRUE(kelvanor::test_support::pixel_is(frame, 64, 48, 31, 23, Rgba{49, 24, 12, 255}));
  // Beyond the range (the window's corner is 48.9 units away): nothing.
  EXPECT_TRUE(kelvanor::test_support::pixel_is(frame, 64, 48, 0, 0, Rgba{0, 0, 0, 255}));
}

}  // namespace
}  // namespace kelvanor::renderer::global_uniforms_test
