#include <kelvanor/ai/consts.hpp>
#include <kelvanor/ai/context.hpp>

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace kelvanor::ai::consts_test {
namespace {

// Each enumeration's reading rule over a few in-range values and the
// fallbacks, with the integer the result is written back as.
TEST(TacticEnumerations, ReadAnyIntegerAndWriteTheirOwnForm) {
  const auto basic = [](std::int32_t n) { return to_number(basic_tactic_from_number(n)); };
  const auto chase = [](std::int32_t n) { return to_number(chase_tactic_from_number(n)); };
  const auto ks = [](std::int32_t n) { return to_number(ks_tactic_from_number(n)); };
  const auto kite = [](std::int32_t n) { return to_number(kite_tactic_from_number(n)); };
  const auto skill_class = [](std::int32_t n) { return to_number(skill_class_from_number(n)); };
  const auto cast = [](std::int32_t n) { return to_number(cast_tactic_from_number(n)); };
  const auto pushback = [](std::int32_t n) { return to_number(pushback_tactic_from_number(n)); };
  const auto rescue = [](std::int32_t n) { return to_number(rescue_tactic_from_number(n)); };
  const auto snipe = [](std::int32_t n) { return to_number(snipe_tactic_from_number(n)); };
  const auto friends = [](std::int32_t n) { return to_number(friend_class_from_number(n)); };
  const std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const struct {
    const char* what;
    std::int32_t (*rule)(std::int32_t);
    std::int32_t read;
    std::int32_t written;
  } cases[] = {
      {"basic 6", +basic, 6, 3},
      {"basic 1", +basic, 1, 3},
      {"basic -3", +basic, -3, 3},
      {"basic 16", +basic, 16, 3},
      {"basic -2", +basic, -2, -2},
      {"basic 15", +basic, 15, 15},
      {"chase 7", +chase, 7, -1},
      {"chase 2", +chase, 2, 2},
      {"ks 5", +ks, 5, 0},
      {"ks -1", +ks, -1, -1},
      {"kite 5", +kite, 5, 1},
      {"kite 2", +kite, 2, 2},
      {"class 11", +skill_class, 11, -1},
      {"class 10", +skill_class, 10, 10},
      {"cast 7", +cast, 7, 1},
      {"pushback 3", +pushback, 3, 0},
      {"rescue 6", +rescue, 6, 0},
      {"rescue 5", +rescue, 5, 5},
      {"snipe -1", +snipe, -1, 1},
      {"friend 7", +friends, 7, 10},
      {"friend 5", +friends, 5, 10},
      {"friend 13", +friends, 13, 13},
      {"friend 3", +friends, 3, 3},
      {"friend min", +friends, kMin, 10},
  };
  for (const auto& c : cases) EXPECT_EQ(c.rule(c.read), c.written) << c.what;
}

TEST(TacticEnumerations, SkillUseKeepsEightBitsOfItsCountOrLevel) {
  const struct {
    std::int32_t read;
    SkillUse expected;
    std::int32_t written;
  } cases[] = {
      {0, SkillUse::never(), 0},
      {100, SkillUse::always(), 100},
      {3, SkillUse::uses(3), 3},
      {356, SkillUse::uses(100), 100},  // wraps; written 100, which reads as always
      {256, SkillUse::uses(0), 0},
      {-3, SkillUse::once_at_level(3), -3},
      {-300, SkillUse::once_at_level(44), -44},
      {std::numeric_limits<std::int32_t>::min(), SkillUse::once_at_level(0), 0},
  };
  for (const auto& c : cases) {
    const SkillUse use = skill_use_from_number(c.read);
    EXPECT_EQ(use, c.expected) << c.read;
    EXPECT_EQ(to_number(use), c.written) << c.read;
  }
  EXPECT_EQ(skill_use_from_number(to_number(skill_use_from_number(356))), SkillUse::always());
}

}  // namespace
}  // namespace kelvanor::ai::consts_test
