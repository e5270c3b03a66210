// Using a skill: which skills a hidden player may use, the production and
// cart-change skills, where a skill's target type is looked up, what each
// type does (targeting or the use request at once) and the item-granted
// skills that the server offers.
#include "support/event_app.hpp"

#include <kelvanor/game/events/items.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/ui_component/game/cart_select_window.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvanor::client_core::events_skill_use_test {
namespace {

namespace ev = game::event;
using game::EntityType;
using models::enums::SkillEnum;
using models::enums::SkillTargetType;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kPlayer = 100;
constexpr std::uint32_t kVersion = 20120307;
constexpr std::uint32_t kHiddenOption = 0x2;

std::uint16_t id_of(SkillEnum skill) { return static_cast<std::uint16_t>(skill.id()); }

game::skill::SkillData skill_entry(SkillEnum skill, SkillTargetType type, std::int16_t level = 5) {
  game::skill::SkillData data;
  data.skill = skill;
  data.level = level;
  data.target_type = type;
  return data;
}

// A windowless client with the player's unit, at 10 s on the clock.
struct SkillApp {
  SkillApp() {
    state().world.entities.insert(testing::standing_unit(kPlayer, EntityType::Player, 7, 10, 10));
    state().world.entities.set_player_id(kPlayer);
    t.app->network.packet_version = kVersion;
    t.advance(std::chrono::seconds(10));
  }
  GameState& state() { return t.app->game.game_state; }
  PlayerActions& actions() { return state().actions; }
  void learn(SkillEnum skill, SkillTargetType type) {
    state().skills.add_skill(skill_entry(skill, type));
  }
  std::vector<Bytes> sent() {
    std::vector<Bytes> out;
    for (auto& command : t.sent()) {
      if (auto* send = std::get_if<network::command::Send>(&command)) out.push_back(send->bytes);
    }
    return out;
  }
  Bytes use_on_self(SkillEnum skill, std::uint16_t level) const {
    return network::sender::build_use_skill_packet(skill, level, kPlayer, kVersion);
  }
  // What a request leaves behind: (targeting kind, targeting skill and
  // level, the unit-target selection's skill and flag).
  std::array<std::uint16_t, 5> aim() {
    const auto& a = actions();
    return {a.targeting_mode, a.targeting_skill, a.targeting_level, a.pending_unit_skill,
            a.pending_unit_skill_flag};
  }

