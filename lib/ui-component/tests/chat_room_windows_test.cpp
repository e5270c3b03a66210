// The chat-room form, the chat-room window and the emoticon palette, driven
// through scripted frames: what the player clicks and types, and the intents
// each window hands back, in both looks.
#include <kelvanor/game/emotion.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/chat_room_create_window.hpp>
#include <kelvanor/ui_component/game/chat_room_member_window.hpp>
#include <kelvanor/ui_component/game/emotion_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::ui_component::chat_room_windows_test {
namespace {

namespace events = ::kelvanor::game::event;
using events::GameEventKind;
using game::ChatRoomCreateWindow;
using game::ChatRoomMemberWindow;
using game::EmotionWindow;
using test_support::event_kinds;
using test_support::GameRecords;
using test_support::Screen;
using ui_core::event::NamedKey;

// One window on a scripted screen; `textured` picks the window's look.
template <class W>
struct RoomScreen {
  Screen s;
  GameRecords records;
  W window;

  explicit RoomScreen(bool textured) { window.has_textures = textured; }
  auto frame() { return s.windows_frame(records.data(), window); }
  // A left click at (x, y): the frame that sees the press.
  auto click(float x, float y) {
    s.pointer(x, y);
    s.press();
    auto f = frame();
    s.release();
    return f;
  }
  auto right_click(float x, float y) {
    s.pointer(x, y);
    s.right_press();
    return frame();
  }
  auto type(std::string_view text) {
    s.type(text);
    return frame();
  }
};

// ---- the chat-room form, at (220, 120)

constexpr float kFormX = 220;
constexpr float kFormY = 120;
struct FormAt {
  float x, y;
};
constexpr FormAt kTitleField{kFormX + 80, kFormY + 30};
constexpr FormAt kLimitBox{kFormX + 80, kFormY + 55};
constexpr FormAt kPublicChoice{kFormX + 80, kFormY + 80};
constexpr FormAt kPrivateChoice{kFormX + 130, kFormY + 80};
constexpr FormAt kPasswordField{kFormX + 240, kFormY + 75};
constexpr FormAt kOkButton{kFormX + 322 - 42 - 4 - 21, kFormY + 114};
constexpr FormAt kCancelButton{kFormX + 322 - 21, kFormY + 114};

struct FormScreen : RoomScreen<ChatRoomCreateWindow> {
  explicit FormScreen(bool textured) : RoomScreen(textured) {
    window.open_create();
    frame();
  }
  void fill(FormAt field, std::string_view text) {
    click(field.x, field.y);
    type(text);
  }
  auto ok() { return click(kOkButton.x, kOkButton.y); }
};

struct SentRoom {
  GameEventKind kind;
  std::string title;
  std::string password;
  std::int16_t limit = 0;
  bool is_public = false;
};

std::optional<SentRoom> sent_room(const std::vector<events::GameEvent>& out) {
  if (out.size() != 1) return std::nullopt;
  if (const auto* c = out[0].get_if<events::CreateChatRoom>()) {
    return SentRoom{out[0].kind(), c->title, c->password, c->limit, c->is_public};
  }
  if (const auto* c = out[0].get_if<events::ChangeChatRoom>()) {
    return SentRoom{out[0].kind(), c->title, c->password, c->limit, c->is_public};
  }
  return std::nullopt;
}

TEST(ChatRoomCreateWindow, OkSendsTheTrimmedTitleAndThePasswordOfAPrivateRoomOnly) {
  struct Case {
    const char* what;
    bool change_mode;
    std::string title;
    bool choose_private_then_public;
    bool choose_private;
    std::optional<SentRoom> sent;  // none: nothing sent, the form stays
  };
  const Case cases[] = {
      {"create, public", false, "Sala", false, false,
       SentRoom{GameEventKind::CreateChatRoom, "Sala", "", 20, true}},
      {"trimmed", false, "  Sala  ", false, false,
       SentRoom{GameEventKind::CreateChatRoom, "Sala", "", 20, true}},
      {"private keeps the password", false, "Sala", false, true,
       SentRoom{GameEventKind::CreateChatRoom, "Sala", "abc", 20, false}},
      {"private then public sends no password", false, "Sala", true, false,
       SentRoom{GameEventKind::CreateChatRoom, "Sala", "", 20, true}},
      {"blank title", false, "   ", false, false, std::nullopt},
      {"change mode", true, "Sala", false, true,
       SentRoom{GameEventKind::ChangeChatRoom, "Sala", "abc", 20, false}},
  };
  for (const bool textured : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (textured ? ", textured" : ", plain"));
      FormScreen form(textured);
      if (c.change_mode) {
        form.window.open_change(7, "", 20, true);
        form.frame();
      }
      form.fill(kTitleField, c.title);
      if (c.choose_private || c.choose_private_then_public) {
        form.click(kPrivateChoice.x, kPrivateChoice.y);
        form.fill(kPasswordField, "abc");
      }
      if (c.choose_private_then_public) form.click(kPublicChoice.x, kPublicChoice.y);
      const auto f = form.ok();
      const auto sent = sent_room(f.events);
      if (!c.sent) {
        EXPECT_TRUE(f.events.empty());
        EXPECT_TRUE(form.window.open);
        continue;
      }
      ASSERT_TRUE(sent.has_value());
      EXPECT_EQ(sent->kind, c.sent->kind);
      EXPECT_EQ(sent->title, c.sent->title);
      EXPECT_EQ(sent->password, c.sent->password);
      EXPECT_EQ(sent->limit, c.sent->limit);
      EXPECT_EQ(sent->is_public, c.sent->is_public);
      EXPECT_FALSE(form.window.open);
    }
  }
}

