// The player's pet and pet capturing: capture mode and the roulette's
// result, the pet's properties and state changes (intimacy, hunger,
// accessory, performances), feeding results, the eggs to hatch, and the
// pet's emotions and talk lines; also the act a pet asks for by its hunger
// and intimacy.
//
// Threads: main thread. Failure: none; a pet that is out of view keeps
// only its numbers, and without the talk table a pet says nothing.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/production.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace kelvanor::client_core::events::pet {

// The choose-one window kind of the egg list.
inline constexpr std::uint8_t kHatchKind = 6;
// The emotion numbers a pet act below this value shows; above it, the act
// selects a talk line.
inline constexpr std::uint32_t kTalkActBase = 50000;
// Acts from here on select a talk line too, counted from this value.
inline constexpr std::uint32_t kTalkActHighBase = 90000;
// The first action of the pet's performances, and how long one plays.
inline constexpr std::uint64_t kPerformanceAction = 5;
inline constexpr float kPerformanceMs = 800.0F;
// What an act request sends when the table has nothing for it.
inline constexpr std::int32_t kNoAct = -1;
inline constexpr std::uint8_t kRequestCount = 7;

// The table's rows as text: hunger band, intimacy band, then the seven
// requests' acts (generated from client/data/pet_acts.txt).
[[nodiscard]] std::span<const std::string_view> pet_act_rows();

// The hunger band (0 below 10, 1 below 25, 2 below 75, 3 below 90, else 4)
// and the intimacy band (0 below 100, 1 below 250, 2 below 750, 3 below
// 900, else 4).
[[nodiscard]] std::uint8_t hunger_band(std::uint16_t hunger);
[[nodiscard]] std::uint8_t intimacy_band(std::uint16_t intimacy);

// The act the table gives for the bands and request (0 to 6); `kNoAct`
// for none or for a request beyond the table.
[[nodiscard]] std::int32_t pet_act(std::uint8_t hunger_band, std::uint8_t intimacy_band,
                                   std::uint8_t request);

// The talk table's hunger word and act word of a talk act (50000 and
// above).
[[nodiscard]] std::pair<std::string_view, std::string_view> talk_words(std::uint32_t act);

void on_capture_started(App& app, EventLoop& loop);
void on_capture_result(App& app, EventLoop& loop, const ev::CaptureResult& p);
void on_pet_info(App& app, EventLoop& loop, const ev::PetInfoReceived& p);
void on_pet_fed(App& app, EventLoop& loop, const ev::PetFed& p);
void on_pet_state(App& app, EventLoop& loop, const ev::PetStateChanged& p);
void on_pet_eggs(App& app, EventLoop& loop, const ev::PetEggListReceived& p);
void on_pet_act(App& app, EventLoop& loop, const ev::PetEmoted& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::GameEventKind::CaptureStarted, on_capture_started>(),
    arm<ev::CaptureResult, on_capture_result>(),
    arm<ev::PetInfoReceived, on_pet_info>(),
    arm<ev::PetFed, on_pet_fed>(),
    arm<ev::PetStateChanged, on_pet_state>(),
    arm<ev::PetEggListReceived, on_pet_eggs>(),
    arm<ev::PetEmoted, on_pet_act>(),
};

}  // namespace kelvanor::client_core::events::pet
