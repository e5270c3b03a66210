#include <kelvanor/game/damage_number.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace damage_number_test {
namespace {

using namespace kelvanor::game::damage_number;
using kelvanor::formats::act::ActFile;
using kelvanor::game::scheduled_hit::ScheduledHit;
using kelvanor::game::scheduled_hit::Swing;

// Age in seconds of t ticks of 24 ms.
float age_at(float t) { return t * 24.0f / 1000.0f; }

DamageNumber number(std::uint8_t kind, std::int32_t amount, float t = 0, float angle = 45) {
  DamageNumber n;
  n.kind = kind;
  n.amount = amount;
  n.age = age_at(t);
  n.angle = angle;
  n.target = 7;
  return n;
}

std::vector<std::pair<std::uint8_t, std::int32_t>> kinds_and_amounts(
    const DamageNumberManager& manager) {
  std::vector<std::pair<std::uint8_t, std::int32_t>> out;
  for (const DamageNumber& n : manager.numbers) out.emplace_back(n.kind, n.amount);
  return out;
}

std::vector<ScheduledHit> swing(std::int32_t damage, std::uint16_t hits, bool critical = false) {
  Swing s;
  s.damage = damage;
  s.hit_count = hits;
  s.critical = critical;
  s.target = 7;
  return s.schedule();
}

TEST(DamageNumber, Digits) {
  const std::pair<std::int32_t, std::vector<std::uint8_t>> cases[] = {
      {0, {0}},
      {7, {7}},
      {-25, {5, 2}},
      {100, {0, 0, 1}},
      {999999, {9, 9, 9, 9, 9, 9}},
      {1234567, {9, 9, 9, 9, 9, 9}},
      {std::numeric_limits<std::int32_t>::min(), {9, 9, 9, 9, 9, 9}},
  };
  for (const auto& [amount, digits] : cases) {
    SCOPED_TRACE(amount);
    EXPECT_EQ(number(kDamage, amount).digits(), digits);
  }
}

TEST(DamageNumberManager, RunningTotalsOfAMultiHitSwing) {
  for (bool on_player : {false, true}) {
    SCOPED_TRACE(on_player);
    const std::uint8_t own = on_player ? kPlayerDamage : kDamage;
    DamageNumberManager manager;
    const auto hits = swing(300, 3, true);
    manager.emit(7, 45, hits[0], on_player, false);
    EXPECT_EQ(kinds_and_amounts(manager),
              (std::vector<std::pair<std::uint8_t, std::int32_t>>{{own, 100}, {kSwingTotal, 100}}));
    EXPECT_TRUE(manager.numbers.back().backdrop);  // the swing is critical
    manager.emit(7, 45, hits[1], on_player, false);
    manager.emit(7, 45, hits[2], on_player, false);
    EXPECT_EQ(kinds_and_amounts(manager),
              (std::vector<std::pair<std::uint8_t, std::int32_t>>{
                  {own, 100}, {own, 100}, {own, 100}, {kSwingTotalFinal, 300}}));

    // The next swing's running total leaves the final total alone.
    manager.emit(7, 45, swing(50, 2)[0], on_player, false);
    EXPECT_EQ(manager.numbers[3].kind, kSwingTotalFinal);
    EXPECT_EQ(manager.numbers.back().kind, kSwingTotal);
    EXPECT_FALSE(manager.numbers.back().backdrop);
  }
}

TEST(DamageNumberManager, TotalMarkerOtherThanMinusOne) {
  DamageNumberManager manager;
  auto hits = swing(90, 3);
  for (auto& hit : hits) hit.total_marker = 0;
  for (const auto& hit : hits) manager.emit(7, 0, hit, false, false);
  EXPECT_EQ(manager.numbers.back().kind, kTotalFinal);
  EXPECT_EQ(manager.numbers.back().amount, 90);
  EXPECT_EQ(manager.numbers.size(), 4u);  // the running totals of kind 3 were replaced
}

TEST(DamageNumberManager, MissesAndSingleHits) {
  struct Case {
    const char* what;
    std::vector<ScheduledHit> hits;
    bool red_miss;
    std::vector<std::pair<std::uint8_t, std::int32_t>> expected;
  };
  ScheduledHit critical;
  critical.damage = 40;
  critical.critical = true;
  ScheduledHit negative;
  negative.damage = -1;
  ScheduledHit missed;
  const Case cases[] = {
      {"a swing of total 0 misses once", swing(0, 3), false, {{kMiss, 0}}},
      {"a single miss", {missed}, true, {{kMiss, 0}}},
      {"negative damage shows nothing", {negative}, false, {}},
      {"a critical", {critical}, false, {{kCritical, 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DamageNumberManager manager;
    for (const auto& hit : c.hits) manager.emit(7, 0, hit, false, c.red_miss);
    EXPECT_EQ(kinds_and_amounts(manager), c.expected);
    for (const DamageNumber& n : manager.numbers) {
      EXPECT_EQ(n.target, 7u);
      if (n.kind != kMiss) continue;
      EXPECT_EQ(n.colour, c.red_miss ? std::optional<Rgb>(Rgb{1, 0, 0}) : std::nullopt);
    }
  }
  Swing no_total;
  no_total.damage = 100;
  no_total.hit_count = 2;
  no_total.no_total = true;
  DamageNumberManager manager;
  for (const auto& hit : no_total.schedule()) manager.emit(7, 0, hit, true, false);
  EXPECT_EQ(kinds_and_amounts(manager), (std::vector<std::pair<std::uint8_t, std::int32_t>>{
                                            {kPlayerDamage, 50}, {kPlayerDamage, 50}}));
}

TEST(DamageNumberManager, HideFlag) {
  DamageNumberManager manager;
  manager.hide = true;
  ScheduledHit critical;
  critical.damage = 40;
  critical.critical = true;
  manager.emit(7, 0, critical, false, false);
  for (const auto& hit : swing(300, 3)) manager.emit(7, 0, hit, false, false);
  EXPECT_TRUE(manager.numbers.empty());

  manager.emit(7, 0, ScheduledHit{}, false, true);  // a miss still shows
  manager.add(number(kAmount, 12));
  manager.add(number(kHeal, 30));
  manager.add(number(kSwingTotalFinal, 5));  // kinds below 7 are dropped
  manager.add(number(kDamage, 5));
  EXPECT_EQ(kinds_and_amounts(manager), (std::vector<std::pair<std::uint8_t, std::int32_t>>{
                                            {kMiss, 0}, {kAmount, 12}, {kHeal, 30}}));
}

TEST(DamageNumberManager, AddedTotalsReplaceRunningTotalsOfTheirUnit) {
  DamageNumberManager manager;
  auto other = number(kSwingTotal, 1);
  other.target = 8;
  manager.add(other);
  manager.add(number(kTotal, 2));
  manager.add(number(kSwingTotal, 3));
  manager.add(number(kTotalFinal, 4));
  manager.add(number(kSwingTotalFinal, 5));
  manager.add(number(kAmount, 6));
  EXPECT_EQ(kinds_and_amounts(manager),
            (std::vector<std::pair<std::uint8_t, std::int32_t>>{
                {kSwingTotal, 1}, {kTotalFinal, 4}, {kSwingTotalFinal, 5}, {kAmount, 6}}));
}

TEST(DamageNumberManager, ExpiresByKind) {
  const std::pair<std::uint8_t, float> lifetimes[] = {
      {kDamage, 1.68f},          {kCritical, 1.68f}, {kPlayerDamage, 1.68f}, {kTotal, 2.88f},
      {kSwingTotalFinal, 2.88f}, {kHeal, 2.88f},     {kAmount, 2.88f},       {kMiss, 1.92f},
      {kLucky, 2.688f},
  };
  for (auto [kind, seconds] : lifetimes) {
    SCOPED_TRACE(int{kind});
    DamageNumberManager manager;
    manager.add(number(kind, 1));
    manager.update(seconds - 0.01f);
    EXPECT_EQ(manager.numbers.size(), 1u);
    manager.update(0.02f);
    EXPECT_TRUE(manager.numbers.empty());
  }
}

TEST(DamageNumber, MotionByKind) {
  struct Case {
    const char* what;
    std::uint8_t kind;
    float t;
    float angle;
    Offset expected;
  };
  const Case cases[] = {
      {"kind 0 at t 0", kDamage, 0, 45, {-2.4f, -2.6666665f, 2.4f}},
      {"kind 0 at its peak", kDamage, 30, 45, {-10.4f, -32.6666665f, 10.4f}},
      {"angle 90", kPlayerDamage, 0, 90, {-2.4f, -2.6666665f, -2.4f}},
      {"angle 269.9", kDamage, 0, 269.9f, {2.4f, -2.6666665f, -2.4f}},
      {"angle 270", kDamage, 0, 270, {2.4f, -2.6666665f, 2.4f}},
      {"a negative angle falls in the last row", kDamage, 0, -10, {2.4f, -2.6666665f, 2.4f}},
      {"a critical drifts slower", kCritical, 0, 0, {-1.5f, -2.6666665f, 1.5f}},
      {"a total rises", kSwingTotal, 10, 45, {0, -28.0f, 0}},
      {"a heal", kHeal, 10, 45, {0, -13.8f, 0}},
      {"a miss", kMiss, 10, 45, {0, -17.4f, 0}},
      {"a lucky dodge", kLucky, 10, 45, {0, -20.0f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Offset offset = number(c.kind, 1, c.t, c.angle).world_offset();
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(offset[i], c.expected[i], 1e-3f) << i;
  }
  // The rise peaks at t = 30 (y is negative upward).
  EXPECT_GT(number(kDamage, 1, 29).world_offset()[1], number(kDamage, 1, 30).world_offset()[1]);
  EXPECT_GT(number(kDamage, 1, 31).world_offset()[1], number(kDamage, 1, 30).world_offset()[1]);

  auto marked = number(kSwingTotal, 1, 10);
  EXPECT_EQ(marked.backdrop_world_offset(), std::nullopt);
  marked.backdrop = true;
  ASSERT_TRUE(marked.backdrop_world_offset());
  EXPECT_NEAR((*marked.backdrop_world_offset())[1], -43.0f, 1e-3f);
  auto critical = number(kCritical, 1);
  critical.backdrop = true;
  EXPECT_EQ(critical.backdrop_world_offset(), std::nullopt);
}

TEST(DamageNumber, Fading) {
  struct Case {
    std::uint8_t kind;
    float t;
    float alpha;
  };
  const Case cases[] = {
      {kDamage, 0, 250.0f / 255},
      {kDamage, 50, 80.0f / 255},
      {kDamage, 74, 0},
      {kSwingTotal, 90, 250.0f / 255},
      {kTotalFinal, 100, 170.0f / 255},
      {kMiss, 50, 100.0f / 255},
      {kLucky, 100, 1},
      {kAmount, 100, 50.0f / 255},
      {kHeal, 200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.kind} << " at " << c.t);
    EXPECT_NEAR(number(c.kind, 1, c.t).alpha(), c.alpha, 1e-4f);
  }
}

TEST(DamageNumber, RenderData) {
  const auto plain = number(kDamage, 123).render_data();
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->digits, (std::vector<std::uint8_t>{3, 2, 1}));
  EXPECT_EQ(plain->x_offsets, (std::vector<float>{8, 0, -8}));
  EXPECT_EQ(plain->colour, (Rgb{1, 1, 1}));
  EXPECT_FLOAT_EQ(plain->scale, 5.0f);
  EXPECT_FALSE(plain->has_backdrop);
  EXPECT_FALSE(plain->icon_only);
  EXPECT_TRUE(plain->images.empty());

  EXPECT_EQ(number(kDamage, 1, 74).render_data(), std::nullopt);  // faded out

  auto coloured = number(kAmount, 5, 20);
  coloured.colour = Rgb{0.2f, 0.4f, 0.6f};
  EXPECT_EQ(coloured.render_data()->colour, (Rgb{0.2f, 0.4f, 0.6f}));
  EXPECT_FLOAT_EQ(coloured.render_data()->scale, 1.0f);
  EXPECT_EQ(number(kPlayerDamage, 5).render_data()->colour, (Rgb{1, 0, 0}));
  EXPECT_EQ(number(kHeal, 5).render_data()->colour, (Rgb{0, 1, 0}));
  EXPECT_EQ(number(kTotal, 5).render_data()->colour, (Rgb{0.9f, 0.9f, 0.15f}));

  const auto miss = number(kMiss, 0).render_data();
  EXPECT_TRUE(miss->icon_only);
  EXPECT_EQ(miss->images, (std::vector<std::uint64_t>{0}));
  EXPECT_EQ(number(kLucky, 0, 7.9f).render_data()->images, (std::vector<std::uint64_t>{4}));
  EXPECT_EQ(number(kLucky, 0, 8.1f).render_data()->images, (std::vector<std::uint64_t>{4, 5}));

  const auto critical = number(kCritical, 9, 10).render_data();
  EXPECT_TRUE(critical->has_backdrop);
  EXPECT_NEAR(critical->scale, 2.6f, 1e-4f);
  EXPECT_NEAR(critical->backdrop_scale, 1.56f, 1e-4f);
  EXPECT_NEAR(critical->backdrop_alpha, 220.5f / 255, 1e-4f);
  EXPECT_FLOAT_EQ(number(kDamage, 9, 20).render_data()->scale, 1.2f);

  auto total = number(kSwingTotalFinal, 300, 2);
  total.backdrop = true;
  const auto shown = total.render_data();
  EXPECT_NEAR(shown->scale, 0.86f, 1e-4f);
  EXPECT_TRUE(shown->has_backdrop);
  EXPECT_NEAR(shown->backdrop_scale, 0.74f, 1e-4f);
  EXPECT_FLOAT_EQ(shown->backdrop_alpha, shown->alpha);
  EXPECT_FLOAT_EQ(number(kTotal, 1, 20).render_data()->scale, 3.0f);
}

TEST(DamageNumberEntries, AnchorsKeepNumbersWhoseUnitIsGone) {
  std::vector<DamageNumber> numbers{number(kDamage, 1), number(kDamage, 2), number(kDamage, 3, 74)};
  numbers[1].target = 99;  // never placed
  numbers[2].target = 7;   // placed, but faded out
  std::map<std::uint32_t, Anchor> known{{7, {100, 200, 1.5f}}};
  const Placement placement = [&](std::uint32_t target,
                                  const Offset& offset) -> std::optional<Anchor> {
    auto it = known.find(target);
    if (it == known.end()) return std::nullopt;
    return Anchor{it->second.x + offset[0], it->second.y + offset[1], it->second.scale};
  };

  auto entries = build_damage_number_entries(numbers, placement);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].target, 7u);
  EXPECT_NEAR(entries[0].x, 97.6f, 1e-4f);
  EXPECT_NEAR(entries[0].y, 200 - 2.6666665f, 1e-4f);
  EXPECT_EQ(entries[0].scale, 1.5f);
  EXPECT_EQ(entries[0].backdrop_anchor, std::nullopt);
  ASSERT_TRUE(numbers[0].anchor);
  EXPECT_FALSE(numbers[1].anchor);
  EXPECT_TRUE(numbers[2].anchor);  // stored even though it is not drawn

  known.clear();  // the unit vanished
  numbers[0].age = age_at(10);
  entries = build_damage_number_entries(numbers, placement);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NEAR(entries[0].x, 97.6f, 1e-4f);  // the last anchor, not moved on
  EXPECT_EQ(entries[0].data.digits, (std::vector<std::uint8_t>{1}));

  std::vector<DamageNumber> backed{number(kSwingTotal, 50)};
  backed[0].backdrop = true;
  known = {{7, {10, 20, 1}}};
  entries = build_damage_number_entries(backed, placement);
  ASSERT_EQ(entries.size(), 1u);
  ASSERT_TRUE(entries[0].backdrop_anchor);
  EXPECT_NEAR(entries[0].backdrop_anchor->y, 20 - 15 - 27.0f, 1e-4f);
}

// The digit animation: frame d of action 0 shows image d with one layer.
ActFile digit_animation(std::size_t frames = 10) {
  ActFile act;
  act.actions.emplace_back();
  for (std::size_t d = 0; d < frames; ++d) {
    kelvanor::formats::act::Motion motion;
    motion.layers.emplace_back();
    motion.layers.back().sprite_index = static_cast<std::int32_t>(d);
    act.actions[0].frames.push_back(motion);
  }
  return act;
}

DamageNumberRenderEntry entry(std::vector<std::uint8_t> digits, std::vector<float> offsets) {
  DamageNumberRenderEntry e;
  e.data.digits = std::move(digits);
  e.data.x_offsets = std::move(offsets);
  e.data.colour = {1, 0.5f, 0};
  e.data.alpha = 0.5f;
  e.data.scale = 2;
  e.x = 200;
  e.y = 300;
  e.scale = 1.5f;
  return e;
}

TEST(DamageNumberQuads, TwoDigitsWithABackdropLaidOutByHand) {
  ActFile act = digit_animation();
  // Digit 1 is a true-colour picture: the first after the ten indexed ones.
  act.actions[0].frames[1].layers[0].sprite_index = 0;
  act.actions[0].frames[1].layers[0].sprite_type = 1;
  std::vector<ImageSize> digit_sizes(11, ImageSize{1, 1});
  digit_sizes[2] = {10, 14};
  digit_sizes[10] = {8, 14};
  const std::vector<ImageSize> message_sizes{{1, 1}, {1, 1}, {1, 1}, {40, 20}};

  auto e = entry({2, 1}, {4, -4});  // m = 1.5 × 2 = 3
  e.data.has_backdrop = true;
  e.data.backdrop_scale = 0.5f;
  e.data.backdrop_alpha = 0.25f;
  e.backdrop_anchor = Anchor{100, 50, 2};
  const std::vector<DamageNumberRenderEntry> entries{e};

  const auto quads = build_damage_number_quads(
      entries, act, digit_sizes, 10, std::span<const ImageSize>(message_sizes), 1280, 720);
  const std::array<float, 4> colour{1, 0.5f, 0, 0.5f};
  ASSERT_EQ(quads.size(), 3u);
  // Backdrop: image 3 at scale 2 × 0.5, centred on its anchor.
  EXPECT_EQ(quads[0], (DamageNumberQuad{80, 40, 40, 20, {0.66f, 0.66f, 0.66f, 0.25f}, 1, 3}));
  // Screen factor 1.3: 200 + 4 × 1.3 × 3 − 30 ÷ 2, and 200 − 15.6 − 24 ÷ 2.
  EXPECT_EQ(quads[1].image, 2u);
  EXPECT_NEAR(quads[1].x, 200.6f, 1e-3f);
  EXPECT_FLOAT_EQ(quads[1].y, 279);
  EXPECT_FLOAT_EQ(quads[1].width, 30);
  EXPECT_FLOAT_EQ(quads[1].height, 42);
  EXPECT_EQ(quads[1].colour, colour);
  EXPECT_EQ(quads[1].sheet, DamageNumberQuad::kDigitSheet);
  EXPECT_EQ(quads[2].image, 10u);
  EXPECT_NEAR(quads[2].x, 172.4f, 1e-3f);
  EXPECT_FLOAT_EQ(quads[2].width, 24);

  // Without a backdrop anchor the backdrop centres on the number.
  auto unanchored = e;
  unanchored.backdrop_anchor.reset();
  const std::vector<DamageNumberRenderEntry> again{unanchored};
  const auto centred = build_damage_number_quads(
      again, act, digit_sizes, 10, std::span<const ImageSize>(message_sizes), 1280, 720);
  EXPECT_EQ(centred[0],
            (DamageNumberQuad{185, 292.5f, 30, 15, {0.66f, 0.66f, 0.66f, 0.25f}, 1, 3}));
}

TEST(DamageNumberQuads, ScreenFactor) {
  const ActFile act = digit_animation();
  const std::vector<ImageSize> sizes(10, ImageSize{10, 10});
  auto e = entry({0}, {8});
  e.scale = 1;
  e.data.scale = 1;
  const std::vector<DamageNumberRenderEntry> entries{e};
  const std::pair<std::pair<float, float>, float> cases[] = {
      {{1280, 720}, 1.3f}, {{800, 600}, 1.1940298f}, {{400, 720}, 0.9f}, {{800, 0}, 1.0f}};
  for (auto [viewport, factor] : cases) {
    SCOPED_TRACE(viewport.first);
    const auto quads = build_damage_number_quads(entries, act, sizes, 0, std::nullopt,
                                                 viewport.first, viewport.second);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].x, 200 + 8 * factor - 5, 1e-3f);
  }
}

