#include <merovance/ui_message.hpp>

#include <gtest/gtest.h>

#include <utility>

namespace ui_message_test {
namespace {

using merovance::UiMessage;

TEST(UiQueue, DeliversInOrderAndDropsSendsWithoutAReceiver) {
  auto [sender, receiver] = merovance::ui_channel();
  EXPECT_FALSE(receiver.try_receive().has_value());
  merovance::send_status(sender, "one");
  sender.send(UiMessage{UiMessage::Progress{"f", 1, 2}});
  const auto copy = sender;
  EXPECT_EQ(receiver.try_receive(), (UiMessage{UiMessage::Status{"one"}}));
  EXPECT_EQ(receiver.try_receive(), (UiMessage{UiMessage::Progress{"f", 1, 2}}));
  EXPECT_FALSE(receiver.try_receive().has_value());
  { auto gone = std::move(receiver); }
  merovance::send_status(copy, "nobody listens");  // dropped without a word
}

}  // namespace
}  // namespace ui_message_test
