// Pet events and pet acts: the act table by hunger and intimacy, capture
// mode and the roulette's result, the pet's state changes and performances,
// feeding, the egg list, emotions and talk lines; and the slot machine the
// capture roulette loads once a renderer can keep it.
#include "events/pet.hpp"
#include "scene_fixture.hpp"
#include "support/chat_log.hpp"
#include "support/event_app.hpp"

#include <kelvanor/formats/text.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/sprite_writers.hpp>
#include <kelvanor/test_support/temp_dir.hpp>
#include <kelvanor/ui_component/game/item_list_selection_window.hpp>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::client_core::events_pet_test {
namespace {

namespace ev = game::event;
namespace pet = events::pet;
using testing::chat_log;
using testing::EventApp;

constexpr std::uint32_t kPet = 7001;

// The act of every pet act request sent, read from the request's bytes
// (a 2-byte id, then the act as a little-endian 32-bit value).
std::vector<std::int32_t> sent_acts(EventApp& t) {
  std::vector<std::int32_t> acts;
  for (const auto& bytes : t.sent_requests()) {
    EXPECT_EQ(bytes.size(), 6U);
    if (bytes.size() != 6U || bytes[0] != 0xa9 || bytes[1] != 0x01) continue;
    acts.push_back(static_cast<std::int32_t>(bytes[2] | bytes[3] << 8 | bytes[4] << 16 |
                                             static_cast<std::uint32_t>(bytes[5]) << 24));
  }
  return acts;
}

void give_pet(EventApp& t, std::uint16_t hunger, std::uint16_t intimacy) {
  auto& companions = t.app->game.game_state.companions;
  companions.pet = kPet;
  companions.pet_state.fullness = hunger;
  companions.pet_state.intimacy = intimacy;
}

game::Entity& pet_in_view(EventApp& t, std::optional<std::string> name) {
  auto& units = t.app->game.game_state.world.entities;
  auto unit = testing::standing_unit(kPet, game::EntityType::Monster, 1002, 1, 1);
  unit.name = std::move(name);
  unit.is_pet = true;
  units.insert(std::move(unit));
  return *units.get_mut(kPet);
}

TEST(PetActs, TableRowsAsWritten) {
  // Three rows typed from the table by hand.
  const std::array<std::int32_t, 7> first{32, 32, 29, 29, 7, 23, 28};
  const std::array<std::int32_t, 7> middle{18, -1, -1, 19, 18, 2, 21};  // hunger 2, intimacy 3
  const std::array<std::int32_t, 7> last{20, 21, 26, 28, 30, 18, 30};
  for (std::uint8_t request = 0; request < 7; ++request) {
    EXPECT_EQ(pet::pet_act(0, 0, request), first[request]) << int{request};
    EXPECT_EQ(pet::pet_act(2, 3, request), middle[request]) << int{request};
    EXPECT_EQ(pet::pet_act(4, 4, request), last[request]) << int{request};
  }
  EXPECT_EQ(pet::pet_act(0, 0, 7), pet::kNoAct);
  EXPECT_EQ(pet::pet_act(5, 0, 0), pet::kNoAct);
  EXPECT_EQ(pet::pet_act_rows().size(), 25U);

  struct Band {
    std::uint16_t value;
    std::uint8_t hunger;
    std::uint8_t intimacy;
  };
  for (const auto& b : {Band{9, 0, 0}, Band{10, 1, 0}, Band{24, 1, 0}, Band{25, 2, 0},
                        Band{75, 3, 0}, Band{90, 4, 0}, Band{99, 4, 0}, Band{100, 4, 1},
                        Band{249, 4, 1}, Band{250, 4, 2}, Band{750, 4, 3}, Band{900, 4, 4}}) {
    EXPECT_EQ(pet::hunger_band(b.value), b.hunger) << b.value;
    EXPECT_EQ(pet::intimacy_band(b.value), b.intimacy) << b.value;
  }
}

TEST(PetActs, EmitSendsTheActOfThePetsBands) {
  struct Row {
    std::uint16_t hunger;
    std::uint16_t intimacy;
    std::uint8_t request;
    std::vector<std::int32_t> sent;
  };
  const Row rows[] = {
      {9, 99, 0, {32}},
      {90, 900, 6, {30}},
      {50, 500, 1, {}},  // -1: nothing
      {50, 500, 7, {}},  // beyond the table
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << row.hunger << "/" << row.intimacy << " request " << int{row.request});
    EventApp t;
    give_pet(t, row.hunger, row.intimacy);
    t.app->emit_pet_act(row.request);
    EXPECT_EQ(sent_acts(t), row.sent);
  }
  EventApp t;
  t.app->emit_pet_act(0);
  EXPECT_TRUE(t.sent_requests().empty()) << "no pet";
}

