#include <gtest/gtest.h>

#include <tuple>

#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/messages/floor_item.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/messages/movement.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>

#include "skill_records.hpp"
#include "translate.hpp"

namespace kelvanor::network::handler::skill_lists_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using models::enums::SkillEnum;
using models::enums::SkillTargetType;
using testing::kinds;
using testing::one;
using testing::skill_record;
using testing::translate;

constexpr pk::PacketVer kPacketVer = 20120307;
constexpr int kIgnored = 448;
// No skill has this id.
constexpr std::int16_t kUnknownSkillId = 30000;

std::vector<std::uint32_t> ids(const std::vector<ev::SkillInfo>& skills) {
  std::vector<std::uint32_t> out;
  for (const auto& s : skills) out.push_back(s.skill.id());
  return out;
}

TEST(SkillListTranslation, ListLeavesOutUnknownSkillsAndTargets) {
  pk::PacketZcSkillinfoList m;
  m.skill_list = {skill_record(5, 1, 2), skill_record(kUnknownSkillId, 1, 1), skill_record(6, 4, 0),
                  skill_record(7, 3, 1)};
  const auto list = one<ev::SkillListReceived>(m, kPacketVer);
  EXPECT_EQ(ids(list.skills), (std::vector<std::uint32_t>{5, 6}));
  ASSERT_EQ(list.skills.size(), 2u);
  EXPECT_EQ((std::tuple{list.skills[0].upgradable, list.skills[0].target_type}),
            (std::tuple{true, SkillTargetType(SkillTargetType::Target)}));
  EXPECT_EQ((std::tuple{list.skills[1].upgradable, list.skills[1].target_type}),
            (std::tuple{false, SkillTargetType(SkillTargetType::MySelf)}));

  m.skill_list.clear();
  EXPECT_TRUE(one<ev::SkillListReceived>(m, kPacketVer).skills.empty());
}

TEST(SkillListTranslation, SingleSkillsWithUnknownIdsOrTargets) {
  pk::PacketZcAddSkill added;
  added.data = skill_record(5, 2, 3);
  added.data.level = -1;
  const auto a = one<ev::SkillAdded>(added, kPacketVer);
  ASSERT_TRUE(a.skill);
  EXPECT_EQ((std::tuple{a.skill->id(), a.level, a.sp_cost, a.range, a.upgradable, a.target}),
            (std::tuple{5u, -1, 10, 1, true, SkillTargetType(SkillTargetType::Ground)}));
  added.data.skid = kUnknownSkillId;
  EXPECT_EQ(one<ev::SkillAdded>(added, kPacketVer).skill, std::nullopt);
  added.data.atype = 3;
  EXPECT_EQ(kinds(translate(added, kPacketVer)), (std::vector<int>{kIgnored}));

  pk::PacketZcAutorunSkill granted;
  granted.data = skill_record(6, 16, 0);
  const auto g = one<ev::ItemSkillGranted>(granted, kPacketVer);
  ASSERT_TRUE(g.skill);
  EXPECT_EQ((std::tuple{g.skill->id(), g.target}),
            (std::tuple{6u, SkillTargetType(SkillTargetType::Friend)}));
  granted.data.atype = -1;
  EXPECT_EQ(kinds(translate(granted, kPacketVer)), (std::vector<int>{kIgnored}));

  pk::PacketZcSkillinfoUpdate2 updated;
  updated.skid = 60000;
  updated.atype = 99;
  updated.level = 3;
  updated.upgradable = true;
  const auto u = one<ev::SkillUpdated>(updated, kPacketVer);
  EXPECT_EQ((std::tuple{u.skill, u.level, u.upgradable}),
            (std::tuple{std::optional<SkillEnum>{}, 3, true}));
}

std::vector<std::uint32_t> auto_spell_ids(std::array<std::int32_t, 7> skid) {
  pk::PacketZcAutospelllist m;
  m.skid = skid;
  std::vector<std::uint32_t> out;
  for (const SkillEnum skill : one<ev::AutoSpellListReceived>(m, kPacketVer).skills)
    out.push_back(skill.id());
  return out;
}

TEST(SkillListTranslation, AutoSpellChoicesSkipZerosAndUnknownIds) {
  EXPECT_TRUE(auto_spell_ids({0, 0, 0, 0, 0, 0, 0}).empty());
  EXPECT_EQ(auto_spell_ids({0, 5, 0, 6, 0, 0, 0}), (std::vector<std::uint32_t>{5, 6}));
  EXPECT_EQ(auto_spell_ids({-1, 5, 70000, 0, 0, 0, 6}), (std::vector<std::uint32_t>{5, 6}));
}

