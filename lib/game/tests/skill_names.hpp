// Skills by constant name in the game tests: a name the enumeration does not
// know fails the test instead of standing in silently.
#pragma once

#include <kelvanor/models/enums/skill_enums.hpp>

#include <gtest/gtest.h>

#include <string_view>

namespace kelvanor::game::test {

inline models::enums::SkillEnum skill(std::string_view constant) {
  const auto found = models::enums::SkillEnum::from_name(constant);
  EXPECT_TRUE(found) << constant;
  return found ? *found : models::enums::SkillEnum(models::enums::SkillEnum::NvBasic);
}

}  // namespace kelvanor::game::test
