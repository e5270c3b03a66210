// The frame's render lists over a fake scene: units at known cells on a flat
// walk map, a camera looking at them, a 160 × 120 window (under Xvfb).
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/client_core/scene.hpp>
#include <kelvanor/test_support/sprite_lists.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

#include "scene_fixture.hpp"

namespace kelvanor::client_core {
namespace {

using game::Entity;
using game::EntityType;

RenderEntry entry_at(std::uint32_t id, float depth, std::uint8_t kind = kEntryUnit) {
  RenderEntry e;
  e.id = id;
  e.depth = depth;
  e.kind = kind;
  return e;
}

std::vector<std::uint32_t> ids_of(std::span<const RenderEntry> entries) {
  std::vector<std::uint32_t> out;
  for (const auto& e : entries) out.push_back(e.id);
  return out;
}

TEST(PainterSort, FarFirstWithTiesByIdAndNaNInInputOrder) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Short lists run through the insertion sort alone, long ones through the
  // merges as well.
  for (const std::size_t copies : {1U, 9U}) {
    // Two things on one spot: the lower id first. The ids fall as the list
    // goes, so that an order kept from the input does not pass for it.
    std::vector<RenderEntry> finite;
    auto id = static_cast<std::uint32_t>(100 * copies);
    for (std::size_t c = 0; c < copies; ++c) {
      for (const float depth : {0.5F, 0.7F, 0.5F, 0.9F, 0.5F}) {
        finite.push_back(entry_at(id--, depth));
      }
    }
    sort_by_depth(std::span<RenderEntry>(finite));
    std::vector<std::uint32_t> equal;
    for (const auto& e : finite) {
      if (e.depth == 0.5F) equal.push_back(e.id);
    }
    EXPECT_TRUE(std::is_sorted(equal.begin(), equal.end())) << copies;
    EXPECT_EQ(equal.size(), 3 * copies);
    EXPECT_TRUE(std::is_sorted(finite.begin(), finite.end(), [](const auto& a, const auto& b) {
      return a.depth > b.depth;
    })) << copies;

    // NaN orders against nothing: those entries keep their input order.
    std::vector<RenderEntry> with_nan;
    for (std::size_t c = 0; c < copies; ++c) {
      for (const float depth : {0.5F, nan, 0.7F, nan, 0.9F}) {
        with_nan.push_back(entry_at(id--, depth));
      }
    }
    sort_by_depth(std::span<RenderEntry>(with_nan));
    std::vector<std::uint32_t> unordered;
    for (const auto& e : with_nan) {
      if (std::isnan(e.depth)) unordered.push_back(e.id);
    }
    EXPECT_TRUE(std::is_sorted(unordered.rbegin(), unordered.rend())) << copies;
    EXPECT_EQ(with_nan.size(), 5 * copies);
  }
  std::vector<RenderEntry> plain{entry_at(3, 0.2F), entry_at(2, 0.9F), entry_at(1, 0.2F),
                                 entry_at(4, 0.5F)};
  sort_by_depth(std::span<RenderEntry>(plain));
  EXPECT_EQ(ids_of(plain), (std::vector<std::uint32_t>{2, 4, 1, 3}));
}

TEST(PainterSort, MergedListsBreakTiesAsUnitsFloorItemsCartsFalcons) {
  const std::vector<RenderEntry> units{entry_at(1, 0.5F), entry_at(2, 0.8F)};
  const std::vector<RenderEntry> items{entry_at(10, 0.5F, kEntryFloorItem),
                                       entry_at(11, 0.9F, kEntryFloorItem)};
  const std::vector<RenderEntry> attached{entry_at(20, 0.5F, kEntryFalcon),
                                          entry_at(21, 0.5F, kEntryCart)};
  std::vector<std::uint32_t> order;
  for (const auto* e : merge_render_lists(units, items, attached)) order.push_back(e->id);
  EXPECT_EQ(order, (std::vector<std::uint32_t>{11, 2, 1, 10, 20, 21}));
}

TEST(RenderListRules, SkinnedModelBoxIsClampedAndStandsOnTheLowerBottom) {
  struct Case {
    std::array<float, 4> bounds;
    float width;
    std::array<float, 4> rect;
    float head;
  };
  const Case cases[] = {
      // 10 × 400 at 1280 wide: at least 80, at most 250 high; the box
      // reaches below y + 10, which it then stands on.
      {{95, 20, 105, 420}, 1280, {60, 160, 140, 410}, 250},
      // Fits: the bottom is the box's own when it is above y + 10.
      {{50, 250, 150, 380}, 640, {50, 250, 150, 380}, 130},
      // Very wide: at most 200.
      {{0, 300, 500, 390}, 640, {0, 300, 200, 390}, 90},
  };
  for (const auto& c : cases) {
    const auto box = skinned_model_pick_box(c.bounds, 100.0F, 400.0F, c.width);
    EXPECT_EQ(box.rect, c.rect) << c.width;
    EXPECT_FLOAT_EQ(box.head_offset, c.head);
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const auto measured_nan = skinned_model_pick_box({nan, 0, 0, 100}, 0, 200, 640);
  EXPECT_TRUE(std::isnan(measured_nan.rect[0]));
  EXPECT_FLOAT_EQ(measured_nan.head_offset, 100.0F);
}

TEST(RenderListRules, FallingItemRisesFirstAndNeverSinksBelowTheGround) {
  game::FloorItem item;
  item.drop_time = 2.0F;
  item.drop_start_height = -4.0F;
  item.falling = 1;
  EXPECT_FLOAT_EQ(floor_item_height(item, 0.0F, 2.0F), -19.0F);  // 15 above the start
  for (float now = 2.0F; now < 4.0F; now += 0.01F) {
    EXPECT_LE(floor_item_height(item, 0.0F, now), 0.0F) << now;
  }
  EXPECT_FLOAT_EQ(floor_item_height(item, 0.0F, 10.0F), 0.0F);
  item.falling = 0;
  EXPECT_FLOAT_EQ(floor_item_height(item, -3.0F, 2.0F), -3.0F);
}

TEST(RenderListRules, CartStandsBehindItsOwner) {
  for (std::uint8_t d = 0; d < 8; ++d) {
    const auto o = cart_offset(d);
    EXPECT_NEAR(std::hypot(o[0], o[1]), 0.6F, 1e-6F) << int(d);
  }
  EXPECT_EQ(cart_offset(0), (std::array<float, 2>{0.0F, 0.6F}));
  EXPECT_EQ(cart_offset(6), (std::array<float, 2>{0.6F, 0.0F}));
}

class RenderList : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::load_flat_map(state(), 40);
    auto& camera = app->view.renderer->camera();
    camera.target = camera.goal_target = {205.0F, 0.0F, 205.0F};
    camera.distance = camera.goal_distance = 300.0F;
  }
  GameState& state() { return app->game.game_state; }
  void add_unit(std::uint32_t id, std::uint16_t x, std::uint16_t y, std::uint32_t option = 0) {
    auto unit = Entity::new_(id, EntityType::Monster, 1002, 0, 0, 0, 0, 0, 0, 0, 0, x, y, 0, 150);
    unit.effect_state = option;
    state().world.entities.insert(unit);
  }
  // A sprite whose every row shows the one 20 x 40 image.
  void give_one_image_sprite(std::uint32_t id) {
    renderer::EntitySprite sprite;
    sprite.body_textures = kelvanor::test_support::textures_of_sizes({{20, 40}}, 1);
    for (int row = 0; row < 8; ++row) {
      formats::act::Motion frame;
      frame.layers.emplace_back();
      sprite.body_animation.actions.push_back({{frame}});
    }
    state().sprites.unit_sprites[id] = std::make_shared<UnitSprite>(sprite);
  }
  const RenderEntry* find(std::span<const RenderEntry> list, std::uint32_t id) {
    for (const auto& e : list) {
      if (e.id == id) return &e;
    }
    return nullptr;
  }

