#include <merovance/error.hpp>

#include <gtest/gtest.h>

namespace {

using merovance::Error;

TEST(Error, ChainRendersOutermostFirst) {
  const auto error = Error("root").context("middle").context("outer");
  EXPECT_EQ(error.message(), "outer");
  EXPECT_EQ(to_string(error), "outer: middle: root");
  EXPECT_EQ(to_string(Error("alone")), "alone");
  EXPECT_EQ(to_string(Error("").context("a")), "a: ");
}

}  // namespace
