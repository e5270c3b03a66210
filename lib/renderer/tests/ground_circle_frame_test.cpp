// A ground circle built by the effect holder through its effect source,
// composed into a real frame over the small test map and read back.
#include <kelvanor/effects/effect_queue.hpp>
#include <kelvanor/effects/factory.hpp>
#include <kelvanor/effects/kinds/bottom_volcano.hpp>
#include <kelvanor/renderer/effect/holder.hpp>
#include <kelvanor/renderer/effect/scene.hpp>

#include "effect_primitive_fixture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace kelvanor::renderer::ground_circle_frame_test {
namespace {

using effects::BottomVolcanoEffect;
using models::enums::EffectId;
using test_support::Rgba;

// The effect system's own source, with the opening ring built for its
// identifiers ahead of the factory's arm for them.
class GroundCircleSource : public effect::EffectSource {
 public:
  std::unique_ptr<effects::Effect> make_effect(EffectId id,
                                               const effects::EffectEndpoints& endpoints,
                                               std::optional<std::uint8_t> count,
                                               std::optional<std::pair<float, float>> size,
                                               std::optional<std::uint32_t> duration_ms) override {
    if (const auto texture = effects::bottom_volcano::texture(id)) {
      return std::make_unique<BottomVolcanoEffect>(effects::origin_of(endpoints), *texture);
    }
    return EffectSource::make_effect(id, endpoints, count, size, duration_ms);
  }
};

using GroundCircleFrameTest = testing::EffectFrameTest;

TEST_F(GroundCircleFrameTest, OpeningRingShowsOverTheGroundWhereItsWallStands) {
  load_small_map();
  const Vec3 centre{20.0F, 0.0F, 20.0F};
  effect::EffectHolder holder(std::make_shared<GroundCircleSource>(), effect::BurstRng(3));
  effects::EffectQueue queue;
  queue.spawn_at(EffectId::BottomVo, {centre.x, centre.y, centre.z});
  const effect::EffectHolder::PositionLookup no_units =
      [](std::uint32_t) -> std::optional<std::array<float, 3>> { return std::nullopt; };
  const effect::EffectHolder::FacingLookup no_facing = [](std::uint32_t) -> std::optional<float> {
    return std::nullopt;
  };
  holder.drain_queue(queue, no_units);
  ASSERT_EQ(holder.effects().size(), 1U);
  const auto* code = std::get_if<effect::CodePayload>(&holder.effects()[0].payload);
  ASSERT_NE(code, nullptr);
  const auto* volcano = dynamic_cast<const BottomVolcanoEffect*>(code->effect.get());
  ASSERT_NE(volcano, nullptr);

  // Frame by frame to the first restart, then nine frames of fading in:
  // the ring at its strongest, 180/255.
  effects::FrameContext frame;
  frame.dt = 1.0F / 60.0F;
  const auto& ring = volcano->emitter().slots[0];
  for (int i = 0; i < 60 && !(ring.radius == 2.14F && ring.param_a == 74.0F); ++i) {
    holder.update(frame, no_facing, no_units);
  }
  ASSERT_EQ(ring.param_a, 74.0F);
  for (int i = 0; i < 9; ++i) holder.update(frame, no_facing, no_units);
  ASSERT_NEAR(ring.alpha, 180.0F / 255.0F, 1e-5F);

  // From high above: the walls lean outwards as a band round the centre.
  look_at(centre, 140.0F, 80.0F);
  const effect::StrEffectCache str_cache;
  const EffectSpriteCache sprites;
  const effect::scene::UnitResolver units = [](std::uint32_t) { return std::optional<Vec3>{}; };
  const auto composed = effect::scene::compose_effect_frame(
      {holder, sprites, str_cache, renderer->camera(), units, {}, {128.0F, 96.0F}, 10.0F, 0.0F});
  ASSERT_EQ(composed.draw_list.front.size(), 1U);
  const auto bare = draw(nullptr);
  const auto pixels = draw(&composed.draw_list);

  // The middle of the wall segment that lies most nearly along the x axis,
  // where the frame is widest and the wall's height shifts nothing sideways.
  const float tilt = ring.param_a * 0.017453292F;
  const auto wall_point = [&](std::uint32_t k) {
    const float a = (ring.start_angle + 36.0F * static_cast<float>(k)) * 0.017453292F;
    const float h = ring.height_profile[k];
    const Vec3 out{std::cos(a), 0.0F, std::sin(a)};
    const Vec3 base = centre + out * ring.radius;
    return std::pair{base,
                     base + out * (h * std::cos(tilt)) + Vec3{0.0F, -h * std::sin(tilt), 0.0F}};
  };
  std::uint32_t side = 0;
  for (std::uint32_t k = 1; k < 10; ++k) {
    const auto across = [&](std::uint32_t i) {
      return std::abs(
          std::cos((ring.start_angle + 36.0F * static_cast<float>(i) + 18.0F) * 0.017453292F));
    };
    if (across(k) > across(side)) side = k;
  }
  const auto [base0, top0] = wall_point(side);
  const auto [base1, top1] = wall_point(side + 1);
  const Vec3 middle = (base0 + base1 + top0 + top1) * 0.25F;
  // White (the texture is not in the archive) at 180/255 over the ground.
  const Rgba ground = pixel_under(bare, middle);
  const auto mix = [](std::uint8_t under) {
    return static_cast<std::uint8_t>(
        std::lround(255.0F * (180.0F / 255.0F) + static_cast<float>(under) * (75.0F / 255.0F)));
  };
  testing::expect_color(pixel_under(pixels, middle),
                        Rgba{mix(ground.r), mix(ground.g), mix(ground.b), 255}, "the leaning wall");
  // Inside the ring and beyond its rim the ground shows as it is.
  testing::expect_color(pixel_under(pixels, centre), pixel_under(bare, centre), "inside the ring");
  // Two units past the wall's top edge, on the ground.
  const Vec3 rim = (top0 + top1) * 0.5F - centre;
  const float rim_distance = std::hypot(rim.x, rim.z);
  const Vec3 beyond = centre + Vec3{rim.x, 0.0F, rim.z} * ((rim_distance + 2.0F) / rim_distance);
  testing::expect_color(pixel_under(pixels, beyond), pixel_under(bare, beyond), "beyond the rim");
}

}  // namespace
}  // namespace kelvanor::renderer::ground_circle_frame_test
