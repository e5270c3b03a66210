#include <kelvanor/game/level_aura.hpp>
#include <kelvanor/game/pk_rank.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace pk_rank_test {
namespace {

using kelvanor::game::pk_rank::pk_rank_hud_quads;
using kelvanor::game::pk_rank::RankHudQuad;

constexpr std::uint64_t kSep = RankHudQuad::kSeparator;

TEST(PkRank, Digits) {
  using kelvanor::game::pk_rank::digits;
  const std::pair<std::uint32_t, std::vector<std::uint64_t>> cases[] = {
      {0, {0}},
      {9, {9}},
      {10, {0, 1}},
      {305, {5, 0, 3}},
      {1000, {0, 0, 0, 1}},
      {12345, {5, 4, 3, 2}},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(digits(value), expected) << value;
}

TEST(PkRank, HudQuads) {
  EXPECT_EQ(pk_rank_hud_quads(3, 12345, 800, 600), (std::vector<RankHudQuad>{{9, 820, 570},
                                                                             {9, 795, 570},
                                                                             {9, 770, 570},
                                                                             {9, 745, 570},
                                                                             {kSep, 720, 560},
                                                                             {3, 695, 550}}));
  EXPECT_EQ(
      pk_rank_hud_quads(12, 7, 800, 600),
      (std::vector<RankHudQuad>{{7, 745, 570}, {kSep, 720, 560}, {2, 695, 550}, {1, 670, 550}}));
  EXPECT_TRUE(pk_rank_hud_quads(0, 10, 800, 600).empty());
  EXPECT_TRUE(pk_rank_hud_quads(3, 0, 800, 600).empty());
  EXPECT_TRUE(pk_rank_hud_quads(-1, -1, 800, 600).empty());
}

TEST(LevelAura, PkRankAuraVisible) {
  using kelvanor::game::level_aura::pk_rank_aura_visible;
  struct Case {
    std::uint8_t type;
    std::uint32_t rank;
    std::uint32_t options;
    bool visible;
  };
  const Case cases[] = {
      {0, 1, 0, true},       {0, 10, 0x0001, true}, {0, 11, 0, false},     {0, 0, 0, false},
      {0, 5, 0x0002, false}, {0, 5, 0x0004, false}, {0, 5, 0x4000, false}, {2, 5, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pk_rank_aura_visible(c.type, c.rank, c.options), c.visible)
        << int{c.type} << " " << c.rank << " " << c.options;
  }
}

}  // namespace
}  // namespace pk_rank_test
