// Both server lists share one layout; every case runs over both, with each
// window's ids, texts and events.
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/ui_component/account/login_server_list_window.hpp>
#include <kelvanor/ui_component/account/server_list_window.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace server_list_windows_test {
namespace {

namespace events = kelvanor::game::event;
using events::GameEvent;
using events::GameEventKind;
using events::ServerInfo;
using kelvanor::test_support::bounds;
using kelvanor::test_support::captioned_button;
using kelvanor::test_support::expect_color;
using kelvanor::test_support::glyph_text;
using kelvanor::test_support::is_text;
using kelvanor::test_support::is_white;
using kelvanor::test_support::Screen;
using kelvanor::test_support::top_color;
using kelvanor::ui_component::account::LoginServerEntry;
using kelvanor::ui_component::account::LoginServerListWindow;
using kelvanor::ui_component::account::ServerListWindow;
using kelvanor::ui_core::Color;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiDrawCall;
using kelvanor::ui_core::UiFrame;
namespace event = kelvanor::ui_core::event;

enum class Which { LoginServers, CharServers };

// What a chosen row or leaving looks like in the events of one window.
struct Event {
  bool choose = false;  // false: leave
  std::uint32_t index = 0;
  friend bool operator==(const Event&, const Event&) = default;
};

void PrintTo(const Event& e, std::ostream* os) {
  *os << (e.choose ? "choose " + std::to_string(e.index) : std::string("leave"));
}

// One of the two windows with three rows (or another count) on the 800 ×
// 600 test screen, whose clock makes two quick presses a double click.
struct List {
  Which which;
  Screen s;
  std::variant<LoginServerListWindow, ServerListWindow> window;
  std::vector<Event> events;
  // A message dialog over the list owns the keyboard.
  bool keyboard_claimed = false;

  static std::variant<LoginServerListWindow, ServerListWindow> make(Which which, std::size_t rows) {
    const std::optional<std::size_t> selection =
        rows > 0 ? std::optional<std::size_t>(0) : std::nullopt;
    if (which == Which::LoginServers) {
      const std::vector<LoginServerEntry> all = {
          {"Local", "127.0.0.1:6900"}, {"Second", "example.org:7000"}, {"Third", "10.0.0.3:1"}};
      return LoginServerListWindow(selection, {all.begin(), all.begin() + rows});
    }
    const std::vector<ServerInfo> all = {
        {"Local", 0x0100007F, 6121, 0}, {"Second", 0, 6122, 65535}, {"Third", 0, 6123, 7}};
    return ServerListWindow(selection, {all.begin(), all.begin() + rows});
  }

  List(Which which_, std::size_t rows) : which(which_), window(make(which_, rows)) {
    const auto start = s.ctx.last_click_time + std::chrono::seconds(5);
    s.ctx.clock = [start] { return start; };
  }

  std::optional<std::size_t>& selection() {
    return std::visit([](auto& w) -> std::optional<std::size_t>& { return w.selection; }, window);
  }

  std::vector<UiDrawCall> frame() {
    std::vector<GameEvent> raised;
    auto out = s.frame([&](UiFrame& f) {
      f.keyboard_claimed = keyboard_claimed;
      raised = std::visit([&](auto& w) { return w.build(f); }, window);
    });
    events.clear();
    for (const GameEvent& e : raised) events.push_back(read(e));
    return out.draw_calls;
  }

  // An event of this window's vocabulary; anything else fails the test.
  Event read(const GameEvent& e) const {
    if (which == Which::LoginServers) {
      if (const auto* p = e.get_if<events::SelectLoginServer>()) return {true, p->index};
      const auto* exit = e.get_if<events::Disconnected>();
      EXPECT_TRUE(exit != nullptr && exit->reason == "User exit");
      return {};
    }
    if (const auto* p = e.get_if<events::SelectCharServer>()) return {true, p->index};
    EXPECT_EQ(e.kind(), GameEventKind::BackToLogin);
    EXPECT_FALSE(e.has_payload());
    return {};
  }

  void click(float x, float y) {
    s.pointer(x, y);
    s.press();
    s.release();  // the press still counts this frame
  }

