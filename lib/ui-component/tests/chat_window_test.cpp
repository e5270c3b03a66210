// The chat window: the log's limits, colours and kinds, the recent whisper
// names, and scripted frames on an 800 x 600 screen: placement and size
// steps, opening and sending lines, history, scrolling, the grips, the
// channel menu and the recent-names list.
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::ui_component::game::chat_window_test {
namespace {

using ::kelvanor::game::event::GameEvent;
using ::kelvanor::game::event::GameEventKind;
using test_support::Screen;
using ui_core::Color;
using ui_core::Rect;
namespace ev = ::kelvanor::game::event;
namespace key = ui_core::event;

// The chat window alone on a screen, with the pointer away from it.
struct Chat {
  Screen s;
  test_support::GameRecords records;
  ChatWindow chat;

  Chat() { s.pointer(-100, -100); }
  auto frame() { return s.windows_frame(records.data(), chat); }
  ChatWindowState& state() { return s.cache.get_or_default<ChatWindowState>(ChatWindow::kId); }
  void click(float x, float y) {
    s.pointer(x, y);
    s.press();
    s.release();
  }
  void world_click(float x, float y) {
    s.pointer(x, y);
    s.world_press();
    s.release();
  }
  void modifiers(bool ctrl, bool alt) {
    s.ctx.handle_event(key::ModifiersChanged{ctrl, false, alt});
  }
  // Types the line into the open input and sends it with Enter; the events
  // of the Enter frame.
  std::vector<GameEvent> send(std::string_view line) {
    if (!chat.input_active) {
      s.key(key::NamedKey::Enter);
      (void)frame();
    }
    if (!line.empty()) s.type(line);
    (void)frame();
    s.key(key::NamedKey::Enter);
    return frame().events;
  }
  [[nodiscard]] std::optional<ui_core::WidgetId> focus() const {
    const auto* f = s.cache.get<ui_core::FocusState>(ui_core::state_id::kFocusState);
    return f != nullptr ? f->id : std::nullopt;
  }
};

std::string line_of(const GameEvent& e) {
  const auto* p = e.get_if<ev::SubmitChatLine>();
  return p != nullptr ? p->line : "<not a chat line>";
}

// ---- the log

TEST(ChatLog, KeepsTheNewestHundredLinesInOrder) {
  ChatWindow chat;
  for (int i = 0; i < 150; ++i) chat.add_notice(std::to_string(i));
  ASSERT_EQ(chat.lines.size(), 100U);
  for (std::size_t i = 0; i < 100; ++i) EXPECT_EQ(chat.lines[i].text, std::to_string(50 + i));
}

TEST(ChatLog, OverlongLineKeepsItsFirstWholeCharacters) {
  ChatWindow chat;
  std::string text = "x";
  for (int i = 0; i < 1000; ++i) text += "\u00e3";  // two bytes each
  chat.add_chat(text);
  ASSERT_EQ(chat.lines.size(), 1U);
  // The bound falls inside a character: the line stops before it.
  EXPECT_EQ(chat.lines[0].text.size(), ChatWindow::kMaxLineBytes - 1);
  EXPECT_TRUE(std::string_view(text).starts_with(chat.lines[0].text));
}

TEST(ChatLog, TypedAddersCarryTheirColourAndKind) {
  ChatWindow chat;
  chat.add_notice("n");
  chat.add_system("s");
  chat.add_error("e");
  chat.add_chat("c");
  chat.add_own_chat("o");
  chat.add_chat_colored("y", {0.2F, 0.3F, 0.4F, 1.0F});
  chat.add_party("p");
  chat.add_guild("g");
  chat.add_whisper_in("Ana", "oi");
  chat.add_whisper_out("Ana", "oi");
  chat.add_message("m", {0.5F, 0.5F, 0.5F, 1.0F}, ChatLineKind::Whisper);
  using K = ChatLineKind;
  const std::vector<ChatLine> expected = {
      {"n", {1.0F, 1.0F, 1.0F, 1.0F}, K::System},
      {"s", {1.0F, 1.0F, 0.4F, 1.0F}, K::System},
      {"e", {1.0F, 0.1F, 0.1F, 1.0F}, K::System},
      {"c", {1.0F, 1.0F, 1.0F, 1.0F}, K::Public},
      {"o", {0.0F, 1.0F, 0.0F, 1.0F}, K::Public},
      {"y", {0.2F, 0.3F, 0.4F, 1.0F}, K::Public},
      {"p", {0.173F, 0.576F, 0.859F, 1.0F}, K::Party},
      {"g", {0.427F, 0.996F, 0.012F, 1.0F}, K::Guild},
      {"(From Ana) : oi", {1.0F, 1.0F, 0.0F, 1.0F}, K::Whisper},
      {"(To Ana) : oi", {1.0F, 1.0F, 0.0F, 1.0F}, K::Whisper},
      {"m", {0.5F, 0.5F, 0.5F, 1.0F}, K::Whisper},
  };
  EXPECT_EQ(chat.lines, expected);
}

TEST(ChatLog, RecentWhispersMostRecentFirstSevenAtMost) {
  ChatWindow chat;
  for (const char* name : {"A", "B", "A", "C", "D", "E", "F", "G", "H"})
    chat.remember_whisper(name);
  const std::vector<std::string> expected = {"H", "G", "F", "E", "D", "C", "A"};
  EXPECT_EQ(chat.recent_whispers, expected);
  chat.remember_whisper("");
  EXPECT_EQ(chat.recent_whispers, expected);
}

TEST(ChatLog, SizeIndexFromTheStateCache) {
  Chat c;
  EXPECT_EQ(ChatWindow::get_size_index(c.s.cache), 5U);
  c.chat.pending_size = 1;
  (void)c.frame();
  EXPECT_EQ(ChatWindow::get_size_index(c.s.cache), 1U);
  EXPECT_FALSE(c.chat.pending_size.has_value());
  // Set later, it waits for a state created again.
  c.chat.pending_size = 3;
  (void)c.frame();
  EXPECT_EQ(ChatWindow::get_size_index(c.s.cache), 1U);
}

TEST(ChatLog, StartWhisperKeepsALongNameWholeAndOpensTheInput) {
  Chat c;
  const std::string name(30, 'n');
  c.chat.start_whisper(name);
  EXPECT_EQ(c.chat.whisper_name.text, name);
  EXPECT_EQ(c.chat.whisper_name.cursor, 30U);
  EXPECT_TRUE(c.chat.input_active);
  const auto f = c.frame();
  EXPECT_TRUE(f.events.empty());
  EXPECT_EQ(c.focus(), ChatWindow::kMessageFieldId);
  EXPECT_EQ(c.chat.focused_field, ChatWindow::kMessageFieldId);
  EXPECT_FALSE(c.chat.focus_request);
  // The next line goes to that name.
  const auto sent = c.send("oi");
  ASSERT_EQ(sent.size(), 1U);
  const auto* whisper = sent[0].get_if<ev::SendWhisper>();
  ASSERT_NE(whisper, nullptr);
  EXPECT_EQ(whisper->receiver, name);
}

// ---- placement and size steps

TEST(ChatWindowFrames, PlacementBySizeStep) {
  struct Case {
    std::optional<std::size_t> pending;
    std::optional<Rect> rect;
  };
  for (const auto& c :
       {Case{std::nullopt, Rect{4, 406, 550, 190}}, Case{5, Rect{4, 406, 550, 190}},
        Case{1, Rect{4, 574, 550, 22}}, Case{6, Rect{4, 364, 550, 232}}, Case{0, std::nullopt}}) {
    Chat chat;
    chat.chat.pending_size = c.pending;
    const auto f = chat.frame();
    EXPECT_EQ(chat.chat.rect.has_value(), c.rect.has_value());
    if (c.rect && chat.chat.rect) {
      EXPECT_EQ(*chat.chat.rect, *c.rect);
    }
    if (!c.rect) {
      EXPECT_TRUE(f.calls().empty());
      // Hidden, F10 and Enter do nothing.
      chat.s.ctx.f_key_pressed.at(9) = true;
      chat.s.key(key::NamedKey::Enter);
      const auto g = chat.frame();
      EXPECT_TRUE(g.calls().empty());
      EXPECT_TRUE(g.events.empty());
      EXPECT_FALSE(chat.chat.input_active);
      EXPECT_EQ(ChatWindow::get_size_index(chat.s.cache), 0U);
    }
  }
}

TEST(ChatWindowFrames, SizeButtonAndF10CycleKeepingTheBottomEdge) {
  Chat c;
  (void)c.frame();
  std::vector<std::size_t> steps;
  for (int i = 0; i < 7; ++i) {
    const Rect r = *c.chat.rect;
    if (i % 2 == 0) {
      // The size button: right − 4s − 10, row top + 6, 10 x 10.
      const float s = r.width / 600.0F;
      c.click(r.x + r.width - 4.0F * s - 5.0F, r.y + r.height - 22.0F + 11.0F);
    } else {
      c.s.pointer(-100, -100);
      c.s.ctx.f_key_pressed.at(9) = true;
    }
    (void)c.frame();
    (void)c.frame();
    steps.push_back(ChatWindow::get_size_index(c.s.cache));
    EXPECT_FLOAT_EQ(c.chat.rect->y + c.chat.rect->height, 596.0F) << i;
    EXPECT_FLOAT_EQ(c.chat.rect->height, 22.0F + ChatWindow::kSizeStepHeights.at(steps.back()));
  }
  EXPECT_EQ(steps, (std::vector<std::size_t>{6, 1, 2, 3, 4, 5, 6}));
}

TEST(ChatWindowFrames, WidthGripStopsAtItsBoundsAndTheSurface) {
  struct Case {
    float surface_w;
    float drag;
    float width;
    float x;
  };
  for (const auto& k : {Case{800, -200, 550, 4}, Case{800, 150, 700, 4}, Case{800, 900, 800, 0},
                        Case{2400, 3000, 2000, 4}, Case{500, 0, 500, 0}, Case{500, 200, 500, 0}}) {
    Chat c;
    c.s.ctx.screen_size = {k.surface_w, 600};
    (void)c.frame();
    const Rect r = *c.chat.rect;
    // On the grip, inside the log beside the scrollbar.
    c.s.pointer(r.x + r.width, r.y + 60);
    c.s.press();
    (void)c.frame();
    c.s.pointer(r.x + r.width + k.drag, r.y + 60);
    (void)c.frame();
    c.s.release();
    (void)c.frame();
    EXPECT_FLOAT_EQ(c.chat.rect->width, k.width) << k.surface_w << " " << k.drag;
    EXPECT_FLOAT_EQ(c.chat.rect->x, k.x) << k.surface_w << " " << k.drag;
    EXPECT_FLOAT_EQ(c.chat.rect->y, r.y) << "a grip does not move the window";
  }
}

TEST(ChatWindowFrames, LogHeightDraggedToZeroHidesTheLogUntilTheSizeButton) {
  Chat c;
  (void)c.frame();
  // The grip over the log's bottom edge, above the input row.
  c.s.pointer(100, 406 + 168 - 2);
  c.s.press();
  (void)c.frame();
  c.s.pointer(100, 406 + 168 - 2 + 300);
  (void)c.frame();
  c.s.release();
  const auto hidden = c.frame();
  EXPECT_EQ(*c.chat.rect, (Rect{4, 406, 550, 22}));
  EXPECT_FLOAT_EQ(c.state().log_height, 0.0F);
  for (const auto& shape : test_support::shapes(hidden.calls())) {
    EXPECT_NE(shape.top, (Color{0.0F, 0.0F, 0.0F, 0.8F})) << "no log background";
  }
  // The size button brings a log back: step 6, its bottom edge kept.
  const float s = 550.0F / 600.0F;
  c.click(554.0F - 4.0F * s - 5.0F, 406 + 11);
  (void)c.frame();
  (void)c.frame();
  EXPECT_EQ(*c.chat.rect, (Rect{4, 406 + 22 - 232, 550, 232}));
}

TEST(ChatWindowFrames, DraggingTheLogMovesTheWindowWithinTheSurface) {
  Chat c;
  (void)c.frame();
  c.s.pointer(100, 450);
  c.s.press();
  (void)c.frame();
  c.s.pointer(50, 300);
  (void)c.frame();
  (void)c.frame();
  EXPECT_EQ(*c.chat.rect, (Rect{0, 256, 550, 190}));
  c.s.pointer(2000, 2000);
  (void)c.frame();
  c.s.release();
  (void)c.frame();
  EXPECT_EQ(*c.chat.rect, (Rect{250, 410, 550, 190}));
}

// ---- opening, sending and history

TEST(ChatWindowFrames, EnterOpensWithoutDrawingAndABlankLineCloses) {
  Chat c;
  (void)c.frame();
  c.s.key(key::NamedKey::Enter);
  const auto opened = c.frame();
  EXPECT_TRUE(c.chat.input_active);
  EXPECT_TRUE(opened.calls().empty());
  EXPECT_TRUE(opened.events.empty());
  EXPECT_EQ(c.focus(), ChatWindow::kMessageFieldId);
  // Blank by Unicode's white space (a no-break space among the spaces).
  EXPECT_TRUE(c.send(" \xC2\xA0 ").empty());
  EXPECT_FALSE(c.chat.input_active);
  EXPECT_EQ(c.chat.input.text, " \xC2\xA0 ");
  EXPECT_TRUE(c.chat.history.empty());
}

TEST(ChatWindowFrames, EnterIgnoredWhileTheKeyboardIsClaimed) {
  Chat c;
  c.s.key(key::NamedKey::Enter);
  (void)c.s.frame([&](ui_core::UiFrame& f) {
    f.keyboard_claimed = true;
    (void)c.chat.build(f, c.records.data());
  });
  EXPECT_FALSE(c.chat.input_active);
}

TEST(ChatWindowFrames, SendingByPrefixModifierNameAndChannel) {
  struct Case {
    const char* what;
    ChatChannel stored;
    const char* name;
    bool ctrl;
    bool alt;
    const char* line;
    GameEventKind kind;
    const char* sent;  // the chat line, or the whisper's text
    ChatChannel channel_after;
    const char* name_after;
  };
  using C = ChatChannel;
  const auto chat = GameEventKind::SubmitChatLine;
  const auto whisper = GameEventKind::SendWhisper;
  const Case cases[] = {
      {"party prefix", C::Public, "", false, false, "%hello", chat, "%hello", C::Party, ""},
      {"guild command", C::Public, "Bo", false, false, "/gc hi", chat, "/gc hi", C::Guild, ""},
      {"bare /gc", C::Party, "Bo", false, false, "/gc", chat, "/gc", C::Party, "Bo"},
      {"control", C::Public, "Bo", true, false, "hi", chat, "%hi", C::Party, ""},
      {"alt", C::Public, "Bo", false, true, "hi", chat, "$hi", C::Guild, ""},
      {"control command", C::Public, "", true, false, "/w", chat, "/w", C::Party, ""},
      {"whisper", C::Public, "  Ana  ", false, false, "oi", whisper, "oi", C::Public, "  Ana  "},
      {"whisper on party", C::Party, "Bo", false, false, "x", whisper, "x", C::Party, "Bo"},
      {"unicode white space", C::Public,
       "\xE3\x80\x80"
       "Ana",
       false, false, "oi", whisper, "oi", C::Public,
       "\xE3\x80\x80"
       "Ana"},
      {"guild channel", C::Guild, "", false, false, "x", chat, "$x", C::Guild, ""},
      {"party channel", C::Party, "", false, false, "ok", chat, "%ok", C::Party, ""},
      {"public channel", C::Public, "", false, false, "ola", chat, "ola", C::Public, ""},
  };
  for (const auto& k : cases) {
    Chat c;
    (void)c.frame();
    c.state().channel = k.stored;
    c.s.key(key::NamedKey::Enter);
    (void)c.frame();
    c.chat.whisper_name.text = k.name;
    c.s.type(k.line);
    (void)c.frame();
    c.modifiers(k.ctrl, k.alt);
    c.s.key(key::NamedKey::Enter);
    const auto events = c.frame().events;
    ASSERT_EQ(events.size(), 1U) << k.what;
    EXPECT_EQ(events[0].kind(), k.kind) << k.what;
    if (k.kind == whisper) {
      const auto* p = events[0].get_if<ev::SendWhisper>();
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->receiver, std::string(k.name).find("Ana") != std::string::npos ? "Ana" : "Bo")
          << "trimmed";
      EXPECT_EQ(p->text, k.sent) << k.what;
      EXPECT_EQ(c.chat.recent_whispers.front(), p->receiver) << k.what;
    } else {
      EXPECT_EQ(line_of(events[0]), k.sent) << k.what;
    }
    EXPECT_EQ(c.state().channel, k.channel_after) << k.what;
    EXPECT_EQ(c.chat.whisper_name.text, k.name_after) << k.what;
    EXPECT_FALSE(c.chat.input_active) << k.what;
    EXPECT_TRUE(c.chat.input.text.empty()) << k.what;
  }
}

TEST(ChatWindowFrames, KeysTypedInTheFrameOfTheEnterEndTheLine) {
  // A quick typist's last keys reach the window in the frame of the Enter.
  Chat c;
  (void)c.frame();
  c.s.key(key::NamedKey::Enter);
  (void)c.frame();
  c.s.type("o");
  (void)c.frame();
  c.s.type("la");
  c.s.key(key::NamedKey::Enter);
  auto events = c.frame().events;
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(line_of(events[0]), "ola");

  // The same in the name field: the whisper goes to the whole name.
  c.s.key(key::NamedKey::Enter);
  (void)c.frame();
  c.s.type("oi");
  (void)c.frame();
  c.s.key(key::NamedKey::Tab);
  c.s.type("Bi");
  (void)c.frame();
  c.s.type("a");
  c.s.key(key::NamedKey::Enter);
  events = c.frame().events;
  ASSERT_EQ(events.size(), 1U);
  const auto* whisper = events[0].get_if<ev::SendWhisper>();
  ASSERT_NE(whisper, nullptr);
  EXPECT_EQ(whisper->receiver, "Bia");
  EXPECT_EQ(whisper->text, "oi");
}

TEST(ChatWindowFrames, PartyPrefixSticksForTheNextLine) {
  Chat c;
  ASSERT_EQ(c.send("%hello").size(), 1U);
  const auto next = c.send("ok");
  ASSERT_EQ(next.size(), 1U);
  EXPECT_EQ(line_of(next[0]), "%ok");
}

TEST(ChatWindowFrames, HistoryStoresEachLineOnceAndAtMostThirtyTwo) {
  Chat c;
  (void)c.send("same");
  (void)c.send("same");
  EXPECT_EQ(c.chat.history, std::vector<std::string>{"same"});
  for (int i = 0; i < 32; ++i) (void)c.send(fmt::format("l{}", i));
  ASSERT_EQ(c.chat.history.size(), 32U);
  EXPECT_EQ(c.chat.history.front(), "l0");
  EXPECT_EQ(c.chat.history.back(), "l31");
}

TEST(ChatWindowFrames, HistoryBrowsingRestoresTheTypedText) {
  Chat c;
  // Up with no history does nothing.
  c.s.key(key::NamedKey::Enter);
  (void)c.frame();
  c.s.type("draft");
  (void)c.frame();
  c.s.key(key::NamedKey::ArrowUp);
  (void)c.frame();
  EXPECT_EQ(c.chat.input.text, "draft");
  EXPECT_FALSE(c.chat.history_browsing);
  c.chat.input.text.clear();
  c.chat.input.cursor = 0;

  (void)c.send("one");
  (void)c.send("two");
  c.s.key(key::NamedKey::Enter);
  (void)c.frame();
  c.s.type("draft");
  (void)c.frame();
  std::vector<std::string> shown;
  for (const auto k : {key::NamedKey::ArrowUp, key::NamedKey::ArrowUp, key::NamedKey::ArrowUp,
                       key::NamedKey::ArrowDown, key::NamedKey::ArrowDown}) {
    c.s.key(k);
    (void)c.frame();
    shown.push_back(c.chat.input.text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"two", "one", "one", "two", "draft"}));
  EXPECT_EQ(c.chat.input.cursor, 5U);
  EXPECT_FALSE(c.chat.history_browsing);
  // A typed character ends browsing, the text kept.
  c.s.key(key::NamedKey::ArrowUp);
  (void)c.frame();
  c.s.type("!");
  (void)c.frame();
  EXPECT_FALSE(c.chat.history_browsing);
  EXPECT_EQ(c.chat.input.text, "two!");
}

