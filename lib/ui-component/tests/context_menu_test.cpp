#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/ui_component/game/context_menu.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace context_menu_test {
namespace {

namespace events = kelvanor::game::event;
namespace action = kelvanor::ui_component::game::context_menu_action;
using kelvanor::test_support::bounds;
using kelvanor::test_support::expect_color;
using kelvanor::test_support::glyph_text;
using kelvanor::test_support::Screen;
using kelvanor::test_support::top_color;
using kelvanor::ui_component::game::ContextMenu;
using kelvanor::ui_component::game::ContextMenuAction;
using kelvanor::ui_component::game::ContextMenuItem;
using kelvanor::ui_component::game::to_game_event;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiFrame;
using kelvanor::ui_core::WidgetId;
using Events = std::vector<events::GameEvent>;

// The payload of the event, or a failure and a default one.
template <typename P>
P payload(const events::GameEvent& e) {
  const P* p = e.get_if<P>();
  if (p == nullptr) {
    ADD_FAILURE() << "no payload of the expected kind";
    return P{};
  }
  return *p;
}

TEST(ContextMenuAction, EachKindBecomesItsOneEvent) {
  struct Case {
    ContextMenuAction action;
    std::uint16_t index;
    std::function<void(const events::GameEvent&)> check;
  };
  const Case cases[] = {
      {action::InviteToParty{7}, 281,
       [](const auto& e) { EXPECT_EQ(payload<events::InviteToParty>(e).account_id, 7U); }},
      {action::RequestTrade{8}, 170,
       [](const auto& e) { EXPECT_EQ(payload<events::RequestTrade>(e).unit_id, 8U); }},
      {action::RequestAdoption{9}, 443,
       [](const auto& e) { EXPECT_EQ(payload<events::RequestAdoption>(e).account_id, 9U); }},
      {action::Whisper{"Ana"}, 300,
       [](const auto& e) { EXPECT_EQ(payload<events::StartWhisperTo>(e).name, "Ana"); }},
      {action::SetGuildPosition{1, 2, 3}, 336,
       [](const auto& e) {
         const auto p = payload<events::ChangeGuildMemberPosition>(e);
         EXPECT_EQ(p.account_id, 1U);
         EXPECT_EQ(p.character_id, 2U);
         EXPECT_EQ(p.position_id, 3);
       }},
      {action::ExpelGuildMember{"Bo", 4, 5}, 335,
       [](const auto& e) {
         const auto p = payload<events::OpenGuildExpelDialog>(e);
         EXPECT_EQ(p.name, "Bo");
         EXPECT_EQ(p.account_id, 4U);
         EXPECT_EQ(p.character_id, 5U);
       }},
      {action::LeaveGuild{}, 334, [](const auto& e) { EXPECT_FALSE(e.has_payload()); }},
      {action::InviteToGuild{10}, 339,
       [](const auto& e) { EXPECT_EQ(payload<events::InviteToGuild>(e).account_id, 10U); }},
      {action::RequestAlliance{11}, 340,
       [](const auto& e) { EXPECT_EQ(payload<events::RequestGuildAlliance>(e).account_id, 11U); }},
      {action::DeclareHostility{12}, 341,
       [](const auto& e) {
         EXPECT_EQ(payload<events::DeclareGuildAntagonist>(e).account_id, 12U);
       }},
      {action::CompanionInfo{false}, 399, [](const auto& e) { EXPECT_FALSE(e.has_payload()); }},
      {action::CompanionInfo{true}, 400, [](const auto& e) { EXPECT_FALSE(e.has_payload()); }},
      {action::FeedHomunculus{}, 394,
       [](const auto& e) { EXPECT_EQ(payload<events::HomunculusCommand>(e).command, 1); }},
      {action::CompanionStandby{true}, 403,
       [](const auto& e) { EXPECT_EQ(payload<events::CompanionStandby>(e).companion_kind, 1); }},
      {action::CompanionPatrol{false}, 404,
       [](const auto& e) {
         EXPECT_EQ(payload<events::ToggleCompanionPatrol>(e).companion_kind, 0);
       }},
      {action::CompanionAiSettings{}, 405, [](const auto& e) { EXPECT_FALSE(e.has_payload()); }},
      {action::KickChatMember{"Cy"}, 131,
       [](const auto& e) { EXPECT_EQ(payload<events::ExpelChatMember>(e).name, "Cy"); }},
      {action::HandOverChat{"Di"}, 132,
       [](const auto& e) { EXPECT_EQ(payload<events::GiveChatRoomOwnership>(e).name, "Di"); }},
      {action::PetInformation{}, 417,
       [](const auto& e) { EXPECT_EQ(payload<events::PetCommand>(e).command, 0); }},
      {action::FeedPet{}, 421, [](const auto& e) { EXPECT_FALSE(e.has_payload()); }},
      {action::PetCommand{3}, 417,
       [](const auto& e) { EXPECT_EQ(payload<events::PetCommand>(e).command, 3); }},
      {action::MannerPoint{13, true}, 445,
       [](const auto& e) {
         const auto p = payload<events::AskGiveMannerPoint>(e);
         EXPECT_EQ(p.account_id, 13U);
         EXPECT_TRUE(p.direct);
       }},
      {action::AccountName{14}, 447,
       [](const auto& e) { EXPECT_EQ(payload<events::RequestAccountName>(e).account_id, 14U); }},
  };
  std::vector<bool> kinds_seen(std::variant_size_v<ContextMenuAction>);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    kinds_seen[c.action.index()] = true;
    const auto e = to_game_event(c.action);
    EXPECT_EQ(static_cast<std::uint16_t>(e.kind()), c.index);
    c.check(e);
  }
  EXPECT_EQ(std::count(kinds_seen.begin(), kinds_seen.end(), false), 0);
  EXPECT_EQ(std::variant_size_v<ContextMenuAction>, 22U);
}