TEST(PetEvents, FeedingSendsTheFeedingActOrNamesTheMissingFood) {
  EventApp t;
  give_pet(t, 9, 99);
  t.app->game.game_state.tables.item_names.identified[537] = "Pet Food";
  t.push(ev::PetFed{537, true});
  t.push(ev::PetFed{537, false});
  t.push(ev::PetFed{538, false});
  t.drain();
  EXPECT_EQ(sent_acts(t), (std::vector<std::int32_t>{32}));
  EXPECT_EQ(chat_log(*t.app), (std::vector<std::string>{"error: You don't have Pet Food.",
                                                        "error: You don't have Item #538."}));
}

TEST(PetEvents, CaptureModeAndTheRouletteResult) {
  EventApp t;
  auto& companions = t.app->game.game_state.companions;
  t.push_kind(ev::GameEventKind::CaptureStarted);
  t.drain();
  EXPECT_TRUE(companions.capture_mode);
  EXPECT_TRUE(companions.capture_awaiting);

  // A result nobody asked for changes nothing.
  t.push(ev::CaptureResult{true});
  t.drain();
  EXPECT_TRUE(companions.capture_mode);
  EXPECT_TRUE(companions.capture_awaiting);

  // Asked for, with the roulette since closed (Escape): only capture mode
  // ends.
  t.app->open_capture_roulette(88);
  t.click();
  companions.capture_roulette = Companions::kRouletteClosed;
  t.push(ev::CaptureResult{true});
  t.drain();
  EXPECT_FALSE(companions.capture_mode);
  EXPECT_FALSE(companions.capture_result_arrived);
  EXPECT_EQ(companions.roulette.stage, game::pet::PetRoulette::kSpinning);
  EXPECT_EQ(companions.capture_roulette, Companions::kRouletteClosed);

  // Asked for while the roulette spins: the spin stops on the result.
  t.app->open_capture_roulette(88);
  t.click();
  companions.roulette.elapsed_ms = 500.0F;
  t.push(ev::CaptureResult{true});
  t.drain();
  EXPECT_TRUE(companions.capture_result_arrived);
  EXPECT_EQ(companions.roulette.result, 1);
  EXPECT_EQ(companions.roulette.stage, game::pet::PetRoulette::kStopping);
  EXPECT_FLOAT_EQ(companions.roulette.elapsed_ms, 0.0F);

  // The next spin starts afresh.
  companions.roulette.phase = game::pet::PetRoulette::kClosed;
  t.app->open_capture_roulette(89);
  EXPECT_EQ(companions.roulette.phase, game::pet::PetRoulette::kRunning);
  EXPECT_EQ(companions.roulette.stage, game::pet::PetRoulette::kSpinning);
  EXPECT_FALSE(companions.capture_result_arrived);
  EXPECT_EQ(companions.capture_target, 89U);
}

