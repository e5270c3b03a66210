// The messages of the quest log: the list, the missions, a quest added or
// removed, hunt progress, a quest switched on or off and a quest mark over
// an NPC; with the reading of a quest's hunting objectives.
#include <algorithm>

#include <kelvanor/game/events/production.hpp>
#include <kelvanor/packets/messages/mail_auction_quest.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {

namespace ev = game::event;
namespace pk = packets;
using pk::PacketVer;

std::vector<game::QuestObjective> mission_objectives(std::span<const pk::PacketZcMissionHunt> hunts,
                                                     std::int16_t count) {
  const std::size_t n =
      std::min<std::size_t>(count > 0 ? static_cast<std::size_t>(count) : 0, hunts.size());
  std::vector<game::QuestObjective> objectives;
  objectives.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto& hunt = hunts[i];
    objectives.push_back(
        {cstr(hunt.mob_name), hunt.mob_gid, static_cast<std::uint32_t>(hunt.hunt_count), 0});
  }
  return objectives;
}

namespace {

std::optional<std::int32_t> end_time(std::int32_t value) {
  if (value > 0) return value;
  return std::nullopt;
}

void quest_list(const pk::PacketZcAllQuestList& m, PacketVer, Events& out) {
  std::vector<game::QuestListEntry> entries;
  entries.reserve(m.quest_list.size());
  for (const auto& r : m.quest_list) entries.push_back({r.quest_id, r.active});
  push(out, ev::QuestListReceived{std::move(entries)});
}

void quest_missions(const pk::PacketZcAllQuestMission& m, PacketVer, Events& out) {
  std::vector<game::QuestMissionData> missions;
  missions.reserve(m.quest_mission_list.size());
  for (const auto& r : m.quest_mission_list) {
    game::QuestMissionData mission;
    mission.objectives = mission_objectives(r.hunt, r.count);
    mission.quest_id = r.quest_id;
    mission.end_time = end_time(r.quest_end_time);
    missions.push_back(std::move(mission));
  }
  push(out, ev::QuestMissionsReceived{std::move(missions)});
}

void quest_added(const pk::PacketZcAddQuest& m, PacketVer, Events& out) {
  game::QuestMissionData mission;
  mission.objectives = mission_objectives(m.hunt, m.count);
  mission.quest_id = m.quest_id;
  mission.end_time = end_time(m.quest_end_time);
  push(out, ev::QuestAdded{std::move(mission)});
}

void quest_removed(const pk::PacketZcDelQuest& m, PacketVer, Events& out) {
  push(out, ev::QuestRemoved{m.quest_id});
}

void hunt_progress(const pk::PacketZcUpdateMissionHunt& m, PacketVer, Events& out) {
  std::vector<game::QuestHuntEntry> entries;
  entries.reserve(m.mob_hunt_list.size());
  for (const auto& r : m.mob_hunt_list)
    entries.push_back({r.quest_id, r.mob_gid, r.count, r.max_count});
  push(out, ev::QuestHuntUpdated{std::move(entries)});
}

void active_changed(const pk::PacketZcActiveQuest& m, PacketVer, Events& out) {
  push(out, ev::QuestActiveChanged{m.quest_id, m.active});
}

void npc_effect(const pk::PacketZcQuestNotifyEffect& m, PacketVer, Events& out) {
  push(out, ev::QuestMarkShown{m.npc_id, m.x_pos, m.y_pos, m.effect,
                               static_cast<std::uint8_t>(static_cast<std::uint16_t>(m.atype))});
}

}  // namespace

void register_quest_translations(TranslationTable& table) {
  table.on<pk::PacketZcAllQuestList, quest_list>();
  table.on<pk::PacketZcAllQuestMission, quest_missions>();
  table.on<pk::PacketZcAddQuest, quest_added>();
  table.on<pk::PacketZcDelQuest, quest_removed>();
  table.on<pk::PacketZcUpdateMissionHunt, hunt_progress>();
  table.on<pk::PacketZcActiveQuest, active_changed>();
  table.on<pk::PacketZcQuestNotifyEffect, npc_effect>();
}

}  // namespace kelvanor::network::handler
