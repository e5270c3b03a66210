// The character's skills and hotkeys: the skill list and its updates, a
// skill added or granted by an item, the hotkey bar, the auto-spell choices
// and a refused action; with the reading of a skill list's records, which
// the guild and companion skill lists share.
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/messages/movement.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {
namespace {

namespace ev = game::event;
namespace pk = packets;
using models::enums::SkillTargetType;
using pk::PacketVer;

void skill_list(const pk::PacketZcSkillinfoList& m, PacketVer, Events& out) {
  push(out, ev::SkillListReceived{parse_skill_info_list(m.skill_list)});
}

template <class M>
void skill_updated(const M& m, PacketVer, Events& out) {
  push(out, ev::SkillUpdated{skill_of(M::type_desc().name, m.skid), m.level, m.spcost,
                             m.attack_range, m.upgradable});
}

// A single skill needs a target type the client knows to be usable.
template <class M>
std::optional<SkillTargetType> target_of(const pk::SKILLINFO& data, Events& out) {
  auto target = SkillTargetType::try_from_value(static_cast<std::uint32_t>(data.atype));
  if (target) return *target;
  push_unknown_code(out, M::type_desc().name, "target type", data.atype);
  return std::nullopt;
}

void skill_added(const pk::PacketZcAddSkill& m, PacketVer, Events& out) {
  const auto& d = m.data;
  const auto target = target_of<pk::PacketZcAddSkill>(d, out);
  if (!target) return;
  push(out, ev::SkillAdded{skill_of(pk::PacketZcAddSkill::type_desc().name,
                                    static_cast<std::uint16_t>(d.skid)),
                           d.level, d.spcost, d.attack_range, d.upgradable != 0, *target});
}

void item_skill(const pk::PacketZcAutorunSkill& m, PacketVer, Events& out) {
  const auto& d = m.data;
  const auto target = target_of<pk::PacketZcAutorunSkill>(d, out);
  if (!target) return;
  push(out, ev::ItemSkillGranted{skill_of(pk::PacketZcAutorunSkill::type_desc().name,
                                          static_cast<std::uint16_t>(d.skid)),
                                 d.level, d.spcost, d.attack_range, *target});
}

// Empty slots are kept: an entry's place is its slot on the bar.
template <class M>
void hotkeys(const M& m, PacketVer, Events& out) {
  ev::HotkeysReceived event;
  event.entries.reserve(m.short_cut_key.size());
  for (const auto& key : m.short_cut_key)
    event.entries.push_back({key.is_skill, key.id, key.count});
  push(out, std::move(event));
}

void auto_spells(const pk::PacketZcAutospelllist& m, PacketVer, Events& out) {
  ev::AutoSpellListReceived event;
  for (const std::int32_t id : m.skid) {
    if (id == 0) continue;
    if (const auto skill =
            skill_of(pk::PacketZcAutospelllist::type_desc().name, static_cast<std::uint32_t>(id)))
      event.skills.push_back(*skill);
  }
  push(out, std::move(event));
}

void action_failure(const pk::PacketZcActionFailure& m, PacketVer, Events& out) {
  push(out, ev::ActionFailed{m.error_code});
}

}  // namespace

std::vector<game::event::SkillInfo> parse_skill_info_list(
    std::span<const packets::SKILLINFO> records) {
  std::vector<game::event::SkillRow> rows;
  rows.reserve(records.size());
  for (const auto& record : records)
    rows.push_back(game::event::SkillRow{bits16(record.skid), bits16(record.level),
                                         bits16(record.spcost), bits16(record.attack_range),
                                         static_cast<std::uint8_t>(record.upgradable),
                                         static_cast<std::uint32_t>(record.atype)});
  return game::event::skill_list_from_rows(rows);
}

void register_skill_list_translations(TranslationTable& table) {
  table.on<pk::PacketZcSkillinfoList, skill_list>();
  table.on<pk::PacketZcSkillinfoUpdate, skill_updated<pk::PacketZcSkillinfoUpdate>>();
  table.on<pk::PacketZcSkillinfoUpdate2, skill_updated<pk::PacketZcSkillinfoUpdate2>>();
  table.on<pk::PacketZcAddSkill, skill_added>();
  table.on<pk::PacketZcAutorunSkill, item_skill>();
  table.on<pk::PacketZcShortcutKeyList, hotkeys<pk::PacketZcShortcutKeyList>>();
  table.on<pk::PacketZcShortcutKeyListV2, hotkeys<pk::PacketZcShortcutKeyListV2>>();
  table.on<pk::PacketZcAutospelllist, auto_spells>();
  table.on<pk::PacketZcActionFailure, action_failure>();
}

}  // namespace kelvanor::network::handler
