// The mark of an area skill being cast, drawn by the client on a loaded map
// in a real frame under Xvfb (llvmpipe, read back with a tolerance of 1 per
// byte).
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/renderer/camera.hpp>

#include "scene_fixture.hpp"
#include "support/map_archive.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvanor::client_core {
namespace {

// A colour that opaque effect pictures keep through their 5-bit keying
// (each byte's top three bits repeat as its lowest three).
constexpr std::array<std::uint8_t, 3> kMarkPicture{66, 198, 132};

TEST(GroundMarksFrame, CastMarkShowsItsPictureOnItsCells) {
  // The picture of the marks, among the effect textures a map load brings in.
  testing::MapScene scene(
      {{"data/texture/effect/magic_target.tga", testing::solid_bmp(8, 8, kMarkPicture)}});
  auto& r = *scene.app->view.renderer;
  const auto& coords = *scene.state.session.coordinates;
  // The middle of walk cell (4, 4), looked at from above.
  const auto middle = coords.cell_to_world(4.5F, 4.5F);
  const auto beside = coords.cell_to_world(1.5F, 4.5F);
  auto& camera = r.camera();
  camera.target = camera.goal_target = {middle.x, middle.y, middle.z};
  camera.pitch = camera.goal_pitch = renderer::radians(80.0F);
  const auto read = [&](const formats::Vec3& p) {
    const auto& surface = r.device().config();
    const auto s = camera.world_to_screen(p.x, p.y, p.z, static_cast<float>(surface.width),
                                          static_cast<float>(surface.height));
    EXPECT_TRUE(s.has_value());
    return s ? scene.pixel(s->x, s->y) : std::array<int, 3>{};
  };

  scene.app->compose_and_render({});
  const auto bare = read(middle);
  const auto bare_beside = read(beside);

  // Three by three cells round (4, 4), white, at angle 0: the picture at
  // alpha 128/255 over the ground.
  CastMark mark;
  mark.area = CastMark::Area{{1.0F, 1.0F, 1.0F}, 4, 4, 3};
  mark.remaining = 10.0F;
  scene.state.world.cast_marks.insert_or_assign(7, mark);
  scene.app->compose_and_render({});
  const auto marked = read(middle);
  const float alpha = 128.0F / 255.0F;
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(marked[k], alpha * kMarkPicture[k] + (1.0F - alpha) * bare[k], 1) << k;
  }
  // Outside the area the ground is bare.
  EXPECT_EQ(read(beside), bare_beside);
}

}  // namespace
}  // namespace kelvanor::client_core