TEST(PetEvents, StateChangesAndPerformances) {
  EventApp t;
  auto& companions = t.app->game.game_state.companions;
  t.push(ev::PetStateChanged{static_cast<std::int32_t>(kPet), 0, 0});
  t.push(ev::PetStateChanged{static_cast<std::int32_t>(kPet), 0x10000 + 321, 1});
  t.push(ev::PetStateChanged{static_cast<std::int32_t>(kPet), 44, 2});
  t.drain();
  EXPECT_EQ(companions.pet, kPet);
  EXPECT_EQ(companions.pet_state.intimacy, 321);
  EXPECT_EQ(companions.pet_state.fullness, 44);

  auto& unit = pet_in_view(t, "Poring");
  t.push(ev::PetStateChanged{static_cast<std::int32_t>(kPet), 10013, 3});
  t.drain();
  EXPECT_EQ(companions.pet_state.accessory, 10013);
  EXPECT_EQ(unit.pet_accessory, 10013);

  struct Row {
    std::int32_t value;
    std::uint64_t action;
  };
  for (const auto& row : {Row{0, 6}, Row{1, 6}, Row{2, 7}, Row{3, 8}, Row{4, 5}, Row{7, 5}}) {
    unit.action_override = {};
    t.push(ev::PetStateChanged{static_cast<std::int32_t>(kPet), row.value, 4});
    t.drain();
    EXPECT_EQ(unit.action_override.kind, game::ActionOverride::kPlain) << row.value;
    EXPECT_EQ(unit.action_override.action_index, row.action) << row.value;
    EXPECT_EQ(unit.action_override.start_frame, 0U);
    EXPECT_FLOAT_EQ(unit.action_override.duration_ms, 800.0F);
  }
  unit.action_override = {};
  t.push(ev::PetStateChanged{static_cast<std::int32_t>(kPet), 2, 5});
  t.drain();
  EXPECT_EQ(unit.action_override.kind, game::ActionOverride::kNone) << "type 5 does nothing";
}

TEST(PetEvents, PropertiesAndTheEggList) {
  EventApp t;
  auto& state = t.app->game.game_state;
  t.push(ev::PetInfoReceived{"Rex", 12, 40, 300, 10013, 1002, true});
  state.character.inventory.add_item(test_support::make_item(4, models::enums::ItemType::PetEgg));
  t.push(ev::PetEggListReceived{{4, 9}});
  t.drain();
  const auto& pet_state = state.companions.pet_state;
  EXPECT_EQ(pet_state.name, "Rex");
  EXPECT_EQ(pet_state.class_id, 1002);
  EXPECT_EQ(pet_state.intimacy, 300);
  EXPECT_TRUE(pet_state.name_changed);

  const auto& window = t.app->world.windows.item_list_selection;
  EXPECT_TRUE(window.open_);
  EXPECT_EQ(window.title, "Hatch Pet");
  EXPECT_EQ(window.purpose, 6);
  ASSERT_EQ(window.entries.size(), 2U);
  EXPECT_EQ(window.entries[0].name, "Item4");
  EXPECT_EQ(window.entries[0].icon_path, resources::ui::item::icon("icon4"));
  EXPECT_EQ(window.entries[0].item_id, 504);
  EXPECT_EQ(window.entries[0].index, 4);
  EXPECT_EQ(window.entries[0].skill_id, 65535);
  // An index without an item.
  EXPECT_EQ(window.entries[1], (ui_component::game::ListRow{"", std::nullopt, {}, 65535, 9, 0, 0}));
}

TEST(PetEvents, TalkWordsOfTheAct) {
  struct Row {
    std::uint32_t act;
    std::string_view hunger;
    std::string_view act_word;
  };
  for (const auto& row : {Row{90125, "noting", "danger"}, Row{50361, "bit_hungry", "levelup"},
                          Row{50000, "hungry", "feeding"}, Row{90094, "so_full", "perfor_3"}}) {
    const auto [hunger, act_word] = pet::talk_words(row.act);
    EXPECT_EQ(hunger, row.hunger) << row.act;
    EXPECT_EQ(act_word, row.act_word) << row.act;
  }
}

TEST(PetEvents, SmallActsAreEmotionsOverThePet) {
  EventApp t;
  auto& unit = pet_in_view(t, "Poring");
  t.push(ev::PetEmoted{static_cast<std::int32_t>(kPet), 5});
  t.drain();
  ASSERT_TRUE(unit.emotion.has_value());
  EXPECT_EQ(unit.emotion->emotion_id, 5);
  EXPECT_FLOAT_EQ(unit.emotion->duration, 2.5F);
  EXPECT_TRUE(chat_log(*t.app).empty());
}

// A talk table whose pet `pet` has three lines for ("noting", "danger").
formats::PetTalkTable talk_table(std::string_view pet) {
  const std::string markup = "<" + std::string(pet) + "><noting><danger>first<br/>second<br/>" +
                             "third</danger></noting></" + std::string(pet) + ">";
  // Stored with its ASCII letters mirrored in their alphabet, as EUC-KR.
  auto stored = formats::encode_euc_kr(markup);
  for (auto& c : stored) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>('a' + 'z' - c);
    if (c >= 'A' && c <= 'Z') c = static_cast<char>('A' + 'Z' - c);
  }
  return formats::PetTalkTable::parse(std::vector<std::uint8_t>(stored.begin(), stored.end()));
}

