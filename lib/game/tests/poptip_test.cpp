#include <kelvanor/game/poptip.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace poptip_test {
namespace {

using kelvanor::game::poptip::PoptipStack;

std::vector<std::string> texts(const PoptipStack& stack) {
  std::vector<std::string> out;
  for (const auto& tip : stack.tips) out.push_back(tip.text);
  return out;
}

TEST(PoptipStack, AtMostTwoNewestFirst) {
  PoptipStack stack;
  stack.push("saved");
  stack.tick(1.0f);
  stack.push("saved");  // the same text twice: one tip, fresh
  EXPECT_EQ(texts(stack), std::vector<std::string>{"saved"});
  EXPECT_EQ(stack.tips[0].age, 0.0f);

  stack.push("one");
  stack.push("two");
  EXPECT_EQ(texts(stack), (std::vector<std::string>{"two", "one"}));
  stack.push("one");  // moves to the front; nothing else is dropped
  EXPECT_EQ(texts(stack), (std::vector<std::string>{"one", "two"}));
}

TEST(PoptipStack, GoneAtFourSeconds) {
  const std::pair<float, std::size_t> cases[] = {{3.99f, 1}, {4.0f, 0}, {10.0f, 0}};
  for (auto [seconds, left] : cases) {
    SCOPED_TRACE(seconds);
    PoptipStack stack;
    stack.push("tip");
    stack.tick(seconds);
    EXPECT_EQ(stack.tips.size(), left);
  }
}

}  // namespace
}  // namespace poptip_test
