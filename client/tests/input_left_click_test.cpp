// The left click over the world, on a client with a window and renderer
// (under Xvfb) so that the cursor picks a real cell, a recording command
// channel in place of the network, and scripted game state.
#include "support/awaited.hpp"
#include "support/click_world.hpp"

#include <kelvanor/network/sender/item_requests.hpp>
#include <kelvanor/network/sender/movement_requests.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/network/sender/social_requests.hpp>
#include <kelvanor/network/sender/trade_npc_requests.hpp>
#include <kelvanor/profiling/debug.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/npc_dialog_window.hpp>
#include <kelvanor/ui_component/game/skill_talkbox_dialog.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <utility>

namespace kelvanor::client_core::input_left_click_test {
namespace {

using game::Entity;
using game::EntityState;
using game::EntityType;
using models::enums::SkillEnum;
using models::enums::SkillTargetType;
namespace sender = network::sender;
using testing::Bytes;
using testing::ClickWorld;
using testing::kMonster;
using testing::kOther;
using testing::kPlayer;

struct ClickCase {
  const char* name;
  std::function<void(ClickWorld&)> setup;
  // What is sent, given the world (for the packet version).
  std::function<std::vector<Bytes>(ClickWorld&)> expected;
  // What else must hold after the click.
  std::function<void(ClickWorld&)> check = [](ClickWorld&) {};
  // A later frame: what happens then, and what it sends.
  std::function<void(ClickWorld&)> later = nullptr;
  std::function<std::vector<Bytes>(ClickWorld&)> expected_later = nullptr;
};

std::vector<Bytes> nothing(ClickWorld&) { return {}; }

// The next frame's intents: what a click raised is sent there.
void next_frame_intents(ClickWorld& w) {
  EventLoop loop;
  w.app->handle_ui_events(std::exchange(w.app->screens.pending_ui_events, {}), loop);
}

std::vector<ClickCase> click_cases() {
  return {
      // The click raises the capture's intent, the one sender of the
      // capture.
      {"the first click while the roulette spins asks for the capture",
       [](ClickWorld& w) { w.app->open_capture_roulette(kMonster); }, nothing, [](ClickWorld&) {},
       next_frame_intents,
       [](ClickWorld& w) {
         EXPECT_TRUE(w.state().session.waits.awaits(ServerWait::Stage::Capture));
         return std::vector<Bytes>{sender::build_trycapture_packet(kMonster, w.version())};
       }},
      {"a second click while the roulette spins sends nothing and says nothing",
       [](ClickWorld& w) {
         w.app->open_capture_roulette(kMonster);
         testing::WaitsSeam::records(w.state().session.waits)
             .push_back(ServerWait{ServerWait::Stage::Capture});
       },
       nothing, [](ClickWorld&) {},
       [](ClickWorld& w) {
         next_frame_intents(w);
         EXPECT_TRUE(w.app->world.windows.chat.lines.empty());
       },
       nothing},
      {"a click after the capture result sends nothing",
       [](ClickWorld& w) {
         w.app->open_capture_roulette(kMonster);
         w.state().companions.capture_result_arrived = true;
       },
       nothing},
      {"a capture click on a wild monster opens the roulette",
       [](ClickWorld& w) {
         w.state().companions.capture_awaiting = true;
         w.add_unit(kMonster, EntityType::Monster, 1002, 3, 3);
         w.app->hover.record.cursor_unit = kMonster;
       },
       nothing,
       [](ClickWorld& w) {
         EXPECT_FALSE(w.state().companions.capture_awaiting);
         EXPECT_NE(w.state().companions.capture_roulette, Companions::kRouletteClosed);
         EXPECT_EQ(w.state().companions.capture_target, kMonster);
       }},
      {"a capture click on a player keeps waiting",
       [](ClickWorld& w) {
         w.state().companions.capture_awaiting = true;
         w.add_unit(kOther, EntityType::Player, 0, 3, 3);
         w.app->hover.record.cursor_unit = kOther;
       },
       nothing, [](ClickWorld& w) { EXPECT_TRUE(w.state().companions.capture_awaiting); }},
      {"a capture click on an NPC keeps waiting",
       [](ClickWorld& w) {
         w.state().companions.capture_awaiting = true;
         w.add_unit(kOther, EntityType::Npc, 100, 3, 3);
         w.app->hover.record.cursor_unit = kOther;
       },
       nothing, [](ClickWorld& w) { EXPECT_TRUE(w.state().companions.capture_awaiting); }},
      {"a capture click on the own pet keeps waiting",
       [](ClickWorld& w) {
         w.state().companions.capture_awaiting = true;
         w.add_unit(kMonster, EntityType::Monster, 1002, 3, 3);
         w.state().companions.pet = kMonster;
         w.app->hover.record.cursor_unit = kMonster;
       },
       nothing, [](ClickWorld& w) { EXPECT_TRUE(w.state().companions.capture_awaiting); }},
      {"a capture click on another player's pet keeps waiting",
       [](ClickWorld& w) {
         w.state().companions.capture_awaiting = true;
         w.add_unit(kMonster, EntityType::Monster, 1002, 3, 3).is_pet = true;
         w.app->hover.record.cursor_unit = kMonster;
       },
       nothing, [](ClickWorld& w) { EXPECT_TRUE(w.state().companions.capture_awaiting); }},
      {"a skill on cooldown keeps its aim and casts on the next click after it",
       [](ClickWorld& w) {
         w.learn(SkillEnum::MgColdbolt, SkillTargetType::Target, 9);
         w.aim(SkillEnum::MgColdbolt, 0);
         w.add_unit(kMonster, EntityType::Monster, 1002, 4, 4);
         w.app->hover.record.cursor_unit = kMonster;
         w.state().cooldowns.global_end = w.seconds() + 1.0F;
       },
       nothing, [](ClickWorld& w) { EXPECT_EQ(w.state().actions.targeting_mode, 0); },
       [](ClickWorld& w) {
         w.elapsed += std::chrono::seconds(2);
         w.app->handle_left_click();
       },
       [](ClickWorld& w) {
         return std::vector<Bytes>{
             sender::build_use_skill_packet(SkillEnum::MgColdbolt, 3, kMonster, w.version())};
       }},
      {"a hidden player's grimtooth casts",
       [](ClickWorld& w) {
         w.player().effect_state |= 0x2;
         w.learn(SkillEnum::AsGrimtooth, SkillTargetType::Target, 3);
         w.aim(SkillEnum::AsGrimtooth, 0);
         w.add_unit(kMonster, EntityType::Monster, 1002, 4, 4);
         w.app->hover.record.cursor_unit = kMonster;
       },
       [](ClickWorld& w) {
         return std::vector<Bytes>{
             sender::build_use_skill_packet(SkillEnum::AsGrimtooth, 3, kMonster, w.version())};
       },
       [](ClickWorld& w) { EXPECT_EQ(w.state().actions.targeting_mode, kNoSkill); }},
      {"a hidden player's other skill drops the aim",
       [](ClickWorld& w) {
         w.player().effect_state |= 0x2;
         w.learn(SkillEnum::MgColdbolt, SkillTargetType::Target, 9);
         w.aim(SkillEnum::MgColdbolt, 0);
         w.add_unit(kMonster, EntityType::Monster, 1002, 4, 4);
         w.app->hover.record.cursor_unit = kMonster;
       },
       nothing, [](ClickWorld& w) { EXPECT_EQ(w.state().actions.targeting_mode, kNoSkill); }},
      {"a supportive skill on a monster without shift is refused",
       [](ClickWorld& w) {
         w.learn(SkillEnum::AlHeal, SkillTargetType::Friend, 9);
         w.aim(SkillEnum::AlHeal, 0);
         w.add_unit(kMonster, EntityType::Monster, 1002, 4, 4);
         w.app->hover.record.cursor_unit = kMonster;
       },
       nothing},
      {"a supportive skill on a monster with shift casts",
       [](ClickWorld& w) {
         w.learn(SkillEnum::AlHeal, SkillTargetType::Friend, 9);
         w.aim(SkillEnum::AlHeal, 0);
         w.add_unit(kMonster, EntityType::Monster, 1002, 4, 4);
         w.app->hover.record.cursor_unit = kMonster;
         w.app->input.shift_held = true;
       },
       [](ClickWorld& w) {
         return std::vector<Bytes>{
             sender::build_use_skill_packet(SkillEnum::AlHeal, 3, kMonster, w.version())};
       }},
      {"an offensive skill on a monster with shift is refused",
       [](ClickWorld& w) {
         w.learn(SkillEnum::MgColdbolt, SkillTargetType::Target, 9);
         w.aim(SkillEnum::MgColdbolt, 0);
         w.add_unit(kMonster, EntityType::Monster, 1002, 4, 4);
         w.app->hover.record.cursor_unit = kMonster;
         w.app->input.shift_held = true;
       },
       nothing},
      {"an offensive skill with shift casts in no-shift mode",
       [](ClickWorld& w) {
         w.learn(SkillEnum::MgColdbolt, SkillTargetType::Target, 9);
         w.aim(SkillEnum::MgColdbolt, 0);
         w.add_unit(kMonster, EntityType::Monster, 1002, 4, 4);
         w.app->hover.record.cursor_unit = kMonster;
         w.app->input.shift_held = true;
         w.state().actions.no_shift = true;
       },
       [](ClickWorld& w) {
         return std::vector<Bytes>{
             sender::build_use_skill_packet(SkillEnum::MgColdbolt, 3, kMonster, w.version())};
       }},
      {"a unit skill out of range walks and waits for the range",
       [](ClickWorld& w) {
         w.learn(SkillEnum::MgColdbolt, SkillTargetType::Target, 1);
         w.aim(SkillEnum::MgColdbolt, 0);
         w.add_unit(kMonster, EntityType::Monster, 1002, 6, 2);
         w.app->hover.record.cursor_unit = kMonster;
       },
       [](ClickWorld& w) {
         return std::vector<Bytes>{sender::build_request_move_packet(5, 2, w.version())};
       },
       [](ClickWorld& w) {
         EXPECT_EQ(w.state().actions.attack_target, kMonster);
         EXPECT_EQ(w.state().actions.pending_unit_skill, SkillEnum(SkillEnum::MgColdbolt).id());
       }},
      {"a talk-box skill in range asks for its text first",
       [](ClickWorld& w) {
         w.learn(SkillEnum::HtTalkiebox, SkillTargetType::Ground, 3);
         w.aim(SkillEnum::HtTalkiebox, 1);
         w.point_at(4, 3);
       },
       nothing,
       [](ClickWorld& w) {
         const auto& dialog = w.app->world.windows.skill_talkbox;
         ASSERT_TRUE(dialog);
         EXPECT_EQ(dialog->skill(), SkillEnum::HtTalkiebox);
         EXPECT_EQ(dialog->x(), 4);
         EXPECT_EQ(dialog->y(), 3);
       }},
      {"a ground skill in range casts on the hovered cell",
       [](ClickWorld& w) {
         w.learn(SkillEnum::MgFirewall, SkillTargetType::Ground, 3);
         w.aim(SkillEnum::MgFirewall, 1);
         w.point_at(4, 3);
       },
       [](ClickWorld& w) {
         return std::vector<Bytes>{
             sender::build_use_skill_to_ground_packet(SkillEnum::MgFirewall, 3, 4, 3, w.version())};
       }},
      {"clicking a monster in reach attacks it",
       [](ClickWorld& w) {
         w.add_unit(kMonster, EntityType::Monster, 1002, 3, 3);
         w.app->hover.record.cursor_unit = kMonster;
       },
       [](ClickWorld& w) {
         return std::vector<Bytes>{sender::build_action_request_packet(kMonster, 7, w.version())};
       },
       [](ClickWorld& w) {
         EXPECT_EQ(w.state().actions.attack_target, kMonster);
         EXPECT_TRUE(w.state().actions.lock_on);
       }},
      {"clicking an NPC talks to it",
       [](ClickWorld& w) {
         w.add_unit(kOther, EntityType::Npc, 100, 3, 3);
         w.app->hover.record.cursor_unit = kOther;
       },
       [](ClickWorld& w) {
         return std::vector<Bytes>{sender::build_contact_npc_packet(kOther, w.version())};
       }},
      {"a ground click walks there", [](ClickWorld&) {},
       [](ClickWorld& w) {
         return std::vector<Bytes>{sender::build_request_move_packet(5, 5, w.version())};
       },
       [](ClickWorld& w) { EXPECT_FALSE(w.state().actions.queued_move); }},
      {"a ground click while attacking queues the move",
       [](ClickWorld& w) { w.player().state = EntityState::Attacking; }, nothing,
       [](ClickWorld& w) {
         EXPECT_EQ(w.state().actions.queued_move, (std::pair<std::uint16_t, std::uint16_t>{5, 5}));
         EXPECT_EQ(w.state().actions.queued_move_awaited_state,
                   static_cast<std::uint8_t>(EntityState::Attacking));
       }},
      {"a ground click while attacking with lock-on cancels it first",
       [](ClickWorld& w) {
         w.state().actions.lock_on = true;
         w.state().actions.attack_target = kMonster;
       },
       [](ClickWorld& w) {
         return std::vector<Bytes>{sender::build_cancel_lockon_packet(w.version()),
                                   sender::build_request_move_packet(5, 5, w.version())};
       },
       [](ClickWorld& w) { EXPECT_FALSE(w.state().actions.attack_target); }},
      {"a seated ground click two directions to the right turns body one step and head",
       [](ClickWorld& w) {
         w.player().state = EntityState::Sitting;
         w.point_at(5, 2);
       },
       [](ClickWorld& w) {
         return std::vector<Bytes>{sender::build_change_direction_packet(1, 7, w.version())};
       },
       [](ClickWorld& w) {
         EXPECT_EQ(w.player().body_direction, 7);
         EXPECT_EQ(w.player().head_direction, 1);
         EXPECT_EQ(w.player().facing_angle, 135.0F);
       }},
      {"a seated ground click two directions to the left turns the head the other way",
       [](ClickWorld& w) {
         w.player().state = EntityState::Sitting;
         w.point_at(0, 2);
       },
       [](ClickWorld& w) {
         return std::vector<Bytes>{sender::build_change_direction_packet(2, 1, w.version())};
       },
       [](ClickWorld& w) {
         EXPECT_EQ(w.player().body_direction, 1);
         EXPECT_EQ(w.player().head_direction, 2);
       }},
      {"a seated ground click one step around turns only the head",
       [](ClickWorld& w) {
         w.player().state = EntityState::Sitting;
         w.point_at(1, 5);
       },
       [](ClickWorld& w) {
         return std::vector<Bytes>{sender::build_change_direction_packet(2, 0, w.version())};
       },
       [](ClickWorld& w) { EXPECT_EQ(w.player().body_direction, 0); }},
      {"a click whose path search fails sends nothing", [](ClickWorld& w) { w.point_at(6, 6); },
       nothing},
      {"a floor item two cells away walks to it and picks it up once in reach",
       [](ClickWorld& w) {
         game::FloorItem item;
         item.x = 4;
         item.y = 2;
         w.state().world.floor_items.insert_or_assign(77, item);
         w.app->hover.record.hovered_floor_item = 77;
       },
       [](ClickWorld& w) {
         return std::vector<Bytes>{sender::build_request_move_packet(4, 2, w.version())};
       },
       [](ClickWorld& w) { EXPECT_EQ(w.state().actions.pending_pickup, 77U); },
       [](ClickWorld& w) {
         w.place_player(3.0F, 2.0F);
         w.app->continue_pickup();
       },
       [](ClickWorld& w) {
         return std::vector<Bytes>{sender::build_pickup_item_packet(77, w.version())};
       }},
      {"a floor item that vanishes on the way is not picked up",
       [](ClickWorld& w) {
         game::FloorItem item;
         item.x = 4;
         item.y = 2;
         w.state().world.floor_items.insert_or_assign(77, item);
         w.app->hover.record.hovered_floor_item = 77;
       },
       [](ClickWorld& w) {
         return std::vector<Bytes>{sender::build_request_move_packet(4, 2, w.version())};
       },
       [](ClickWorld&) {},
       [](ClickWorld& w) {
         w.state().world.floor_items.clear();
         w.place_player(3.0F, 2.0F);
         w.app->continue_pickup();
         EXPECT_FALSE(w.state().actions.pending_pickup);
       },
       nothing},
      {"clicking the own vending board closes the shop",
       [](ClickWorld& w) {
         w.player().shop_sign = "Potions";
         w.app->hover.record.hovered_vending_board = kPlayer;
       },
       [](ClickWorld&) { return std::vector<Bytes>{sender::build_req_closestore_packet()}; },
       [](ClickWorld& w) { EXPECT_FALSE(w.player().shop_sign); }},
      // The click raises the shop's intent, the one sender of its list.
      {"clicking another vendor's board opens the shop, named by its owner's account",
       [](ClickWorld& w) {
         w.add_unit(kOther, EntityType::Player, 0, 3, 3).shop_sign = "Arrows";
         w.state().world.entities.register_account_id(kOther + 7, kOther);
         w.app->hover.record.hovered_vending_board = kOther;
       },
       nothing, [](ClickWorld& w) { EXPECT_TRUE(w.state().world.entities.get(kOther)->shop_sign); },
       next_frame_intents,
       [](ClickWorld& w) {
         return std::vector<Bytes>{sender::build_req_buy_frommc_packet(kOther + 7, w.version())};
       }},
      {"a click on a player while proposing raises the proposal, which sends the request",
       [](ClickWorld& w) {
         w.state().actions.marriage_proposal_pending = true;
         w.add_unit(kOther, EntityType::Player, 0, 3, 3);
         w.app->hover.record.hovered_player = kOther;
       },
       nothing, [](ClickWorld& w) { EXPECT_FALSE(w.state().actions.marriage_proposal_pending); },
       [](ClickWorld& w) {
         EventLoop loop;
         w.app->handle_ui_events(std::exchange(w.app->screens.pending_ui_events, {}), loop);
       },
       [](ClickWorld& w) {
         return std::vector<Bytes>{sender::build_marry_request_packet(kOther, w.version())};
       }},
      {"a click on no player while proposing keeps waiting",
       [](ClickWorld& w) { w.state().actions.marriage_proposal_pending = true; }, nothing,
       [](ClickWorld& w) {
         EXPECT_TRUE(w.state().actions.marriage_proposal_pending);
         EXPECT_TRUE(w.app->screens.pending_ui_events.empty());
       }},
      {"an open NPC dialog holds the click back",
       [](ClickWorld& w) { w.app->world.windows.npc_dialog.data.open_text(7, "Oi"); }, nothing},
  };
}

TEST(LeftClick, DecidesByTheFirstTestThatApplies) {
  for (const auto& c : click_cases()) {
    SCOPED_TRACE(c.name);
    ClickWorld world;
    c.setup(world);
    world.app->handle_left_click();
    EXPECT_EQ(world.sent(), c.expected(world));
    c.check(world);
    if (c.later) {
      c.later(world);
      EXPECT_EQ(world.sent(), c.expected_later(world));
    }
  }
}

// With the input trace on, every click writes its line before anything
// else, whatever mode it finds: the companion order the click would give
// and the unit under the cursor. A press with Alt that orders the
// mercenary, which never reaches the click's decision, writes it too.
TEST(LeftClick, EveryClickWritesTheTraceLine) {
  struct Case {
    const char* name;
    std::function<void(ClickWorld&)> setup;
    const char* line;
    // Pressed as the player presses, Alt held, rather than decided.
    bool alt_press = false;
  };
  const auto over_monster = [](ClickWorld& w) {
    w.add_unit(kMonster, EntityType::Monster, 1002, 3, 3);
    w.app->hover.record.cursor_unit = kMonster;
  };
  const Case cases[] = {
      {"the ground", [](ClickWorld&) {},
       "handle_left_click: pending_companion=none hovered_entity=none"},
      {"the roulette spinning",
       [&](ClickWorld& w) {
         over_monster(w);
         w.app->open_capture_roulette(kMonster);
       },
       "handle_left_click: pending_companion=none hovered_entity=2000"},
      {"a capture target awaited",
       [&](ClickWorld& w) {
         over_monster(w);
         w.state().companions.capture_awaiting = true;
       },
       "handle_left_click: pending_companion=none hovered_entity=2000"},
      {"a marriage target awaited",
       [](ClickWorld& w) { w.state().actions.marriage_proposal_pending = true; },
       "handle_left_click: pending_companion=none hovered_entity=none"},
      {"a patrol for the mercenary",
       [](ClickWorld& w) { w.state().actions.pending_companion_move = 1; },
       "handle_left_click: pending_companion=patrol by the mercenary hovered_entity=none"},
      {"a homunculus skill aimed at a cell",
       [&](ClickWorld& w) {
         over_monster(w);
         auto& actions = w.state().actions;
         actions.pending_companion_skill = 8013;
         actions.pending_companion_skill_level = 3;
         actions.pending_companion_skill_aim = 1;
       },
       "handle_left_click: pending_companion=skill 8013 level 3 by the homunculus on a cell "
       "hovered_entity=2000"},
      {"Alt with the mercenary out",
       [](ClickWorld& w) {
         w.state().companions.mercenary = game::companion::MercenaryState::new_(700);
       },
       "handle_left_click: pending_companion=Alt order to the mercenary hovered_entity=none", true},
      {"Alt without a mercenary: an ordinary click", [](ClickWorld&) {},
       "handle_left_click: pending_companion=none hovered_entity=none", true},
  };
  struct TraceInput {
    TraceInput() {
      profiling::debug::init(profiling::debug::PacketTrace::None, false, true, false, false);
    }
    ~TraceInput() {
      profiling::debug::init(profiling::debug::PacketTrace::None, false, false, false, false);
    }
  } trace;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClickWorld world;
    c.setup(world);
    test_support::LogCapture log(spdlog::level::info);
    if (c.alt_press) {
      using ui_core::event::PointerButton;
      EventLoop loop;
      const auto input = [&](ui_core::UiEvent event) {
        world.app->window_event(loop, window_event::Input{event});
      };
      input(ui_core::event::ModifiersChanged{false, false, true});
      input(ui_core::event::MouseButton{PointerButton::Left, true});
      input(ui_core::event::MouseButton{PointerButton::Left, false});
    } else {
      world.app->handle_left_click();
    }
    std::vector<std::string> traced;
    for (const auto& text : log.texts(spdlog::level::info)) {
      if (text.starts_with("handle_left_click: ")) traced.push_back(text);
    }
    EXPECT_EQ(traced, std::vector<std::string>{c.line});
  }
}

}  // namespace
}  // namespace kelvanor::client_core::input_left_click_test
