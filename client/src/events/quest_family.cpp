#include "events/quest_family.hpp"

#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/models/enums/effect_id.hpp>
#include <kelvanor/network/sender/social_requests.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>

#include <fmt/format.h>

#include <chrono>
#include <string>
#include <utility>

namespace kelvanor::client_core::events::quest_family {

namespace {

namespace ev = game::event;

// The sound stops repeating.
constexpr std::uint8_t kStopSound = 2;
// The sound repeats every interval until stopped.
constexpr std::uint8_t kRepeatSound = 1;

// The quest's title, or `fallback` without the quest table.
std::string quest_title(const App& app, std::uint32_t quest_id, std::string fallback) {
  const auto& table = app.game.game_state.tables.quests;
  return table.quests.empty() ? std::move(fallback) : table.title(quest_id);
}

// Keeps the asking player's ids in `pending` (replacing an earlier
// request) and asks the player, the question naming the asker.
template <class Request>
void ask_family(App& app, PendingIds PendingConfirms::*pending, const Request& request,
                fmt::format_string<const std::string&> question, ConfirmCallback answer) {
  auto& state = app.game.game_state;
  state.confirms.*pending = PendingIds{true, request.aid, request.gid};
  state.arm_confirm(app.world.windows, fmt::format(question, request.name), std::move(answer));
}

}  // namespace

void on_sound_requested(App& app, EventLoop& /*loop*/, ev::SoundRequested& p) {
  auto& repeats = app.game.game_state.schedulers.repeat_sounds;
  if (p.act == kStopSound) {
    repeats.stop(p.file_name);
    return;
  }
  auto& sounds = app.world.sound_queue;
  if (const auto position = app.entity_world_pos(p.naid)) {
    sounds.world_at_depth(p.file_name, *position, 0.0F);
  } else {
    sounds.ui(p.file_name);
  }
  if (p.act == kRepeatSound && p.term != 0) {
    repeats.start(std::move(p.file_name), p.naid, p.term);
  }
}

void on_compass(App& app, EventLoop& /*loop*/, const ev::CompassShown& p) {
  app.game.game_state.minimap_marks.apply(p.id, p.atype, p.x, p.y, p.color, app.now_s());
}

void on_quest_list(App& app, EventLoop& /*loop*/, const ev::QuestListReceived& p) {
  auto& quests = app.game.game_state.quests;
  quests.clear();
  for (const auto& entry : p.entries) quests.set_list_entry(entry.quest_id, entry.active);
}

void on_quest_missions(App& app, EventLoop& /*loop*/, const ev::QuestMissionsReceived& p) {
  for (const auto& mission : p.missions) app.game.game_state.quests.set_mission(mission);
}

void on_quest_added(App& app, EventLoop& /*loop*/, const ev::QuestAdded& p) {
  const auto title = quest_title(app, p.mission.quest_id, "Unknown Quest");
  app.game.game_state.quests.add(p.mission);
  app.world.windows.chat.add_chat(fmt::format("Quest added : {}", title));
}

void on_quest_removed(App& app, EventLoop& /*loop*/, const ev::QuestRemoved& p) {
  (void)app.game.game_state.quests.remove(p.quest_id);
}

void on_quest_hunt(App& app, EventLoop& /*loop*/, const ev::QuestHuntUpdated& p) {
  auto& quests = app.game.game_state.quests;
  for (const auto& hunt : p.entries) {
    std::optional<std::pair<std::string, std::int16_t>> before;
    if (const auto* quest = quests.get(hunt.quest_id)) {
      for (const auto& objective : quest->objectives) {
        if (objective.mob_id != hunt.monster_id) continue;
        // Counts travel as 16-bit values.
        before.emplace(objective.name, static_cast<std::int16_t>(objective.count));
        break;
      }
    }
    quests.update_hunt(hunt);
    if (!before || before->second >= hunt.count) continue;
    app.world.windows.chat.add_chat(fmt::format("Mission [{}], you killed {}. ({}/{})",
                                                quest_title(app, hunt.quest_id, {}), before->first,
                                                hunt.count, hunt.goal));
  }
}

void on_quest_active(App& app, EventLoop& /*loop*/, const ev::QuestActiveChanged& p) {
  app.game.game_state.quests.set_active(p.quest_id, p.active);
}

void on_quest_mark(App& app, EventLoop& /*loop*/, const ev::QuestMarkShown& p) {
  auto& markers = app.game.game_state.sprites.quest_markers;
  if (p.effect == kNoQuestMarker || p.type == 0) {
    markers.erase(p.npc_id);
    return;
  }
  markers.insert_or_assign(
      p.npc_id, QuestMarker{static_cast<std::uint16_t>(p.x), static_cast<std::uint16_t>(p.y),
                            p.effect, p.type});
}

void on_couple_name(App& app, EventLoop& /*loop*/, ev::CoupleNameReceived& p) {
  app.game.game_state.spouse_name = std::move(p.name);
}

void on_congratulated(App& app, EventLoop& /*loop*/, const ev::Congratulated& p) {
  const auto unit = app.game.game_state.world.entities.resolve_key(p.aid);
  app.world.effect_queue.spawn_on(models::enums::EffectId::Colorpaper, unit);
}

void on_marriage_proposed(App& app, EventLoop& /*loop*/, const ev::MarriageProposed& p) {
  ask_family(app, &PendingConfirms::marriage, p, "{} wishes to marry you. Do you accept?",
             confirm::marriage_proposal());
}

void on_marriage_started(App& app, EventLoop& /*loop*/) {
  // The next click on a player proposes.
  app.game.game_state.actions.marriage_proposal_pending = true;
}

void on_propose_marriage(App& app, EventLoop& /*loop*/, const ev::ProposeMarriage& p) {
  app.send_request(
      network::sender::build_marry_request_packet(p.account_id, app.network.packet_version));
}

void on_marriage_answer(App& app, EventLoop& /*loop*/, const ev::AnswerMarriageProposal& p) {
  auto& pending = app.game.game_state.confirms.marriage;
  if (!pending.pending) return;
  // The answer to the one who proposed goes out to the zone that asked,
  // also before a zone moved to accepts the entry.
  const auto proposal = std::exchange(pending, PendingIds{});
  app.send_answer(
      network::sender::build_marry_reply_packet(proposal.first, proposal.second, p.answer ? 1 : 0));
}

void on_divorced(App& app, EventLoop& /*loop*/, const ev::Divorced& p) {
  app.game.game_state.spouse_name.clear();
  app.world.windows.chat.add_system(fmt::format("You have divorced {}.", p.name));
}

void on_illustration(App& app, EventLoop& /*loop*/, ev::IllustrationShown& p) {
  auto& cutins = app.game.game_state.cutins;
  if (p.atype == kAllCutins) {
    cutins = {};
    return;
  }
  if (p.atype >= cutins.size()) return;
  auto& slot = cutins[p.atype];
  if (p.image_name.empty()) {
    slot.reset();
    return;
  }
  app.preload_item_icons({resources::ui::illust::named(p.image_name)});
  slot = std::move(p.image_name);
}

void on_adoption_requested(App& app, EventLoop& /*loop*/, const ev::AdoptionRequested& p) {
  ask_family(app, &PendingConfirms::adoption, p, "{} wishes to adopt you. Do you accept?",
             confirm::adoption());
}

void on_adoption_message(App& app, EventLoop& /*loop*/, const ev::AdoptionMessage& p) {
  const char* line = "Adoption failed.";
  switch (p.msg_no) {
    case 0:
      line = "You cannot adopt more than 1 child.";
      break;
    case 1:
      line = "You must be at least character level 70 in order to adopt someone.";
      break;
    case 2:
      line = "You cannot adopt a married person.";
      break;
    default:
      break;
  }
  app.world.windows.chat.add_system(line);
}

}  // namespace kelvanor::client_core::events::quest_family