  std::unique_ptr<App> app = testing::windowed_app();
};

TEST_F(RenderList, UnitsNearAndFarWithTheFixedBox) {
  add_unit(1, 20, 18);  // nearer the camera
  add_unit(2, 20, 22);
  add_unit(3, 20, 20);
  const auto list = app->compute_render_list();
  ASSERT_EQ(ids_of(list), (std::vector<std::uint32_t>{2, 3, 1}));
  for (const auto& e : list) {
    EXPECT_EQ(e.kind, kEntryUnit);
    EXPECT_FLOAT_EQ(e.x1 - e.x0, 100.0F);
    EXPECT_FLOAT_EQ(e.y1, e.y);
    EXPECT_FLOAT_EQ(e.y1 - e.y0, 100.0F);
    EXPECT_FLOAT_EQ(e.head_offset, 100.0F);
    EXPECT_GT(e.scale, 0.0F);
  }
  // The middle unit stands at the middle of the screen.
  EXPECT_NEAR(list[1].x, 80.0F, 0.5F);
  EXPECT_NEAR(list[1].y, 60.0F, 0.5F);
  EXPECT_LT(list[0].y, list[1].y);
}

TEST_F(RenderList, UnitWithASpriteTakesItsBounds) {
  add_unit(1, 20, 20);
  give_one_image_sprite(1);
  const auto list = app->compute_render_list();
  ASSERT_EQ(list.size(), 1U);
  const auto& e = list[0];
  // The image's width, but never narrower than the screen's least pick box.
  const float least = app->logical_size()[0] * 40.0F / 640.0F;
  EXPECT_NEAR(e.x1 - e.x0, std::max(20.0F * e.scale, least), 1e-3F);
  EXPECT_NEAR(e.head_offset, 20.0F * e.scale, 1e-3F);
}

