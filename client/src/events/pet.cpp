#include "events/pet.hpp"

#include "events/production.hpp"
#include "events/waits.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/formats/text.hpp>
#include <kelvanor/game/emotion.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/item_list_selection_window.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core {

namespace events::pet {

namespace {

namespace ev = game::event;
using ui_component::game::ListRow;

auto& pet_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::pet");
  return logger;
}

constexpr std::size_t kBands = 5;
using ActTable = std::array<std::array<std::array<std::int32_t, kRequestCount>, kBands>, kBands>;

// The rows read once; a malformed row is logged and leaves its acts at
// `kNoAct`, so that a bad table sends nothing rather than a wrong act.
ActTable build_act_table() {
  ActTable table;
  for (auto& by_intimacy : table) {
    for (auto& acts : by_intimacy) acts.fill(kNoAct);
  }
  for (const auto row : pet_act_rows()) {
    std::array<std::int32_t, 2 + kRequestCount> values{};
    std::size_t count = 0;
    const char* at = row.data();
    const char* const end = row.data() + row.size();
    bool good = true;
    while (at != end && good) {
      if (*at == ' ') {
        ++at;
        continue;
      }
      std::int32_t value = 0;
      const auto [next, error] = std::from_chars(at, end, value);
      good = error == std::errc{} && count < values.size();
      if (good) values[count++] = value;
      at = next;
    }
    if (!good || count != values.size() || values[0] < 0 || values[0] >= 5 || values[1] < 0 ||
        values[1] >= 5) {
      pet_log()->error("Pet act table: bad row \"{}\"", row);
      continue;
    }
    auto& acts = table[static_cast<std::size_t>(values[0])][static_cast<std::size_t>(values[1])];
    std::copy(values.begin() + 2, values.end(), acts.begin());
  }
  return table;
}

constexpr std::array<std::string_view, 10> kHungerWords = {
    "hungry", "bit_hungry", "noting", "full",   "so_full",
    "noting", "noting",     "noting", "noting", "noting"};
constexpr std::array<std::string_view, 10> kActWords = {
    "feeding",  "hunting", "danger",   "dead",     "normal",
    "perfor_s", "levelup", "perfor_1", "perfor_2", "perfor_3"};

// The number of band limits the value reaches (0 to 4).
std::uint8_t band_below(std::uint16_t value, const std::array<std::uint16_t, 4>& limits) {
  return static_cast<std::uint8_t>(
      std::count_if(limits.begin(), limits.end(), [value](auto limit) { return value >= limit; }));
}

// The performance action offset of a performance value: 1 below 2, the
// value for 2 and 3, 0 from 4 on.
std::uint64_t performance_offset(std::int32_t value) {
  if (value < 2) return 1;
  if (value <= 3) return static_cast<std::uint64_t>(value);
  return 0;
}

// The talk line of a talk act for the pet's unit, when the table has one.
std::optional<std::string> talk_line(const App& app, const game::Entity* unit, std::uint32_t act) {
  const auto& table = app.game.game_state.pet_talk;
  if (!table) return std::nullopt;
  const auto pet_name =
      unit != nullptr && unit->name ? formats::unicode_lower(*unit->name) : std::string();
  const auto [hunger, act_word] = talk_words(act);
  const auto* lines = table->lines(pet_name, hunger, act_word);
  if (lines == nullptr || lines->empty()) return std::nullopt;
  const auto since_start =
      std::chrono::duration_cast<std::chrono::nanoseconds>(app.time.now() - app.time.start);
  const auto ticks = static_cast<std::uint64_t>(std::max<std::int64_t>(since_start.count(), 0));
  return (*lines)[ticks % lines->size()];
}

}  // namespace

std::uint8_t hunger_band(std::uint16_t hunger) { return band_below(hunger, {10, 25, 75, 90}); }

std::uint8_t intimacy_band(std::uint16_t intimacy) {
  return band_below(intimacy, {100, 250, 750, 900});
}

std::int32_t pet_act(std::uint8_t hunger, std::uint8_t intimacy, std::uint8_t request) {
  static const ActTable table = build_act_table();
  if (hunger >= kBands || intimacy >= kBands || request >= kRequestCount) return kNoAct;
  return table[hunger][intimacy][request];
}

std::pair<std::string_view, std::string_view> talk_words(std::uint32_t act) {
  const auto x = act >= kTalkActHighBase ? act - kTalkActHighBase : act - kTalkActBase;
  return {kHungerWords[x % 10], kActWords[(x % 100) / 10]};
}

void on_capture_started(App& app, EventLoop& /*loop*/) {
  auto& companions = app.game.game_state.companions;
  companions.capture_mode = true;
  companions.capture_awaiting = true;
}