// ---- the log's rows and scrolling

// 100 lines of 20 nine-character words: 6 words a row at width 550, so
// four rows a line, 400 rows, 11 of them visible.
struct LongLog : Chat {
  LongLog() {
    for (int i = 0; i < 100; ++i) {
      std::string line;
      for (int w = 0; w < 20; ++w) line += fmt::format("{}{:03d}w{:02d}xyz", w ? " " : "", i, w);
      chat.add_chat(line);
    }
  }
  // The log rows drawn, each as its words without spaces.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (const auto& t : frame().texts) {
      if (t.size() > 1) out.push_back(t);
    }
    return out;
  }
  static std::string row(int line, int first_word, int words) {
    std::string out;
    for (int w = first_word; w < first_word + words; ++w)
      out += fmt::format("{:03d}w{:02d}xyz", line, w);
    return out;
  }
  void wheel(double lines) { s.ctx.handle_event(key::Wheel{key::WheelUnit::Line, 0.0, lines}); }
};

TEST(ChatWindowFrames, LogScrollsByWholeWrappedRows) {
  LongLog c;
  c.s.pointer(100, 450);
  auto rows = c.rows();
  ASSERT_EQ(rows.size(), 11U) << "only the visible rows are drawn";
  EXPECT_EQ(rows.back(), LongLog::row(99, 18, 2));
  EXPECT_EQ(rows.front(), LongLog::row(97, 6, 6));

  // Wheel up three rows (2.5 rounds away from zero to 3).
  c.wheel(2.5);
  rows = c.rows();
  EXPECT_EQ(c.state().scroll, 3U);
  EXPECT_EQ(rows.back(), LongLog::row(99, 0, 6));

  // Never past rows − visible.
  c.wheel(1000);
  rows = c.rows();
  EXPECT_EQ(c.state().scroll, 389U);
  EXPECT_EQ(rows.front(), LongLog::row(0, 0, 6));
  c.click(545, 410);  // the up arrow
  (void)c.frame();
  EXPECT_EQ(c.state().scroll, 389U);
  c.click(545, 406 + 168 - 7);  // the down arrow
  (void)c.frame();
  EXPECT_EQ(c.state().scroll, 388U);
  c.wheel(-1000);
  (void)c.rows();
  EXPECT_EQ(c.state().scroll, 0U);
  c.click(545, 410);
  (void)c.frame();
  EXPECT_EQ(c.state().scroll, 1U);
}