// A unit's place on screen is kept while it and the camera stay put; a
// step or a camera move places it again, as a list without kept places
// would.
TEST_F(RenderList, AKeptPlaceFollowsTheUnitAndTheCamera) {
  add_unit(1, 20, 20);
  add_unit(2, 21, 20);  // without a sprite: placed every frame
  give_one_image_sprite(1);
  auto& camera = app->view.renderer->camera();
  auto& unit = *state().world.entities.get_mut(1);
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"nothing moves", [] {}},
      {"the camera turns", [&] { camera.yaw += 0.4F; }},
      {"the camera moves", [&] { camera.target.x += 6.0F; }},
      {"the camera shakes", [&] { camera.shake_offset.y += 1.5F; }},
      {"the unit steps", [&] { unit.movement.position_.x += 0.5F; }},
      {"the unit steps back", [&] { unit.movement.position_.x -= 0.5F; }},
  };
  (void)app->compute_render_list();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    const auto kept = app->compute_render_list();
    UnitFrames fresh_frames;
    const auto fresh =
        unit_render_list(*app->scene_projection(), state().world.entities, state().sprites,
                         app->game.sprite_animation_clocks, fresh_frames);
    ASSERT_EQ(ids_of(kept), ids_of(fresh));
    for (std::size_t i = 0; i < kept.size(); ++i) {
      const auto& a = kept[i];
      const auto& b = fresh[i];
      EXPECT_EQ((std::array{a.x, a.y, a.depth, a.scale, a.x0, a.y0, a.x1, a.y1, a.head_offset}),
                (std::array{b.x, b.y, b.depth, b.scale, b.x0, b.y0, b.x1, b.y1, b.head_offset}));
      EXPECT_EQ(a.ground_depth_gradient, b.ground_depth_gradient);
      EXPECT_EQ(a.upright_depth_gradient, b.upright_depth_gradient);
      EXPECT_EQ(a.view_direction, b.view_direction);
    }
  }
}

