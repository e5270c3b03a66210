#include <kelvanor/models/enums/client_effect_icon.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "enum_checks.hpp"

namespace skill_enums_test {
namespace {

using kelvanor::models::enums::ClientEffectIcon;
using kelvanor::models::enums::SkillEnum;
using namespace kelvanor::models::enums::testing;

TEST(SkillEnum, TableMatchesSeparateExtraction) {
  ASSERT_EQ(SkillEnum::kCount, 758u);
  std::uint64_t id_sum = 0, id_weighted = 0;
  std::uint64_t icons = 0, icon_sum = 0, icon_weighted = 0;
  std::uint64_t platinum = 0, platinum_ids = 0, platinum_positions = 0;
  std::vector<std::string_view> names;
  for (auto skill : all_members<SkillEnum>()) {
    id_sum += skill.id();
    id_weighted += skill.index() * skill.id();
    names.push_back(skill.to_name());
    if (skill.client_icon() != SkillEnum::kNoClientIcon) {
      ++icons;
      icon_sum += skill.client_icon();
      icon_weighted += skill.index() * skill.client_icon();
      EXPECT_LT(skill.client_icon(), ClientEffectIcon::kCount);
    }
    if (skill.is_platinium()) {
      ++platinum;
      platinum_ids += skill.id();
      platinum_positions += skill.index();
    }
  }
  EXPECT_EQ(id_sum, 1396270u);
  EXPECT_EQ(id_weighted, 906721162u);
  EXPECT_EQ(fingerprint(names), 0xdff0579bc43d33a4u);
  EXPECT_EQ(icons, 181u);
  EXPECT_EQ(icon_sum, 28264u);
  EXPECT_EQ(icon_weighted, 15962155u);
  EXPECT_EQ(platinum, 44u);
  EXPECT_EQ(platinum_ids, 32947u);
  EXPECT_EQ(platinum_positions, 17539u);
}

TEST(SkillEnum, EveryMemberRoundTripsByIdAndName) {
  std::set<std::string_view> debug_names;
  for (auto skill : all_members<SkillEnum>()) {
    SCOPED_TRACE(std::string(skill.to_name()));
    const int want = static_cast<int>(skill.index());
    EXPECT_EQ(pos(SkillEnum::try_from_value(skill.id())), want);
    EXPECT_EQ(pos(SkillEnum::from_id(skill.id())), want);
    EXPECT_EQ(pos(SkillEnum::from_name(skill.to_name())), want);
    debug_names.insert(skill.debug_name());
  }
  EXPECT_EQ(debug_names.size(), SkillEnum::kCount);
}

TEST(SkillEnum, Exactly758IdsBelong) {
  int accepted = 0;
  for (std::uint32_t id = 0; id <= 10100; ++id) accepted += SkillEnum::try_from_value(id) ? 1 : 0;
  EXPECT_EQ(accepted, 758);
}

TEST(SkillEnum, BandEdges) {
  struct Case {
    std::uint32_t id;
    const char* name;
  };
  const Case cases[] = {
      {1, "NV_BASIC"},         {1019, "SA_ELEMENTWIND"}, {8001, "HLIF_HEAL"},
      {8442, "EL_STONE_RAIN"}, {10000, "GD_APPROVAL"},   {10015, "GD_ITEMEMERGENCYCALL"},
  };
  for (const auto& c : cases) {
    const auto skill = SkillEnum::try_from_value(c.id);
    ASSERT_TRUE(skill) << c.id;
    EXPECT_EQ(skill->to_name(), c.name);
  }
  EXPECT_EQ(SkillEnum(SkillEnum::NvBasic).index(), 0u);
  EXPECT_EQ(SkillEnum(SkillEnum::GdItememergencycall).id(), 10015u);
  EXPECT_EQ(SkillEnum(SkillEnum::GdItememergencycall).index(), 757u);
}

TEST(SkillEnum, RefusesIdsThatAreNoSkill) {
  for (std::uint32_t id : {0u, 82u, 1020u, 8017u, 8443u, 10016u, 4294967295u}) {
    EXPECT_EQ(error_of(SkillEnum::try_from_value(id)),
              "unknown skill with id " + std::to_string(id));
    EXPECT_EQ(error_of(SkillEnum::from_id(id)), "unknown skill with id " + std::to_string(id));
  }
}

TEST(SkillEnum, NameLookupIsExact) {
  EXPECT_EQ(SkillEnum::from_name("NV_BASIC"), SkillEnum::NvBasic);
  for (const char* text : {"nv_basic", " NV_BASIC", "NV_BASIC ", "", "NvBasic"}) {
    EXPECT_EQ(error_of(SkillEnum::from_name(text)), std::string("unknown skill with name ") + text);
  }
}

TEST(SkillEnum, ClientIconIsAMemberIndexNotAProtocolNumber) {
  EXPECT_EQ(SkillEnum(SkillEnum::NvBasic).client_icon(), SkillEnum::kNoClientIcon);
  EXPECT_EQ(SkillEnum(SkillEnum::SmProvoke).client_icon(), ClientEffectIcon::Provoke);
  const auto autocounter = SkillEnum(SkillEnum::KnAutocounter).client_icon();
  EXPECT_EQ(autocounter, 41);
  EXPECT_EQ(ClientEffectIcon::from_index(autocounter)->value(), 43u);
  // The one icon three skills share.
  for (auto m : {SkillEnum::SaVolcano, SkillEnum::SaDeluge, SkillEnum::SaViolentgale}) {
    EXPECT_EQ(SkillEnum(m).client_icon(), 95);
  }
  EXPECT_TRUE(SkillEnum(SkillEnum::NvFirstaid).is_platinium());
  EXPECT_FALSE(SkillEnum(SkillEnum::NvBasic).is_platinium());
}

TEST(SkillEnum, DebugFormIsTheCamelCaseIdentifier) {
  EXPECT_EQ(fmt::format("{}", SkillEnum(SkillEnum::NvBasic)), "NvBasic");
  EXPECT_EQ(fmt::format("{}", SkillEnum(SkillEnum::GdItememergencycall)), "GdItememergencycall");
  EXPECT_EQ(fmt::format("{}", SkillEnum(SkillEnum::MerInvincibleoff2)), "MerInvincibleoff2");
  EXPECT_EQ(fmt::format("{}", SkillEnum(SkillEnum::AmTwilight1)), "AmTwilight1");
  EXPECT_EQ(fmt::format("{}", SkillEnum(SkillEnum::HfliSbr44)), "HfliSbr44");
  EXPECT_EQ(fmt::format("{}", SkillEnum(SkillEnum::MhVolcanicAsh)), "MhVolcanicAsh");
  EXPECT_EQ(fmt::format("[{:>20}]", SkillEnum(SkillEnum::NvBasic)), "[NvBasic]");
}

}  // namespace
}  // namespace skill_enums_test
