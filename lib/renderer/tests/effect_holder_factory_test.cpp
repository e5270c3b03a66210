#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect_queue.hpp>
#include <kelvanor/effects/kinds/heal.hpp>
#include <kelvanor/renderer/effect/holder.hpp>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <variant>

namespace kelvanor::renderer::effect_holder_factory_test {
namespace {

using kelvanor::effects::EffectQueue;
using kelvanor::models::enums::EffectId;
using kelvanor::renderer::effect::BurstRng;
using kelvanor::renderer::effect::CodePayload;
using kelvanor::renderer::effect::EffectHolder;
using kelvanor::renderer::effect::EffectSource;

// Through the real tables and factory: a procedural identifier with no kind
// of its own, queued on a unit, lives as the marker at the unit. (Its table
// lifetime is 0, so the request gives it one.)
TEST(EffectHolderFactory, UnwiredProceduralIdentifierLivesAsTheMarkerOnItsUnit) {
  EffectHolder holder(std::make_shared<EffectSource>(), BurstRng(7));
  EffectQueue queue;
  queue.spawn_on_for(EffectId::Chimto, 5, 1000);
  const std::array<float, 3> unit{10.0F, -2.0F, 20.0F};
  const EffectHolder::PositionLookup position_of =
      [&](std::uint32_t id) -> std::optional<std::array<float, 3>> {
    if (id == 5) return unit;
    return std::nullopt;
  };
  const EffectHolder::FacingLookup facing_of = [](std::uint32_t) -> std::optional<float> {
    return 0.0F;
  };
  holder.drain_queue(queue, position_of);
  kelvanor::effects::FrameContext context;
  context.dt = 1.0F / 60.0F;
  holder.update(context, facing_of, position_of);

  ASSERT_EQ(holder.effects().size(), 1u);
  const auto* code = std::get_if<CodePayload>(&holder.effects()[0].payload);
  ASSERT_NE(code, nullptr);
  ASSERT_NE(code->effect, nullptr);
  EXPECT_TRUE(code->effect->is_placeholder());
  kelvanor::effects::EffectDrawList list;
  code->effect->collect_draws(list, kelvanor::effects::EffectView{});
  ASSERT_EQ(list.front.size(), 1u);
  const auto& marker = std::get<kelvanor::effects::Billboard>(list.front[0]);
  EXPECT_EQ(marker.texture, "alpha_down.tga");
  EXPECT_EQ(marker.position, unit);
}

// The entry rings a player's appearance queues on the unit become a live
// ring effect at the unit, stepped by the holder's frames.
TEST(EffectHolderFactory, EntryOnAUnitLivesAsItsRings) {
  EffectHolder holder(std::make_shared<EffectSource>(), BurstRng(7));
  EffectQueue queue;
  queue.spawn_on(EffectId::Entry2, 9);
  const std::array<float, 3> unit{4.0F, -1.0F, 6.0F};
  const EffectHolder::PositionLookup position_of =
      [&](std::uint32_t id) -> std::optional<std::array<float, 3>> {
    if (id == 9) return unit;
    return std::nullopt;
  };
  const EffectHolder::FacingLookup facing_of = [](std::uint32_t) -> std::optional<float> {
    return 0.0F;
  };
  holder.drain_queue(queue, position_of);
  kelvanor::effects::FrameContext context;
  context.dt = 10.0F / 60.0F;
  holder.update(context, facing_of, position_of);

  ASSERT_EQ(holder.effects().size(), 1u);
  const auto* code = std::get_if<CodePayload>(&holder.effects()[0].payload);
  ASSERT_NE(code, nullptr);
  const auto* rings = dynamic_cast<const kelvanor::effects::HealEffect*>(code->effect.get());
  ASSERT_NE(rings, nullptr);
  EXPECT_GE(rings->steps(), 9u);
  kelvanor::effects::EffectDrawList list;
  rings->collect_draws(list, kelvanor::effects::EffectView{});
  ASSERT_EQ(list.front.size(), 4u);
  const auto& ring = std::get<kelvanor::effects::RadialRing>(list.front[0]);
  EXPECT_EQ(ring.texture, "ring_blue.tga");
  EXPECT_EQ(ring.center, unit);
}

}  // namespace
}  // namespace kelvanor::renderer::effect_holder_factory_test