// The full log drops its oldest line with each new one, between frames too.
TEST(ChatWindowFrames, LinesAddedBetweenFramesAreTheNewestRows) {
  LongLog c;
  c.s.pointer(100, 450);
  (void)c.rows();
  c.chat.add_chat("newest1");
  c.chat.add_chat("newest2");
  const auto rows = c.rows();
  ASSERT_EQ(rows.size(), 11U);
  EXPECT_EQ(rows[10], "newest2");
  EXPECT_EQ(rows[9], "newest1");
  EXPECT_EQ(rows[8], LongLog::row(99, 18, 2));
}

TEST(ChatWindowFrames, ThumbDragScrollsAlongTheTrack) {
  LongLog c;
  (void)c.frame();
  c.state().scroll = 389;
  (void)c.frame();
  // At the top: the thumb starts 14 below the log's top; the track is 140.
  c.s.pointer(547, 406 + 16);
  c.s.press();
  (void)c.frame();
  c.s.pointer(547, 406 + 16 + 70);
  (void)c.frame();
  EXPECT_EQ(c.state().scroll, 195U);  // 389 − 194.5, halves away from zero
  c.s.pointer(547, 406 + 16 + 500);
  (void)c.frame();
  EXPECT_EQ(c.state().scroll, 0U);
  c.s.release();
  (void)c.frame();
}

