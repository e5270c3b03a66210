// A small world for the companion engine's tests: the owner and the
// companion in view, monsters and players added in list order, tactic rows
// and friends, and the context that points into them.
#pragma once

#include <kelvanor/ai/companion_ai.hpp>
#include <kelvanor/ai/context.hpp>
#include <kelvanor/ai/tactics.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace kelvanor::ai::test {

inline constexpr std::uint32_t kOwnerId = 1;
inline constexpr std::uint32_t kCompanionId = 2;
// A monster class with no row of its own: the default row applies.
inline constexpr std::uint16_t kPlainMonster = 1002;

class AiScene {
 public:
  AiScene() {
    // Tests keep references to the units they add.
    actors.reserve(64);
    actors.push_back(ActorView{std::nullopt, kOwnerId, 50, 50, 4001, 0, 1, 0});
    actors.push_back(ActorView{std::nullopt, kCompanionId, 50, 50, 6001, 0, 0, 0});
    context.owner_id = kOwnerId;
    context.companion_id = kCompanionId;
    context.owner_pos = std::pair{50U, 50U};
    context.companion_pos = {50U, 50U};
    context.hp = context.max_hp = 100;
    context.sp = context.max_sp = 100;
    context.attack_range = 1;
    context.companion_type = 1;
    context.stationary_aggro_dist = context.mobile_aggro_dist = 10;
    context.stationary_move_bounds = context.mobile_move_bounds = 15;
    context.tank_monster_limit = 4;
    context.auto_mob_count = 2;
  }

  // The owner and the companion stand on the same cell unless moved.
  void place_owner(std::int32_t x, std::int32_t y) {
    actors[0].x = x;
    actors[0].y = y;
    context.owner_pos = std::pair{static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
  }
  void place_companion(std::int32_t x, std::int32_t y) {
    actors[1].x = x;
    actors[1].y = y;
    context.companion_pos = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
  }
  void hide_owner() {
    actors.erase(actors.begin());
    context.owner_pos.reset();
  }

  ActorView& monster(std::uint32_t id, std::int32_t x, std::int32_t y,
                     std::uint16_t class_id = kPlainMonster, std::uint8_t motion = 0,
                     std::optional<std::uint32_t> target = std::nullopt) {
    return actors.emplace_back(ActorView{target, id, x, y, class_id, 1, 0, motion});
  }
  ActorView& player(std::uint32_t id, std::int32_t x, std::int32_t y, std::uint8_t motion = 0,
                    std::optional<std::uint32_t> target = std::nullopt) {
    return actors.emplace_back(ActorView{target, id, x, y, 4001, 0, 1, motion});
  }
  // A new monster row for a class, starting from the default row's values
  // (set every column on the one reference: a second row of the class
  // replaces the first).
  Tactic& row(std::uint32_t class_id) {
    auto& added = rows.emplace_back();
    added.id = class_id;
    return added;
  }

  // The context over the current lists (call again after changing them).
  const AiContext& ctx() {
    table = TacticTable::from_rows(rows);
    context.actors = actors;
    context.skills = skills;
    context.pvp_tactics = pvp_rows;
    context.tactics = &table;
    context.friend_class = [this](std::uint32_t id) {
      if (id == kOwnerId) return FriendClass::Own;
      const auto found = friends.find(id);
      return found != friends.end() ? found->second : FriendClass::Stranger;
    };
    context.skill_range = [this](std::uint16_t id) -> std::uint32_t {
      for (const auto& skill : skills) {
        if (skill.skill == id) return skill.range;
      }
      return 9;
    };
    return context;
  }

  AiContext context;
  std::vector<ActorView> actors;
  std::vector<CompanionSkill> skills;
  std::vector<Tactic> rows;
  std::vector<PvpTactic> pvp_rows;
  std::map<std::uint32_t, FriendClass> friends;
  TacticTable table;
};

// The ids of a candidate list.
inline std::vector<std::uint32_t> candidate_ids(const std::vector<Candidate>& list) {
  std::vector<std::uint32_t> ids;
  for (const auto& candidate : list) ids.push_back(candidate.id);
  return ids;
}

inline AiIntent move_to(std::int32_t x, std::int32_t y) {
  return AiIntent{.kind = AiIntent::Move,
                  .x = static_cast<std::uint32_t>(x),
                  .y = static_cast<std::uint32_t>(y)};
}

}  // namespace kelvanor::ai::test
