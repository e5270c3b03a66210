// The chat window's log: the typed lines' colours and kinds, and the cap
// on its length.
#include <kelvanor/ui_component/game/chat_window.hpp>

#include <gtest/gtest.h>

#include <string>

namespace kelvanor::ui_component::game::chat_window_test {
namespace {

using Line = ChatWindow::ChatLine;

TEST(ChatWindowLog, TypedLinesCarryTheirColourAndKind) {
  ChatWindow chat;
  chat.add_notice("n");
  chat.add_error("e");
  chat.add_chat("c");
  chat.add_own_chat("o");
  chat.add_chat_colored("y", {1.0F, 1.0F, 0.0F, 1.0F});
  chat.add_message("m", {0.5F, 0.5F, 0.5F, 1.0F}, 4);
  const std::vector<Line> expected = {
      {"n", {1.0F, 1.0F, 1.0F, 1.0F}, 0}, {"e", {1.0F, 0.1F, 0.1F, 1.0F}, 0},
      {"c", {1.0F, 1.0F, 1.0F, 1.0F}, 1}, {"o", {0.0F, 1.0F, 0.0F, 1.0F}, 1},
      {"y", {1.0F, 1.0F, 0.0F, 1.0F}, 1}, {"m", {0.5F, 0.5F, 0.5F, 1.0F}, 4},
  };
  EXPECT_EQ(chat.lines, expected);
}

TEST(ChatWindowLog, KeepsTheNewestHundredLinesInOrder) {
  ChatWindow chat;
  for (int i = 0; i < 150; ++i) chat.add_notice(std::to_string(i));
  ASSERT_EQ(chat.lines.size(), 100U);
  EXPECT_EQ(chat.lines.front().text, "50");
  EXPECT_EQ(chat.lines.back().text, "149");
}

}  // namespace
}  // namespace kelvanor::ui_component::game::chat_window_test
