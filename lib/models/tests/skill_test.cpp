#include <kelvanor/models/enums/skill.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "enum_checks.hpp"

namespace skill_test {
namespace {

using namespace kelvanor::models::enums;
using namespace kelvanor::models::enums::testing;

TEST(SkillAttributeEnums, NamesMatchSeparateExtraction) {
  struct Case {
    const char* type;
    std::size_t count;
    std::size_t want_count;
    std::uint64_t fingerprint;
    std::uint64_t want_fingerprint;
  };
  const Case cases[] = {
      {"SkillState", SkillState::kCount, 28, name_fingerprint<SkillState>(), 0x8c8971db889fd664u},
      {"SkillCastTimeDelayType", SkillCastTimeDelayType::kCount, 3,
       name_fingerprint<SkillCastTimeDelayType>(), 0xebdba23e8aa11b26u},
      {"SkillUnitType", SkillUnitType::kCount, 20, name_fingerprint<SkillUnitType>(),
       0x8cf058ee289e52d3u},
      {"UseSkillFailure", UseSkillFailure::kCount, 65, name_fingerprint<UseSkillFailure>(),
       0x1167721c01054eb9u},
      {"SkillType", SkillType::kCount, 5, name_fingerprint<SkillType>(), 0x4a72efe76ebac2c2u},
      {"SkillFlags", SkillFlags::kCount, 41, name_fingerprint<SkillFlags>(), 0xc0677043c72623a1u},
      {"SkillDamageType", SkillDamageType::kCount, 14, name_fingerprint<SkillDamageType>(),
       0xdfaa9d8418b5012au},
      {"SkillCopyType", SkillCopyType::kCount, 2, name_fingerprint<SkillCopyType>(),
       0x4b50f037b7323b53u},
      {"SkillTargetType", SkillTargetType::kCount, 7, name_fingerprint<SkillTargetType>(),
       0xc20fd4c7fcae1b43u},
      {"SkillTargetType display", SkillTargetType::kCount, 7,
       display_fingerprint<SkillTargetType>(), 0xc84b2dbfb1a770fdu},
      {"SkillDamageFlags", SkillDamageFlags::kCount, 13, name_fingerprint<SkillDamageFlags>(),
       0x4c3d4b12d67500ceu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(c.count, c.want_count);
    EXPECT_EQ(c.fingerprint, c.want_fingerprint);
  }
  EXPECT_EQ(UseSkillFailureClientSideType::kCount, 8u);
}

TEST(SkillAttributeEnums, EveryRowRoundTrips) {
  expect_number_round_trip<SkillState>();
  expect_name_round_trip<SkillState>();
  expect_masks<SkillState>(powers_of_two<std::uint64_t>(28));
  for (auto m : all_members<SkillState>()) EXPECT_EQ(m.value(), m.index());

  expect_name_round_trip<SkillCastTimeDelayType>();
  expect_masks<SkillCastTimeDelayType>(powers_of_two<std::uint64_t>(3));

  expect_name_round_trip<SkillUnitType>();
  expect_masks<SkillUnitType>(powers_of_two<std::uint64_t>(20));

  expect_number_round_trip<UseSkillFailure>();
  expect_name_round_trip<UseSkillFailure>();

  expect_number_round_trip<UseSkillFailureClientSideType>();
  for (auto m : all_members<UseSkillFailureClientSideType>()) EXPECT_EQ(m.value(), m.index() + 1);

  expect_number_round_trip<SkillType>();
  expect_name_round_trip<SkillType>();
  for (auto m : all_members<SkillType>()) EXPECT_EQ(m.value(), m.index() + 1);

  auto flags = powers_of_two<std::uint64_t>(41);
  flags[0] = 0;
  expect_name_round_trip<SkillFlags>();
  expect_masks<SkillFlags>(flags);

  expect_number_round_trip<SkillDamageType>();
  expect_name_round_trip<SkillDamageType>();
  for (auto m : all_members<SkillDamageType>()) EXPECT_EQ(m.value(), m.index() + 1);

  expect_name_round_trip<SkillCopyType>();
  expect_masks<SkillCopyType>(powers_of_two<std::uint64_t>(2));

  expect_name_round_trip<SkillTargetType>();

  auto damage_flags = powers_of_two<std::uint64_t>(13);
  damage_flags[0] = 0;
  expect_name_round_trip<SkillDamageFlags>();
  expect_masks<SkillDamageFlags>(damage_flags);
}

TEST(UseSkillFailure, NumbersWithGaps) {
  // Positions 38 to 64 and their numbers.
  const std::uint64_t tail[] = {40, 43, 50, 51, 52, 53, 54, 57, 60, 70, 71, 72,  73, 74,
                                75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 100, 255};
  for (std::size_t i = 0; i < 38; ++i) EXPECT_EQ(UseSkillFailure::from_index(i)->value(), i);
  for (std::size_t i = 0; i < std::size(tail); ++i) {
    EXPECT_EQ(UseSkillFailure::from_index(38 + i)->value(), tail[i]) << i;
  }
  int accepted = 0;
  for (std::uint64_t v = 0; v < 300; ++v) accepted += UseSkillFailure::try_from_value(v) ? 1 : 0;
  EXPECT_EQ(accepted, 65);
  EXPECT_EQ(error_of(UseSkillFailure::try_from_value(38)),
            "Can't create enum_macro UseSkillFailure for value [38]");
  EXPECT_EQ(UseSkillFailure::from_value(255), UseSkillFailure::Max);
}

TEST(SkillTargetType, PositionAndNumberDiffer) {
  const std::optional<std::uint64_t> numbers[] = {0, 1, 2, 4, std::nullopt, 16, 32};
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    EXPECT_EQ(SkillTargetType::from_index(i)->value(), numbers[i]) << i;
  }
  int accepted = 0;
  for (std::uint64_t v = 0; v < 100; ++v) {
    const auto r = SkillTargetType::try_from_value(v);
    if (!r) continue;
    ++accepted;
    EXPECT_EQ(r->value(), v);
    EXPECT_NE(*r, SkillTargetType::Party);
  }
  EXPECT_EQ(accepted, 6);
  EXPECT_EQ(error_of(SkillTargetType::try_from_value(8)),
            "Can't create enum_macro SkillTargetType for value [8]");
  EXPECT_EQ(SkillTargetType::from_value(4), SkillTargetType::MySelf);
}

TEST(SkillTargetType, NameSelfAndDebugMySelf) {
  const SkillTargetType self = SkillTargetType::MySelf;
  EXPECT_EQ(self.as_str(), "Self");
  EXPECT_EQ(fmt::format("{}", self), "MySelf");
  EXPECT_EQ(to_string(self), "MySelf");
  EXPECT_EQ(SkillTargetType::from_string("Self"), SkillTargetType::MySelf);
  EXPECT_EQ(error_of(SkillTargetType::from_string("MySelf")),
            "Can't create enum_macro SkillTargetType for value [MySelf]");
  EXPECT_EQ(fmt::format("{}", SkillTargetType(SkillTargetType::Party)), "Party");
}

TEST(SkillAttributeEnums, SpotRefusals) {
  EXPECT_EQ(error_of(SkillType::try_from_value(0)),
            "Can't create enum_macro SkillType for value [0]");
  EXPECT_FALSE(SkillDamageType::try_from_value(0));
  EXPECT_EQ(SkillType::from_value(5), SkillType::Passive);

  EXPECT_EQ(SkillFlags::from_flag(0), SkillFlags::Permanent);
  EXPECT_EQ(error_of(SkillFlags::try_from_flag(1)),
            "Can't create enum_macro SkillFlags for value [1]");
  EXPECT_EQ(SkillFlags::from_flag(33554432), SkillFlags::Max);
  EXPECT_EQ(SkillDamageFlags::from_flag(0), SkillDamageFlags::Nodamage);
  EXPECT_FALSE(SkillDamageFlags::try_from_flag(1));

  EXPECT_EQ(SkillState::from_flag(1), SkillState::None);
  EXPECT_EQ(error_of(SkillState::try_from_flag(0)),
            "Can't create enum_macro SkillState for value [0]");
  EXPECT_EQ(SkillUnitType::from_flag(1), SkillUnitType::None);
  EXPECT_FALSE(SkillUnitType::try_from_flag(0));
  // A union of two members' bits is no member.
  EXPECT_FALSE(SkillState::try_from_flag(3));

  EXPECT_FALSE(UseSkillFailureClientSideType::try_from_value(0));
  EXPECT_FALSE(UseSkillFailureClientSideType::try_from_value(9));

  EXPECT_FALSE(SkillCopyType::try_from_string("plagiarism"));
  for (const char* text : {"PLAGIARISM", "plagiarism", "Plagiarism"}) {
    EXPECT_EQ(SkillCopyType::try_from_string_ignore_case(text), SkillCopyType::Plagiarism) << text;
  }
  // Underscores and capitals inside the name are data.
  EXPECT_EQ(SkillDamageType::from_string("Pickup_Item"), SkillDamageType::PickupItem);
  EXPECT_FALSE(SkillDamageType::try_from_string("PickupItem"));
}

}  // namespace
}  // namespace skill_test