TEST(DamageNumberQuads, SkipsWhatCannotBeDrawn) {
  ActFile act = digit_animation(6);         // digits 6 to 9 have no frame
  act.actions[0].frames[3].layers.clear();  // no layer
  act.actions[0].frames[4].layers[0].sprite_index = -1;
  const std::vector<ImageSize> sizes(5, ImageSize{10, 10});  // image 5 is beyond the list
  const std::vector<ImageSize> messages{{12, 12}, {1, 1}, {1, 1}, {1, 1}, {30, 10}, {20, 10}};

  std::vector<DamageNumberRenderEntry> entries{entry({9, 5, 4, 3, 2}, {0, 0, 0, 0, 0})};
  auto icons = entry({}, {});
  icons.data.icon_only = true;
  icons.data.images = {4, 9};  // 9 is beyond the message images
  entries.push_back(icons);

  auto quads = build_damage_number_quads(entries, act, sizes, 0,
                                         std::span<const ImageSize>(messages), 800, 600);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].image, 2u);
  EXPECT_EQ(quads[1], (DamageNumberQuad{155, 285, 90, 30, {1, 0.5f, 0, 0.5f}, 1, 4}));

  // Without message sizes, icons are not drawn; without action 0, digits are not.
  EXPECT_EQ(build_damage_number_quads(entries, act, sizes, 0, std::nullopt, 800, 600).size(), 1u);
  entries[0].data.has_backdrop = true;
  EXPECT_EQ(build_damage_number_quads(entries, ActFile{}, sizes, 0,
                                      std::span<const ImageSize>(messages), 800, 600)
                .size(),
            1u);
}

}  // namespace
}  // namespace damage_number_test