TEST(PetEvents, TalkActsPickALineByTheNanosecondsSinceStart) {
  struct Row {
    const char* what;
    std::optional<std::string> unit_name;  // none: the pet is out of view
    std::string table_pet;
    bool table;
    std::vector<std::string> chat;
    std::optional<std::string> bubble;
  };
  const Row rows[] = {
      {"the second line (7 mod 3)",
       "Poring",
       "poring",
       true,
       {"(1.000 1.000 1.000 1.000) 1: Poring : second"},
       "second"},
      {"a name lower-cased beyond ASCII",
       "ΠΟΡΙΝΓ",
       "πορινγ",
       true,
       {"(1.000 1.000 1.000 1.000) 1: ΠΟΡΙΝΓ : second"},
       "second"},
      {"a pet out of view has the empty name",
       std::nullopt,
       "",
       true,
       {"(1.000 1.000 1.000 1.000) 1: Pet : second"},
       std::nullopt},
      {"no lines for the pet", "Lunatic", "poring", true, {}, std::nullopt},
      {"no talk table", "Poring", "poring", false, {}, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EventApp t;
    const auto start = t.app->time.start;
    t.app->time.now = [start] { return start + std::chrono::nanoseconds(7); };
    if (row.table) t.app->game.game_state.pet_talk = talk_table(row.table_pet);
    game::Entity* unit = row.unit_name ? &pet_in_view(t, row.unit_name) : nullptr;
    if (unit != nullptr) unit->chat_bubble = game::ChatBubble{"old", 3.0F};
    t.push(ev::PetEmoted{static_cast<std::int32_t>(kPet), 90125});
    t.drain();
    EXPECT_EQ(chat_log(*t.app), row.chat);
    if (unit == nullptr) continue;
    ASSERT_TRUE(unit->chat_bubble.has_value());
    EXPECT_EQ(unit->chat_bubble->text, row.bubble.value_or("old"));
    EXPECT_FLOAT_EQ(unit->chat_bubble->elapsed, row.bubble ? 0.0F : 3.0F);
  }
}

// The slot machine's files: two actions of one frame showing a 6 × 4
// picture.
testing::ArchiveFiles slot_machine_files() {
  return {{"data/sprite/slotmachine.spr", test_support::spr_file(200, 10, 10, 6, 4)},
          {"data/sprite/slotmachine.act", test_support::one_layer_act_file(2, 1)}};
}

TEST(CaptureRoulette, TheSlotMachineIsKeptOnlyOnceARendererCanShowIt) {
  test_support::TempDir dir;
  {
    EventApp t;
    t.app->assets.archive = testing::write_archive(dir.path() / "a.grf", slot_machine_files());
    t.app->open_capture_roulette(5);
    EXPECT_FALSE(t.app->game.capture_roulette.act.has_value()) << "no renderer: nothing kept";
    EXPECT_FALSE(t.app->game.capture_roulette.textures.has_value());
  }

  auto app = testing::windowed_app(160, 120);
  ASSERT_TRUE(app->view.renderer);
  app->assets.archive = testing::write_archive(dir.path() / "b.grf", slot_machine_files());
  app->open_capture_roulette(5);
  ASSERT_TRUE(app->game.capture_roulette.act.has_value());
  ASSERT_TRUE(app->game.capture_roulette.textures.has_value());
  EXPECT_EQ(app->game.capture_roulette.act->actions.size(), 2U);

  // Kept: an archive without the slot machine changes nothing.
  app->assets.archive = testing::write_archive(dir.path() / "c.grf", {});
  app->open_capture_roulette(6);
  ASSERT_TRUE(app->game.capture_roulette.act.has_value());
  EXPECT_EQ(app->game.game_state.companions.capture_target, 6U);

  ComposedFrame frame;
  app->draw_capture_roulette(frame);
  ASSERT_EQ(frame.interface.roulette.size(), 1U);
  const auto& quad = frame.interface.roulette[0];
  EXPECT_FLOAT_EQ(quad.vertices[1].position[0] - quad.vertices[0].position[0], 6.0F);
}

}  // namespace
}  // namespace kelvanor::client_core::events_pet_test
