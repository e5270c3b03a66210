// The messages about the character's companions: the homunculus and the
// mercenary (their descriptions, state, feeding, parameters and skills),
// monster capture, and the pet (its description, feeding, state, eggs and
// acts).
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/packets/messages/companion.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {
namespace {

namespace ev = game::event;
namespace pk = packets;
using pk::PacketVer;

// HP, SP and the fighting values, named alike in the homunculus's and the
// mercenary's descriptions. HP and SP are signed 16-bit in some messages and
// 32-bit in others: either way they are widened with their sign, so -1
// stays -1.
template <class E, class M>
void copy_fighting_values(const M& m, E& e) {
  e.hp = m.hp;
  e.max_hp = m.max_hp;
  e.sp = m.sp;
  e.max_sp = m.max_sp;
  e.attack = m.atk;
  e.magic_attack = m.matk;
  e.hit = m.hit;
  e.critical = m.critical;
  e.defence = m.def;
  e.magic_defence = m.mdef;
  e.flee = m.flee;
  e.attack_speed = m.aspd;
}

void homunculus_info(const pk::PacketZcPropertyHomun& m, PacketVer, Events& out) {
  ev::HomunculusInfoReceived e;
  e.name = cstr(m.sz_name);
  copy_fighting_values(m, e);
  e.exp = m.exp;
  e.max_exp = m.max_exp;
  e.level = m.n_level;
  e.fullness = m.n_fullness;
  e.relationship = m.n_relationship;
  e.item_id = m.itid;
  e.skill_points = m.skpoint;
  e.attack_range = m.atkrange;
  e.name_changed = (m.b_modified & 0x01) != 0;
  e.status_flag = (m.b_modified & 0x02) != 0;
  push(out, std::move(e));
}

void companion_state(const pk::PacketZcChangestateMer& m, PacketVer, Events& out) {
  push(out, ev::MercenaryStateChanged{m.gid, m.data, m.state});
}

void companion_fed(const pk::PacketZcFeedMer& m, PacketVer, Events& out) {
  push(out, ev::MercenaryFed{m.itid, m.c_ret != 0});
}

// The fields both mercenary descriptions share.
template <class M>
ev::MercenaryInfoReceived mercenary_common(const M& m) {
  ev::MercenaryInfoReceived e;
  e.name = cstr(m.name_);
  copy_fighting_values(m, e);
  e.expiry_date = m.expire_date;
  e.summon_count = m.toal_call_num;
  e.kill_counter = m.approval_monster_kill_counter;
  e.level = m.level;
  e.faith = m.faith;
  return e;
}

void mercenary_init(const pk::PacketZcMerInit& m, PacketVer, Events& out) {
  auto e = mercenary_common(m);
  e.mercenary_id = m.aid;
  e.attack_range = m.atkrange;
  e.initial = true;
  push(out, std::move(e));
}

// The later description has no unit id and no attack range: both stay 0.
void mercenary_property(const pk::PacketZcMerProperty& m, PacketVer, Events& out) {
  push(out, mercenary_common(m));
}

void mercenary_parameter(const pk::PacketZcMerParChange& m, PacketVer, Events& out) {
  push(out, ev::MercenaryParameterChanged{m.value, m.var});
}

void homunculus_parameter(const pk::PacketZcHoParChange& m, PacketVer, Events& out) {
  push(out, ev::HomunculusParameterChanged{m.value, m.var});
}

void homunculus_skills(const pk::PacketZcHoskillinfoList& m, PacketVer, Events& out) {
  push(out, ev::HomunculusSkillsReceived{parse_skill_info_list(m.skill_list)});
}

void mercenary_skills(const pk::PacketZcMerSkillinfoList& m, PacketVer, Events& out) {
  push(out, ev::MercenarySkillsReceived{parse_skill_info_list(m.skill_list)});
}

// An unknown skill id still gives the update, without its skill.
template <class E, class M>
void companion_skill_updated(const M& m, PacketVer, Events& out) {
  push(out,
       E{skill_of(M::type_desc().name, m.skid), m.level, m.spcost, m.attack_range, m.upgradable});
}

void capture_started(const pk::PacketZcStartCapture&, PacketVer, Events& out) {
  push_kind(out, ev::GameEventKind::CaptureStarted);
}

void capture_result(const pk::PacketZcTrycaptureMonster& m, PacketVer, Events& out) {
  push(out, ev::CaptureResult{m.result != 0});
}

// Versions before the pet's class was on the wire give class 0.
void pet_info(const pk::PacketZcPropertyPet& m, PacketVer, Events& out) {
  push(out, ev::PetInfoReceived{cstr(m.sz_name), m.n_level, m.n_fullness, m.n_relationship, m.itid,
                                m.job, m.b_modified != 0});
}

void pet_fed(const pk::PacketZcFeedPet& m, PacketVer, Events& out) {
  push(out, ev::PetFed{m.itid, m.c_ret != 0});
}

void pet_state(const pk::PacketZcChangestatePet& m, PacketVer, Events& out) {
  push(out, ev::PetStateChanged{m.gid, m.data, m.atype});
}

void pet_eggs(const pk::PacketZcPeteggList& m, PacketVer, Events& out) {
  ev::PetEggListReceived e;
  e.inventory_indices.reserve(m.egg_list.size());
  for (const auto& egg : m.egg_list) e.inventory_indices.push_back(bits16(egg.index));
  push(out, std::move(e));
}

void pet_act(const pk::PacketZcPetAct& m, PacketVer, Events& out) {
  push(out, ev::PetEmoted{m.gid, m.data});
}

}  // namespace

void register_companion_translations(TranslationTable& table) {
  table.on<pk::PacketZcPropertyHomun, homunculus_info>();
  table.on<pk::PacketZcChangestateMer, companion_state>();
  table.on<pk::PacketZcFeedMer, companion_fed>();
  table.on<pk::PacketZcMerInit, mercenary_init>();
  table.on<pk::PacketZcMerProperty, mercenary_property>();
  table.on<pk::PacketZcMerParChange, mercenary_parameter>();
  table.on<pk::PacketZcHoParChange, homunculus_parameter>();
  table.on<pk::PacketZcHoskillinfoList, homunculus_skills>();
  table.on<pk::PacketZcHoskillinfoUpdate,
           companion_skill_updated<ev::HomunculusSkillUpdated, pk::PacketZcHoskillinfoUpdate>>();
  table.on<pk::PacketZcMerSkillinfoList, mercenary_skills>();
  table.on<pk::PacketZcMerSkillinfoUpdate,
           companion_skill_updated<ev::MercenarySkillUpdated, pk::PacketZcMerSkillinfoUpdate>>();
  table.on<pk::PacketZcStartCapture, capture_started>();
  table.on<pk::PacketZcTrycaptureMonster, capture_result>();
  table.on<pk::PacketZcPropertyPet, pet_info>();
  table.on<pk::PacketZcFeedPet, pet_fed>();
  table.on<pk::PacketZcChangestatePet, pet_state>();
  table.on<pk::PacketZcPeteggList, pet_eggs>();
  table.on<pk::PacketZcPetAct, pet_act>();
}

}  // namespace kelvanor::network::handler