TEST(ChatWindowFrames, ThumbOnAShortLogStaysInRange) {
  // A log of 28 pixels has no track: the drag's row saturates instead of
  // reaching an undefined conversion.
  LongLog c;
  (void)c.frame();
  c.state().log_height = 28;
  c.state().scroll = 5;
  (void)c.frame();
  const Rect r = *c.chat.rect;
  c.s.pointer(547, r.y + 10);
  c.s.press();
  (void)c.frame();
  c.s.pointer(547, r.y + 30);
  (void)c.frame();
  EXPECT_LE(c.state().scroll, 400U - 1U);
  c.s.release();
  (void)c.frame();
}

// On a surface narrower than 550 (a 640 x 480 window at 125 % leaves
// 512 x 384) the window is as wide as the surface: its arrows and its two
// buttons stand on it and answer clicks, its lines wrap to its width, and
// it is 550 wide again once the surface is.
TEST(ChatWindowFrames, OnANarrowSurfaceItsArrowsAndButtonsWork) {
  LongLog c;
  c.s.ctx.screen_size = {512, 384};
  (void)c.frame();
  ASSERT_TRUE(c.chat.rect);
  EXPECT_EQ(*c.chat.rect, (Rect{0, 190, 512, 190}));
  const auto controls = ChatWindow::controls(*c.chat.rect);
  ASSERT_TRUE(controls.scroll_up && controls.scroll_down);
  for (const Rect& part : {*controls.scroll_up, *controls.scroll_down, controls.channel_button,
                           controls.size_button}) {
    EXPECT_LE(part.x + part.width, 512.0F);
  }
  const auto centre = [](const Rect& r) {
    return std::pair{r.x + r.width / 2, r.y + r.height / 2};
  };
  // Rows wrap to 504: still six words a row.
  const auto rows = c.rows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), LongLog::row(99, 18, 2));
  const auto [ux, uy] = centre(*controls.scroll_up);
  c.click(ux, uy);
  (void)c.frame();
  EXPECT_EQ(c.state().scroll, 1U);
  const auto [dx, dy] = centre(*controls.scroll_down);
  c.click(dx, dy);
  (void)c.frame();
  EXPECT_EQ(c.state().scroll, 0U);
  const auto [cx, cy] = centre(controls.channel_button);
  c.click(cx, cy);
  (void)c.frame();
  EXPECT_TRUE(c.state().channel_menu_open);
  c.click(cx, cy);
  (void)c.frame();
  const auto [sx, sy] = centre(controls.size_button);
  c.click(sx, sy);
  (void)c.frame();
  EXPECT_EQ(ChatWindow::get_size_index(c.s.cache), 6U);
  EXPECT_FLOAT_EQ(c.chat.rect->y + c.chat.rect->height, 380.0F) << "the bottom edge stays";

  c.s.ctx.screen_size = {800, 600};
  (void)c.frame();
  EXPECT_FLOAT_EQ(c.chat.rect->width, 550.0F);
}

