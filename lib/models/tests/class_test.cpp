#include <kelvanor/models/enums/class.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "enum_checks.hpp"

namespace class_test {
namespace {

using kelvanor::models::enums::EquipClassFlag;
using kelvanor::models::enums::JobName;
using namespace kelvanor::models::enums::testing;

TEST(JobName, TableMatchesSeparateExtraction) {
  ASSERT_EQ(JobName::kCount, 71u);
  EXPECT_EQ(name_fingerprint<JobName>(), 0x07e166c7598bf335u);
  // Runs of positions whose numbers rise by one.
  struct Run {
    std::size_t first_position;
    std::size_t last_position;
    std::uint64_t first_value;
  };
  const Run runs[] = {{0, 12, 0},     {13, 20, 14},   {21, 25, 23},   {26, 38, 4001},
                      {39, 45, 4015}, {46, 58, 4023}, {59, 65, 4037}, {66, 70, 4045}};
  for (const auto& run : runs) {
    for (std::size_t p = run.first_position; p <= run.last_position; ++p) {
      EXPECT_EQ(JobName::from_index(p)->value(), run.first_value + (p - run.first_position)) << p;
    }
  }
  expect_number_round_trip<JobName>();
  expect_name_round_trip<JobName>();
}

TEST(JobName, SpotValuesAndRefusals) {
  for (std::uint64_t v : {13u, 22u, 4014u, 4022u, 4036u, 4044u, 4050u}) {
    EXPECT_EQ(error_of(JobName::try_from_value(v)),
              "Can't create enum_macro JobName for value [" + std::to_string(v) + "]");
  }
  EXPECT_EQ(JobName::try_from_value(4049), JobName::SoulLinker);
  EXPECT_EQ(JobName::try_from_value(14), JobName::Crusader);
  EXPECT_EQ(JobName::from_value(4048)->as_str(), "Star Gladiator Union");

  // Blanks are part of the name.
  EXPECT_EQ(JobName::from_string("Super Novice"), JobName::SuperNovice);
  EXPECT_FALSE(JobName::try_from_string("SuperNovice"));
  EXPECT_FALSE(JobName::try_from_string("star gladiator"));
  EXPECT_EQ(JobName::from_string_ignore_case("star gladiator"), JobName::StarGladiator);
  EXPECT_EQ(JobName::from_string_ignore_case("star gladiator")->value(), 4047u);
}

TEST(JobName, FromMaskCoversEveryClassButOne) {
  std::set<std::size_t> reached;
  int male_masks = 0;
  for (std::uint64_t mask = 0; mask <= 0xFFFF; ++mask) {
    const auto male = JobName::from_mask(mask, true);
    const auto female = JobName::from_mask(mask, false);
    EXPECT_EQ(male.has_value(), female.has_value()) << mask;
    if (!male) continue;
    ++male_masks;
    reached.insert(male->index());
    reached.insert(female->index());
  }
  EXPECT_EQ(male_masks, 67);
  EXPECT_EQ(reached.size(), JobName::kCount - 1);
  EXPECT_EQ(reached.count(JobName::StarGladiatorUnion), 0u);
  // Bits above 16 never make a class.
  EXPECT_FALSE(JobName::from_mask(0x10001, true));
  EXPECT_FALSE(JobName::from_mask(0x8000000000000001u, true));
}

TEST(JobName, FromMaskCells) {
  struct Case {
    std::uint64_t mask;
    bool male;
    std::optional<JobName::Member> job;
  };
  const Case cases[] = {
      {0x1, true, JobName::Novice},
      {0x101, false, JobName::SuperNovice},
      {0x201, true, std::nullopt},
      {0x4001, true, JobName::Wedding},
      {0x1102, true, JobName::LordKnight},
      {0x1202, true, JobName::Paladin},
      {0x4002, true, JobName::Gunslinger},
      {0x208, true, JobName::Bard},
      {0x208, false, JobName::Dancer},
      {0x1208, true, JobName::Clown},
      {0x1208, false, JobName::Gypsy},
      {0x2208, true, JobName::BabyBard},
      {0x2208, false, JobName::BabyDancer},
      {0x4020, false, JobName::SuperBaby},
      {0x4040, true, std::nullopt},
      {0x80, true, JobName::Taekwon},
      {0x180, true, JobName::StarGladiator},
      {0x280, false, JobName::SoulLinker},
      {0x1080, true, std::nullopt},
      {0x2080, true, std::nullopt},
      {0x4080, true, std::nullopt},
      {0x0, true, std::nullopt},
      {0x3, true, std::nullopt},
      {0x100, true, std::nullopt},
      {0x301, true, std::nullopt},
      {0x3001, true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.mask << " male " << c.male);
    const auto job = JobName::from_mask(c.mask, c.male);
    ASSERT_EQ(job.has_value(), c.job.has_value());
    if (job) {
      EXPECT_EQ(*job, *c.job);
    }
  }
}

TEST(EquipClassFlag, TableAndMasks) {
  ASSERT_EQ(EquipClassFlag::kCount, 27u);
  EXPECT_EQ(name_fingerprint<EquipClassFlag>(), 0xf3c9c784560de389u);
  auto masks = powers_of_two<std::uint64_t>(27);
  masks[26] = ~std::uint64_t{0};
  expect_masks<EquipClassFlag>(masks);
  expect_name_round_trip<EquipClassFlag>();
  EXPECT_EQ(error_of(EquipClassFlag::try_from_flag(0)),
            "Can't create enum_macro EquipClassFlag for value [0]");
  EXPECT_EQ(error_of(EquipClassFlag::try_from_flag(4294967295u)),
            "Can't create enum_macro EquipClassFlag for value [4294967295]");
  EXPECT_EQ(EquipClassFlag::from_string("SuperNovice"), EquipClassFlag::SuperNovice);
}

TEST(EquipClassFlag, FlagFromJobName) {
  EXPECT_EQ(EquipClassFlag::flag_from_job_name(JobName::Knight), 0x14000u);
  EXPECT_EQ(EquipClassFlag::flag_from_job_name(JobName::Priest), 6u);
  EXPECT_EQ(EquipClassFlag::flag_from_job_name(JobName::Novice), 1u);
  EXPECT_EQ(EquipClassFlag::flag_from_job_name(JobName::Dancer), (1u << 10) | (1u << 13));
  for (auto job : {JobName::Wedding, JobName::Xmas, JobName::Summer, JobName::SuperBaby}) {
    EXPECT_EQ(EquipClassFlag::flag_from_job_name(job), 0u);
  }
  EXPECT_EQ(EquipClassFlag::flag_from_job_name(JobName::StarGladiator), 8388608u);
  EXPECT_EQ(EquipClassFlag::flag_from_job_name(JobName::StarGladiatorUnion), 8388608u);
  EXPECT_EQ(EquipClassFlag::flag_from_job_name(JobName::SoulLinker), 1u << 22);
  EXPECT_EQ(EquipClassFlag::flag_from_job_name(JobName::Taekwon), 1u << 25);
  EXPECT_EQ(EquipClassFlag::flag_from_job_name(JobName::Ninja), 1u << 21);
  // Advanced and baby classes take the entry of their first-class counterpart.
  for (std::size_t p = 26; p < 66; ++p) {
    const std::size_t base = p < 46 ? p - 26 : p - 46;
    EXPECT_EQ(EquipClassFlag::flag_from_job_name(*JobName::from_index(p)),
              EquipClassFlag::flag_from_job_name(*JobName::from_index(base)))
        << p;
  }
  EXPECT_EQ(EquipClassFlag::flag_from_job_name(JobName::Gypsy),
            EquipClassFlag::flag_from_job_name(JobName::Dancer));
}

}  // namespace
}  // namespace class_test
