#include <kelvanor/renderer/model.hpp>
#include <kelvanor/renderer/model_animation.hpp>
#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/test_support/image_compare.hpp>

#include "gl_fixture.hpp"
#include "test_archive.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace kelvanor::renderer::model_animation_test {
namespace {

using kelvanor::formats::rsm::PosKeyframe;
using kelvanor::formats::rsm::RsmFace;
using kelvanor::formats::rsm::RsmFile;
using kelvanor::formats::rsm::RsmNode;
using kelvanor::formats::rsm::TexVertex;
using kelvanor::renderer::advance_animation_time;
using kelvanor::renderer::AnimatedModelRenderer;
using kelvanor::renderer::InstanceList;
using kelvanor::renderer::Mat4;
using kelvanor::renderer::ModelInstance;
using kelvanor::renderer::scaling;
using kelvanor::renderer::translation;
using kelvanor::renderer::Vec3;
namespace model = kelvanor::renderer::model;
namespace gpu = kelvanor::renderer::gpu;

// One triangle node at (0..2, 0, 0..2) sliding along x from 0 at frame 0 to
// 100 at frame 1000; animation length 1000.
std::shared_ptr<RsmFile> sliding_triangle() {
  auto f = std::make_shared<RsmFile>();
  f->version_major = 1;
  f->version_minor = 5;
  f->animation_length = 1000;
  f->shade_type = 1;
  f->alpha = 255;
  f->textures = {"slide.bmp"};
  f->root_node_names = {"tri"};
  RsmNode n;
  n.name = "tri";
  n.offset_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  n.first_translation = kelvanor::formats::Vec3{};
  n.rotation_angle = 0.0F;
  n.rotation_axis = kelvanor::formats::Vec3{};
  n.scale = kelvanor::formats::Vec3{1, 1, 1};
  n.texture_ids = {0};
  n.vertices = {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}};
  n.texture_vertices = {TexVertex{0, 0.5F, 0.5F}};
  n.faces = {RsmFace{{0, 1, 2}, {0, 0, 0}, 0, 0, 0, 0, {}}};
  n.position_keyframes = {PosKeyframe{0, {0, 0, 0}, 0}, PosKeyframe{1000, {100, 0, 0}, 0}};
  f->nodes = {n};
  return f;
}

ModelInstance instance(const Mat4& placement, std::int32_t type, float speed) {
  return {placement, 1.0F, type, speed};
}

Vec3 translation_of(const Mat4& m) { return {m.at(0, 3), m.at(1, 3), m.at(2, 3)}; }

void expect_near(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-2);
  EXPECT_NEAR(a.y, b.y, 1e-2);
  EXPECT_NEAR(a.z, b.z, 1e-2);
}

