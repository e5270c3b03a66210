#include <kelvanor/ai/settings_records.hpp>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "key_hash.hpp"

namespace kelvanor::ai::settings_records_test {
namespace {

template <class Record>
std::uint32_t records_key_hash(const auto& members) {
  test::KeyListHash hash;
  for (const SettingMember<Record>& m : members) hash.add(m.key);
  return hash.value();
}

// The sum of the integer defaults, and that the default record holds every
// table default.
template <class Record>
std::int64_t records_int_default_sum(const auto& members) {
  const Record record{};
  std::int64_t sum = 0;
  for (const SettingMember<Record>& m : members) {
    if (m.int_member != nullptr) {
      EXPECT_EQ(record.*(m.int_member), static_cast<std::int32_t>(m.default_value)) << m.key;
      sum += record.*(m.int_member);
    } else {
      EXPECT_EQ(record.*(m.float_member), static_cast<float>(m.default_value)) << m.key;
    }
  }
  return sum;
}

// Against figures taken separately from the tables: count, a hash of the
// keys in order and the sum of the integer defaults.
TEST(SettingsRecords, KeyListsAndDefaultsMatchASeparateExtraction) {
  EXPECT_EQ(kHomunConfigMembers.size(), 132U);
  EXPECT_EQ(records_key_hash<HomunConfig>(kHomunConfigMembers), 0xb4cb9fb0U);
  EXPECT_EQ(records_int_default_sum<HomunConfig>(kHomunConfigMembers), 17869);
  EXPECT_EQ(kMercConfigMembers.size(), 83U);
  EXPECT_EQ(records_key_hash<MercConfig>(kMercConfigMembers), 0x7b2ebd9dU);
  EXPECT_EQ(records_int_default_sum<MercConfig>(kMercConfigMembers), 11818);

  const HomunConfig homunculus;
  EXPECT_EQ(homunculus.aggro_hp, 60);
  EXPECT_EQ(homunculus.aggro_sp, 0);
  EXPECT_EQ(homunculus.cast_time_ratio, 0.8F);
  EXPECT_EQ(MercConfig{}.cast_time_ratio, 0.8F);
}

TEST(SettingsRecords, MercenaryDefaultsDifferOnlyWhereListed) {
  const HomunConfig homunculus;
  const MercConfig mercenary;
  const std::set<std::string_view> differing = {"AoEReserveSP",     "ProvokeOwnerMobbed",
                                                "RestXOff",         "ChaseSPPauseSP",
                                                "ChaseSPPauseTime", "StationaryMoveBounds"};
  int shared = 0;
  for (const auto& m : kMercConfigMembers) {
    const auto* h = std::find_if(kHomunConfigMembers.begin(), kHomunConfigMembers.end(),
                                 [&](const auto& candidate) { return candidate.key == m.key; });
    if (h == kHomunConfigMembers.end()) continue;
    ++shared;
    EXPECT_EQ(m.default_value != h->default_value, differing.contains(m.key)) << m.key;
  }
  EXPECT_EQ(shared, 71);
  EXPECT_EQ(kMercConfigMembers.size() - shared, 12U);
  EXPECT_EQ(mercenary.aoe_reserve_sp, 0);
  EXPECT_EQ(homunculus.aoe_reserve_sp, 1);
  EXPECT_EQ(mercenary.provoke_owner_mobbed, 0);
  EXPECT_EQ(mercenary.rest_x_off, -2);
  EXPECT_EQ(mercenary.chase_sp_pause_sp, 0);
  EXPECT_EQ(mercenary.chase_sp_pause_time, 0);
  EXPECT_EQ(mercenary.stationary_move_bounds, 12);
  EXPECT_EQ(homunculus.stationary_move_bounds, 14);
}

}  // namespace
}  // namespace kelvanor::ai::settings_records_test
