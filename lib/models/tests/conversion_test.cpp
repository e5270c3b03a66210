// The contract every generated enumeration shares, seen through a few of them:
// the plain forms log their refusal, members behave as plain values.
#include <kelvanor/common/log.hpp>
#include <kelvanor/models/enums/client_effect_icon.hpp>
#include <kelvanor/models/enums/skill.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>

#include <gtest/gtest.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/sinks/ostream_sink.h>

#include <sstream>
#include <unordered_set>

#include "enum_checks.hpp"

namespace conversion_test {
namespace {

using namespace kelvanor::models::enums;
using namespace kelvanor::models::enums::testing;

class PlainConversions : public ::testing::Test {
 protected:
  void SetUp() override {
    auto filter = kelvanor::common::parse_log_filter("info");
    ASSERT_TRUE(filter);
    ASSERT_TRUE(kelvanor::common::install_logging(
        *filter, std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)));
  }

  // The stream dies with the fixture: later tests must not log into it.
  void TearDown() override {
    auto filter = kelvanor::common::parse_log_filter("info");
    ASSERT_TRUE(filter);
    ASSERT_TRUE(kelvanor::common::install_logging(*filter,
                                                  std::make_shared<spdlog::sinks::null_sink_mt>()));
  }

  std::string logged() {
    kelvanor::common::logger("kelvanor_models::enums::skill")->flush();
    kelvanor::common::logger("kelvanor_models::enums::client_effect_icon")->flush();
    kelvanor::common::logger("kelvanor_models::enums::skill_enums")->flush();
    return out_.str();
  }

  std::ostringstream out_;
};

TEST_F(PlainConversions, LogTheRefusalAndReturnIt) {
  const auto r = SkillType::from_value(0);
  EXPECT_EQ(error_of(r), "Can't create enum_macro SkillType for value [0]");
  EXPECT_FALSE(SkillFlags::from_flag(4096 + 1));
  EXPECT_FALSE(ClientEffectIcon::from_string_ignore_case("Nope"));
  EXPECT_FALSE(SkillEnum::from_name("NOPE"));
  const auto text = logged();
  EXPECT_NE(text.find("error kelvanor_models::enums::skill: Can't create enum_macro SkillType "
                      "for value [0]"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Can't create enum_macro SkillFlags for value [4097]"), std::string::npos);
  EXPECT_NE(text.find("error kelvanor_models::enums::client_effect_icon: Can't create enum_macro "
                      "ClientEffectIcon for value [Nope]"),
            std::string::npos);
  EXPECT_NE(text.find("error kelvanor_models::enums::skill_enums: unknown skill with name NOPE"),
            std::string::npos);
}

TEST_F(PlainConversions, TryFormsLogNothing) {
  EXPECT_FALSE(SkillType::try_from_value(0));
  EXPECT_FALSE(SkillEnum::try_from_value(0));
  EXPECT_FALSE(ClientEffectIcon::try_from_string("x"));
  EXPECT_EQ(logged(), "");
}

TEST(EnumMembers, ArePlainValues) {
  static_assert(sizeof(SkillType) == 1);
  static_assert(sizeof(SkillEnum) == 2);
  static_assert(sizeof(ClientEffectIcon) == 2);
  constexpr SkillType a = SkillType::Support;
  static_assert(a.index() == 3);
  static_assert(!SkillType::from_index(SkillType::kCount));
  std::unordered_set<SkillEnum> skills = {SkillEnum::NvBasic, SkillEnum::SmBash,
                                          SkillEnum::NvBasic};
  EXPECT_EQ(skills.size(), 2u);
  switch (a) {
    case SkillType::Support:
      break;
    default:
      ADD_FAILURE();
  }
}

}  // namespace
}  // namespace conversion_test