TEST(ModelAnimation, ClockAdvance) {
  struct Case {
    const char* name;
    float time, speed, delta;
    std::int32_t type, length;
    float expected;
  };
  // At speed 1 a second is 6,000 frame units.
  const Case cases[] = {
      {"loop within the length", 0, 1, 0.1F, 2, 1000, 600},
      {"loop wraps past the end", 900, 1, 0.05F, 2, 1000, 200},
      {"length 0 loops over [0, 1)", 0.9F, 0.0005F, 0.5F, 2, 0, 0.4F},
      {"play once moves below the end", 100, 1, 0.1F, 1, 1000, 700},
      {"play once stops where it was", 950, 1, 0.05F, 1, 1000, 950},
      {"other types never move", 0, 1, 0.1F, 0, 1000, 0},
      {"other types never move (3)", 5, 1, 0.1F, 3, 1000, 5},
      {"frame time 0", 300, 1, 0, 2, 1000, 300},
      {"a negative stored length reads as unsigned", 0, 1, 0.25F, 1, -1, 1500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(advance_animation_time(c.time, c.speed, c.delta, c.type, c.length), c.expected,
                1e-3);
  }
}

TEST(ModelAnimation, InstancesShareTheModelButOwnSlotsAndClocks) {
  const auto model = sliding_triangle();
  auto bake = model::bake_animated({InstanceList{
      "slide.rsm",
      model,
      {instance(Mat4::identity(), 2, 1.0F), instance(translation({0, 0, 50}), 1, 2.0F)}}});
  ASSERT_EQ(bake.nodes.models.size(), 1U);
  ASSERT_EQ(bake.nodes.instances.size(), 2U);
  EXPECT_EQ(bake.nodes.instances[1].first_slot, 1U);
  ASSERT_EQ(bake.vertices.size(), 6U);
  EXPECT_EQ(bake.vertices[0].node_slot, 0U);
  EXPECT_EQ(bake.vertices[5].node_slot, 1U);
  // Vertices stay in the node's own coordinates.
  EXPECT_EQ(bake.vertices[4].position[0], 2.0F);
  ASSERT_EQ(bake.batches.size(), 1U);
  EXPECT_EQ(bake.batches[0].texture_key, "data/texture/slide.bmp");
  EXPECT_EQ(bake.batches[0].index_count, 6U);
  EXPECT_EQ(bake.nodes.slot_matrices, std::vector<Mat4>(2, Mat4::identity()));
  // The skeleton copy keeps the tracks, not the geometry.
  EXPECT_TRUE(bake.nodes.models[0].skeleton.nodes[0].vertices.empty());
  EXPECT_EQ(bake.nodes.models[0].skeleton.nodes[0].position_keyframes.size(), 2U);

  auto& nodes = bake.nodes;
  // The first frame shows time 0: the bounds centre x and z on the origin.
  nodes.update(1.0F / 60.0F);
  expect_near(translation_of(nodes.slot_matrices[0]), {-1, 0, -1});
  expect_near(translation_of(nodes.slot_matrices[1]), {-1, 0, 49});
  EXPECT_NEAR(nodes.instances[0].time, 100, 1e-3);
  EXPECT_NEAR(nodes.instances[1].time, 200, 1e-3);
  nodes.update(0.0F);
  expect_near(translation_of(nodes.slot_matrices[0]), {9, 0, -1});
  expect_near(translation_of(nodes.slot_matrices[1]), {19, 0, 49});

  // Play once stops just before the end and stays there.
  for (int i = 0; i < 20; ++i) nodes.update(0.25F);
  EXPECT_LT(nodes.instances[1].time, 1000);
  const float stopped = nodes.instances[1].time;
  nodes.update(0.25F);
  EXPECT_EQ(nodes.instances[1].time, stopped);
  EXPECT_GE(nodes.instances[0].time, 0);
  EXPECT_LT(nodes.instances[0].time, 1000);
}

TEST(ModelAnimation, MirroredPlacementFlipsTheStoredNormals) {
  const auto model = sliding_triangle();
  const auto bake = model::bake_animated({InstanceList{
      "slide.rsm",
      model,
      {instance(Mat4::identity(), 2, 1.0F), instance(scaling({-1, 1, 1}), 2, 1.0F)}}});
  ASSERT_EQ(bake.vertices.size(), 6U);
  // The face's own normal (0, -1, 0) points up (y grows downward).
  EXPECT_EQ(bake.vertices[0].normal[1], -1.0F);
  EXPECT_EQ(bake.vertices[3].normal[1], 1.0F);
}

TEST(ModelAnimation, ModelsWithoutNodesAreLeftOut) {
  auto empty = std::make_shared<RsmFile>();
  const auto bake =
      model::bake_animated({InstanceList{"empty.rsm", empty, {instance(Mat4::identity(), 2, 1)}}});
  EXPECT_TRUE(bake.vertices.empty());
  EXPECT_TRUE(bake.nodes.instances.empty());
  EXPECT_TRUE(bake.nodes.slot_matrices.empty());
}

// The renderer's own device, globals and cache draw one sliding triangle,
// 400 units wide and spanning -150 to 250 in x and z, under the camera.
TEST(ModelAnimationFrame, NodeBufferFollowsTheClock) {
  using kelvanor::renderer::testing::Encoding;
  using kelvanor::renderer::testing::solid_image;
  using kelvanor::renderer::testing::TestArchive;
  using kelvanor::test_support::pixel_at;
  constexpr int kWidth = 64;
  constexpr int kHeight = 48;
  auto renderer = kelvanor::renderer::testing::open_renderer(kWidth, kHeight);
  ASSERT_TRUE(renderer);
  const TestArchive archive(
      {{"data/texture/slide.bmp", kelvanor::renderer::testing::encode(
                                      solid_image(4, 4, {200, 100, 50, 255}), Encoding::Bmp, 3)}});
  ASSERT_TRUE(archive.ok());
  auto& camera = renderer->camera();
  camera.target = camera.goal_target = {0, 0, 0};
  kelvanor::renderer::LightUniforms light;
  light.diffuse_color[0] = light.diffuse_color[1] = light.diffuse_color[2] = 0.0F;
  light.ambient_color[0] = light.ambient_color[1] = light.ambient_color[2] = 1.0F;
  renderer->global_uniforms().update_light(light);

  auto built = AnimatedModelRenderer::build(
      {InstanceList{"slide.rsm",
                    sliding_triangle(),
                    {instance(translation({50, 0, 50}) * scaling({200, 1, 200}), 2, 1.0F)}}},
      *archive, renderer->device(), renderer->global_uniforms(), renderer->texture_cache(),
      renderer->device().view_format());
  ASSERT_TRUE(built);
  EXPECT_EQ(built->vertex_count(), 3U);

  const auto draw = [&] {
    renderer->global_uniforms().update_camera(camera);
    {
      const gpu::CommandEncoder encoder(renderer->device(), "test");
      auto pass =
          encoder.begin_render_pass({"main",
                                     {gpu::View::surface(), renderer->clear_color()},
                                     {{kelvanor::renderer::RenderDevice::depth_view(), 1.0F}}});
      built->render(pass, renderer->global_uniforms().bind_group(), renderer->texture_cache());
    }
    return renderer->device().read_pixels();
  };

  // Frame time 0 still writes the buffer: the time-0 matrices replace the
  // identities.
  built->update(0.0F);
  const auto slot = kelvanor::renderer::testing::read_as<Mat4>(built->node_buffer());
  EXPECT_EQ(slot, built->nodes().slot_matrices[0]);
  expect_near(translation_of(slot), {-150, 0, -150});
  const auto at_rest = draw();
  // The triangle covers the target, lit by the ambient light alone (the
  // texture vertex has colour 0: light factor 1).
  EXPECT_TRUE(kelvanor::test_support::colors_close(
      pixel_at(at_rest, kWidth, kWidth / 2, kHeight / 2), {200, 100, 50, 255}))
      << pixel_at(at_rest, kWidth, kWidth / 2, kHeight / 2);

  // Half the track later the node has slid 50 units × 200 away.
  built->update(500.0F / 6000.0F);
  built->update(0.0F);
  expect_near(translation_of(kelvanor::renderer::testing::read_as<Mat4>(built->node_buffer())),
              {9850, 0, -150});
  const auto moved = draw();
  const auto& c = renderer->clear_color();
  const auto byte = [](double v) { return static_cast<std::uint8_t>(v * 255.0 + 0.5); };
  EXPECT_TRUE(
      kelvanor::test_support::colors_close(pixel_at(moved, kWidth, kWidth / 2, kHeight / 2),
                                           {byte(c[0]), byte(c[1]), byte(c[2]), byte(c[3])}));
}

}  // namespace
}  // namespace kelvanor::renderer::model_animation_test
