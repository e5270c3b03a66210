// The hover step: what the mouse points at, the cursor's shape and sprite,
// the name requests and the companions' targets, over scripted render
// entries on a windowless client.
#include "support/event_app.hpp"

#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/test_support/sprite_lists.hpp>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kelvanor::client_core::hover_tracking_test {
namespace {

using game::Entity;
using game::EntityType;
using testing::EventApp;

constexpr std::uint32_t kPlayer = 1;
constexpr std::uint32_t kMonster = 500;
constexpr std::uint32_t kNpc = 600;
constexpr std::uint32_t kItem = 9000;

RenderEntry box(std::uint32_t id, float x0, float y0, float x1, float y1, std::uint8_t kind = 0) {
  RenderEntry entry;
  entry.id = id;
  entry.x0 = x0;
  entry.y0 = y0;
  entry.x1 = x1;
  entry.y1 = y1;
  entry.x = (x0 + x1) / 2.0F;
  entry.y = y1;
  entry.head_offset = y1 - y0;
  entry.kind = kind;
  return entry;
}

Entity unit_of(std::uint32_t id, EntityType type, std::uint16_t class_id) {
  return Entity::new_(id, type, class_id, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 0, 150);
}

// One action of one frame showing one 4 × 4 picture centred on the anchor.
FixedSprite cursor_sprite(std::size_t actions = 12) {
  formats::act::ActFile act;
  act.actions.resize(actions);
  for (auto& action : act.actions) {
    formats::act::Motion motion;
    motion.layers.emplace_back();
    action.frames = {motion, motion};
  }
  return {kelvanor::test_support::textures_of_sizes({{4, 4}}, 1), std::move(act)};
}

// The average of a quad's corners.
std::array<float, 2> centre_of(const SpriteQuad& quad) {
  std::array<float, 2> sum{};
  for (const auto& v : quad.vertices) {
    sum[0] += v.position[0];
    sum[1] += v.position[1];
  }
  const auto n = static_cast<float>(quad.vertices.size());
  return {sum[0] / n, sum[1] / n};
}

// The in-game screen with a local player, a monster and an NPC, each with
// a box on screen, and the cursor on the monster.
struct HoverScene {
  EventApp client;
  App& app = *client.app;
  std::vector<RenderEntry> units;
  std::vector<RenderEntry> pickable;
  std::vector<RenderEntry> floor_items;

  HoverScene() {
    auto& state = app.game.game_state;
    state.session.screen = screen::kInGame;
    state.world.entities.insert(unit_of(kPlayer, EntityType::Player, 0));
    state.world.entities.set_player_id(kPlayer);
    state.world.entities.insert(unit_of(kMonster, EntityType::Monster, 1002));
    state.world.entities.insert(unit_of(kNpc, EntityType::Npc, 50));
    units = {box(kPlayer, 0, 0, 20, 40), box(kMonster, 100, 100, 140, 160),
             box(kNpc, 200, 100, 240, 160)};
    pickable = units;
    app.input.cursor = {110.0, 110.0};
  }

