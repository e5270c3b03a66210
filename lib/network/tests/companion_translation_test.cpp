#include <gtest/gtest.h>

#include <tuple>

#include <kelvanor/game/events/production.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/messages/companion.hpp>

#include "skill_records.hpp"
#include "translate.hpp"

namespace kelvanor::network::handler::companion_translation_test {
namespace {

namespace ev = game::event;
namespace pk = packets;
using models::enums::SkillEnum;
using test_support::chars;
using testing::kinds;
using testing::one;
using testing::skill_record;
using testing::translate;

constexpr pk::PacketVer kCompanionPv = 20120307;

// Fighting values 1 to 8, in the order of the event's fields.
template <class M>
void fill_companion_fighting_values(M& m) {
  m.atk = 1;
  m.matk = 2;
  m.hit = 3;
  m.critical = 4;
  m.def = 5;
  m.mdef = 6;
  m.flee = 7;
  m.aspd = 8;
}

pk::PacketZcPropertyHomun homunculus_message(std::uint8_t modified) {
  pk::PacketZcPropertyHomun m;
  m.sz_name = chars<24>(U"Lif");
  m.b_modified = modified;
  m.n_level = 12;
  m.n_fullness = 80;
  m.n_relationship = 250;
  m.itid = 6001;
  fill_companion_fighting_values(m);
  m.hp = -1;  // 0xFFFF on the wire
  m.max_hp = 32767;
  m.sp = -32768;
  m.max_sp = 300;
  m.exp = 100000;
  m.max_exp = -2;
  m.skpoint = 9;
  m.atkrange = 10;
  return m;
}

TEST(CompanionTranslation, HomunculusSignExtendsHpAndSpAndReadsTwoFlagBits) {
  const auto h = one<ev::HomunculusInfoReceived>(homunculus_message(0), kCompanionPv);
  EXPECT_EQ(h.name, "Lif");
  EXPECT_EQ((std::tuple{h.hp, h.max_hp, h.sp, h.max_sp, h.exp, h.max_exp}),
            (std::tuple{-1, 32767, -32768, 300, 100000, -2}));
  EXPECT_EQ((std::tuple{h.level, h.fullness, h.relationship, h.item_id}),
            (std::tuple{12, 80, 250, 6001}));
  EXPECT_EQ((std::tuple{h.attack, h.magic_attack, h.hit, h.critical, h.defence, h.magic_defence,
                        h.flee, h.attack_speed, h.skill_points, h.attack_range}),
            (std::tuple{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

  struct Case {
    std::uint8_t modified;
    bool name_changed;
    bool status_flag;
  };
  // Bits above the second are ignored.
  const Case cases[] = {
      {0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}, {0xFC, false, false}};
  for (const auto& c : cases) {
    const auto got = one<ev::HomunculusInfoReceived>(homunculus_message(c.modified), kCompanionPv);
    EXPECT_EQ((std::tuple{got.name_changed, got.status_flag}),
              (std::tuple{c.name_changed, c.status_flag}))
        << int{c.modified};
  }
}

template <class M>
void fill_mercenary(M& m) {
  m.name_ = chars<24>(U"Merc");
  fill_companion_fighting_values(m);
  m.level = 40;
  m.hp = -1;
  m.max_hp = 1000;
  m.sp = 20;
  m.max_sp = 30;
  m.expire_date = 1700000000;
  m.faith = -5;
  m.toal_call_num = 3;
  m.approval_monster_kill_counter = 77;
}

// Both descriptions give the same event; only the first carries the unit id
// and the attack range, and only it is the initial one.
TEST(CompanionTranslation, MercenaryFromBothDescriptions) {
  pk::PacketZcMerInit init;
  fill_mercenary(init);
  init.aid = 110000001;
  init.max_hp = 100000;  // 32-bit in this message
  init.atkrange = 9;
  pk::PacketZcMerProperty property;
  fill_mercenary(property);

  const auto first = one<ev::MercenaryInfoReceived>(init, kCompanionPv);
  const auto later = one<ev::MercenaryInfoReceived>(property, kCompanionPv);
  EXPECT_EQ((std::tuple{first.mercenary_id, first.attack_range, first.max_hp, first.initial}),
            (std::tuple{110000001, 9, 100000, true}));
  EXPECT_EQ((std::tuple{later.mercenary_id, later.attack_range, later.max_hp, later.initial}),
            (std::tuple{0, 0, 1000, false}));
  for (const auto* m : {&first, &later}) {
    EXPECT_EQ(m->name, "Merc");
    EXPECT_EQ(
        (std::tuple{m->hp, m->sp, m->max_sp, m->expiry_date, m->summon_count, m->kill_counter}),
        (std::tuple{-1, 20, 30, 1700000000, 3, 77}));
    EXPECT_EQ((std::tuple{m->level, m->attack, m->magic_attack, m->hit, m->critical, m->defence,
                          m->magic_defence, m->flee, m->attack_speed, m->faith, m->job}),
              (std::tuple{40, 1, 2, 3, 4, 5, 6, 7, 8, -5, 0}));
  }

  // Before the counters were on the wire the attack range still follows the
  // loyalty, and both counters are 0.
  const auto older = one<ev::MercenaryInfoReceived>(init, 20070101);
  EXPECT_EQ((std::tuple{older.attack_range, older.faith, older.summon_count, older.kill_counter}),
            (std::tuple{9, -5, 0, 0}));
}

// The single-value rows: each message, the event it gives and the payload.
TEST(CompanionTranslation, StateFeedingParametersCaptureAndPetRows) {
  pk::PacketZcChangestateMer mer_state;
  mer_state.atype = 9;  // not carried
  mer_state.state = -2;
  mer_state.gid = 6000;
  mer_state.data = -7;
  const auto s = one<ev::MercenaryStateChanged>(mer_state, kCompanionPv);
  EXPECT_EQ((std::tuple{s.companion_id, s.data, s.state}), (std::tuple{6000, -7, -2}));

  pk::PacketZcChangestatePet pet_state;
  pet_state.atype = 3;
  pet_state.gid = 7000;
  pet_state.data = 4;
  const auto p = one<ev::PetStateChanged>(pet_state, kCompanionPv);
  EXPECT_EQ((std::tuple{p.pet_id, p.data, p.type}), (std::tuple{7000, 4, 3}));

  pk::PacketZcPetAct act;
  act.gid = 7000;
  act.data = 12;
  const auto a = one<ev::PetEmoted>(act, kCompanionPv);
  EXPECT_EQ((std::tuple{a.pet_id, a.data}), (std::tuple{7000, 12}));

  struct Feed {
    std::int8_t ret;
    bool success;
  };
  for (const Feed f : {Feed{0, false}, Feed{1, true}, Feed{-1, true}}) {
    pk::PacketZcFeedPet pet;
    pet.c_ret = f.ret;
    pet.itid = 537;
    const auto pf = one<ev::PetFed>(pet, kCompanionPv);
    EXPECT_EQ((std::tuple{pf.item_id, pf.success}), (std::tuple{537, f.success})) << int{f.ret};
    pk::PacketZcFeedMer mer;
    mer.c_ret = f.ret;
    mer.itid = 12000;
    const auto mf = one<ev::MercenaryFed>(mer, kCompanionPv);
    EXPECT_EQ((std::tuple{mf.item_id, mf.success}), (std::tuple{12000, f.success})) << int{f.ret};
    pk::PacketZcTrycaptureMonster capture;
    capture.result = static_cast<std::uint8_t>(f.ret);
    EXPECT_EQ(one<ev::CaptureResult>(capture, kCompanionPv).success, f.success);
  }

  pk::PacketZcMerParChange mer_par;
  mer_par.var = 5;
  mer_par.value = -100;
  const auto mp = one<ev::MercenaryParameterChanged>(mer_par, kCompanionPv);
  EXPECT_EQ((std::tuple{mp.value, mp.parameter_code}), (std::tuple{-100, 5}));
  pk::PacketZcHoParChange ho_par;
  ho_par.var = 0xFFFF;
  ho_par.value = 2000000000;
  const auto hp = one<ev::HomunculusParameterChanged>(ho_par, kCompanionPv);
  EXPECT_EQ((std::tuple{hp.value, hp.parameter_code}), (std::tuple{2000000000, 0xFFFF}));

  EXPECT_EQ(kinds(translate(pk::PacketZcStartCapture{}, kCompanionPv)), std::vector<int>{409});
}

TEST(CompanionTranslation, PetDescriptionAndEggs) {
  pk::PacketZcPropertyPet pet;
  pet.sz_name = chars<24>(U"Poring");
  pet.n_level = 1;
  pet.n_fullness = 90;
  pet.n_relationship = 250;
  pet.itid = 10013;
  pet.job = 1002;
  struct Case {
    std::uint8_t modified;
    bool expected;
  };
  for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{0xFF, true}}) {
    pet.b_modified = c.modified;
    const auto got = one<ev::PetInfoReceived>(pet, kCompanionPv);
    EXPECT_EQ(got.modified, c.expected) << int{c.modified};
    EXPECT_EQ(
        (std::tuple{got.name, got.level, got.fullness, got.relationship, got.item_id, got.class_}),
        (std::tuple{"Poring", 1, 90, 250, 10013, 1002}));
  }
  // Before the class was on the wire the event carries class 0.
  EXPECT_EQ(one<ev::PetInfoReceived>(pet, 20081125).class_, 0);

  pk::PacketZcPeteggList eggs;
  EXPECT_TRUE(one<ev::PetEggListReceived>(eggs, kCompanionPv).inventory_indices.empty());
  for (const std::int16_t index : {2, 0, -1}) {
    pk::PeteggitemInfo egg;
    egg.index = index;
    eggs.egg_list.push_back(egg);
  }
  // Indices keep their 16 bits and their order.
  EXPECT_EQ(one<ev::PetEggListReceived>(eggs, kCompanionPv).inventory_indices,
            (std::vector<std::uint16_t>{2, 0, 65535}));
}

constexpr std::int16_t kCompanionUnknownSkill = 30000;

std::vector<std::uint32_t> companion_skill_ids(const std::vector<ev::SkillInfo>& skills) {
  std::vector<std::uint32_t> out;
  for (const auto& s : skills) out.push_back(s.skill.id());
  return out;
}

// The lists follow the character's skill-list rule: unknown skills and
// unknown target types are left out; updates with an unknown skill still
// come, without their skill.
TEST(CompanionTranslation, SkillListsAndUpdates) {
  const std::vector<pk::SKILLINFO> records = {skill_record(8001, 1, 1),
                                              skill_record(kCompanionUnknownSkill, 1, 0),
                                              skill_record(8002, 3, 0), skill_record(8003, 4, 0)};
  pk::PacketZcHoskillinfoList homun;
  homun.skill_list = records;
  const auto h = one<ev::HomunculusSkillsReceived>(homun, kCompanionPv).skills;
  EXPECT_EQ(companion_skill_ids(h), (std::vector<std::uint32_t>{8001, 8003}));
  ASSERT_FALSE(h.empty());
  EXPECT_TRUE(h[0].upgradable);
  pk::PacketZcMerSkillinfoList mer;
  mer.skill_list = records;
  EXPECT_EQ(companion_skill_ids(one<ev::MercenarySkillsReceived>(mer, kCompanionPv).skills),
            (std::vector<std::uint32_t>{8001, 8003}));

  pk::PacketZcHoskillinfoUpdate ho_update;
  ho_update.skid = 8001;
  ho_update.level = 5;
  ho_update.spcost = -1;
  ho_update.attack_range = 2;
  ho_update.upgradable = true;
  const auto hu = one<ev::HomunculusSkillUpdated>(ho_update, kCompanionPv);
  ASSERT_TRUE(hu.skill);
  EXPECT_EQ((std::tuple{hu.skill->id(), hu.level, hu.sp_cost, hu.range, hu.upgradable}),
            (std::tuple{8001u, 5, -1, 2, true}));

  pk::PacketZcMerSkillinfoUpdate mer_update;
  mer_update.skid = static_cast<std::uint16_t>(kCompanionUnknownSkill);
  mer_update.level = 3;
  const auto mu = one<ev::MercenarySkillUpdated>(mer_update, kCompanionPv);
  EXPECT_EQ((std::tuple{mu.skill, mu.level, mu.upgradable}),
            (std::tuple{std::optional<SkillEnum>{}, 3, false}));
}

}  // namespace
}  // namespace kelvanor::network::handler::companion_translation_test
