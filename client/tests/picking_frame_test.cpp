// What a real frame picks under the mouse, under Xvfb: the frame's own
// render and picking lists, with no entries made by the test. A unit
// without a sprite stands in view with its fixed 100 × 100 box under the
// cursor; the frame's hover step names it, and the clicks that take their
// target from the hover (the capture target, the marriage partner, the
// companions' attack targets) find it.
#include "support/click_world.hpp"

#include <kelvanor/game/targeting.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/network/sender/social_requests.hpp>
#include <kelvanor/network/sender/trade_npc_requests.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/context_menu.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace kelvanor::client_core {
namespace {

using game::EntityType;
using testing::Bytes;
using testing::ClickWorld;
using testing::kMonster;
using testing::kOther;
using testing::kPlayer;
using ui_core::event::PointerButton;

constexpr std::uint16_t kMonsterClass = 1002;
constexpr std::uint32_t kHiding = 0x2;
constexpr std::uint32_t kCloaking = 0x4;

// A 640 × 480 world whose camera looks at cell (5, 5), where the units
// stand, clear of the game screen's windows.
struct FrameWorld : ClickWorld {
  FrameWorld() : ClickWorld(640, 480) {
    point_at(5, 5);
    input(ui_core::event::PointerMoved{600.0, 200.0});  // on no unit
  }
  void frame() { app->run_frame(loop); }
  // The window's input, as the window system hands it over.
  void input(ui_core::UiEvent event) { app->window_event(loop, window_event::Input{event}); }
  // Moves the pointer to the middle of the unit's box in the frame's render
  // list; false when the unit has no entry.
  bool point_at_unit(std::uint32_t id) {
    frame();  // the camera settles where the frame puts it
    const auto entry = drawn(id);
    if (!entry) return false;
    input(
        ui_core::event::PointerMoved{(entry->x0 + entry->x1) / 2.0, (entry->y0 + entry->y1) / 2.0});
    return true;
  }
  // The unit's entry in the render list, as the last frame left the camera.
  std::optional<RenderEntry> drawn(std::uint32_t id) const {
    const auto units = app->compute_render_list();
    const auto it = std::find_if(units.begin(), units.end(),
                                 [&](const RenderEntry& entry) { return entry.id == id; });
    if (it == units.end()) return std::nullopt;
    return *it;
  }
  void press(PointerButton button) {
    input(ui_core::event::MouseButton{button, true});
    input(ui_core::event::MouseButton{button, false});
  }
  void hold_alt() { input(ui_core::event::ModifiersChanged{false, false, true}); }
  // Another player on (5, 5), whose menu a right click on it opens; where
  // the menu stands.
  ui_core::Vec2 open_other_players_menu() {
    add_unit(kOther, EntityType::Player, 0, 5, 5);
    state().world.entities.register_account_id(kOther + 7, kOther);
    EXPECT_TRUE(point_at_unit(kOther));
    frame();
    press(PointerButton::Right);
    return app->world.windows.context_menu.position;
  }
  // A monster on (5, 5), the mercenary out and a bolt aimed, from the skill
  // list or from an item.
  void arrange_alt_order_during_aim(AimSource source) {
    add_unit(kMonster, EntityType::Monster, kMonsterClass, 5, 5);
    state().companions.mercenary = game::companion::MercenaryState::new_(700);
    learn(models::enums::SkillEnum::MgColdbolt, models::enums::SkillTargetType::Target, 9);
    aim(models::enums::SkillEnum::MgColdbolt, 0);
    state().actions.targeting_source = source;
  }
  [[nodiscard]] Bytes coldbolt_on_monster() const {
    return network::sender::build_use_skill_packet(models::enums::SkillEnum::MgColdbolt, 3,
                                                   kMonster, version());
  }
  EventLoop loop;
  // How many of the requests sent since the last call are `bytes`.
  std::size_t sent_count(const Bytes& bytes) {
    const auto all = sent();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), bytes));
  }
};

bool hovered(const HoverRecord& record, std::uint32_t id) {
  return record.cursor_unit == id || record.hovered_player == id || record.hovered_self == id;
}