std::vector<ContextMenuItem> three_items() {
  return {{"Invite to Party", action::InviteToParty{1}},
          {"Deal", action::RequestTrade{2}},
          {"Account Name", action::AccountName{3}}};
}

struct Menu {
  Screen s;
  ContextMenu menu;

  Events frame(kelvanor::ui_core::UiFrameOutput* out = nullptr) {
    Events events_out;
    auto o = s.frame([&](UiFrame& f) {
      events_out = menu.build(f);
      EXPECT_FALSE(f.popup_layer);
    });
    if (out) *out = std::move(o);
    return events_out;
  }
};

TEST(ContextMenu, RowsOfEighteenOverThePanel) {
  Menu m;
  m.menu.open_at(500, 300, three_items());
  m.s.pointer(550, 325);  // the second row
  kelvanor::ui_core::UiFrameOutput out;
  EXPECT_TRUE(m.frame(&out).empty());
  ASSERT_EQ(out.draw_calls.size(), 2U + 3U + 1U);  // panel, labels, the hovered row's mark
  EXPECT_EQ(bounds(out.draw_calls[0]), (Rect{500, 300, 120, 54}));
  EXPECT_EQ(bounds(out.draw_calls[3]), (Rect{500, 318, 120, 18}));
  expect_color(top_color(out.draw_calls[3]), {0.72F, 0.79F, 0.93F, 1});
  EXPECT_EQ(glyph_text(out.draw_calls[4]), "Deal");
  EXPECT_EQ(bounds(out.draw_calls[4]).x, 507.0F);           // pen x + 6
  EXPECT_EQ(bounds(out.draw_calls[4]).y, 318.0F + 13 - 9);  // pen at row top + 13
  EXPECT_TRUE(out.pointer_on_control);

  m.s.press();
  const auto chosen = m.frame();
  ASSERT_EQ(chosen.size(), 1U);
  EXPECT_EQ(chosen[0].kind(), events::GameEventKind::RequestTrade);
  EXPECT_FALSE(m.menu.open);
  EXPECT_TRUE(m.menu.items.empty());
  m.s.frame([](UiFrame& f) { EXPECT_EQ(f.focus, WidgetId{4701}); });
}

TEST(ContextMenu, OnlyALeftPressElsewhereDismissesIt) {
  Menu m;
  // Opened past the bottom-right corner of the 800 x 600 screen: drawn
  // where it fits, and kept there.
  m.menu.open_at(750, 580, three_items());
  kelvanor::ui_core::UiFrameOutput out;
  m.frame(&out);
  EXPECT_EQ(bounds(out.draw_calls[0]), (Rect{680, 546, 120, 54}));
  m.frame(&out);
  EXPECT_EQ(bounds(out.draw_calls[0]), (Rect{680, 546, 120, 54}));
  m.s.pointer(100, 100);
  m.s.right_press();
  EXPECT_TRUE(m.frame().empty());
  EXPECT_TRUE(m.menu.open);
  m.s.press();
  EXPECT_TRUE(m.frame().empty());
  EXPECT_FALSE(m.menu.open);
  EXPECT_TRUE(m.frame().empty());  // closed: nothing drawn

  // A press on the ground, which the world takes, closes it too.
  m.menu.open_at(750, 580, three_items());
  (void)m.frame();
  m.s.world_press();
  EXPECT_TRUE(m.frame().empty());
  EXPECT_FALSE(m.menu.open);
}

TEST(ContextMenu, EmptyListLeavesTheOpenMenuAlone) {
  ContextMenu menu;
  menu.open_at(1, 2, {});
  EXPECT_FALSE(menu.open);
  menu.open_at(500, 300, three_items());
  menu.open_at(10, 20, {});
  EXPECT_TRUE(menu.open);
  EXPECT_EQ(menu.position, (kelvanor::ui_core::Vec2{500, 300}));
  EXPECT_EQ(menu.items.size(), 3U);
}

TEST(ContextMenu, BlocksTheWindowsUnderItFromTheNextFrame) {
  Menu m;
  m.menu.open_at(50, 50, three_items());
  m.s.pointer(60, 60);
  std::vector<bool> available;
  auto build = [&](UiFrame& f) {
    f.window_at(1, 300, 300, 20, 0, 0);
    available.push_back(f.pointer_available());
    (void)m.menu.build(f);
  };
  m.s.frame(build);
  m.s.frame(build);
  EXPECT_EQ(available, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace context_menu_test
