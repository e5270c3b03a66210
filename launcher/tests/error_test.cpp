#include <merovance/error.hpp>

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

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

// Files are kept whole in the chain, named from the game folder once it is
// known, and shortened only when shown; texts that merely hold a path stay.
TEST(Error, FilesAreNamedFromTheGameFolderAndShortenedWhenShown) {
  const std::filesystem::path game = "/srv/game";
  const std::string long_name(300, 'n');
  struct Case {
    const char* name;
    Error error;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"a file inside", Error("denied").in_file(game / "data/data.grf").context("falha"),
       "falha: data/data.grf: denied"},
      {"the folder itself", Error("denied").in_file(game), "a pasta do jogo: denied"},
      {"a file outside", Error("denied").in_file("/srv/gamer/x"), "/srv/gamer/x: denied"},
      {"a reason about a file", Error::about_file("o destino", game / "bin"), "o destino: bin"},
      {"a path inside a message", Error("cliente: " + (game / "c").string()),
       "cliente: /srv/game/c"},
      {"a long name", Error("denied").in_file(game / long_name),
       merovance::shorten_middle(long_name) + ": denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto error = c.error;
    EXPECT_EQ(to_string(std::move(error).relative_to(game)), c.shown);
  }
}

TEST(ShortenMiddle, KeepsBothEndsOfALongTextWithinTheLimit) {
  const std::string a200(200, 'a');
  std::string digits;
  for (int i = 0; i < 30; ++i) digits += "0123456789";  // 300 characters
  std::string cedillas;
  for (int i = 0; i < 300; ++i) cedillas += "ç";
  struct Case {
    const char* name;
    std::string text;
    std::size_t max_chars;
    std::string shortened;
  };
  const std::vector<Case> cases = {
      {"short", "data/data.grf", 200, "data/data.grf"},
      {"at the limit", a200, 200, a200},
      {"one past the limit", a200 + "b", 200,
       std::string(99, 'a') + "…" + std::string(99, 'a') + "b"},
      // 99 characters, the ellipsis, the last 100.
      {"digits", digits, 200, digits.substr(0, 99) + "…" + digits.substr(200)},
      {"two-byte characters", cedillas, 200,
       cedillas.substr(0, 2 * 99) + "…" + cedillas.substr(2 * 200)},
      {"bytes that start no character", std::string(300, '\x80'), 5, "\x80\x80…\x80\x80"},
      {"a small limit", "abcdefgh", 5, "ab…gh"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(merovance::shorten_middle(c.text, c.max_chars), c.shortened);
  }
}

}  // namespace
}  // namespace error_test