  App::CursorQuads run(std::optional<std::array<std::int32_t, 2>> cell = std::nullopt,
                       float dt = 0.0F) {
    return app.update_hover(cell, units, pickable, floor_items, dt);
  }
  std::uint8_t shape() const { return app.hover.cursor.shape; }
  std::size_t name_requests() {
    std::size_t count = 0;
    for (const auto& command : client.sent()) {
      count += std::holds_alternative<network::command::Send>(command) ? 1 : 0;
    }
    return count;
  }
};

TEST(HoverTracking, TheRightButtonHidesTheWorld) {
  HoverScene scene;
  scene.floor_items = {box(kItem, 105, 105, 115, 115, 1)};
  scene.app.input.right_held = true;
  scene.run();
  EXPECT_EQ(scene.shape(), cursor_shape::kRotate);
  EXPECT_FALSE(scene.app.hover.record.cursor_unit);
  EXPECT_FALSE(scene.app.hover.record.hovered_floor_item);

  // Released: the monster's own cursor wins over the item under it.
  scene.app.input.right_held = false;
  scene.run();
  EXPECT_EQ(scene.app.hover.record.cursor_unit, kMonster);
  EXPECT_EQ(scene.app.hover.record.unit_cursor, game::targeting::kCursorAttack);
  EXPECT_FALSE(scene.app.hover.record.hovered_floor_item);
}

TEST(HoverTracking, AFloorItemShowsOverAHoveredPlayerUnlessDragging) {
  HoverScene scene;
  constexpr std::uint32_t kOther = 300;
  scene.app.game.game_state.world.entities.insert(unit_of(kOther, EntityType::Player, 0));
  scene.units.push_back(box(kOther, 300, 100, 340, 160));
  scene.pickable = scene.units;
  scene.floor_items = {box(kItem, 305, 105, 315, 115, 1)};
  scene.app.input.cursor = {310.0, 110.0};
  scene.run();
  EXPECT_EQ(scene.app.hover.record.hovered_player, kOther);
  EXPECT_EQ(scene.app.hover.record.hovered_floor_item, kItem);
  EXPECT_EQ(scene.shape(), cursor_shape::kFloorItem);

  ui_core::DragState drag;
  drag.dragging = true;
  scene.app.screens.ui_state.set(ui_core::state_id::kDragState, drag);
  scene.run();
  EXPECT_EQ(scene.shape(), cursor_shape::kNormal);
}

TEST(HoverTracking, ShapeFollowsThePointerTheAimAndWhatIsUnderIt) {
  struct Case {
    const char* name;
    bool over_ui;
    bool press_taken;
    bool companion_target;
    std::uint16_t targeting_mode;
    std::array<double, 2> cursor;
    std::uint8_t expected;
  };
  const std::vector<Case> cases = {
      {"monster", false, false, false, 65535, {110, 110}, game::targeting::kCursorAttack},
      {"npc", false, false, false, 65535, {210, 110}, game::targeting::kCursorTalk},
      {"ground", false, false, false, 65535, {300, 300}, cursor_shape::kNormal},
      {"interface", true, false, true, 65535, {110, 110}, cursor_shape::kNormal},
      {"press taken", true, true, true, 65535, {110, 110}, cursor_shape::kPress},
      {"companion target", false, false, true, 0, {300, 300}, cursor_shape::kCompanionTarget},
      {"aiming a skill", false, false, false, 1, {110, 110}, cursor_shape::kTargetPending},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HoverScene scene;
    auto& state = scene.app.game.game_state;
    scene.app.input.pointer_over_ui = c.over_ui;
    scene.app.hover.press_taken = c.press_taken;
    state.actions.targeting_mode = c.targeting_mode;
    if (c.companion_target) {
      state.companions.homunculus = game::companion::HomunculusState::new_(kNpc);
      scene.app.hover.companion_targets.homunculus_attack = kMonster;
    }
    scene.app.input.cursor = c.cursor;
    scene.run();
    EXPECT_EQ(scene.shape(), c.expected);
  }
  // Off the game screen only a taken press shows.
  HoverScene scene;
  scene.app.game.game_state.session.screen = screen::kLogin;
  scene.app.hover.press_taken = true;
  scene.run();
  EXPECT_EQ(scene.shape(), cursor_shape::kPress);
}

TEST(HoverTracking, AUnitsNameIsAskedOnceWhileInView) {
  HoverScene scene;
  scene.run();
  EXPECT_EQ(scene.client.sent().size(), 1U);
  scene.app.input.cursor = {300.0, 300.0};
  scene.run();
  scene.app.input.cursor = {110.0, 110.0};
  scene.run();
  EXPECT_TRUE(scene.client.sent().empty());
  EXPECT_EQ(scene.app.hover.record.focus_unit, kMonster);
  EXPECT_TRUE(scene.app.game.game_state.world.entities.get(kMonster)->name_requested);
}

TEST(HoverTracking, OfOverlappingVendingBoardsTheFirstEntryWins) {
  HoverScene scene;
  auto& entities = scene.app.game.game_state.world.entities;
  for (const std::uint32_t id : {701U, 702U}) {
    entities.insert(unit_of(id, EntityType::Player, 0));
    entities.get_mut(id)->shop_sign = "shop";
  }
  // Boards 140 × 32 over the heads: 702's spans x 40..180, 701's 50..190.
  scene.pickable = {box(702, 100, 100, 120, 160), box(701, 110, 100, 130, 160)};
  scene.app.input.cursor = {115.0, 80.0};
  scene.run();
  EXPECT_EQ(scene.app.hover.record.hovered_vending_board, 702U);
  EXPECT_EQ(scene.shape(), cursor_shape::kPress);
  std::swap(scene.pickable[0], scene.pickable[1]);
  scene.run();
  EXPECT_EQ(scene.app.hover.record.hovered_vending_board, 701U);
  // Just above a board: nothing.
  scene.app.input.cursor = {115.0, 62.0};
  scene.run();
  EXPECT_FALSE(scene.app.hover.record.hovered_vending_board);
}

TEST(HoverTracking, ChatRoomBoardsAreFoundThroughTheOwnersAccount) {
  HoverScene scene;
  game::chat_room::ChatRoom room;
  room.room_id = 33;
  room.account_id = 2000500;
  scene.app.game.game_state.chat_rooms.upsert(room);
  scene.app.game.game_state.world.entities.register_account_id(2000500, kMonster);
  scene.app.input.cursor = {120.0, 80.0};  // over the monster's head
  scene.run();
  EXPECT_EQ(scene.app.hover.record.hovered_chat_room, 33U);
  EXPECT_EQ(scene.shape(), cursor_shape::kPress);
}

TEST(HoverTracking, UnitSkillAimFiltersByTheSkillsKind) {
  // An NPC gives a cursor only under the filters Target and Ground, which
  // the kinds 3, 4 and 5 map to.
  const std::array<bool, 7> npc_hit{false, false, false, true, true, true, false};
  for (std::uint8_t kind = 0; kind < 7; ++kind) {
    SCOPED_TRACE(static_cast<int>(kind));
    HoverScene scene;
    auto& state = scene.app.game.game_state;
    game::skill::SkillData skill;
    skill.skill = models::enums::SkillEnum::AlHeal;
    skill.level = 1;
    skill.target_type = *models::enums::SkillTargetType::from_index(kind);
    state.skills.add_skill(skill);
    state.actions.targeting_mode = 0;
    state.actions.targeting_skill =
        static_cast<std::uint16_t>(models::enums::SkillEnum(models::enums::SkillEnum::AlHeal).id());
    scene.app.input.cursor = {210.0, 110.0};
    scene.run();
    EXPECT_EQ(scene.app.hover.record.cursor_unit.has_value(), npc_hit[kind]);
    EXPECT_EQ(scene.app.hover.record.unit_cursor, cursor_shape::kNone);
    EXPECT_EQ(scene.shape(), cursor_shape::kTargetPending);
  }
}

TEST(HoverTracking, CursorSnapsToMonstersAndItemsWhenAsked) {
  HoverScene scene;
  scene.app.game.game_state.assets.cursor = cursor_sprite();
  scene.app.input.cursor = {105.0, 150.0};
  auto quads = scene.run();
  ASSERT_EQ(quads.mouse.size(), 1U);
  EXPECT_EQ(centre_of(quads.mouse[0]), (std::array<float, 2>{105.0F, 150.0F}));

  scene.app.screens.config.snap.monster_no_skill = true;
  quads = scene.run();
  ASSERT_EQ(quads.mouse.size(), 1U);
  EXPECT_EQ(centre_of(quads.mouse[0]), (std::array<float, 2>{120.0F, 130.0F}));

  scene.floor_items = {box(kItem, 300, 300, 310, 320, 1)};
  scene.app.input.cursor = {301.0, 301.0};
  quads = scene.run();
  EXPECT_EQ(centre_of(quads.mouse.at(0)), (std::array<float, 2>{301.0F, 301.0F}));
  scene.app.screens.config.snap.item = true;
  quads = scene.run();
  EXPECT_EQ(centre_of(quads.mouse.at(0)), (std::array<float, 2>{305.0F, 310.0F}));
}

TEST(HoverTracking, CursorAnimationRestartsOnANewShape) {
  HoverScene scene;
  auto sprite = cursor_sprite();
  sprite.act.intervals.assign(12, 4.0F);  // 100 ms a frame
  scene.app.game.game_state.assets.cursor = std::move(sprite);
  scene.run(std::nullopt, 0.0F);
  ASSERT_EQ(scene.shape(), cursor_shape::kAttackGround);
  scene.run(std::nullopt, 0.25F);
  EXPECT_EQ(scene.app.hover.cursor.frame, 0U);  // two steps over two frames
  EXPECT_NEAR(scene.app.hover.cursor.frame_time_ms, 50.0F, 0.01F);
  scene.run(std::nullopt, 0.06F);
  EXPECT_EQ(scene.app.hover.cursor.frame, 1U);
  scene.app.input.cursor = {300.0, 300.0};
  scene.run(std::nullopt, 0.0F);
  EXPECT_EQ(scene.shape(), cursor_shape::kNormal);
  EXPECT_EQ(scene.app.hover.cursor.frame, 0U);
  EXPECT_EQ(scene.app.hover.cursor.frame_time_ms, 0.0F);
}

TEST(HoverTracking, CompanionTargetsAreTidied) {
  HoverScene scene;
  auto& state = scene.app.game.game_state;
  auto& targets = scene.app.hover.companion_targets;
  state.companions.mercenary = game::companion::MercenaryState::new_(kNpc);
  targets.mercenary_move = std::array<std::int32_t, 2>{12, 10};
  targets.mercenary_attack = kMonster;
  scene.run();
  EXPECT_TRUE(targets.mercenary_move && targets.mercenary_attack);
  // The mercenary reaches the cell.
  state.world.entities.get_mut(kNpc)->movement.position_ = {11.6F, 10.2F};
  scene.run();
  EXPECT_FALSE(targets.mercenary_move);
  // The target dies and leaves.
  (void)state.world.entities.remove(kMonster);
  scene.run();
  EXPECT_FALSE(targets.mercenary_attack);
  // The mercenary is dismissed.
  targets.mercenary_move = std::array<std::int32_t, 2>{1, 1};
  targets.mercenary_attack = kPlayer;
  state.companions.mercenary.reset();
  scene.run();
  EXPECT_FALSE(targets.mercenary_move || targets.mercenary_attack);
  // A homunculus that is away keeps no targets either.
  state.companions.homunculus = game::companion::HomunculusState::new_(kNpc);
  state.companions.homunculus->away = true;
  targets.homunculus_attack = kPlayer;
  scene.run();
  EXPECT_FALSE(targets.homunculus_attack);
}

}  // namespace
}  // namespace kelvanor::client_core::hover_tracking_test