TEST(ChatRoomCreateWindow, OpeningResetsTheFieldsAndKeepsOnlyOfferedLimits) {
  struct Case {
    std::int16_t given;
    std::int16_t shown;
  };
  for (const Case c : {Case{10, 20}, Case{4, 4}, Case{2, 2}, Case{12, 12}, Case{0, 20}}) {
    SCOPED_TRACE(c.given);
    FormScreen form(false);
    form.window.password.text = "old";
    form.window.open_change(3, "Troca", c.given, false);
    const auto f = form.frame();
    EXPECT_EQ(form.window.limit, c.shown);
    EXPECT_TRUE(f.shows(std::to_string(c.shown) + "People"));
    EXPECT_TRUE(f.shows("ChatRoomSettings"));
    EXPECT_EQ(form.window.title.text, "Troca");
    EXPECT_EQ(form.window.title.cursor, 5U);
    EXPECT_TRUE(form.window.password.text.empty());
    EXPECT_EQ(form.window.change_room, std::optional<std::uint32_t>{3});
  }
  // `toggle` on an open form only closes it; the next opening creates.
  FormScreen form(false);
  form.window.open_change(3, "Troca", 4, false);
  form.window.toggle();
  EXPECT_FALSE(form.window.open);
  EXPECT_EQ(form.window.title.text, "Troca");
  EXPECT_EQ(form.window.change_room, std::optional<std::uint32_t>{3});
  form.window.toggle();
  EXPECT_TRUE(form.window.open);
  EXPECT_EQ(form.window.title.text, "");
  EXPECT_EQ(form.window.limit, 20);
  EXPECT_TRUE(form.window.public_);
  EXPECT_FALSE(form.window.change_room.has_value());
  EXPECT_TRUE(form.frame().shows("MakeaRoom"));
}

TEST(ChatRoomCreateWindow, FieldsStopAtTheirByteLimitsAndThePasswordShowsStars) {
  FormScreen form(false);
  form.fill(kTitleField, std::string(70, 'a'));
  EXPECT_EQ(form.window.title.text, std::string(60, 'a'));
  form.click(kPrivateChoice.x, kPrivateChoice.y);
  form.click(kPasswordField.x, kPasswordField.y);
  for (const char* c : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) form.type(c);
  EXPECT_EQ(form.window.password.text, "12345678");
  const auto f = form.frame();
  EXPECT_TRUE(f.shows("********"));
  EXPECT_FALSE(f.shows("12345678"));
}

TEST(ChatRoomCreateWindow, TheLimitListTakesTheClicksOverIt) {
  FormScreen form(false);
  form.click(kPrivateChoice.x, kPrivateChoice.y);
  ASSERT_FALSE(form.window.public_);
  // The click that opens the list chooses nothing, though the list opens
  // over the box (it would pass the bottom of the form).
  form.click(kLimitBox.x, kLimitBox.y);
  ASSERT_TRUE(form.window.limit_dropdown.open);
  EXPECT_EQ(form.window.limit, 20);
  // The last row ("2 People") lies over both choices.
  form.click(kPublicChoice.x, kPublicChoice.y);
  EXPECT_EQ(form.window.limit, 2);
  EXPECT_FALSE(form.window.public_);
  EXPECT_FALSE(form.window.limit_dropdown.open);
  form.click(kLimitBox.x, kLimitBox.y);
  form.click(kPrivateChoice.x + 10, kPrivateChoice.y);
  EXPECT_FALSE(form.window.public_);
  EXPECT_EQ(form.window.limit, 2);
  // Closed, the choices take clicks again.
  form.click(kPublicChoice.x, kPublicChoice.y);
  EXPECT_TRUE(form.window.public_);
}