  const char* second_caption() const { return which == Which::LoginServers ? "Sair" : "Voltar"; }
};

class ServerList : public testing::TestWithParam<Which> {};

// Three rows make a 117-pixel window at ((800 − 280) / 2, floor((600 − 117) / 2)).
constexpr float kX = 260;
constexpr float kY = 241;
constexpr float kRowX = kX + 150;
float row_y(std::size_t i) { return kY + 30 + 17 * static_cast<float>(i) + 8; }
// "OK" and the second button under three rows.
constexpr float kOkX = kX + 94 + 20;
constexpr float kSecondX = kX + 144 + 20;
constexpr float kButtonY = kY + 89 + 10;

TEST_P(ServerList, WindowBorderTitleAndButtons) {
  List l(GetParam(), 3);
  const auto calls = l.frame();
  ASSERT_GE(calls.size(), 6U);
  const Color border = {0.4F, 0.4F, 0.5F, 1};
  const Rect quads[] = {{kX, kY, 280, 117},
                        {kX, kY, 280, 1},
                        {kX, kY + 116, 280, 1},
                        {kX, kY, 1, 117},
                        {kX + 279, kY, 1, 117}};
  for (std::size_t i = 0; i < std::size(quads); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(is_white(calls[i]));
    EXPECT_EQ(bounds(calls[i]), quads[i]);
    expect_color(top_color(calls[i]), i == 0 ? Color{0.08F, 0.08F, 0.12F, 0.95F} : border);
  }
  // "Selecionar servidor": 19 characters of 8, centred, baseline 8 + 16 down.
  ASSERT_TRUE(is_text(calls[5]));
  EXPECT_EQ(glyph_text(calls[5]), "Selecionarservidor");
  EXPECT_EQ(bounds(calls[5]).x, kX + (280 - 152) / 2 + 1);
  EXPECT_EQ(bounds(calls[5]).y, kY + 24 - 9);
  EXPECT_EQ(captioned_button(calls, "OK"), (Rect{kX + 94, kY + 89, 42, 20}));
  EXPECT_EQ(captioned_button(calls, l.second_caption()), (Rect{kX + 144, kY + 89, 42, 20}));
}

TEST_P(ServerList, RowsShowNameAndRightColumnWithTheFirstSelected) {
  List l(GetParam(), 3);
  const auto calls = l.frame();
  const bool login = GetParam() == Which::LoginServers;
  const std::vector<std::string> right =
      login ? std::vector<std::string>{"127.0.0.1:6900", "example.org:7000", "10.0.0.3:1"}
            : std::vector<std::string>{"0", "65535", "7"};
  // Row i: its highlight (row 0 only), then the name and the right text on a
  // baseline (16 + 17) / 2 − 2 below the row's top, snapped to the pixel.
  std::size_t next = 6;
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const float top = kY + 30 + 17 * static_cast<float>(i);
    if (i == 0) {
      EXPECT_EQ(bounds(calls[next]), (Rect{kX + 8, top, 264, 17}));
      expect_color(top_color(calls[next]), {0.2F, 0.2F, 0.4F, 1});
      ++next;
    }
    const float glyph_top = std::round(top + 14.5F) - 9;
    const UiDrawCall& name = calls[next++];
    const UiDrawCall& value = calls[next++];
    ASSERT_TRUE(is_text(name));
    ASSERT_TRUE(is_text(value));
    EXPECT_EQ(bounds(name).x, kX + 13);
    EXPECT_EQ(bounds(name).y, glyph_top);
    EXPECT_EQ(glyph_text(value), right[i]);
    // Right-aligned to end at x + w − 12.
    EXPECT_EQ(bounds(value).x, kX + 268 - 8 * static_cast<float>(right[i].size()) + 1);
    expect_color(top_color(value), {0.7F, 0.7F, 0.7F, 1});
  }
  EXPECT_EQ(l.selection(), 0U);
}

TEST_P(ServerList, HoverShadesAnotherRowAndTheSelectedKeepsItsColour) {
  const Color selected = {0.2F, 0.2F, 0.4F, 1};
  const Color hovered = {0.15F, 0.15F, 0.25F, 1};
  for (const std::size_t hover : {0U, 1U}) {
    SCOPED_TRACE(hover);
    List l(GetParam(), 3);
    l.s.pointer(kRowX, row_y(hover));
    const auto calls = l.frame();
    std::vector<std::pair<Rect, Color>> highlights;
    for (const auto& call : calls) {
      if (is_white(call) && bounds(call).width == 264) {
        highlights.emplace_back(bounds(call), top_color(call));
      }
    }
    ASSERT_EQ(highlights.size(), hover == 0 ? 1U : 2U);
    expect_color(highlights[0].second, selected);
    if (hover == 1) {
      EXPECT_EQ(highlights[1].first.y, kY + 47);
      expect_color(highlights[1].second, hovered);
    }
  }
}

