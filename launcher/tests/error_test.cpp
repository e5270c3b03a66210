#include <merovance/error.hpp>

#include <gtest/gtest.h>

namespace error_test {
namespace {

using merovance::Error;

TEST(Error, ChainRendersOutermostFirst) {
  const auto error = Error("root").context("middle").context("outer");
  EXPECT_EQ(error.message(), "outer");
  EXPECT_EQ(to_string(error), "outer: middle: root");
  EXPECT_EQ(to_string(Error("alone")), "alone");
  EXPECT_EQ(to_string(Error("").context("a")), "a: ");
}

TEST(Error, ControlCharactersAreShownEscaped) {
  struct Case {
    std::string text;
    const char* shown;
  };
  const Case cases[] = {
      {std::string("x\0.grf", 6), "x\\0.grf"},
      {"a\x1b[31mb\x7f", "a\\x1b[31mb\\x7f"},
      {"tab\there\nnew\r", "tab\\x09here\\x0anew\\x0d"},
      {"data\\DATA.GRF Ação…", "data\\DATA.GRF Ação…"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(merovance::escape_controls(c.text), c.shown);
    EXPECT_EQ(to_string(Error(c.text).context("falha")), std::string("falha: ") + c.shown);
  }
}

}  // namespace
}  // namespace error_test