// ---- menus and fields

TEST(ChatWindowFrames, ChannelMenuChoosesAndClosesOnAPressOutside) {
  Chat c;
  c.chat.whisper_name.text = "Bo";
  c.chat.whisper_name.cursor = 2;
  (void)c.frame();
  const float s = 550.0F / 600.0F;
  const float button_x = 554.0F - 4.0F * s - 22.0F;
  c.click(button_x + 5, 580 + 5);
  (void)c.frame();
  EXPECT_TRUE(c.state().channel_menu_open);
  // A press outside closes it, also one the world takes.
  c.click(300, 100);
  (void)c.frame();
  EXPECT_FALSE(c.state().channel_menu_open);
  EXPECT_EQ(c.chat.whisper_name.text, "Bo");
  c.click(button_x + 5, 580 + 5);
  (void)c.frame();
  ASSERT_TRUE(c.state().channel_menu_open);
  c.world_click(300, 100);
  (void)c.frame();
  EXPECT_FALSE(c.state().channel_menu_open);
  // Open again: the menu is 72 wide, its right edge 10 past the button's
  // left, its rows 16 high over the button's top − 48.
  c.click(button_x + 5, 580 + 5);
  const auto open = c.frame();
  ASSERT_TRUE(test_support::find_text(open.calls(), "Party").has_value());
  c.click(button_x + 10 - 36, 580 - 48 + 16 + 8);
  (void)c.frame();
  EXPECT_FALSE(c.state().channel_menu_open);
  EXPECT_EQ(c.state().channel, ChatChannel::Party);
  EXPECT_TRUE(c.chat.whisper_name.text.empty());
  EXPECT_EQ(c.chat.whisper_name.cursor, 0U);
}

