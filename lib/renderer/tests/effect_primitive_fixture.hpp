// What the effect primitive tests share: a renderer whose registry meshes
// single draws under a fixed camera, and real frames over the small test
// map read back under Xvfb (llvmpipe, within 1 per byte).
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/effect_dispatch.hpp>
#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/renderer/texture.hpp>
#include <kelvanor/test_support/image_compare.hpp>

#include "gl_fixture.hpp"
#include "map_fixture.hpp"
#include "test_archive.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::renderer::testing {

// Looking at the origin from 100 units, yaw 0 (the eye on the -z side), 55
// degrees above the ground.
inline Camera effect_mesh_camera() {
  Camera camera;
  camera.target = {0.0F, 0.0F, 0.0F};
  camera.distance = 100.0F;
  camera.yaw = 0.0F;
  camera.pitch = radians(55.0F);
  return camera;
}

inline Vec3 vertex_position(const SpriteVertex& v) {
  return {v.position[0], v.position[1], v.position[2]};
}

// The registry kind that draws a draw: the world quads by their blend.
inline std::uint8_t effect_kind_of(const effects::EffectPrimitiveDraw& draw) {
  if (std::holds_alternative<effects::Frustum>(draw)) return 0;
  if (std::holds_alternative<effects::Cylinder>(draw)) return 1;
  if (std::holds_alternative<effects::GroundDisc>(draw)) return 2;
  if (std::holds_alternative<effects::QuadHorn>(draw)) return 3;
  if (std::holds_alternative<effects::Sphere>(draw)) return 4;
  if (const auto* quad = std::get_if<effects::WorldQuad>(&draw)) {
    return std::holds_alternative<effects::DrawBlend::AlphaPlain>(quad->blend.value) ? 6 : 5;
  }
  if (std::holds_alternative<effects::Texture3D>(draw)) return 7;
  if (std::holds_alternative<effects::RadialRing>(draw)) return 8;
  if (std::holds_alternative<effects::LineStrip>(draw) ||
      std::holds_alternative<effects::SplineStrip>(draw)) {
    return 9;
  }
  return 11;
}

// Meshes draws through the registry's renderers. The texture lookup finds
// "found.bmp" (bind group label "found") and nothing else.
class EffectMeshTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(renderer); }

  // The records the renderer of `kind` makes of the list.
  std::vector<DrawRecord> prepare(std::uint8_t kind, const effects::EffectDrawList& list,
                                  const Camera& camera = effect_mesh_camera()) const {
    const auto* primitive = renderer->primitive_registry().renderer(kind);
    if (primitive == nullptr) {
      ADD_FAILURE() << "no renderer of kind " << int{kind};
      return {};
    }
    const TextureLookup lookup = [this](std::string_view name) -> const gpu::BindGroup* {
      return name == "found.bmp" ? &found : nullptr;
    };
    DrawRecordList out;
    primitive->prepare(list, camera, renderer->white_bind_group(), lookup, out);
    return {out.records().begin(), out.records().end()};
  }
  // The records of one draw alone.
  std::vector<DrawRecord> prepare_one(const effects::EffectPrimitiveDraw& draw,
                                      const Camera& camera = effect_mesh_camera()) const {
    effects::EffectDrawList list;
    list.push(draw);
    return prepare(effect_kind_of(draw), list, camera);
  }

  std::unique_ptr<Renderer> renderer = open_renderer(32, 32);
  gpu::BindGroup found =
      renderer ? texture::create_texture_bind_group(renderer->device(), {1, 1, {1, 2, 3, 4}},
                                                    renderer->texture_cache().layout(), "found")
               : gpu::BindGroup{};
};

// Frames of 128 × 96 with the effects of a draw list, over the flat 4 × 4
// test map (x and z from 0 to 40 at y = 0, ground colour (200, 100, 50))
// once `load_small_map` has run, else over the clear colour.
class EffectFrameTest : public ::testing::Test {
 protected:
  static constexpr int kFrameWidth = 128;
  static constexpr int kFrameHeight = 96;

  void SetUp() override { ASSERT_TRUE(renderer); }

  void load_small_map() {
    ASSERT_TRUE(archive.ok());
    ASSERT_TRUE(renderer->load_map(parse_test_gnd(plain_test_ground()), parse_test_rsw(lit_world()),
                                   *archive, {}));
  }
  // The camera at rest looking at `target` from the -z side.
  void look_at(Vec3 target, float distance, float pitch_degrees) {
    auto& camera = renderer->camera();
    camera.target = camera.goal_target = target;
    camera.distance = camera.goal_distance = distance;
    camera.pitch = camera.goal_pitch = radians(pitch_degrees);
    camera.yaw = camera.goal_yaw = 0.0F;
  }

  std::vector<std::uint8_t> draw(const effects::EffectDrawList* effects) {
    FrameInputs inputs;
    inputs.effect_draw_list = effects;
    renderer->render_into(gpu::View::surface(), gpu::View::surface(), RenderDevice::depth_view(),
                          kFrameWidth, kFrameHeight, renderer->clear_color(), std::move(inputs));
    return renderer->device().read_pixels();
  }
  std::vector<std::uint8_t> draw_one(const effects::EffectPrimitiveDraw& d) {
    effects::EffectDrawList list;
    list.push(d);
    return draw(&list);
  }

  std::optional<ScreenPoint> screen_of(Vec3 p) const {
    const auto s = renderer->camera().world_to_screen(p.x, p.y, p.z, kFrameWidth, kFrameHeight);
    EXPECT_TRUE(s.has_value());
    return s;
  }
  // The pixel at a screen point; zero (with a failure) off the frame.
  static test_support::Rgba pixel(const std::vector<std::uint8_t>& pixels, ScreenPoint s) {
    const auto x = static_cast<int>(s.x);
    const auto y = static_cast<int>(s.y);
    if (x < 0 || y < 0 || x >= kFrameWidth || y >= kFrameHeight) {
      ADD_FAILURE() << "(" << s.x << ", " << s.y << ") is off the frame";
      return {};
    }
    return test_support::pixel_at(pixels, kFrameWidth, x, y);
  }
  // The pixel under a world point.
  test_support::Rgba pixel_under(const std::vector<std::uint8_t>& pixels, Vec3 p) const {
    const auto s = screen_of(p);
    return s ? pixel(pixels, *s) : test_support::Rgba{};
  }

  std::unique_ptr<Renderer> renderer = open_renderer(kFrameWidth, kFrameHeight);
  TestArchive archive{{{"data/texture/ground.bmp",
                        encode(solid_image(32, 32, {200, 100, 50, 255}), Encoding::Bmp, 3)}}};
};

inline void expect_color(test_support::Rgba actual, test_support::Rgba expected,
                         const std::string& what) {
  EXPECT_TRUE(test_support::colors_close(actual, expected))
      << what << ": " << actual << ", expected " << expected;
}

}  // namespace kelvanor::renderer::testing