  testing::EventApp t;
};

constexpr std::array<std::uint16_t, 5> kNotAiming{kNoSkill, 0, 0, kNoSkill, 0};

TEST(RequestUseSkill, AHiddenPlayerUsesOnlyTheSkillsMadeForHiding) {
  SkillApp a;
  a.state().world.entities.get_mut(kPlayer)->effect_state = kHiddenOption;
  a.t.app->request_use_skill(SkillEnum::AlHeal, 3, AimSource::Player);
  EXPECT_EQ(a.aim(), kNotAiming);
  EXPECT_TRUE(a.sent().empty());
  // Backstab is no skill of the player's lists: it aims at a unit.
  a.t.app->request_use_skill(SkillEnum::RgBackstap, 4, AimSource::Player);
  EXPECT_EQ(a.aim(), (std::array<std::uint16_t, 5>{0, id_of(SkillEnum::RgBackstap), 4,
                                                   id_of(SkillEnum::RgBackstap), 1}));
  // Hiding again, learned as a skill on oneself, is sent at once.
  a.learn(SkillEnum::TfHiding, SkillTargetType::MySelf);
  a.t.app->request_use_skill(SkillEnum::TfHiding, 1, AimSource::Player);
  EXPECT_EQ(a.sent(), std::vector<Bytes>{a.use_on_self(SkillEnum::TfHiding, 1)});
  // Hidden, the production skills are not remembered.
  a.t.app->request_use_skill(SkillEnum::AcMakingarrow, 1, AimSource::Player);
  EXPECT_EQ(a.actions().production_skill, kNoSkill);
}

TEST(RequestUseSkill, EachTargetTypeAimsOrSends) {
  struct Row {
    SkillTargetType type;
    std::uint16_t kind;  // kNoSkill: no targeting
    bool unit_selection;
    bool sent;
  };
  const Row rows[] = {
      {SkillTargetType::Target, 0, true, false},
      {SkillTargetType::Friend, 0, true, false},
      {SkillTargetType::Ground, 1, false, false},
      {SkillTargetType::Trap, 2, false, false},
      {SkillTargetType::MySelf, kNoSkill, false, true},
      {SkillTargetType::Passive, kNoSkill, false, false},
      {SkillTargetType::Party, kNoSkill, false, false},
  };
  for (const auto& row : rows) {
    SkillApp a;
    a.learn(SkillEnum::MgFirebolt, row.type);
    a.t.app->request_use_skill(SkillEnum::MgFirebolt, 7, AimSource::Player);
    const auto& actions = a.actions();
    const auto name = row.type.display_text();
    EXPECT_EQ(actions.targeting_mode, row.kind) << name;
    if (row.kind != kNoSkill) {
      EXPECT_EQ(actions.targeting_skill, id_of(SkillEnum::MgFirebolt)) << name;
      EXPECT_EQ(actions.targeting_level, 7) << name;
    }
    EXPECT_EQ(actions.pending_unit_skill_flag, row.unit_selection ? 1 : 0) << name;
    EXPECT_EQ(actions.pending_unit_skill,
              row.unit_selection ? id_of(SkillEnum::MgFirebolt) : kNoSkill)
        << name;
    EXPECT_EQ(a.sent().size(), row.sent ? 1U : 0U) << name;
  }
}

TEST(RequestUseSkill, AnUnsupportedTargetTypeIsOnlyLogged) {
  test_support::LogCapture logs;
  SkillApp a;
  a.learn(SkillEnum::AlHeal, SkillTargetType::Party);
  a.t.app->request_use_skill(SkillEnum::AlHeal, 1, AimSource::Player);
  const auto debug = logs.texts(spdlog::level::debug);
  EXPECT_NE(std::find(debug.begin(), debug.end(),
                      "Skill target type Party not yet supported for skill AlHeal"),
            debug.end())
      << ::testing::PrintToString(debug);
}

TEST(RequestUseSkill, ASelfSkillDuringItsCooldownWaitsOnlyWhenAskedToCheck) {
  SkillApp a;
  a.learn(SkillEnum::SmEndure, SkillTargetType::MySelf);
  a.state().cooldowns.set_skill_cooldown(SkillEnum::SmEndure, {10.0F, 5.0F});
  a.t.app->request_use_skill(SkillEnum::SmEndure, 2, AimSource::Player);
  EXPECT_TRUE(a.sent().empty());
  // The server's offer of event 223 never checks.
  a.t.push(ev::ItemSkillGranted{SkillEnum::SmEndure, 2, 10, 1, SkillTargetType::MySelf});
  a.t.drain();
  EXPECT_EQ(a.sent(), std::vector<Bytes>{a.use_on_self(SkillEnum::SmEndure, 2)});
  // Without a player id the request names no unit.
  a.state().world.entities.set_player_id(std::nullopt);
  a.t.app->request_use_skill(SkillEnum::SmEndure, 2, AimSource::Item);
  EXPECT_EQ(a.sent(), std::vector<Bytes>{network::sender::build_use_skill_packet(
                          SkillEnum::SmEndure, 2, 0, kVersion)});
}

TEST(RequestUseSkill, TheCartChangeOpensTheCartSelectionOnlyWithACart) {
  SkillApp a;
  auto& window = a.t.app->world.windows.cart_select;
  a.t.app->request_use_skill(SkillEnum::McChangecart, 1, AimSource::Player);
  EXPECT_FALSE(window.open);
  EXPECT_EQ(a.aim(), kNotAiming);
  // With a cart but no archive: no sprite loads, the window opens anyway.
  a.state().character.cart.has_cart = true;
  a.t.app->request_use_skill(SkillEnum::McChangecart, 1, AimSource::Player);
  EXPECT_TRUE(window.open);
  EXPECT_TRUE(a.state().sprites.cart_type_sprites.empty());
  EXPECT_EQ(a.aim(), kNotAiming);
  EXPECT_TRUE(a.sent().empty());
}

TEST(RequestUseSkill, AProductionSkillIsRememberedThenUsedByItsType) {
  for (const bool self : {false, true}) {
    SkillApp a;
    if (self) a.learn(SkillEnum::AcMakingarrow, SkillTargetType::MySelf);
    a.t.app->request_use_skill(SkillEnum::AcMakingarrow, 1, AimSource::Player);
    EXPECT_EQ(a.actions().production_skill, id_of(SkillEnum::AcMakingarrow));
    EXPECT_EQ(a.actions().targeting_mode, self ? kNoSkill : 0);
    EXPECT_EQ(a.sent().size(), self ? 1U : 0U);
  }
}

// The use request asks homunculus before mercenary; the click handling's
// lookup asks mercenary before homunculus. A learned skill wins in both.
TEST(RequestUseSkill, TheTwoLookupOrdersOfTheTargetType) {
  struct Row {
    const char* what;
    std::optional<SkillTargetType> learned;
    std::optional<SkillTargetType> homunculus;
    std::optional<SkillTargetType> mercenary;
    std::uint16_t use_kind;      // targeting kind of the use request
    std::uint8_t resolved_kind;  // resolve_cast_skill's kind
  };
  const Row rows[] = {
      {"learned and mercenary", SkillTargetType::Ground, std::nullopt, SkillTargetType::Trap, 1, 2},
      {"homunculus and mercenary", std::nullopt, SkillTargetType::Ground, SkillTargetType::Trap, 1,
       6},
  };
  for (const auto& row : rows) {
    SkillApp a;
    auto& companions = a.state().companions;
    if (row.learned) a.learn(SkillEnum::MgFirebolt, *row.learned);
    if (row.homunculus) {
      companions.homunculus.emplace();
      companions.homunculus->skills.push_back(skill_entry(SkillEnum::MgFirebolt, *row.homunculus));
    }
    if (row.mercenary) {
      companions.mercenary.emplace();
      companions.mercenary->skills.push_back(skill_entry(SkillEnum::MgFirebolt, *row.mercenary));
    }
    a.t.app->request_use_skill(SkillEnum::MgFirebolt, 1, AimSource::Player);
    EXPECT_EQ(a.actions().targeting_mode, row.use_kind) << row.what;
    const auto resolved = a.state().resolve_cast_skill(SkillEnum::MgFirebolt);
    ASSERT_TRUE(resolved) << row.what;
    EXPECT_EQ(resolved->first, row.resolved_kind) << row.what;
  }
}

TEST(ItemSkillEvent, AGrantIsRecordedAndReplacedByALaterOne) {
  SkillApp a;
  a.t.push(ev::ItemSkillGranted{SkillEnum::WzMeteor, 3, 40, 9, SkillTargetType::Ground});
  a.t.drain();
  EXPECT_EQ(a.actions().targeting_mode, 1);
  EXPECT_EQ(a.actions().targeting_level, 3);
  EXPECT_EQ(a.state().resolve_cast_skill(SkillEnum::WzMeteor),
            (std::pair<std::uint8_t, std::uint16_t>{2, 9}));
  a.t.push(ev::ItemSkillGranted{SkillEnum::WzMeteor, 5, 60, 12, SkillTargetType::Trap});
  a.t.drain();
  const auto grant = a.state().character.item_skills.get(SkillEnum::WzMeteor);
  ASSERT_TRUE(grant);
  EXPECT_EQ(game::skill::unpack_item_skill_grant(*grant),
            (game::skill::ItemSkillGrant{5, 60, 12, SkillTargetType::Trap}));
  EXPECT_EQ(a.actions().targeting_mode, 2);
  EXPECT_EQ(a.state().resolve_cast_skill(SkillEnum::WzMeteor),
            (std::pair<std::uint8_t, std::uint16_t>{6, 12}));
}

// Cases: a skill aimed at a cell or a unit, by the player or by an item
// that casts it; a right press on the world (a camera drag's start) ends
// the player's aim and keeps the item's, whose use is spent. A right press
// on a window is the window's: every aim stays.
TEST(ItemSkillEvent, ARightPressKeepsAnItemsAimAndEndsThePlayers) {
  struct Case {
    const char* what;
    void (*start)(SkillApp&);
    std::uint16_t mode_after;
  };
  const Case cases[] = {
      {"the player's ground skill",
       [](SkillApp& a) {
         a.learn(SkillEnum::WzMeteor, SkillTargetType::Ground);
         a.t.app->request_use_skill(SkillEnum::WzMeteor, 3, AimSource::Player);
       },
       kNoSkill},
      {"the player's unit skill",
       [](SkillApp& a) {
         a.learn(SkillEnum::MgFirebolt, SkillTargetType::Target);
         a.t.app->request_use_skill(SkillEnum::MgFirebolt, 3, AimSource::Player);
       },
       kNoSkill},
      {"an item's ground skill",
       [](SkillApp& a) {
         a.t.push(ev::ItemSkillGranted{SkillEnum::WzMeteor, 3, 40, 9, SkillTargetType::Ground});
       },
       1},
      {"an item's unit skill",
       [](SkillApp& a) {
         a.t.push(ev::ItemSkillGranted{SkillEnum::MgFirebolt, 3, 20, 9, SkillTargetType::Target});
       },
       0},
  };
  for (const auto& c : cases) {
    for (const bool on_window : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (on_window ? ", on a window" : ", on the world"));
      SkillApp a;
      c.start(a);
      a.t.drain();
      const auto aimed = a.actions().targeting_mode;
      ASSERT_NE(aimed, kNoSkill);
      a.state().actions.pending_companion_move = 0;
      // A window the last frame drew, which the pointer moves onto.
      a.t.app->input.interface_rects = {ui_core::Rect{100.0F, 100.0F, 200.0F, 150.0F}};
      const double x = on_window ? 150.0 : 20.0;
      a.t.app->window_event(a.t.loop, window_event::Input{ui_core::event::PointerMoved{x, 120.0}});
      a.t.app->window_event(a.t.loop, window_event::Input{ui_core::event::MouseButton{
                                          ui_core::event::PointerButton::Right, true}});
      EXPECT_EQ(a.actions().targeting_mode, on_window ? aimed : c.mode_after);
      // The companion's aim ends whatever started the skill's, on the world.
      EXPECT_EQ(a.actions().pending_companion_move, on_window ? 0 : 2);
    }
  }
}