TEST_P(ServerList, ArrowsMoveWithoutWrapping) {
  struct Case {
    std::size_t from;
    bool down, up;
    std::size_t to;
  };
  const Case cases[] = {
      {0, true, false, 1},
      {2, true, false, 2},
      {0, false, true, 0},
      {1, false, true, 0},
      // Down, then up: back where it was, except on the last row.
      {0, true, true, 0},
      {1, true, true, 1},
      {2, true, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " down " << c.down << " up " << c.up);
    List l(GetParam(), 3);
    l.selection() = c.from;
    if (c.down) l.s.key(event::NamedKey::ArrowDown);
    if (c.up) l.s.key(event::NamedKey::ArrowUp);
    l.frame();
    EXPECT_EQ(l.selection(), c.to);
    EXPECT_TRUE(l.events.empty());
  }
}

TEST_P(ServerList, EventsInTheirFixedOrder) {
  struct Case {
    const char* name;
    std::optional<std::size_t> click_row;
    bool ok, second, enter, escape;
    std::vector<Event> want;
    std::size_t selection;
  };
  const Case cases[] = {
      {"OK", std::nullopt, true, false, false, false, {{true, 0}}, 0},
      {"second button", std::nullopt, false, true, false, false, {{}}, 0},
      {"Escape", std::nullopt, false, false, false, true, {{}}, 0},
      // Both give the row: the client core decides what two choices mean.
      {"OK and Enter", std::nullopt, true, false, true, false, {{true, 0}, {true, 0}}, 0},
      {"OK, Enter and Escape",
       std::nullopt,
       true,
       false,
       true,
       true,
       {{true, 0}, {true, 0}, {}},
       0},
      {"second button and Enter", std::nullopt, false, true, true, false, {{}, {true, 0}}, 0},
      {"a row click and Enter choose that row", 2, false, false, true, false, {{true, 2}}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    List l(GetParam(), 3);
    if (c.click_row) l.click(kRowX, row_y(*c.click_row));
    if (c.ok) l.click(kOkX, kButtonY);
    if (c.second) l.click(kSecondX, kButtonY);
    if (c.enter) l.s.key(event::NamedKey::Enter);
    if (c.escape) l.s.key(event::NamedKey::Escape);
    l.frame();
    EXPECT_EQ(l.events, c.want);
    EXPECT_EQ(l.selection(), c.selection);
  }
}

// The Enter or Escape that answers a message dialog over the list chooses
// and leaves nothing; OK still does.
TEST_P(ServerList, EnterAndEscapeBelongToAnOpenDialog) {
  List l(GetParam(), 3);
  l.keyboard_claimed = true;
  l.s.key(event::NamedKey::Enter);
  l.s.key(event::NamedKey::Escape);
  l.frame();
  EXPECT_TRUE(l.events.empty());
  l.click(kOkX, kButtonY);
  l.frame();
  EXPECT_EQ(l.events, (std::vector<Event>{{true, 0}}));
}

TEST_P(ServerList, DoubleClickOnlySelects) {
  List l(GetParam(), 3);
  l.click(kRowX, row_y(1));
  l.frame();
  l.click(kRowX, row_y(1));
  ASSERT_TRUE(l.s.ctx.double_clicked);
  l.frame();
  EXPECT_EQ(l.selection(), 1U);
  EXPECT_TRUE(l.events.empty());
}

TEST_P(ServerList, EmptyListIs66HighAndOnlyLeaves) {
  List l(GetParam(), 0);
  EXPECT_FALSE(l.selection().has_value());
  // (600 − 66) / 2 = 267; the buttons 8 below the title band.
  const float y = 267;
  l.s.key(event::NamedKey::Enter);
  l.s.key(event::NamedKey::ArrowDown);
  l.click(kX + 94 + 20, y + 38 + 10);
  const auto calls = l.frame();
  EXPECT_EQ(bounds(calls.at(0)), (Rect{kX, y, 280, 66}));
  EXPECT_TRUE(l.events.empty());
  EXPECT_FALSE(l.selection().has_value());

  l.s.key(event::NamedKey::Escape);
  l.frame();
  EXPECT_EQ(l.events, std::vector<Event>{{}});
}

INSTANTIATE_TEST_SUITE_P(BothLists, ServerList,
                         testing::Values(Which::LoginServers, Which::CharServers),
                         [](const testing::TestParamInfo<Which>& info) {
                           return info.param == Which::LoginServers ? std::string("LoginServers")
                                                                    : std::string("CharServers");
                         });

}  // namespace
}  // namespace server_list_windows_test
