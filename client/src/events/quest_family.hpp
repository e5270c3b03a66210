// The quest log and the quest marks over NPCs, marriage and adoption (the
// proposals the player answers, their results and the spouse's name), cut-in
// pictures, the compass marks of the minimap, and the sounds the server asks
// the client to play.
//
// Threads: main thread. Failure: none; a slot, quest or proposal the client
// does not know changes nothing. Server-named files (sounds, pictures) are
// passed on as received: whoever opens them keeps them inside their folders.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/events/social.hpp>

#include <cstdint>

namespace kelvanor::client_core::events::quest_family {

// The marker type that removes a quest mark.
inline constexpr std::int16_t kNoQuestMarker = 9999;
// The cut-in slot that empties all three.
inline constexpr std::uint8_t kAllCutins = 255;

void on_sound_requested(App& app, EventLoop& loop, ev::SoundRequested& p);
void on_compass(App& app, EventLoop& loop, const ev::CompassShown& p);
void on_quest_list(App& app, EventLoop& loop, const ev::QuestListReceived& p);
void on_quest_missions(App& app, EventLoop& loop, const ev::QuestMissionsReceived& p);
void on_quest_added(App& app, EventLoop& loop, const ev::QuestAdded& p);
void on_quest_removed(App& app, EventLoop& loop, const ev::QuestRemoved& p);
void on_quest_hunt(App& app, EventLoop& loop, const ev::QuestHuntUpdated& p);
void on_quest_active(App& app, EventLoop& loop, const ev::QuestActiveChanged& p);
void on_quest_mark(App& app, EventLoop& loop, const ev::QuestMarkShown& p);
void on_couple_name(App& app, EventLoop& loop, ev::CoupleNameReceived& p);
void on_congratulated(App& app, EventLoop& loop, const ev::Congratulated& p);
void on_marriage_proposed(App& app, EventLoop& loop, const ev::MarriageProposed& p);
void on_marriage_started(App& app, EventLoop& loop);
void on_propose_marriage(App& app, EventLoop& loop, const ev::ProposeMarriage& p);
void on_marriage_answer(App& app, EventLoop& loop, const ev::AnswerMarriageProposal& p);
void on_divorced(App& app, EventLoop& loop, const ev::Divorced& p);
void on_illustration(App& app, EventLoop& loop, ev::IllustrationShown& p);
void on_adoption_requested(App& app, EventLoop& loop, const ev::AdoptionRequested& p);
void on_adoption_message(App& app, EventLoop& loop, const ev::AdoptionMessage& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::SoundRequested, on_sound_requested>(),
    arm<ev::CompassShown, on_compass>(),
    arm<ev::QuestListReceived, on_quest_list>(),
    arm<ev::QuestMissionsReceived, on_quest_missions>(),
    arm<ev::QuestAdded, on_quest_added>(),
    arm<ev::QuestRemoved, on_quest_removed>(),
    arm<ev::QuestHuntUpdated, on_quest_hunt>(),
    arm<ev::QuestActiveChanged, on_quest_active>(),
    arm<ev::QuestMarkShown, on_quest_mark>(),
    arm<ev::CoupleNameReceived, on_couple_name>(),
    arm<ev::Congratulated, on_congratulated>(),
    arm<ev::MarriageProposed, on_marriage_proposed>(),
    arm<ev::GameEventKind::MarriageStarted, on_marriage_started>(),
    arm<ev::ProposeMarriage, on_propose_marriage>(),
    arm<ev::AnswerMarriageProposal, on_marriage_answer>(),
    arm<ev::Divorced, on_divorced>(),
    arm<ev::IllustrationShown, on_illustration>(),
    arm<ev::AdoptionRequested, on_adoption_requested>(),
    arm<ev::AdoptionMessage, on_adoption_message>(),
};

}  // namespace kelvanor::client_core::events::quest_family