TEST(SkillListTranslation, HotkeyListsKeepEveryRecord) {
  pk::PacketZcShortcutKeyList empty;
  empty.short_cut_key.resize(27);
  const auto all_empty = one<ev::HotkeysReceived>(empty, kPacketVer);
  ASSERT_EQ(all_empty.entries.size(), 27u);
  for (const auto& entry : all_empty.entries)
    EXPECT_EQ((std::tuple{entry.is_skill, entry.id, entry.count}), (std::tuple{0, 0u, 0}));

  pk::PacketZcShortcutKeyListV2 bar;
  bar.short_cut_key.resize(38);
  bar.short_cut_key[1].is_skill = 1;
  bar.short_cut_key[1].id = 5;
  bar.short_cut_key[1].count = 10;
  bar.short_cut_key[37].id = 501;
  bar.short_cut_key[37].count = -1;
  const auto got = one<ev::HotkeysReceived>(bar, kPacketVer);
  ASSERT_EQ(got.entries.size(), 38u);
  EXPECT_EQ((std::tuple{got.entries[1].is_skill, got.entries[1].id, got.entries[1].count}),
            (std::tuple{1, 5u, 10}));
  EXPECT_EQ((std::tuple{got.entries[37].is_skill, got.entries[37].id, got.entries[37].count}),
            (std::tuple{0, 501u, -1}));
}

pk::RepairitemInfo repair_record(std::int16_t index, std::uint16_t itid, std::uint8_t refine) {
  pk::RepairitemInfo r;
  r.index = index;
  r.itid = itid;
  r.refining_level = refine;
  r.slot.card1 = 4001;
  r.slot.card4 = 4004;
  return r;
}

TEST(ItemServiceTranslation, RefineAndRepairLists) {
  pk::PacketZcNotifyWeaponitemlist refinable;
  refinable.item_list = {repair_record(2, 1201, 4), repair_record(-1, 1202, 0)};
  pk::PacketZcRepairitemlist repairable;
  repairable.item_list = refinable.item_list;
  for (const auto& rows : {one<ev::RefinableItemsReceived>(refinable, kPacketVer).rows,
                           one<ev::RepairableItemsReceived>(repairable, kPacketVer).rows}) {
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ((std::tuple{rows[0].index, rows[0].item_id, rows[0].cards, rows[0].refine}),
              (std::tuple{2, 1201, std::array<std::uint16_t, 4>{4001, 0, 0, 4004}, 4}));
    EXPECT_EQ((std::tuple{rows[1].index, rows[1].item_id}), (std::tuple{65535, 1202}));
  }
}

TEST(ItemServiceTranslation, ServiceResults) {
  pk::PacketZcAckItemrefining refined;
  refined.item_index = 3;
  refined.result = 0;
  refined.refining_level = 0x0107;
  const auto r = one<ev::ItemRefineResult>(refined, kPacketVer);
  EXPECT_EQ((std::tuple{r.index, r.result, r.refine_level}), (std::tuple{3, 0, 7}));

  pk::PacketZcItemcompositionList cards;
  cards.itidlist = {2, 5, 9};
  const auto targets = one<ev::CardInsertListReceived>(cards, kPacketVer);
  EXPECT_EQ((std::tuple{targets.inventory_indices, targets.card_index}),
            (std::tuple{std::vector<std::uint16_t>{2, 5, 9}, 0}));

  for (const auto& [result, success] : {std::pair{0, true}, {1, false}}) {
    pk::PacketZcAckItemidentify identified;
    identified.index = 4;
    identified.result = result;
    pk::PacketZcAckItemrepair repaired;
    repaired.index = 4;
    repaired.result = result;
    EXPECT_EQ(one<ev::ItemIdentified>(identified, kPacketVer).success, success);
    EXPECT_EQ(one<ev::ItemRepairResult>(repaired, kPacketVer).success, success);
  }

  pk::PacketZcMakingarrowList arrows;
  arrows.arrow_list.resize(2);
  arrows.arrow_list[0].index = 1750;
  arrows.arrow_list[1].index = -1;
  EXPECT_EQ(one<ev::ArrowListReceived>(arrows, kPacketVer).item_ids,
            (std::vector<std::uint16_t>{1750, 65535}));
  pk::PacketZcMakableitemlist makable;
  makable.info.resize(2);
  makable.info[0].itid = 1101;
  makable.info[0].material_id = {998, 999, 0};
  makable.info[1].itid = 1201;
  EXPECT_EQ(one<ev::MakableItemsReceived>(makable, kPacketVer).item_ids,
            (std::vector<std::uint16_t>{1101, 1201}));
}

}  // namespace
}  // namespace kelvanor::network::handler::skill_lists_test