TEST(ChatWindowFrames, RecentNamesListFillsTheNameField) {
  Chat c;
  (void)c.frame();
  c.s.key(key::NamedKey::Enter);
  (void)c.frame();
  // With no names the button does nothing.
  const float s = 550.0F / 600.0F;
  const float names_x = 4.0F + 97.0F * s + 2.0F;
  c.click(names_x, 585);
  (void)c.frame();
  EXPECT_FALSE(c.chat.names_open);

  c.chat.remember_whisper("Ana");
  c.chat.remember_whisper("Bo");
  c.click(names_x, 585);
  (void)c.frame();
  EXPECT_TRUE(c.chat.names_open);
  // A press the world takes closes the list.
  c.world_click(300, 100);
  (void)c.frame();
  EXPECT_FALSE(c.chat.names_open);
  c.click(names_x, 585);
  (void)c.frame();
  ASSERT_TRUE(c.chat.names_open);
  // Rows of 16 above the input row: "Bo" then "Ana".
  const auto list = c.frame();
  ASSERT_TRUE(test_support::find_text(list.calls(), "Ana").has_value());
  c.click(30, 574 - 16 + 8);
  (void)c.frame();
  EXPECT_FALSE(c.chat.names_open);
  EXPECT_EQ(c.chat.whisper_name.text, "Ana");
  EXPECT_EQ(c.chat.whisper_name.cursor, 3U);
  EXPECT_EQ(c.chat.focused_field, ChatWindow::kNameFieldId);
  EXPECT_EQ(c.focus(), ChatWindow::kNameFieldId);

  // Tab switches between the two fields.
  c.s.key(key::NamedKey::Tab);
  (void)c.frame();
  EXPECT_EQ(c.chat.focused_field, ChatWindow::kMessageFieldId);
  EXPECT_EQ(c.focus(), ChatWindow::kMessageFieldId);
  c.s.key(key::NamedKey::Tab);
  (void)c.frame();
  EXPECT_EQ(c.focus(), ChatWindow::kNameFieldId);
}