// Cases: a skill out of range waits to be cast on a cell, a skill unit or
// a unit while the player walks; a right press on the world gives it up
// (and the unit it was cast on is walked to no more), one on a window
// leaves it waiting.
TEST(ItemSkillEvent, ARightPressOnTheWorldGivesUpASkillWaitingForRange) {
  struct Case {
    const char* what;
    void (*wait)(PlayerActions&);
    bool (*waiting)(const PlayerActions&);
  };
  const Case cases[] = {
      {"on a cell",
       [](PlayerActions& p) {
         p.pending_ground_skill = static_cast<std::uint16_t>(SkillEnum(SkillEnum::WzMeteor).id());
         p.pending_ground_skill_level = 3;
         p.pending_ground_cell = {40, 40};
       },
       [](const PlayerActions& p) { return p.pending_ground_skill.has_value(); }},
      {"on a skill unit",
       [](PlayerActions& p) {
         p.pending_trap_skill = static_cast<std::uint16_t>(SkillEnum(SkillEnum::WzMeteor).id());
         p.pending_trap_skill_level = 3;
         p.pending_trap_id = 900;
       },
       [](const PlayerActions& p) { return p.pending_trap_skill != kNoSkill; }},
      {"on a unit",
       [](PlayerActions& p) {
         p.pending_unit_skill = static_cast<std::uint16_t>(SkillEnum(SkillEnum::MgFirebolt).id());
         p.pending_unit_skill_level = 3;
         p.pending_unit_skill_flag = 1;
         p.attack_target = 900;
       },
       [](const PlayerActions& p) {
         return p.pending_unit_skill != kNoSkill && p.attack_target.has_value();
       }},
  };
  for (const auto& c : cases) {
    for (const bool on_window : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (on_window ? ", on a window" : ", on the world"));
      SkillApp a;
      c.wait(a.state().actions);
      a.t.app->input.interface_rects = {ui_core::Rect{100.0F, 100.0F, 200.0F, 150.0F}};
      const double x = on_window ? 150.0 : 20.0;
      a.t.app->window_event(a.t.loop, window_event::Input{ui_core::event::PointerMoved{x, 120.0}});
      a.t.app->window_event(a.t.loop, window_event::Input{ui_core::event::MouseButton{
                                          ui_core::event::PointerButton::Right, true}});
      EXPECT_EQ(c.waiting(a.actions()), on_window);
    }
  }
}

}  // namespace
}  // namespace kelvanor::client_core::events_skill_use_test