TEST(ChatRoomCreateWindow, CancelTheCloseBoxAndEscapeCloseWithoutAWord) {
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    FormScreen cancel(textured);
    cancel.fill(kTitleField, "Sala");
    EXPECT_TRUE(cancel.click(kCancelButton.x, kCancelButton.y).events.empty());
    EXPECT_FALSE(cancel.window.open);

    FormScreen box(textured);
    box.fill(kTitleField, "Sala");
    EXPECT_TRUE(box.click(kFormX + 320, kFormY + 8).events.empty());
    EXPECT_FALSE(box.window.open);

    FormScreen escape(textured);
    EXPECT_TRUE(escape.window.wants_escape(escape.records.data()));
    EXPECT_TRUE(escape.window.on_escape(escape.records.data()).empty());
    EXPECT_FALSE(escape.window.open);
  }
}

// ---- the chat-room window, at (260, 120), 280 wide, 8 member rows

constexpr float kRoomX = 260;
constexpr float kRoomY = 120;
constexpr float kMemberColumn = kRoomX + 280 - 98;
constexpr float kFirstMemberRow = kRoomY + 23;
constexpr float kLeaveX = kRoomX + 280 - 19 - 21;
constexpr float kEditX = kLeaveX - 46;
constexpr float kButtonsY = kRoomY + 112 + 29 + 15;

std::vector<ChatRoomMemberWindow::Member> room_members(std::size_t count, std::size_t owner) {
  std::vector<ChatRoomMemberWindow::Member> out;
  for (std::size_t i = 0; i < count; ++i) out.push_back({"m" + std::to_string(i), i == owner});
  return out;
}

TEST(ChatRoomMemberWindow, ACreatedRoomShowsTheOwnerAndEdit) {
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    RoomScreen<ChatRoomMemberWindow> room(textured);
    room.window.open_created(0, "Troca", 20, true, "Ana");
    const auto f = room.frame();
    EXPECT_TRUE(f.shows("Troca(1/20)"));
    const auto line = test_support::find_text(f.calls(), "* Ana");
    ASSERT_TRUE(line.has_value());
    test_support::expect_color(line->color, {0.212F, 0.443F, 0.427F, 1.0F});
    EXPECT_EQ(event_kinds(room.click(kEditX, kButtonsY).events),
              std::vector<GameEventKind>{GameEventKind::OpenChatRoomSettings});
    EXPECT_TRUE(room.window.open);
    // His own row gives no menu.
    EXPECT_TRUE(room.right_click(kMemberColumn + 20, kFirstMemberRow + 5).events.empty());
  }
}

TEST(ChatRoomMemberWindow, OnlyTheOwnerOpensTheMenuOfAnotherMember) {
  struct Case {
    const char* what;
    std::size_t owner;  // of members m0..m2; the player is m0
    std::size_t row;
    bool menu;
  };
  const Case cases[] = {
      {"owner on another row", 0, 2, true},
      {"owner on his own row", 0, 0, false},
      {"member on the owner's row", 1, 1, false},
      {"member on another row", 1, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RoomScreen<ChatRoomMemberWindow> room(false);
    room.window.open_joined(5, "Troca", 20, true, room_members(3, c.owner), "m0");
    const auto first = room.frame();
    EXPECT_EQ(first.shows("Edit"), c.owner == 0);
    const float px = kMemberColumn + 30;
    const float py = kFirstMemberRow + 14 * static_cast<float>(c.row) + 5;
    const auto f = room.right_click(px, py);
    if (!c.menu) {
      EXPECT_TRUE(f.events.empty());
      continue;
    }
    ASSERT_EQ(f.events.size(), 1U);
    const auto* menu = f.events[0].get_if<events::OpenChatMemberMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->name, "m" + std::to_string(c.row));
    EXPECT_EQ(menu->screen_position, (std::array<float, 2>{px, py}));
  }
  // Without Edit the message line reaches Leave.
  RoomScreen<ChatRoomMemberWindow> member(false);
  member.window.open_joined(5, "Troca", 20, true, room_members(3, 1), "m0");
  EXPECT_TRUE(member.click(kEditX, kButtonsY).events.empty());
}

