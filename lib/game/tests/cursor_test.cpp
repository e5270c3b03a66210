#include <kelvanor/game/cursor.hpp>
#include <kelvanor/game/targeting.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace cursor_test {
namespace {

using kelvanor::formats::gat::GatCell;
using kelvanor::formats::gat::GatFile;
using kelvanor::game::Entity;
using kelvanor::game::EntityCollection;
using kelvanor::game::EntityFade;
using kelvanor::game::EntityState;
using kelvanor::game::EntityType;
using kelvanor::game::cursor::cursor_type_for_cell;
using kelvanor::game::cursor::hovered_entity_cursor_type;
using kelvanor::game::cursor::hovered_player;
using kelvanor::game::cursor::hovered_self;
using kelvanor::game::cursor::HoveredCursor;
using kelvanor::game::cursor::RenderEntry;
using kelvanor::game::targeting::can_attack;
using kelvanor::game::targeting::hover_cursor;
using kelvanor::game::targeting::MapProperty;
using kelvanor::game::targeting::skill_target_allowed;
using kelvanor::models::enums::SkillTargetType;

Entity unit(std::uint32_t id, EntityType type, std::uint16_t class_id) {
  Entity e;
  e.id = id;
  e.type = type;
  e.class_ = class_id;
  return e;
}

Entity dead(Entity e) {
  e.state = EntityState::Dead;
  return e;
}

Entity pet(Entity e) {
  e.is_pet = true;
  return e;
}

Entity fading(Entity e) {
  e.fade_out = EntityFade{0.1f, 1.0f};
  return e;
}

const Entity kPlayer = unit(10, EntityType::Player, 0);
const Entity kPoring = unit(20, EntityType::Monster, 1002);
const Entity kNpc = unit(30, EntityType::Npc, 86);
const Entity kPortal = unit(31, EntityType::Npc, 45);
const Entity kHomunculus = unit(40, EntityType::Homunculus, 6001);
const Entity kMercenary = unit(41, EntityType::Mercenary, 6017);
const Entity kHiddenNpc = unit(32, EntityType::Npc, 139);
const Entity kSkillUnit = unit(33, EntityType::Npc, 150);

constexpr MapProperty kTown{0, 0};

TEST(Targeting, CanAttack) {
  struct Case {
    Entity unit;
    std::uint32_t flags;
    std::uint8_t type;
    std::optional<std::uint32_t> local;
    bool expected;
  };
  const Case cases[] = {
      {kPlayer, 0, 0, std::nullopt, false},
      {kPlayer, 2, 0, std::nullopt, true},
      {kPlayer, 1, 0, std::nullopt, true},
      {kPlayer, 4, 0, std::nullopt, false},
      {kPlayer, 0, 5, std::nullopt, true},
      {kPlayer, 0, 6, std::nullopt, false},
      {kPlayer, 2, 0, 10u, false},  // the local player's own unit
      {kPlayer, 2, 0, 11u, true},
      {kPoring, 0, 0, std::nullopt, true},
      {pet(kPoring), 3, 1, std::nullopt, false},
      {kNpc, 3, 1, std::nullopt, false},
      {kHomunculus, 3, 1, std::nullopt, false},
      {kMercenary, 3, 1, std::nullopt, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(can_attack(c.unit, c.flags, c.type, c.local), c.expected)
        << c.unit.id << " flags " << c.flags << " type " << int{c.type};
  }
}

TEST(Targeting, SkillTargetAllowed) {
  const std::optional<std::uint32_t> local = 10u;
  EXPECT_TRUE(skill_target_allowed(0, kPoring, kTown, local));
  EXPECT_FALSE(skill_target_allowed(0, kPlayer, kTown, local));
  EXPECT_TRUE(skill_target_allowed(1, kPlayer, kTown, local));
  EXPECT_TRUE(skill_target_allowed(1, kHomunculus, kTown, local));
  EXPECT_FALSE(skill_target_allowed(1, kNpc, kTown, local));
  EXPECT_TRUE(skill_target_allowed(2, kPlayer, kTown, local));
  EXPECT_FALSE(skill_target_allowed(2, kPlayer, kTown, std::nullopt));
  EXPECT_FALSE(skill_target_allowed(2, kPoring, kTown, local));
  EXPECT_FALSE(skill_target_allowed(3, kPoring, kTown, local));
  // Of dead units only players, and only for mode 1.
  EXPECT_TRUE(skill_target_allowed(1, dead(kPlayer), kTown, local));
  EXPECT_FALSE(skill_target_allowed(0, dead(kPlayer), kTown, local));
  EXPECT_FALSE(skill_target_allowed(2, dead(kPlayer), kTown, local));
  EXPECT_FALSE(skill_target_allowed(1, dead(kPoring), kTown, local));
}

TEST(Targeting, HoverCursorRulesInOrder) {
  using S = SkillTargetType;
  const std::optional<SkillTargetType> none;
  struct Case {
    Entity unit;
    std::optional<SkillTargetType> skill;
    std::uint8_t expected;
  };
  const Case cases[] = {
      {fading(kPoring), none, 255},
      {fading(kPoring), S::Target, 255},
      {dead(kPlayer), S::Target, 0},
      {dead(kPlayer), none, 255},
      {dead(kPlayer), S::Ground, 255},
      {dead(kPoring), S::Target, 255},
      {kSkillUnit, S::Target, 255},                   // category 3
      {unit(34, EntityType::Npc, 32767), none, 255},  // category 9
      {kHiddenNpc, S::Target, 255},
      {unit(35, EntityType::Npc, 104), none, 255},
      {kNpc, S::Target, 10},
      {kPlayer, S::Ground, 10},
      {kPoring, S::Party, 255},
      {kPoring, S::Passive, 5},
      {kPoring, S::MySelf, 5},
      {kNpc, S::MySelf, 255},
      {kPlayer, S::Passive, 255},
      {kNpc, none, 1},
      {kNpc, S::Friend, 1},
      {kPortal, S::Trap, 7},
      {pet(kPoring), none, 2},
      {kHomunculus, none, 2},
      {kMercenary, none, 2},
      {kPoring, none, 5},
      {kPlayer, none, 255},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hover_cursor(c.unit, kTown, c.skill, 10u), c.expected)
        << "unit " << c.unit.id << " class " << c.unit.class_ << " skill "
        << (c.skill ? static_cast<int>(c.skill->index()) : -1);
  }
  // The map decides for other players.
  EXPECT_EQ(hover_cursor(unit(11, EntityType::Player, 0), MapProperty{2, 0}, none, 10u), 5);
  EXPECT_EQ(hover_cursor(unit(11, EntityType::Player, 0), MapProperty{0, 0}, none, 10u), 255);
}

RenderEntry entry(std::uint32_t id, float x0, float y0, float x1, float y1, float ax, float ay) {
  RenderEntry e;
  e.id = id;
  e.x0 = x0;
  e.y0 = y0;
  e.x1 = x1;
  e.y1 = y1;
  e.x = ax;
  e.y = ay;
  return e;
}

TEST(Cursor, NearestAnchorGivesTheCursorAndLaterEntriesWinTies) {
  EntityCollection units;
  units.insert(kPoring);
  units.insert(kNpc);
  units.insert(pet(unit(21, EntityType::Monster, 1002)));
  // The NPC's anchor is nearer to (50, 50) than the monster's.
  std::vector<RenderEntry> entries = {entry(30, 0, 0, 100, 100, 50, 60),
                                      entry(20, 0, 0, 100, 100, 50, 80)};
  EXPECT_EQ(hovered_entity_cursor_type(50, 50, units, entries, kTown, std::nullopt),
            (HoveredCursor{1, 30}));
  // At equal distance the one later in the list wins.
  entries = {entry(30, 0, 0, 100, 100, 50, 60), entry(20, 0, 0, 100, 100, 50, 40)};
  EXPECT_EQ(hovered_entity_cursor_type(50, 50, units, entries, kTown, std::nullopt),
            (HoveredCursor{5, 20}));
  std::swap(entries[0], entries[1]);
  EXPECT_EQ(hovered_entity_cursor_type(50, 50, units, entries, kTown, std::nullopt),
            (HoveredCursor{1, 30}));
  // Edges count; a unit not in the collection and a unit without a cursor
  // take no part.
  entries = {entry(21, 0, 0, 50, 50, 49, 49), entry(99, 0, 0, 100, 100, 50, 50),
             entry(30, 50, 50, 60, 60, 59, 59)};
  EXPECT_EQ(hovered_entity_cursor_type(50, 50, units, entries, kTown, std::nullopt),
            (HoveredCursor{2, 21}));
  EXPECT_EQ(hovered_entity_cursor_type(50, 50, units, entries, kTown, SkillTargetType::Party),
            HoveredCursor{});
  EXPECT_EQ(hovered_entity_cursor_type(150, 50, units, entries, kTown, std::nullopt),
            HoveredCursor{});
}

TEST(Cursor, HoveredPlayerAndSelf) {
  EntityCollection units;
  units.insert(kPlayer);
  units.insert(unit(11, EntityType::Player, 0));
  units.insert(dead(unit(12, EntityType::Player, 0)));
  units.insert(kPoring);
  const std::vector<RenderEntry> entries = {
      entry(10, 0, 0, 100, 100, 50, 50), entry(11, 0, 0, 100, 100, 50, 90),
      entry(12, 0, 0, 100, 100, 50, 52), entry(20, 0, 0, 100, 100, 50, 51)};

  EXPECT_EQ(hovered_player(50, 50, units, entries), 10u);  // no local player set
  EXPECT_FALSE(hovered_self(50, 50, units, entries));
  units.set_player_id(10);
  EXPECT_EQ(hovered_player(50, 50, units, entries), 11u);
  EXPECT_TRUE(hovered_self(50, 50, units, entries));
  EXPECT_TRUE(hovered_self(100, 100, units, entries));
  EXPECT_FALSE(hovered_self(101, 50, units, entries));
  // The local player's own unit counts for the cursor like any other.
  EXPECT_EQ(hovered_entity_cursor_type(50, 50, units, entries, kTown, SkillTargetType::Target),
            (HoveredCursor{10, 10}));

  // Only the first entry with the player's id decides.
  std::vector<RenderEntry> twice = {entry(10, 200, 200, 300, 300, 250, 250),
                                    entry(10, 0, 0, 100, 100, 50, 50)};
  EXPECT_FALSE(hovered_self(50, 50, units, twice));
  units.get_mut(10)->fade_out = EntityFade{0.0f, 1.0f};
  EXPECT_FALSE(hovered_self(50, 50, units, entries));
  units.get_mut(11)->fade_out = EntityFade{0.0f, 1.0f};
  EXPECT_EQ(hovered_player(50, 50, units, entries), std::nullopt);
}

TEST(Cursor, CellCursor) {
  GatFile gat;
  gat.width = 2;
  gat.height = 2;
  gat.cells.resize(4);
  gat.cells[0].flags = GatCell::kWalkable;
  gat.cells[3].flags = GatCell::kWalkable | GatCell::kWater;
  using Cell = std::pair<std::int32_t, std::int32_t>;
  EXPECT_EQ(cursor_type_for_cell(gat, std::nullopt), 0);
  EXPECT_EQ(cursor_type_for_cell(gat, Cell{0, 0}), 0);
  EXPECT_EQ(cursor_type_for_cell(gat, Cell{1, 1}), 0);
  EXPECT_EQ(cursor_type_for_cell(gat, Cell{1, 0}), 8);
  EXPECT_EQ(cursor_type_for_cell(gat, Cell{-1, 0}), 8);
  EXPECT_EQ(cursor_type_for_cell(gat, Cell{0, 2}), 8);
  EXPECT_EQ(cursor_type_for_cell(gat, Cell{2, 0}), 8);
}

}  // namespace
}  // namespace cursor_test