// The pick box measures the frame the unit's animation clock shows, and the
// head offset frame 0 of its standing row, as drawn; a unit without a
// clock is measured standing, in its first frame.
TEST_F(RenderList, UnitIsMeasuredInTheFrameItsClockShows) {
  add_unit(1, 20, 20);
  // Rows of standing and walking, two frames each, every frame its own
  // image: image 2 × row + frame, taller by 8 pixels each.
  renderer::EntitySprite sprite;
  std::vector<std::array<std::uint32_t, 2>> sizes;
  for (int row = 0; row < 16; ++row) {
    formats::act::Action action;
    for (int f = 0; f < 2; ++f) {
      formats::act::Motion frame;
      frame.layers.emplace_back();
      frame.layers.back().sprite_index = row * 2 + f;
      action.frames.push_back(frame);
      sizes.push_back({20, static_cast<std::uint32_t>(40 + 8 * (row * 2 + f))});
    }
    sprite.body_animation.actions.push_back(action);
  }
  sprite.body_textures =
      kelvanor::test_support::textures_of_sizes(sizes, static_cast<std::uint64_t>(sizes.size()));
  state().sprites.unit_sprites[1] = std::make_shared<UnitSprite>(sprite);
  struct Case {
    const char* name;
    std::optional<formats::act::SpriteAnimationState> clock;
  };
  formats::act::SpriteAnimationState facing_two;
  facing_two.direction = 2;
  formats::act::SpriteAnimationState walking;
  walking.group = 1;
  walking.direction = 5;
  walking.frame = 1;
  const Case cases[] = {{"no clock", std::nullopt},
                        {"standing, facing 2", facing_two},
                        {"walking, facing 5, frame 1", walking}};
  std::vector<float> heights;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.clock) app->game.sprite_animation_clocks[1] = *c.clock;
    const auto list = app->compute_render_list();
    ASSERT_EQ(list.size(), 1U);
    const auto& e = list[0];
    const auto state = c.clock.value_or(formats::act::SpriteAnimationState{});
    const auto width = app->logical_size()[0];
    renderer::SpriteComposition composed;
    const auto box = sprite
                         .measure(state, true, e.view_direction, 0, {e.x, e.y}, e.depth, e.scale,
                                  width, composed)
                         .pick_bounds;
    EXPECT_EQ((renderer::PickBounds{e.x0, e.y0, e.x1, e.y1}), box);
    EXPECT_EQ(e.head_offset, sprite.compute_head_offset(state, true, e.view_direction, 0,
                                                        {e.x, e.y}, e.depth, e.scale));
    heights.push_back(e.y1 - e.y0);
  }
  // Each clock picks another frame, and so another box.
  EXPECT_NE(heights[0], heights[1]);
  EXPECT_NE(heights[1], heights[2]);
}

TEST_F(RenderList, HiddenUnitsStayListedButArePickedOnlyWhenShown) {
  struct Case {
    const char* name;
    std::uint32_t option;
    bool own;
    bool clairvoyance;
    bool in_party;
    bool pickable;
  };
  const Case cases[] = {
      {"plain", 0, false, false, false, true},
      {"hiding", 0x2, false, false, false, false},
      {"hiding, own", 0x2, true, false, false, true},
      {"hiding, clairvoyance", 0x2, false, true, false, true},
      {"hiding, party", 0x2, false, false, true, false},
      {"cloaking", 0x4, false, false, false, false},
      {"chase walk, party", 0x4000, false, false, true, true},
      {"cloaking, clairvoyance", 0x4, false, true, false, true},
      {"cloaking, own", 0x4, true, false, false, true},
  };
  for (const auto& c : cases) {
    state().world.entities.clear();
    state().character.active_statuses.clear();
    state().party.reset();
    add_unit(7, 20, 20, c.option);
    add_unit(8, 21, 20);
    if (c.own) state().world.entities.set_player_id(7U);
    if (c.clairvoyance) {
      game::ActiveStatus status;
      status.status_id = kClairvoyanceStatus;
      state().character.active_statuses.push_back(status);
    }
    if (c.in_party) {
      game::party::PartyMember member;
      member.account_id = 7;
      state().party.emplace().members.append(member);
    }
    const auto list = app->compute_render_list();
    EXPECT_TRUE(find(list, 7)) << c.name;
    const auto picking = app->picking_entries(list);
    EXPECT_EQ(find(picking, 7) != nullptr, c.pickable) << c.name;
    EXPECT_TRUE(find(picking, 8)) << c.name;
  }
  // An entry whose unit has gone stays pickable.
  const std::vector<RenderEntry> gone{entry_at(99, 0.5F)};
  EXPECT_EQ(app->picking_entries(gone).size(), 1U);
}