// Cases: a unit standing under the cursor, how it shows itself and who
// looks at it; whether the frame hovers it (and names it once).
TEST(PickingFrame, AUnitUnderTheCursorIsHoveredAndNamedOnceUnlessItHides) {
  struct Case {
    const char* name;
    std::uint32_t id;
    EntityType type;
    std::uint32_t option;
    bool clairvoyance;
    bool in_party;
    bool picked;
  };
  const Case cases[] = {
      {"a monster", kMonster, EntityType::Monster, 0, false, false, true},
      {"a hiding monster", kMonster, EntityType::Monster, kHiding, false, false, false},
      {"a hiding monster, seen through", kMonster, EntityType::Monster, kHiding, true, false, true},
      {"the local player hiding", kPlayer, EntityType::Player, kHiding, false, false, true},
      {"a cloaked player", kOther, EntityType::Player, kCloaking, false, false, false},
      {"a cloaked player of the party", kOther, EntityType::Player, kCloaking, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FrameWorld w;
    if (c.id == kPlayer) {
      w.place_player(5.0F, 5.0F);
    } else {
      w.add_unit(c.id, c.type, c.type == EntityType::Monster ? kMonsterClass : 0, 5, 5);
    }
    w.state().world.entities.get_mut(c.id)->effect_state = c.option;
    if (c.clairvoyance) {
      game::ActiveStatus status;
      status.status_id = kClairvoyanceStatus;
      w.state().character.active_statuses.push_back(status);
    }
    if (c.in_party) {
      game::party::PartyMember member;
      member.account_id = c.id;
      w.state().party.emplace().members.append(member);
    }
    const auto name_request = network::sender::build_reqname_packet(c.id, w.version());
    ASSERT_TRUE(w.point_at_unit(c.id));
    (void)w.sent();

    w.frame();
    EXPECT_EQ(hovered(w.app->hover.record, c.id), c.picked);
    EXPECT_EQ(w.app->hover.record.focus_unit == c.id, c.picked);
    EXPECT_EQ(w.sent_count(name_request), c.picked ? 1U : 0U);
    // The name is asked for once while the unit stays under the cursor.
    w.frame();
    EXPECT_EQ(w.sent_count(name_request), 0U);
  }
}

// Cases: a click whose target is the unit the frame found under the
// cursor, and what the click does with it.
TEST(PickingFrame, ClicksTakeTheirTargetFromTheFramesHover) {
  struct Case {
    const char* name;
    std::uint32_t target;
    void (*arrange)(FrameWorld&);
    void (*act)(FrameWorld&);
    void (*check)(FrameWorld&);
  };
  const Case cases[] = {
      {"the monster to capture: the first click spins the roulette, the second tries", kMonster,
       [](FrameWorld& w) {
         w.add_unit(kMonster, EntityType::Monster, kMonsterClass, 5, 5);
         w.state().companions.capture_awaiting = true;
       },
       // The second click raises the capture, which the next frame's
       // intents send.
       [](FrameWorld& w) {
         w.press(PointerButton::Left);
         w.frame();
         w.press(PointerButton::Left);
         w.frame();
       },
       [](FrameWorld& w) {
         EXPECT_EQ(w.state().companions.capture_target, kMonster);
         EXPECT_EQ(w.sent_count(network::sender::build_trycapture_packet(kMonster, w.version())),
                   1U);
       }},
      {"the player to marry, named by its account", kOther,
       [](FrameWorld& w) {
         w.add_unit(kOther, EntityType::Player, 0, 5, 5);
         w.state().world.entities.register_account_id(kOther + 7, kOther);
         w.state().actions.marriage_proposal_pending = true;
       },
       // The click raises the proposal, which the next frame's intents send.
       [](FrameWorld& w) {
         w.press(PointerButton::Left);
         w.frame();
       },
       [](FrameWorld& w) {
         EXPECT_FALSE(w.state().actions.marriage_proposal_pending);
         EXPECT_EQ(
             w.sent_count(network::sender::build_marry_request_packet(kOther + 7, w.version())),
             1U);
       }},
      {"the mercenary's target, by Alt and the left button", kMonster,
       [](FrameWorld& w) {
         w.add_unit(kMonster, EntityType::Monster, kMonsterClass, 5, 5);
         w.state().companions.mercenary = game::companion::MercenaryState::new_(700);
         w.hold_alt();
       },
       [](FrameWorld& w) { w.press(PointerButton::Left); },
       [](FrameWorld& w) { EXPECT_EQ(w.app->hover.companion_targets.mercenary_attack, kMonster); }},
      {"the mercenary's target, by Alt and the left button, with a hotkey skill aimed: the "
       "skill stays aimed and is not cast",
       kMonster,
       [](FrameWorld& w) {
         w.arrange_alt_order_during_aim(AimSource::Player);
         w.hold_alt();
       },
       [](FrameWorld& w) { w.press(PointerButton::Left); },
       [](FrameWorld& w) {
         EXPECT_EQ(w.app->hover.companion_targets.mercenary_attack, kMonster);
         EXPECT_EQ(w.state().actions.targeting_mode, 0);
         EXPECT_EQ(w.sent_count(w.coldbolt_on_monster()), 0U);
       }},
      {"Alt and the left button with a scroll's skill aimed: the skill is cast, the mercenary "
       "is given nothing",
       kMonster,
       [](FrameWorld& w) {
         w.arrange_alt_order_during_aim(AimSource::Item);
         w.hold_alt();
       },
       [](FrameWorld& w) { w.press(PointerButton::Left); },
       [](FrameWorld& w) {
         EXPECT_FALSE(w.app->hover.companion_targets.mercenary_attack);
         EXPECT_EQ(w.state().actions.targeting_mode, kNoSkill);
         EXPECT_EQ(w.sent_count(w.coldbolt_on_monster()), 1U);
       }},
      {"the homunculus's target, by Alt and the right button", kMonster,
       [](FrameWorld& w) {
         w.add_unit(kMonster, EntityType::Monster, kMonsterClass, 5, 5);
         w.state().companions.homunculus = game::companion::HomunculusState::new_(500);
         w.hold_alt();
       },
       [](FrameWorld& w) { w.press(PointerButton::Right); },
       [](FrameWorld& w) {
         EXPECT_EQ(w.app->hover.companion_targets.homunculus_attack, kMonster);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FrameWorld w;
    c.arrange(w);
    ASSERT_TRUE(w.point_at_unit(c.target));
    w.frame();
    (void)w.sent();
    c.act(w);
    c.check(w);
  }
}

// A pop-up open over the world, by the player's own clicks: where a point
// inside it lies, and a spot of free ground beside it or away from it.
struct OpenPopup {
  ui_core::Vec2 inside;
  ui_core::Vec2 ground;
};

// The chat's input row: its top edge and the scale of its buttons.
struct ChatRow {
  ui_core::Rect window;
  float top = 0.0F;
  float scale = 0.0F;
};
ChatRow chat_row(FrameWorld& w) {
  const auto rect = w.app->world.windows.chat.rect.value_or(ui_core::Rect{});
  return {rect, rect.y + rect.height - 22.0F, rect.width / 600.0F};
}

void click_ui(FrameWorld& w, ui_core::Vec2 at) {
  w.input(ui_core::event::PointerMoved{at.x, at.y});
  w.frame();
  w.press(PointerButton::Left);
  w.frame();
}

// Cases: a pop-up (another player's menu, the chat's recent names, its
// channel menu) and a press on free ground or on a monster standing there,
// made after a frame has seen the pointer leave the pop-up or before one
// has; the press closes the pop-up and walks to the cell pressed, or
// attacks the monster: it acts on what lies where it lands.
TEST(PickingFrame, APressThatClosesAPopupWalksOrAttacksWhereItLands) {
  struct Case {
    const char* name;
    OpenPopup (*open)(FrameWorld&);
    bool (*shown)(FrameWorld&);
  };
  const Case cases[] = {
      {"another player's menu, ground beside it",
       [](FrameWorld& w) {
         const auto at = w.open_other_players_menu();
         return OpenPopup{{at.x + 60.0F, at.y + 9.0F}, {at.x - 6.0F, at.y + 9.0F}};
       },
       [](FrameWorld& w) {
         const auto& menu = w.app->world.windows.context_menu;
         EXPECT_EQ(menu.open, !menu.items.empty());
         return menu.open;
       }},
      {"the chat's recent names",
       [](FrameWorld& w) {
         w.input(ui_core::event::Key{.physical = std::nullopt,
                                     .logical = ui_core::event::NamedKey::Enter});
         w.frame();
         w.app->world.windows.chat.remember_whisper("Ana");
         const auto row = chat_row(w);
         click_ui(w, {row.window.x + 101.0F * row.scale, row.top + 11.0F});
         EXPECT_TRUE(w.app->world.windows.chat.names_open);
         return OpenPopup{{row.window.x + 4.0F * row.scale + 10.0F, row.top - 8.0F}, {320, 240}};
       },
       [](FrameWorld& w) { return w.app->world.windows.chat.names_open; }},
      {"the chat's channel menu",
       [](FrameWorld& w) {
         const auto row = chat_row(w);
         const float button_x = row.window.x + row.window.width - 4.0F * row.scale - 22.0F;
         click_ui(w, {button_x + 5.0F, row.top + 11.0F});
         return OpenPopup{{button_x - 20.0F, row.top + 6.0F - 24.0F}, {320, 240}};
       },
       [](FrameWorld& w) {
         const auto* chat = w.app->screens.ui_state.get<ui_component::game::ChatWindowState>(
             ui_component::game::ChatWindow::kId);
         return chat != nullptr && chat->channel_menu_open;
       }},
  };
  for (const auto& c : cases) {
    for (const bool monster : {false, true}) {
      for (const bool frame_between : {true, false}) {
        SCOPED_TRACE(std::string(c.name) + (monster ? ", a monster there" : ", free ground") +
                     (frame_between ? ", a frame between" : ", pressed as the pointer leaves"));
        FrameWorld w;
        w.frame();
        const auto popup = c.open(w);
        // Where the pointer goes when it leaves the pop-up.
        if (monster) w.add_unit(kMonster, EntityType::Monster, kMonsterClass, 5, 5);
        w.frame();
        ASSERT_TRUE(c.shown(w));
        w.input(ui_core::event::PointerMoved{popup.inside.x, popup.inside.y});
        w.frame();
        ASSERT_TRUE(w.app->input.pointer_over_ui);
        // The monster's box, where it is clear of the pop-up.
        auto to = popup.ground;
        if (monster) {
          const auto box = w.drawn(kMonster);
          ASSERT_TRUE(box);
          to = {box->x0 + 15.0F, box->y1 - 15.0F};
        }
        w.input(ui_core::event::PointerMoved{to.x, to.y});
        if (frame_between) w.frame();
        const auto cell = w.app->hovered_cell();
        ASSERT_TRUE(cell);
        (void)w.sent();
        w.press(PointerButton::Left);
        EXPECT_EQ(w.state().actions.attack_target,
                  monster ? std::optional<std::uint32_t>{kMonster} : std::nullopt);
        w.frame();
        EXPECT_FALSE(c.shown(w));
        if (monster) continue;
        EXPECT_EQ(w.sent_count(network::sender::build_request_move_packet(
                      static_cast<std::uint16_t>((*cell)[0]),
                      static_cast<std::uint16_t>((*cell)[1]), w.version())),
                  1U);
      }
    }
  }
}

// The other way: the pointer comes from the ground onto the first row of
// another player's menu and presses before a frame has seen it there; the
// press is the menu's, which asks the trade, and nobody walks.
TEST(PickingFrame, APressOnAPopupInTheFrameThePointerReachesItIsThePopups) {
  FrameWorld w;
  const auto at = w.open_other_players_menu();
  w.input(ui_core::event::PointerMoved{at.x - 6.0, at.y + 9.0});
  w.frame();
  ASSERT_FALSE(w.app->input.pointer_over_ui);
  w.input(ui_core::event::PointerMoved{at.x + 60.0, at.y + 9.0});
  (void)w.sent();
  w.press(PointerButton::Left);
  w.frame();
  w.frame();
  EXPECT_FALSE(w.app->world.windows.context_menu.open);
  const auto sent = w.sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(),
                       network::sender::build_req_exchange_item_packet(kOther + 7)),
            1);
  const auto walk = network::sender::build_request_move_packet(0, 0, w.version());
  ASSERT_GE(walk.size(), 2U);
  EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), [&](const Bytes& bytes) {
    return bytes.size() >= 2 && bytes[0] == walk[0] && bytes[1] == walk[1];
  }));
}

// A companion's marked target shows the companion cursor over the world,
// once the frame after the mark has hovered again.
TEST(PickingFrame, AMarkedCompanionTargetChangesTheCursor) {
  FrameWorld w;
  w.add_unit(kMonster, EntityType::Monster, kMonsterClass, 5, 5);
  w.state().companions.mercenary = game::companion::MercenaryState::new_(700);
  ASSERT_TRUE(w.point_at_unit(kMonster));
  w.frame();
  EXPECT_EQ(w.app->hover.cursor.shape, game::targeting::kCursorAttack);
  w.hold_alt();
  w.press(PointerButton::Left);
  w.frame();
  EXPECT_EQ(w.app->hover.cursor.shape, cursor_shape::kCompanionTarget);
}

}  // namespace
}  // namespace kelvanor::client_core