// ---- textures

TEST(ChatWindowFrames, SameEventsWithAndWithoutTexturesAndTheLookFlagRestored) {
  for (const bool textures : {false, true}) {
    for (const bool sentinel : {false, true}) {
      Chat c;
      c.chat.set_has_grf_textures(textures);
      c.s.textures_loaded = sentinel;
      bool after = !sentinel;
      for (int i = 0; i < 2; ++i) {
        (void)c.s.frame([&](ui_core::UiFrame& f) {
          (void)c.chat.build(f, c.records.data());
          after = f.textures_loaded;
        });
      }
      EXPECT_EQ(after, sentinel) << textures;
      const auto sent = c.send("/gc hi");
      ASSERT_EQ(sent.size(), 1U);
      EXPECT_EQ(line_of(sent[0]), "/gc hi");
      // Textured: the arrows are the archive's pictures.
      const auto f = c.frame();
      const bool pictures = std::any_of(f.calls().begin(), f.calls().end(), [](const auto& call) {
        return test_support::image_of(call).ends_with("dialscr_up.bmp");
      });
      EXPECT_EQ(pictures, textures);
    }
  }
}

TEST(ChatWindowFrames, TextureListInOrderAndKnownToTheArchive) {
  const std::string folder = "data/texture/유저인터페이스/basic_interface/";
  const std::vector<std::string> expected = {
      folder + "dialog_bg.bmp",    folder + "dialscr_up.bmp",  folder + "dialscr_down.bmp",
      folder + "dialog_btn0.bmp",  folder + "dialog_btn1.bmp", folder + "dialog_btn2.bmp",
      folder + "sys_base_off.bmp",
  };
  const auto paths = ChatWindow::grf_texture_paths();
  ASSERT_EQ(std::vector<std::string>(paths.begin(), paths.end()), expected);
  const auto known = kelvanor::resources::all_static_paths();
  for (const auto& path : expected) {
    EXPECT_NE(std::find(known.begin(), known.end(), path), known.end()) << path;
  }
}

TEST(ChatWindowFrames, ScrollArrowsTextureLessLook) {
  Chat c;
  const auto f = c.frame();
  // The up arrow at (540, 406), 14 x 14, in its idle shade.
  bool found = false;
  for (const auto& shape : test_support::shapes(f.calls())) {
    if (shape.bounds == Rect{540, 406, 14, 14}) {
      test_support::expect_color(shape.top, {0.3F, 0.3F, 0.4F, 1.0F});
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace kelvanor::ui_component::game::chat_window_test