void on_capture_result(App& app, EventLoop& /*loop*/, const ev::CaptureResult& p) {
  if (!waits::take(app, ev::GameEventKind::CaptureResult, waits::Stage::Capture)) return;
  auto& companions = app.game.game_state.companions;
  companions.capture_mode = false;
  if (companions.capture_roulette == Companions::kRouletteClosed) return;
  // The spin stops and then plays the outcome.
  auto& roulette = companions.roulette;
  roulette.result = p.success ? 1 : 0;
  roulette.stage = game::pet::PetRoulette::kStopping;
  roulette.elapsed_ms = 0;
  companions.capture_result_arrived = true;
}

void on_pet_info(App& app, EventLoop& /*loop*/, const ev::PetInfoReceived& p) {
  auto& pet = app.game.game_state.companions.pet_state;
  pet.apply_property(p);
  app.preload_item_icons({pet.illust_path()});
}

void on_pet_fed(App& app, EventLoop& /*loop*/, const ev::PetFed& p) {
  if (p.success) {
    app.emit_pet_act(0);
    return;
  }
  app.world.windows.chat.add_error(
      fmt::format("You don't have {}.", app.resolve_name_icon(p.item_id, true).first));
}

void on_pet_state(App& app, EventLoop& /*loop*/, const ev::PetStateChanged& p) {
  auto& state = app.game.game_state;
  auto& companions = state.companions;
  const auto low = static_cast<std::uint16_t>(p.data);
  auto* unit = companions.pet ? state.world.entities.get_mut(*companions.pet) : nullptr;
  switch (p.type) {
    case 0: {
      const auto pet = static_cast<std::uint32_t>(p.pet_id);
      // The sprite an accessory loaded for a pet out of view is kept under
      // its id until the pet appears; a new pet takes its place, so that
      // ids named one after another do not pile up sprites.
      if (companions.pet && *companions.pet != pet && unit == nullptr) {
        app.forget_unit(*companions.pet);
      }
      companions.pet = pet;
      break;
    }
    case 1:
      companions.pet_state.intimacy = low;
      break;
    case 2:
      companions.pet_state.fullness = low;
      break;
    case 3: {
      companions.pet_state.accessory = low;
      if (!companions.pet) break;
      const auto class_id = unit != nullptr ? unit->class_ : companions.pet_state.class_id;
      if (unit != nullptr) unit->pet_accessory = low;
      app.load_pet_sprite(*companions.pet, class_id, low);
      break;
    }
    case 4:
      if (unit != nullptr) {
        game::ActionOverride performance;
        performance.kind = game::ActionOverride::kPlain;
        performance.action_index = kPerformanceAction + performance_offset(p.data);
        performance.start_frame = 0;
        performance.duration_ms = kPerformanceMs;
        unit->action_override = performance;
      }
      break;
    default:
      break;
  }
}

void on_pet_eggs(App& app, EventLoop& /*loop*/, const ev::PetEggListReceived& p) {
  std::vector<ListRow> rows;
  rows.reserve(p.inventory_indices.size());
  for (const auto index : p.inventory_indices) {
    // An index without an item keeps its place with an empty row.
    ListRow empty;
    empty.index = index;
    rows.push_back(production::inventory_item_row(app, index).value_or(std::move(empty)));
  }
  app.world.windows.item_list_selection.open("Hatch Pet", kHatchKind, 0, std::move(rows));
}

void on_pet_act(App& app, EventLoop& /*loop*/, const ev::PetEmoted& p) {
  auto& state = app.game.game_state;
  const auto pet_id = static_cast<std::uint32_t>(p.pet_id);
  const auto act = static_cast<std::uint32_t>(p.data);
  if (act < kTalkActBase) {
    const auto emotion = static_cast<std::uint8_t>(act);
    const auto& sprite = state.assets.emotion;
    state.world.entities.apply_entity_emotion(
        pet_id, emotion, game::emotion::emote_duration(sprite ? &sprite->act : nullptr, emotion));
    return;
  }
  auto* unit = state.world.entities.get_mut(pet_id);
  auto line = talk_line(app, unit, act);
  if (!line) return;
  const std::string speaker = unit != nullptr && unit->name ? *unit->name : "Pet";
  app.world.windows.chat.add_chat(fmt::format("{} : {}", speaker, *line));
  if (unit != nullptr) unit->chat_bubble = game::ChatBubble{std::move(*line), 0.0F};
}

}  // namespace events::pet

void App::emit_pet_act(std::uint8_t request) {
  const auto& companions = game.game_state.companions;
  if (!companions.pet) return;
  const auto& pet = companions.pet_state;
  const auto act = events::pet::pet_act(events::pet::hunger_band(pet.fullness),
                                        events::pet::intimacy_band(pet.intimacy), request);
  // Negative acts stand for nothing to send.
  if (act < 0) return;
  send_own_request(network::sender::build_pet_act_packet(act));
}

}  // namespace kelvanor::client_core
