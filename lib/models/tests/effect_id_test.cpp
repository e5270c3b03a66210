#include <kelvanor/models/enums/effect_id.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <new>
#include <set>
#include <string>

#include "enum_checks.hpp"

// Counts the allocations of this test binary, so that a test can show that a
// lookup allocates nothing.
namespace {
std::atomic<std::size_t> g_allocations{0};
}  // namespace

// The replaced operators pair malloc with free; GCC cannot see that and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace effect_id_test {
namespace {

using kelvanor::models::enums::EffectId;
using kelvanor::models::enums::SkillEnum;
using namespace kelvanor::models::enums::testing;

constexpr std::array<std::pair<std::uint64_t, std::uint64_t>, 7> kBlocks = {{
    {0, 707},
    {1000, 1024},
    {1030, 1033},
    {1100, 1124},
    {1200, 1220},
    {1300, 1311},
    {2000, 2027},
}};

bool in_a_block(std::uint64_t n) {
  for (const auto& [first, last] : kBlocks) {
    if (n >= first && n <= last) return true;
  }
  return false;
}

TEST(EffectId, TableMatchesSeparateExtraction) {
  ASSERT_EQ(EffectId::kCount, 823u);
  std::uint64_t weighted = 0;
  std::uint64_t sum = 0;
  std::set<std::uint64_t> numbers;
  std::set<std::string_view> names;
  std::set<std::string_view> variants;
  std::map<std::size_t, int> per_length;
  for (EffectId id : all_members<EffectId>()) {
    weighted += id.index() * id.value();
    sum += id.value();
    numbers.insert(id.value());
    names.insert(id.as_str());
    variants.insert(id.debug_name());
    ++per_length[id.as_str().size()];
  }
  EXPECT_EQ(weighted, 237672656u);
  EXPECT_EQ(sum, 404958u);
  EXPECT_EQ(name_fingerprint<EffectId>(), 0x80f6fecdf35c51f9u);
  EXPECT_EQ(numbers.size(), 823u);
  EXPECT_EQ(names.size(), 823u);
  EXPECT_EQ(variants.size(), 823u);
  const std::map<std::size_t, int> expected_per_length = {
      {6, 12},   {7, 34},  {8, 47},  {9, 72},  {10, 70}, {11, 75}, {12, 101},
      {13, 121}, {14, 91}, {15, 74}, {16, 47}, {17, 25}, {18, 15}, {19, 12},
      {20, 9},   {21, 11}, {22, 2},  {23, 2},  {24, 2},  {25, 1}};
  EXPECT_EQ(per_length, expected_per_length);
}

TEST(EffectId, EveryMemberRoundTrips) {
  expect_number_round_trip<EffectId>();
  expect_name_round_trip<EffectId>();
}

TEST(EffectId, NumbersBelongExactlyInTheSevenBlocks) {
  for (std::uint64_t n = 0; n < 3000; ++n) {
    EXPECT_EQ(EffectId::try_from_value(n).has_value(), in_a_block(n)) << n;
  }
}

TEST(EffectId, NumberConversions) {
  struct Case {
    std::uint64_t value;
    const char* name;  // nullptr: refused
  };
  const Case cases[] = {
      {0, "EF_HIT1"},
      {707, "EF_AIRTEXTURE4"},
      {1000, "EF_CODE_EFFECT_BEGIN"},
      {1005, "EF_TEIHIT1REVERSE"},
      {1024, "EF_CODE_EFFECT_END"},
      {1030, "EF_PROCESS2_BEGIN"},
      {1033, "EF_PROCESS2_END"},
      {1100, "EF_FILE_EFFECT_BEGIN"},
      {1200, "EF_CODE2_EFFECT_BEGIN"},
      {1311, "EF_CODE_EFFECT_END2"},
      {2000, "EF_TEST_EFFECT_BEGIN"},
      {2027, "EF_DECAGILITYBUF"},
      {708, nullptr},
      {999, nullptr},
      {1025, nullptr},
      {1029, nullptr},
      {1034, nullptr},
      {1312, nullptr},
      {2028, nullptr},
      // The whole 64-bit number counts: no wrap to the low 16 bits.
      {65536, nullptr},
      {65537, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const auto id = EffectId::try_from_value(c.value);
    if (c.name) {
      ASSERT_TRUE(id);
      EXPECT_EQ(id->as_str(), c.name);
      EXPECT_EQ(id->value(), c.value);
    } else {
      EXPECT_EQ(error_of(id),
                fmt::format("Can't create enum_macro EffectId for value [{}]", c.value));
    }
  }
  EXPECT_EQ(error_of(EffectId::try_from_value(18446744073709551615u)),
            "Can't create enum_macro EffectId for value [18446744073709551615]");
  // The plain form refuses the same way without stopping the program.
  EXPECT_FALSE(EffectId::from_value(708));
  EXPECT_EQ(EffectId(EffectId::CodeEffectBegin).value(), 1000u);
  EXPECT_EQ(EffectId(EffectId::TestEffectBegin).value(), 2000u);
}

TEST(EffectId, VariantNamesAndTheDebugForm) {
  struct Case {
    EffectId id;
    const char* constant;
    const char* variant;
  };
  const Case cases[] = {
      {EffectId::Hit1, "EF_HIT1", "Hit1"},
      {EffectId::Potion, "EF_POTION_", "Potion"},
      {EffectId::Ef4waybody, "EF_4WAYBODY", "Ef4waybody"},
      {EffectId::Ef05val, "EF_05VAL", "Ef05val"},
      {EffectId::Level992, "EF_LEVEL99_2", "Level992"},
      {EffectId::CodeEffectBegin, "EF_CODE_EFFECT_BEGIN", "CodeEffectBegin"},
      {EffectId::Kv2year, "EF_KV2YEAR", "Kv2year"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.id.as_str(), c.constant);
    EXPECT_EQ(c.id.debug_name(), c.variant);
    EXPECT_EQ(fmt::format("{}", c.id), c.variant);
  }
  // Width, fill and alignment are not applied to the name.
  EXPECT_EQ(fmt::format("{:>20}", EffectId(EffectId::Hit1)), "Hit1");
  EXPECT_EQ(fmt::format("[{:*^30}]", EffectId(EffectId::Potion)), "[Potion]");
}

TEST(EffectId, StringConversions) {
  struct Case {
    std::string text;
    bool ignore_case;
    const char* name;  // nullptr: refused, quoting the text as given
  };
  const std::vector<Case> cases = {
      {"EF_HIT1", false, "EF_HIT1"},
      {"ef_hit1", false, nullptr},
      {"Hit1", false, nullptr},
      {"EF_HIT1 ", false, nullptr},
      {"", false, nullptr},
      {"EF_BOTTOM_DRUMBATTLEFIELD", false, "EF_BOTTOM_DRUMBATTLEFIELD"},
      {"EF_BOTTOM_DRUMBATTLEFIELDX", false, nullptr},
      {"EF_POTION_", false, "EF_POTION_"},
      {"Potion", false, nullptr},
      {"ef_hit1", true, "EF_HIT1"},
      {"Ef_Hit1", true, "EF_HIT1"},
      {"Hit1", true, nullptr},
      {"", true, nullptr},
      // The Kelvin sign lowers to 'k' and changes the byte length.
      {"EF_\xE2\x84\xAAYRIE", true, "EF_KYRIE"},
      {"EF_\xE2\x84\xAAYRIE", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + (c.ignore_case ? " (ignoring case)" : ""));
    const auto id = c.ignore_case ? EffectId::try_from_string_ignore_case(c.text)
                                  : EffectId::try_from_string(c.text);
    if (c.name) {
      ASSERT_TRUE(id);
      EXPECT_EQ(id->as_str(), c.name);
    } else {
      EXPECT_EQ(error_of(id), "Can't create enum_macro EffectId for value [" + c.text + "]");
    }
  }
  EXPECT_EQ(pos(EffectId::from_string("EF_KYRIE")),
            static_cast<int>(EffectId(EffectId::Kyrie).index()));
  EXPECT_FALSE(EffectId::from_string_ignore_case("Kyrie"));
}

TEST(EffectId, ExactLookupsAllocateNothing) {
  const auto members = all_members<EffectId>();
  const std::size_t before = g_allocations.load();
  std::size_t found = 0;
  for (EffectId id : members) {
    found += EffectId::try_from_string(id.as_str()).has_value() ? 1 : 0;
    found += EffectId::try_from_value(id.value()).has_value() ? 1 : 0;
    found += EffectId::try_from_string_ignore_case(id.as_str()).has_value() ? 1 : 0;
    found += id.debug_name().size() > 0 ? 1 : 0;
  }
  EXPECT_EQ(g_allocations.load(), before);
  EXPECT_EQ(found, 4 * EffectId::kCount);
}

std::string effect_of(SkillEnum::Member skill) {
  const auto effect = EffectId::from_skill(skill);
  return effect ? std::string(effect->as_str()) : "none";
}

TEST(EffectId, FromSkill) {
  struct Case {
    SkillEnum::Member skill;
    const char* effect;
  };
  const Case cases[] = {
      {SkillEnum::NvBasic, "none"},
      {SkillEnum::SmSword, "none"},
      {SkillEnum::SmTwohand, "none"},
      {SkillEnum::SmRecovery, "none"},
      {SkillEnum::SmBash, "EF_BASH"},
      {SkillEnum::AcDouble, "EF_BASH"},
      {SkillEnum::NpcCriticalslash, "EF_BASH"},
      {SkillEnum::HwMagicpower, "EF_BASH"},
      {SkillEnum::HvanExplosion, "EF_HITDARK"},
      {SkillEnum::HvanChaotic, "none"},
      {SkillEnum::HvanInstruct, "none"},
      {SkillEnum::AllWewish, "EF_TEIHIT1REVERSE"},
      {SkillEnum::PrSanctuary, "EF_PIERCE"},
      {SkillEnum::AmBerserkpitcher, "EF_POTION_"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(effect_of(c.skill), c.effect) << SkillEnum(c.skill).to_name();
  }
  const auto last = SkillEnum(SkillEnum::HvanExplosion).index();
  ASSERT_EQ(last, 632u);
  for (std::size_t i = last + 1; i < SkillEnum::kCount; ++i) {
    EXPECT_FALSE(EffectId::from_skill(*SkillEnum::from_index(i))) << i;
  }
}

TEST(EffectId, FromSkillTableCounts) {
  int with_effect = 0;
  std::map<std::string_view, int> uses;
  for (SkillEnum skill : all_members<SkillEnum>()) {
    if (const auto effect = EffectId::from_skill(skill)) {
      ++with_effect;
      ++uses[effect->as_str()];
    }
  }
  EXPECT_EQ(with_effect, 304);
  EXPECT_EQ(uses.size(), 272u);
  std::map<int, std::set<std::string_view>> by_count;
  for (const auto& [name, count] : uses) by_count[count].insert(name);
  EXPECT_EQ(by_count[4], (std::set<std::string_view>{"EF_BASH", "EF_THROWITEM2"}));
  EXPECT_EQ(by_count[3], (std::set<std::string_view>{"EF_SPRAYPOND", "EF_BOWLINGSELF",
                                                     "EF_DOUBLEGUMGANG2", "EF_ATTACKENERGY2"}));
  EXPECT_EQ(by_count[2].size(), 18u);
  EXPECT_EQ(by_count.size(), 4u);
}

}  // namespace
}  // namespace effect_id_test