TEST(ChatRoomMemberWindow, MembersAndMessagesKeepTheirRules) {
  RoomScreen<ChatRoomMemberWindow> room(false);
  room.window.open_joined(5, "Troca", 20, true, room_members(3, 0), "m0");
  room.window.add_member("m1");
  room.window.remove_member("nobody");
  ASSERT_EQ(room.window.members.size(), 3U);
  EXPECT_EQ(room.window.members[1].name, "m1");
  room.window.add_member("Bia");
  EXPECT_TRUE(room.window.has_member("Bia"));
  room.window.remove_member("Bia");
  EXPECT_FALSE(room.window.has_member("Bia"));

  for (int i = 0; i < 250; ++i) room.window.push_message("x" + std::to_string(i), {0, 0, 0, 1});
  ASSERT_EQ(room.window.messages.size(), 200U);
  EXPECT_EQ(room.window.messages.front().text, "x50");
  EXPECT_EQ(room.window.messages.back().text, "x249");
  // The log shows the last 8 rows.
  const auto f = room.frame();
  EXPECT_TRUE(f.shows("x249"));
  EXPECT_TRUE(f.shows("x242"));
  EXPECT_FALSE(f.shows("x241"));
}

TEST(ChatRoomMemberWindow, ManyMembersScrollAndComeBackWhenTheyFit) {
  RoomScreen<ChatRoomMemberWindow> room(false);
  room.window.open_joined(5, "Troca", 20, true, room_members(15, 0), "m0");
  // With the bar, rows end 79 pixels in: a right press at 83 hits no row.
  const float past_short_row = kMemberColumn + 83;
  const float second_row = kFirstMemberRow + 14 + 5;
  room.frame();
  EXPECT_TRUE(room.right_click(past_short_row, second_row).events.empty());
  room.window.member_scroll = 7;
  auto f = room.frame();
  EXPECT_TRUE(f.shows("m14"));
  EXPECT_FALSE(f.shows("m6"));
  for (int i = 14; i >= 8; --i) room.window.remove_member("m" + std::to_string(i));
  f = room.frame();
  EXPECT_EQ(room.window.member_scroll, 0U);
  EXPECT_TRUE(test_support::find_text(f.calls(), "* m0").has_value());
  // Without the bar, rows are 92 wide.
  ASSERT_EQ(room.right_click(past_short_row, second_row).events.size(), 1U);
}

TEST(ChatRoomMemberWindow, EnterInTheFocusedLineSendsItTrimmed) {
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    RoomScreen<ChatRoomMemberWindow> room(textured);
    room.window.open_joined(5, "Troca", 20, true, room_members(2, 1), "m0");
    room.frame();
    // Not focused: Enter sends nothing.
    room.window.input.text = "  oi ";
    room.s.key(NamedKey::Enter);
    EXPECT_TRUE(room.frame().events.empty());
    EXPECT_EQ(room.window.input.text, "  oi ");

    room.click(kRoomX + 20, kButtonsY);
    room.s.key(NamedKey::Enter);
    const auto f = room.frame();
    ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::SubmitChatLine});
    EXPECT_EQ(f.events[0].get_if<events::SubmitChatLine>()->line, "oi");
    EXPECT_EQ(room.window.input.text, "");
    EXPECT_EQ(room.window.input.cursor, 0U);
    // A blank line stays and sends nothing.
    room.type("   ");
    room.s.key(NamedKey::Enter);
    EXPECT_TRUE(room.frame().events.empty());
  }
}

TEST(ChatRoomMemberWindow, LeaveTheCloseBoxAndEscapeLeaveTheRoom) {
  struct Case {
    const char* what;
    float x, y;  // 0: Escape
  };
  const Case cases[] = {
      {"Leave", kLeaveX, kButtonsY},
      {"close box", kRoomX + 280 - 9, kRoomY + 8},
      {"Escape", 0, 0},
  };
  for (const bool textured : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (textured ? ", textured" : ", plain"));
      RoomScreen<ChatRoomMemberWindow> room(textured);
      room.window.open_created(9, "Troca", 20, true, "Ana");
      room.window.push_message("oi", {0, 0, 0, 1});
      room.frame();
      std::vector<events::GameEvent> out;
      if (c.x == 0) {
        EXPECT_TRUE(room.window.wants_escape(room.records.data()));
        out = room.window.on_escape(room.records.data());
      } else {
        out = room.click(c.x, c.y).events;
      }
      EXPECT_EQ(event_kinds(out), std::vector<GameEventKind>{GameEventKind::LeaveChatRoom});
      EXPECT_FALSE(room.window.open);
      EXPECT_TRUE(room.window.members.empty());
      EXPECT_TRUE(room.window.messages.empty());
      EXPECT_EQ(room.window.room_id, 0U);
    }
  }
}

