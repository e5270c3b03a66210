#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/storage_password_window.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kelvanor::ui_component::storage_password_window_test {
namespace {

namespace events = ::kelvanor::game::event;
using events::GameEventKind;
using game::StoragePasswordWindow;
using test_support::event_kinds;
using test_support::GameRecords;
using test_support::Screen;
using ui_core::event::NamedKey;

struct PasswordScreen {
  Screen s;
  GameRecords records;
  StoragePasswordWindow window;

  auto frame() { return s.windows_frame(records.data(), window); }
  explicit PasswordScreen(bool new_mode) {
    window.open_with(new_mode);
    frame();  // the first field takes the keyboard
  }
  void type(std::string_view text) {
    s.type(text);
    frame();
  }
  auto enter() {
    s.key(NamedKey::Enter);
    return frame();
  }
  auto tab() {
    s.key(NamedKey::Tab);
    frame();
    return s.cache.get<ui_core::FocusState>(ui_core::state_id::kFocusState)->id;
  }
};

TEST(StoragePasswordWindow, EnterModeChecksTheLengthInCharacters) {
  struct Case {
    const char* what;
    std::string typed;
    std::string message;  // empty: sent
    std::string field;    // what the field holds afterwards
  };
  const Case cases[] = {
      {"empty", "", "Enter your password.", ""},
      {"three characters", "abc", "Use 4 to 8 characters.", "abc"},
      {"four characters", "abcd", "", ""},
      {"eight characters", "abcdefgh", "", ""},
      // Typing stops at 8 bytes.
      {"nine characters", "abcdefghi", "", ""},
      // Four two-byte characters fill the 8 bytes and count as four.
      {"four two-byte characters", "éééé", "", ""},
      {"three two-byte characters", "ééé", "Use 4 to 8 characters.", "ééé"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PasswordScreen pw(false);
    for (std::size_t i = 0; i < c.typed.size();) {
      const std::size_t len = (static_cast<unsigned char>(c.typed[i]) & 0x80) != 0 ? 2 : 1;
      pw.type(c.typed.substr(i, len));
      i += len;
    }
    const std::string sent_text = pw.window.password.text;
    const auto f = pw.enter();
    EXPECT_EQ(pw.window.password.text, c.field);
    EXPECT_TRUE(pw.window.open);
    if (!c.message.empty()) {
      EXPECT_TRUE(f.events.empty());
      EXPECT_EQ(pw.window.message, c.message);
      continue;
    }
    ASSERT_EQ(event_kinds(f.events),
              std::vector<GameEventKind>{GameEventKind::SubmitStoragePassword});
    const auto* sent = f.events[0].get_if<events::SubmitStoragePassword>();
    EXPECT_EQ(sent->password, sent_text);
    EXPECT_LE(sent->password.size(), 8U);
    EXPECT_EQ(sent->new_password, "");
    EXPECT_EQ(sent->kind, 0);
    EXPECT_TRUE(pw.window.message.empty());
  }
}

TEST(StoragePasswordWindow, TypingStopsAtEightBytes) {
  PasswordScreen pw(false);
  for (const char* c : {"é", "é", "é", "é", "é"}) pw.type(c);
  EXPECT_EQ(pw.window.password.text, "éééé");
  PasswordScreen plain(false);
  for (const char* c : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) plain.type(c);
  EXPECT_EQ(plain.window.password.text, "12345678");
}

TEST(StoragePasswordWindow, NewModeSendsTheNewPasswordWhenBothMatch) {
  struct Case {
    const char* what;
    std::string first, second;
    std::string message;
  };
  const Case cases[] = {
      {"empty", "", "", "Enter your password."},
      {"short", "abc", "abc", "Use 4 to 8 characters."},
      {"empty confirmation", "abcd", "", "The passwords do not match."},
      {"different", "abcd", "abce", "The passwords do not match."},
      {"matching", "abcd", "abcd", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PasswordScreen pw(true);
    EXPECT_EQ(pw.window.window_size().y, 125);
    pw.type(c.first);
    pw.tab();
    pw.type(c.second);
    const auto f = pw.enter();
    if (!c.message.empty()) {
      EXPECT_TRUE(f.events.empty());
      EXPECT_EQ(pw.window.message, c.message);
      EXPECT_EQ(pw.window.new_password.text, c.first);  // left for correction
      continue;
    }
    ASSERT_EQ(event_kinds(f.events),
              std::vector<GameEventKind>{GameEventKind::SubmitStoragePassword});
    const auto* sent = f.events[0].get_if<events::SubmitStoragePassword>();
    EXPECT_EQ(sent->password, "");
    EXPECT_EQ(sent->new_password, "abcd");
    EXPECT_EQ(sent->kind, 1);
    EXPECT_TRUE(pw.window.new_password.text.empty());
    EXPECT_TRUE(pw.window.confirm.text.empty());
  }
}

TEST(StoragePasswordWindow, TabMovesBetweenTheFieldsOfTheMode) {
  PasswordScreen fresh(true);
  EXPECT_EQ(fresh.tab(), 5004U);
  EXPECT_EQ(fresh.tab(), 5003U);
  EXPECT_EQ(fresh.tab(), 5004U);

  // With no field focused, Tab goes to the first.
  PasswordScreen unfocused(true);
  unfocused.s.cache.set<ui_core::FocusState>(ui_core::state_id::kFocusState, {});
  EXPECT_EQ(unfocused.tab(), 5003U);

  PasswordScreen enter(false);
  EXPECT_EQ(enter.tab(), 5002U);
  EXPECT_EQ(enter.tab(), 5002U);
}

TEST(StoragePasswordWindow, OpeningAgainClearsTextAndMessage) {
  PasswordScreen pw(false);
  pw.type("abc");
  (void)pw.enter();
  EXPECT_EQ(pw.window.message, "Use 4 to 8 characters.");
  auto f = pw.frame();
  EXPECT_TRUE(f.shows("Use4to8characters."));
  EXPECT_TRUE(f.shows("***"));

  pw.window.open_with(true);
  EXPECT_TRUE(pw.window.password.text.empty());
  EXPECT_TRUE(pw.window.message.empty());
  EXPECT_TRUE(pw.window.new_mode);
  f = pw.frame();
  EXPECT_TRUE(f.shows("NewPassword:"));
  EXPECT_TRUE(f.shows("Confirm:"));
  EXPECT_FALSE(f.shows("Use4to8characters."));

  // The message the client core sets is shown until it is replaced.
  pw.window.set_message("Password changed.");
  EXPECT_TRUE(pw.frame().shows("Passwordchanged."));
}

TEST(StoragePasswordWindow, CancelCloseAndEscapeCloseWithoutSending) {
  struct Case {
    const char* what;
    float x, y;  // where to press; none: Escape
    bool escape;
  };
  // The enter-mode window at (260, 180), 240 x 103: the close box at
  // (486, 183), Cancel (42 x 20) at (450, 255).
  const Case cases[] = {
      {"close box", 491, 188, false},
      {"cancel", 471, 265, false},
      {"escape", 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PasswordScreen pw(false);
    pw.type("abcd");
    pw.window.set_message("Wrong password.");
    std::vector<events::GameEvent> out;
    if (c.escape) {
      EXPECT_TRUE(pw.window.wants_escape(pw.records.data()));
      out = pw.window.on_escape(pw.records.data());
    } else {
      pw.s.pointer(c.x, c.y);
      pw.s.press();
      out = pw.frame().events;
    }
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(pw.window.open);
    EXPECT_TRUE(pw.window.password.text.empty());
    EXPECT_TRUE(pw.window.message.empty());
    EXPECT_TRUE(pw.frame().calls().empty());
  }
}

}  // namespace
}  // namespace kelvanor::ui_component::storage_password_window_test