TEST_F(RenderList, FloorItemsCartsAndFalcons) {
  game::FloorItem resting;
  resting.object_id = 50;
  resting.x = 20;
  resting.y = 20;
  resting.sub_x = 8;
  game::FloorItem falling = resting;
  falling.object_id = 51;
  falling.falling = 1;
  falling.drop_time = 1.0F;
  state().world.floor_items.insert_or_assign(50, resting);
  state().world.floor_items.insert_or_assign(51, falling);
  const auto items = app->compute_floor_item_render_list(1.0F);
  const auto* r = find(items, 50);
  const auto* f = find(items, 51);
  ASSERT_TRUE(r && f);
  EXPECT_EQ(r->kind, kEntryFloorItem);
  EXPECT_LT(f->y, r->y);  // in the air above its cell
  EXPECT_NEAR(r->x1 - r->x0, 34.0F * r->scale, 1e-3F);
  EXPECT_NEAR(r->head_offset, 34.0F * r->scale, 1e-3F);
  EXPECT_EQ(r->view_direction, 0);
  // Half a cell to the right of a unit on the same cell.
  add_unit(1, 20, 20);
  const auto units = app->compute_render_list();
  EXPECT_GT(r->x, units[0].x);

  auto& owner = *state().world.entities.get_mut(1);
  owner.has_cart = true;
  state().sprites.carts[1] = std::make_shared<CartVisual>();
  state().sprites.falcons[2] = std::make_shared<FalconVisual>();
  state().sprites.falcons[2]->motion.position = {205.0F, -25.0F, 205.0F};
  const auto attached = app->compute_cart_falcon_render_list();
  ASSERT_EQ(attached.size(), 2U);
  EXPECT_EQ(attached[0].kind, kEntryCart);
  EXPECT_EQ(attached[0].id, 1U);
  EXPECT_EQ(attached[0].x0, 0.0F);
  EXPECT_EQ(attached[0].head_offset, 0.0F);
  EXPECT_EQ(attached[0].upright_depth_gradient, attached[0].ground_depth_gradient);
  // Facing 0 the cart stands 0.6 cell back along the rows, nearer the
  // camera here.
  EXPECT_GT(attached[0].y, units[0].y);
  EXPECT_GT(attached[0].depth, 0.0F);
  EXPECT_LT(attached[0].depth, units[0].depth);
  EXPECT_EQ(attached[1].kind, kEntryFalcon);
  EXPECT_EQ(attached[1].id, 2U);
  EXPECT_LT(attached[1].y, units[0].y);
}

TEST_F(RenderList, EmptyWithoutAMapOrARenderer) {
  add_unit(1, 20, 20);
  game::FloorItem item;
  item.x = item.y = 20;
  state().world.floor_items.insert_or_assign(1, item);
  state().sprites.falcons[1] = std::make_shared<FalconVisual>();
  state().session.map_loaded = false;
  EXPECT_TRUE(app->compute_render_list().empty());
  EXPECT_TRUE(app->compute_floor_item_render_list(0.0F).empty());
  EXPECT_TRUE(app->compute_cart_falcon_render_list().empty());

  auto bare = App::create(client::config::Config::default_(), audio::SoundManager::disabled());
  bare->game.game_state = std::move(app->game.game_state);
  bare->game.game_state.session.map_loaded = true;
  EXPECT_TRUE(bare->compute_render_list().empty());
  EXPECT_TRUE(bare->compute_floor_item_render_list(0.0F).empty());
  EXPECT_TRUE(bare->compute_cart_falcon_render_list().empty());
}

}  // namespace
}  // namespace kelvanor::client_core