TEST(ChatRoomMemberWindow, TheGripStopsAtTheSmallestSize) {
  RoomScreen<ChatRoomMemberWindow> room(false);
  room.window.open_created(9, "Troca", 20, true, "Ana");
  room.frame();
  room.s.pointer(kRoomX + 280 - 5, kRoomY + 171 - 5);
  room.s.press();
  room.frame();
  room.s.pointer(kRoomX + 280 + 30, kRoomY + 171 + 20);
  room.frame();
  EXPECT_EQ(room.window.width, 315);
  EXPECT_EQ(room.window.log_height, 137);
  room.s.pointer(kRoomX + 20, kRoomY + 20);
  room.frame();
  EXPECT_EQ(room.window.width, 260);
  EXPECT_EQ(room.window.log_height, 56);
  EXPECT_EQ(room.window.window_size(), (ui_core::Vec2{260, 115}));
}

// ---- the emoticon palette: its own place (500, 200) lies over the chat
// window's upper scroll arrow on this 800 x 600 screen, so it first stands
// right of the chat window (554)

constexpr float kEmoX = 554;
constexpr float kEmoY = 200;
// The middle of grid cell p.
ui_core::Vec2 emotion_cell(std::size_t p) {
  return {kEmoX + 8 + 32 * static_cast<float>(p % 6) + 16,
          kEmoY + 25 + 32 * static_cast<float>(p / 6) + 16};
}

TEST(EmotionWindow, APressedIconSendsItsEmotionAndTheWindowStays) {
  struct Case {
    std::size_t cell;
    std::uint8_t emotion;
  };
  for (const bool textured : {false, true}) {
    for (const Case c : {Case{0, 0}, Case{4, 14}, Case{12, 10}, Case{33, 36}, Case{63, 80}}) {
      SCOPED_TRACE(testing::Message() << "cell " << c.cell << (textured ? ", textured" : ""));
      RoomScreen<EmotionWindow> emo(textured);
      emo.window.open = true;
      emo.frame();
      const auto at = emotion_cell(c.cell);
      const auto f = emo.click(at.x, at.y);
      ASSERT_EQ(event_kinds(f.events), std::vector<GameEventKind>{GameEventKind::SendEmotion});
      EXPECT_EQ(f.events[0].get_if<events::SendEmotion>()->emotion, c.emotion);
      EXPECT_TRUE(emo.window.open);
    }
  }
}

TEST(EmotionWindow, HoverShowsTheCommandOverATint) {
  RoomScreen<EmotionWindow> emo(false);
  emo.window.open = true;
  const auto at = emotion_cell(10);
  emo.s.pointer(at.x, at.y);
  const auto f = emo.frame();
  EXPECT_EQ(f.overlay_texts, std::vector<std::string>{"/..."});
  const auto shapes = test_support::shapes(f.calls());
  const bool tinted = std::any_of(shapes.begin(), shapes.end(), [&](const auto& shape) {
    return shape.bounds == ui_core::Rect{at.x - 16, at.y - 16, 32, 32} &&
           shape.top == ui_core::Color{1, 1, 1, 0.25F};
  });
  EXPECT_TRUE(tinted);
}

TEST(EmotionWindow, IconsShrinkToTheCellAndAreCentred) {
  struct Case {
    std::optional<ui_core::Vec2> size;
    ui_core::Rect drawn;
  };
  const float cx = kEmoX + 8;
  const float cy = kEmoY + 25;
  const Case cases[] = {
      {ui_core::Vec2{40, 20}, {cx + 3, cy + 9.5F, 26, 13}},
      {ui_core::Vec2{20, 10}, {cx + 6, cy + 11, 20, 10}},
      {std::nullopt, {cx + 3, cy + 3, 26, 26}},
      {ui_core::Vec2{0, 10}, {cx + 3, cy + 3, 26, 26}},
  };
  for (const auto& c : cases) {
    RoomScreen<EmotionWindow> emo(true);
    emo.window.open = true;
    emo.window.icon_sizes[0] = c.size;
    const auto f = emo.frame();
    const auto call = std::find_if(f.calls().begin(), f.calls().end(), [](const auto& d) {
      return test_support::image_of(d) == "@emo/0";
    });
    ASSERT_NE(call, f.calls().end());
    EXPECT_EQ(test_support::bounds(*call), c.drawn);
  }
}

TEST(EmotionWindow, TheCloseBoxHidesTheGridAtOnceAndEscapeCloses) {
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    RoomScreen<EmotionWindow> emo(textured);
    emo.window.open = true;
    emo.frame();
    const auto f = emo.click(kEmoX + 199, kEmoY + 8);
    EXPECT_TRUE(f.events.empty());
    EXPECT_FALSE(emo.window.open);
    EXPECT_EQ(test_support::image_quads(f.calls(), "@emo/0"), 0U);

    emo.window.open = true;
    EXPECT_TRUE(emo.window.wants_escape(emo.records.data()));
    EXPECT_TRUE(emo.window.on_escape(emo.records.data()).empty());
    EXPECT_FALSE(emo.window.open);
  }
}

TEST(EmotionWindow, IconSizesAreAskedByTheRowsAction) {
  // Only "@emo/4" and "@emo/15" are known: rows 4 (lv2) and 14 (thx).
  EmotionWindow emo;
  emo.set_texture_sizes([](const std::string& key) -> std::optional<ui_core::TextureSize> {
    if (key == "@emo/4") return ui_core::TextureSize{40, 20};
    if (key == "@emo/15") return ui_core::TextureSize{30, 30};
    return std::nullopt;
  });
  for (std::size_t p = 0; p < emo.icon_sizes.size(); ++p) {
    SCOPED_TRACE(p);
    if (p == 4) {
      EXPECT_EQ(emo.icon_sizes[p], (ui_core::Vec2{40, 20}));
    } else if (p == 14) {
      EXPECT_EQ(emo.icon_sizes[p], (ui_core::Vec2{30, 30}));
    } else {
      EXPECT_FALSE(emo.icon_sizes[p].has_value());
    }
  }
}

// ---- all three

TEST(ChatRoomWindows, TheWindowsLookIsRestoredAfterTheirBuild) {
  for (const bool screen_flag : {false, true}) {
    Screen s;
    s.textures_loaded = screen_flag;
    GameRecords records;
    ChatRoomCreateWindow form;
    form.open_create();
    form.has_textures = !screen_flag;
    ChatRoomMemberWindow room;
    room.open_created(1, "Troca", 20, true, "Ana");
    room.has_textures = !screen_flag;
    EmotionWindow emo;
    emo.open = true;
    emo.has_textures = !screen_flag;
    s.frame([&](ui_core::UiFrame& f) {
      (void)form.build(f, records.data());
      EXPECT_EQ(f.textures_loaded, screen_flag);
      (void)room.build(f, records.data());
      EXPECT_EQ(f.textures_loaded, screen_flag);
      (void)emo.build(f, records.data());
      EXPECT_EQ(f.textures_loaded, screen_flag);
    });
  }
}

TEST(ChatRoomWindows, TexturedLooksDrawOnlyKnownArchivePaths) {
  Screen s;
  GameRecords records;
  ChatRoomCreateWindow form;
  form.open_create();
  form.has_textures = true;
  ChatRoomMemberWindow room;
  room.open_joined(1, "Troca", 20, true, room_members(12, 0), "m0");
  room.has_textures = true;
  EmotionWindow emo;
  emo.open = true;
  emo.has_textures = true;
  const auto f = s.windows_frame(records.data(), form, room, emo);
  std::vector<std::string> used;
  for (const auto& call : f.calls()) {
    const std::string path = test_support::image_of(call);
    if (!path.empty() && path.rfind("@emo/", 0) != 0) used.push_back(path);
  }
  for (const auto list :
       {ChatRoomCreateWindow::grf_texture_paths(), ChatRoomMemberWindow::grf_texture_paths(),
        EmotionWindow::grf_texture_paths()}) {
    for (const auto path : list) {
      if (path.rfind("@emo/", 0) != 0) used.emplace_back(path);
    }
  }
  ASSERT_FALSE(used.empty());
  const auto known = kelvanor::resources::all_static_paths();
  for (const auto& path : used) {
    EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
  }
  // The emotion icons go out by key, one per row.
  std::size_t icons = 0;
  for (const auto& call : f.calls()) {
    if (test_support::image_of(call).rfind("@emo/", 0) == 0) ++icons;
  }
  EXPECT_EQ(icons, ::kelvanor::game::emotion::emotion_table().size());
}

}  // namespace
}  // namespace kelvanor::ui_component::chat_room_windows_test
