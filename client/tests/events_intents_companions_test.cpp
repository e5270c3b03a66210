// The intents of the production, vending, companion, pet, quest and family
// windows and menus: their requests, the companion and pet state they
// change, the companion skills aimed or handed to the AI, the companion AI
// settings file, and the questions asked before the rows that cannot be
// undone.
#include "events/intents.hpp"
#include "support/awaited.hpp"
#include "support/intent_fixture.hpp"

#include <kelvanor/ai/config.hpp>
#include <kelvanor/ai/owner_command.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/network/sender/guild_requests.hpp>
#include <kelvanor/network/sender/item_requests.hpp>
#include <kelvanor/network/sender/mail_misc_requests.hpp>
#include <kelvanor/network/sender/skill_requests.hpp>
#include <kelvanor/network/sender/social_requests.hpp>
#include <kelvanor/network/sender/trade_npc_requests.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/test_support/temp_dir.hpp>
#include <kelvanor/ui_component/game/companion_ai_config_window.hpp>
#include <kelvanor/ui_component/game/homun_skill_window.hpp>
#include <kelvanor/ui_component/game/homun_window.hpp>
#include <kelvanor/ui_component/game/mercenary_skill_window.hpp>
#include <kelvanor/ui_component/game/mercenary_window.hpp>
#include <kelvanor/ui_component/game/pet_window.hpp>
#include <kelvanor/ui_component/game/quest_detail_window.hpp>
#include <kelvanor/ui_component/game/quest_window.hpp>
#include <kelvanor/ui_component/game/world_map_window.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::client_core::events_intents_companions_test {
namespace {

namespace ev = game::event;
namespace sender = network::sender;
namespace command = ai::owner_command;
using ev::GameEventKind;
using Fixture = testing::IntentFixture;
using testing::intent_of;
using testing::intent_of_kind;
using Bytes = Fixture::Bytes;
using models::enums::SkillEnum;
using ui_component::game::ConfirmResult;
constexpr std::uint32_t kVersion = Fixture::kVersion;
constexpr std::uint32_t kHomunculusId = 110;
constexpr std::uint32_t kMercenaryId = 120;
constexpr std::uint32_t kPlayerId = 2000001;

std::vector<Bytes> sent_by(std::function<GameEvent()> intent) {
  Fixture fixture;
  std::vector<GameEvent> list;
  list.push_back(intent());
  fixture.run(std::move(list));
  return fixture.sent();
}

game::skill::SkillData companion_skill(SkillEnum skill, models::enums::SkillTargetType target) {
  game::skill::SkillData data;
  data.skill = skill;
  data.level = 1;
  data.target_type = target;
  return data;
}

void with_homunculus(App& app, std::string name = "Vanil") {
  auto homunculus = game::companion::HomunculusState::new_(kHomunculusId);
  homunculus.name = std::move(name);
  app.game.game_state.companions.homunculus = std::move(homunculus);
}

void with_mercenary(App& app) {
  app.game.game_state.companions.mercenary = game::companion::MercenaryState::new_(kMercenaryId);
}

TEST(CompanionIntents, EachRowSendsItsRequest) {
  struct Case {
    const char* name;
    std::function<GameEvent()> intent;
    std::vector<Bytes> expected;
  };
  const std::vector<sender::VendingShopItem> shop_items{{2, 1, 100}, {5, 3, 2500}};
  const std::vector<sender::VendingPurchase> purchase{{2, 0}, {1, 4}};
  const Case cases[] = {
      {"identify", intent_of(ev::IdentifyItem{5}), {sender::build_req_itemidentify_packet(5)}},
      {"identify cancelled",
       intent_of(ev::IdentifyItem{0xFFFF}),
       {sender::build_req_itemidentify_packet(-1)}},
      {"arrows", intent_of(ev::MakeArrow{1750}), {sender::build_req_makingarrow_packet(1750)}},
      {"item made",
       intent_of(ev::MakeItem{1201, {994, 995, 0}}),
       {sender::build_req_makingitem_packet(1201, {994, 995, 0})}},
      {"weapon refined",
       intent_of(ev::RefineWeapon{7}),
       {sender::build_req_weaponrefine_packet(7)}},
      {"item repaired",
       intent_of(ev::RepairItem{{4, 1201, {4001, 0, 0, 4002}, 3}}),
       {sender::build_req_itemrepair_packet(4, 1201, 3, {4001, 0, 0, 4002})}},
      {"auto-cast skill",
       intent_of(ev::SelectAutoSpell{14}),
       {sender::build_select_autospell_packet(SkillEnum::MgColdbolt)}},
      {"auto-cast cancelled",
       intent_of(ev::SelectAutoSpell{0xFFFF}),
       {sender::build_select_autospell_packet(std::nullopt)}},
      {"shop opened",
       intent_of(ev::OpenVendingShop{"Loja", {{2, 1, 100}, {5, 3, 2500}}}),
       {sender::build_req_openstore2_packet("Loja", shop_items)}},
      {"shop set-up cancelled",
       intent_of_kind(GameEventKind::CancelVendingSetup),
       {sender::build_req_cancel_openstore_packet()}},
      {"own shop closed",
       intent_of_kind(GameEventKind::CloseOwnShop),
       {sender::build_req_closestore_packet()}},
      {"shop browsed",
       intent_of(ev::BrowseVendingShop{2000002}),
       {sender::build_req_buy_frommc_packet(2000002, kVersion)}},
      {"shop bought from",
       intent_of(ev::BuyFromVendingShop{2000002, 9, {{2, 0}, {1, 4}}}),
       {sender::build_purchase_frommc_dispatch(2000002, 9, purchase, kVersion)}},
      {"companion moved",
       intent_of(ev::MoveCompanion{kHomunculusId, 50, 60}),
       {sender::build_companion_move_packet(kHomunculusId, 50, 60)}},
      {"companion attacks",
       intent_of(ev::CompanionAttack{kHomunculusId, 5000}),
       {sender::build_companion_attack_packet(kHomunculusId, 5000, kVersion)}},
      {"companion called back",
       intent_of(ev::CompanionReturnToOwner{kMercenaryId}),
       {sender::build_companion_move_to_owner_packet(kMercenaryId, kVersion)}},
      {"homunculus fed", intent_of(ev::HomunculusCommand{1}), {sender::build_homun_menu_packet(1)}},
      {"mercenary command",
       intent_of(ev::MercenaryCommand{1}),
       {sender::build_mercenary_command_packet(1)}},
      {"homunculus renamed",
       intent_of(ev::RenameHomunculus{"Vanil"}),
       {sender::build_rename_homun_packet("Vanil")}},
      {"capture tried",
       intent_of(ev::TryCapture{5000}),
       {sender::build_trycapture_packet(5000, kVersion)}},
      {"accessory taken off", intent_of(ev::PetCommand{4}), {sender::build_command_pet_packet(4)}},
      {"pet renamed",
       intent_of(ev::RenamePet{"Poring"}),
       {sender::build_rename_pet_packet("Poring")}},
      {"pet performs", intent_of(ev::PetPerform{3}), {sender::build_pet_act_packet(3)}},
      {"quest activated",
       intent_of(ev::SetQuestActive{7000, 1}),
       {sender::build_active_quest_packet(7000, true)}},
      {"quest paused",
       intent_of(ev::SetQuestActive{7000, 0}),
       {sender::build_active_quest_packet(7000, false)}},
      {"adoption offered",
       intent_of(ev::RequestAdoption{2000002}),
       {sender::build_adopt_request_packet(2000002)}},
      {"manner point given at once",
       intent_of(ev::AskGiveMannerPoint{2000002, true}),
       {sender::build_give_manner_point_packet(2000002, 1, 60)}},
      {"manner point taken",
       intent_of(ev::GiveMannerPoint{2000002, 0}),
       {sender::build_give_manner_point_packet(2000002, 0, 60)}},
      {"account name",
       intent_of(ev::RequestAccountName{2000002}),
       {sender::build_account_name_packet(2000002)}},
      // Nothing to send: the world map's picture without archive or
      // renderer, and an adoption answer without a pending request.
      {"world map picture", intent_of(ev::LoadWorldMapTexture{"worldmap.bmp"}), {}},
      {"adoption answer without a request", intent_of(ev::AnswerAdoption{1}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sent_by(c.intent), c.expected);
  }
}

TEST(CompanionIntents, StateTheRowsKeep) {
  // The shop's title waits for the server's answer; closing the own shop
  // forgets it.
  {
    Fixture fixture;
    fixture.run_one(ev::OpenVendingShop{"Loja", {}});
    const auto* opening = testing::awaited_record(fixture.app(), ServerWait::Stage::ShopOpening);
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->kept.text, "Loja");
    fixture.run_kind(GameEventKind::CloseOwnShop);
    EXPECT_FALSE(testing::awaited_record(fixture.app(), ServerWait::Stage::ShopOpening));
  }
  // The world map hears that its picture did not load without an archive
  // or a renderer.
  {
    Fixture fixture;
    fixture.run_one(ev::LoadWorldMapTexture{"worldmap.bmp"});
    const auto& map = fixture.app().world.windows.world_map;
    EXPECT_EQ(map.requested_textures, std::vector<std::string>{"worldmap.bmp"});
    EXPECT_TRUE(map.loaded_textures.empty());
  }
  // An adoption answer takes the pending request once, with its ids.
  {
    Fixture fixture;
    auto& pending = fixture.app().game.game_state.confirms.adoption;
    pending = {true, 2000002, 150002};
    fixture.run_one(ev::AnswerAdoption{1});
    fixture.run_one(ev::AnswerAdoption{1});
    EXPECT_EQ(fixture.sent(),
              std::vector<Bytes>{sender::build_adopt_reply_packet(2000002, 150002, 1)});
    EXPECT_FALSE(pending.pending);
  }
  // The quest detail opens on its quest.
  {
    Fixture fixture;
    fixture.run_one(ev::OpenQuestDetail{7000});
    const auto& detail = fixture.app().world.windows.quest_detail;
    EXPECT_TRUE(detail.open_);
    EXPECT_EQ(detail.quest_id, std::optional<std::uint32_t>{7000});
  }
}

TEST(CompanionIntents, TogglesFlipTheirWindow) {
  struct Case {
    GameEventKind kind;
    std::function<bool&(ui::Windows&)> open;
  };
  const Case cases[] = {
      {GameEventKind::ToggleHomunculus, [](ui::Windows& w) -> bool& { return w.homunculus.open; }},
      {GameEventKind::ToggleMercenary, [](ui::Windows& w) -> bool& { return w.mercenary.open; }},
      {GameEventKind::ToggleMercenarySkills,
       [](ui::Windows& w) -> bool& { return w.mercenary_skill.open; }},
      {GameEventKind::ToggleHomunculusSkills,
       [](ui::Windows& w) -> bool& { return w.homun_skill.open; }},
      {GameEventKind::ToggleCompanionAiConfig,
       [](ui::Windows& w) -> bool& { return w.companion_ai_config.open; }},
      {GameEventKind::TogglePet, [](ui::Windows& w) -> bool& { return w.pet.open; }},
      {GameEventKind::ToggleQuest, [](ui::Windows& w) -> bool& { return w.quest.open; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    Fixture fixture;
    auto& windows = fixture.app().world.windows;
    fixture.run_kind(c.kind);
    EXPECT_TRUE(c.open(windows));
    fixture.run_kind(c.kind);
    EXPECT_FALSE(c.open(windows));
    EXPECT_TRUE(fixture.sent().empty());
  }
}

TEST(CompanionIntents, DeletingOrDismissingDropsTheCompanionAndItsWindows) {
  Fixture fixture;
  auto& app = fixture.app();
  auto& windows = app.world.windows;
  auto& companions = app.game.game_state.companions;
  with_homunculus(app);
  with_mercenary(app);
  windows.homunculus.open = windows.homun_skill.open = true;
  windows.mercenary.open = windows.mercenary_skill.open = true;

  fixture.run_one(ev::HomunculusCommand{2});
  EXPECT_EQ(fixture.sent(), std::vector<Bytes>{sender::build_homun_menu_packet(2)});
  EXPECT_FALSE(companions.homunculus.has_value());
  EXPECT_FALSE(windows.homunculus.open || windows.homun_skill.open);
  EXPECT_TRUE(companions.mercenary.has_value());
  EXPECT_TRUE(windows.mercenary.open && windows.mercenary_skill.open);

  fixture.run_one(ev::MercenaryCommand{2});
  EXPECT_EQ(fixture.sent(), std::vector<Bytes>{sender::build_mercenary_command_packet(2)});
  EXPECT_FALSE(companions.mercenary.has_value());
  EXPECT_FALSE(windows.mercenary.open || windows.mercenary_skill.open);
}

TEST(CompanionIntents, CallingTheHomunculusWaitsForTheSkillsCooldown) {
  Fixture fixture;
  auto& state = fixture.app().game.game_state;
  // Without a player unit the target is 0.
  fixture.run_kind(GameEventKind::CallHomunculus);
  EXPECT_EQ(fixture.sent(), std::vector<Bytes>{sender::build_use_skill_packet(
                                SkillEnum::AmCallhomun, 1, 0, kVersion)});
  state.world.entities.set_player_id(kPlayerId);
  fixture.run_kind(GameEventKind::CallHomunculus);
  EXPECT_EQ(fixture.sent(), std::vector<Bytes>{sender::build_use_skill_packet(
                                SkillEnum::AmCallhomun, 1, kPlayerId, kVersion)});
  // While the calling skill cools down nothing goes out; another skill's
  // cooldown does not hold it.
  state.cooldowns.set_skill_cooldown(SkillEnum::AmBioethics, {0.0F, 1.0e6F});
  fixture.run_kind(GameEventKind::CallHomunculus);
  EXPECT_EQ(fixture.sent().size(), 1U);
  state.cooldowns.set_skill_cooldown(SkillEnum::AmCallhomun, {0.0F, 1.0e6F});
  fixture.run_kind(GameEventKind::CallHomunculus);
  EXPECT_TRUE(fixture.sent().empty());
}

TEST(CompanionIntents, PatrolEntryStopsAPatrolOrChoosesItsDestination) {
  // Without a patrolling companion: the first asks for the destination,
  // the second drops the choice; the other companion's entry takes the
  // choice over from an armed one.
  {
    Fixture fixture;
    with_mercenary(fixture.app());
    auto& pending = fixture.app().game.game_state.actions.pending_companion_move;
    fixture.run_one(ev::ToggleCompanionPatrol{1});
    EXPECT_EQ(pending, 1);
    fixture.run_one(ev::ToggleCompanionPatrol{1});
    EXPECT_EQ(pending, 2);
    fixture.run_one(ev::ToggleCompanionPatrol{0});
    EXPECT_EQ(pending, 0);
    fixture.run_one(ev::ToggleCompanionPatrol{1});
    EXPECT_EQ(pending, 1) << "the mercenary's entry while the homunculus' choice is armed";
    fixture.run_one(ev::ToggleCompanionPatrol{0});
    EXPECT_EQ(pending, 0) << "the homunculus' entry while the mercenary's choice is armed";
    EXPECT_FALSE(fixture.app().game.game_state.companions.mercenary->ai.command_slot);
  }
  // A patrolling homunculus is told to stop, and a pending choice goes.
  {
    Fixture fixture;
    with_homunculus(fixture.app());
    auto& homunculus = *fixture.app().game.game_state.companions.homunculus;
    homunculus.ai.patrolling = true;
    auto& pending = fixture.app().game.game_state.actions.pending_companion_move;
    pending = 1;
    fixture.run_one(ev::ToggleCompanionPatrol{0});
    EXPECT_EQ(pending, 2);
    EXPECT_EQ(homunculus.ai.command_slot, std::optional<ai::OwnerCommand>{command::Stop{}});
    EXPECT_FALSE(homunculus.ai.reserved_slot);
  }
  // Standby goes to the chosen companion, not reserved.
  {
    Fixture fixture;
    with_mercenary(fixture.app());
    fixture.app().input.shift_held = true;
    fixture.run_one(ev::CompanionStandby{1});
    const auto& engine = fixture.app().game.game_state.companions.mercenary->ai;
    EXPECT_EQ(engine.command_slot, std::optional<ai::OwnerCommand>{command::Standby{}});
  }
}

TEST(CompanionIntents, PetEggIsMarkedUntilThePetGoesBack) {
  Fixture fixture;
  auto& state = fixture.app().game.game_state;
  auto& inventory = state.character.inventory;
  for (const std::int16_t index : {3, 4}) {
    game::Item egg;
    egg.index = index;
    egg.item_id = 9001;
    egg.amount = 1;
    inventory.add_item(egg);
  }
  const auto damaged = [&inventory](std::int16_t index) {
    for (const auto& item : inventory.items) {
      if (item.index == index) return item.damaged;
    }
    ADD_FAILURE() << "no item " << index;
    return false;
  };
  // Back into the egg without a chosen egg: the request, no item changes.
  inventory.set_item_damaged(4, true);
  fixture.run_one(ev::PetCommand{3});
  EXPECT_EQ(fixture.sent(), std::vector<Bytes>{sender::build_command_pet_packet(3)});
  EXPECT_TRUE(damaged(4));

  fixture.run_one(ev::SelectPetEgg{3});
  EXPECT_EQ(fixture.sent(), std::vector<Bytes>{sender::build_select_petegg_packet(3)});
  EXPECT_EQ(state.companions.pending_pet_egg, std::optional<std::int16_t>{3});
  EXPECT_TRUE(damaged(3));
  fixture.run_one(ev::PetCommand{3});
  EXPECT_FALSE(damaged(3));
  EXPECT_TRUE(damaged(4));
  EXPECT_FALSE(state.companions.pending_pet_egg.has_value());

  // The information command opens the pet window.
  fixture.run_one(ev::PetCommand{0});
  EXPECT_TRUE(fixture.app().world.windows.pet.open);
}

TEST(CompanionIntents, CompanionSkillIsAimedOrHandedToTheCompanion) {
  using Target = models::enums::SkillTargetType;
  struct Case {
    const char* name;
    bool mercenary;
    SkillEnum skill;
    bool shift;
    std::optional<std::uint8_t> aim;  // the pending mode, when aimed
    std::optional<bool> reserved;     // where the command went, when handed
    std::string_view target_name;
  };
  const Case cases[] = {
      {"unit", false, SkillEnum::HamiCastle, false, 0, std::nullopt, "Target"},
      {"friend", true, SkillEnum::MsBash, false, 0, std::nullopt, "Friend"},
      {"ground", false, SkillEnum::HvanCaprice, false, 1, std::nullopt, "Ground"},
      {"trap", true, SkillEnum::MsMagnum, false, 2, std::nullopt, "Trap"},
      {"not listed: a unit", false, SkillEnum::AlHeal, false, 0, std::nullopt, "Target"},
      {"self", false, SkillEnum::HlifAvoid, false, std::nullopt, false, "MySelf"},
      {"party, Shift held", true, SkillEnum::MerQuicken, true, std::nullopt, true, "Party"},
      {"passive", false, SkillEnum::HlifBrain, false, std::nullopt, false, "Passive"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fixture;
    auto& app = fixture.app();
    with_homunculus(app);
    with_mercenary(app);
    auto& companions = app.game.game_state.companions;
    companions.homunculus->skills = {
        companion_skill(SkillEnum::HamiCastle, Target::Target),
        companion_skill(SkillEnum::HvanCaprice, Target::Ground),
        companion_skill(SkillEnum::HlifAvoid, Target::MySelf),
        companion_skill(SkillEnum::HlifBrain, Target::Passive),
    };
    companions.mercenary->skills = {
        companion_skill(SkillEnum::MsBash, Target::Friend),
        companion_skill(SkillEnum::MsMagnum, Target::Trap),
        companion_skill(SkillEnum::MerQuicken, Target::Party),
    };
    app.input.shift_held = c.shift;
    test_support::LogCapture capture;
    const auto skill_id = static_cast<std::uint16_t>(c.skill.id());
    fixture.run_one(
        ev::UseCompanionSkill{static_cast<std::uint8_t>(c.mercenary ? 1 : 0), skill_id, 3});

    const auto companion_id = c.mercenary ? kMercenaryId : kHomunculusId;
    const auto line =
        fmt::format("RequestCompanionUseSkill: merc={} skill={} gid={} target_type={}", c.mercenary,
                    c.skill.debug_name(), companion_id, c.target_name);
    const auto infos = capture.texts(spdlog::level::info);
    EXPECT_EQ(std::count(infos.begin(), infos.end(), line), 1);

    const auto& actions = app.game.game_state.actions;
    const auto& engine = c.mercenary ? companions.mercenary->ai : companions.homunculus->ai;
    if (c.aim) {
      EXPECT_EQ(actions.pending_companion_skill, std::optional<std::uint16_t>{skill_id});
      EXPECT_EQ(actions.pending_companion_skill_level, 3);
      EXPECT_EQ(actions.pending_companion_skill_mercenary, c.mercenary);
      EXPECT_EQ(actions.pending_companion_skill_aim, *c.aim);
      EXPECT_FALSE(engine.command_slot || engine.reserved_slot);
    } else {
      EXPECT_FALSE(actions.pending_companion_skill.has_value());
      const ai::OwnerCommand used = command::SkillOnTarget{companion_id, skill_id, 3};
      EXPECT_EQ(*c.reserved ? engine.reserved_slot : engine.command_slot, std::optional{used});
      EXPECT_FALSE(*c.reserved ? engine.command_slot : engine.reserved_slot);
    }
    EXPECT_TRUE(fixture.sent().empty());
  }
  // Without the companion nothing is aimed, and the drop is logged.
  Fixture fixture;
  with_homunculus(fixture.app());
  test_support::LogCapture capture;
  fixture.run_one(
      ev::UseCompanionSkill{1, static_cast<std::uint16_t>(SkillEnum(SkillEnum::MsBash).id()), 1});
  const auto infos = capture.texts(spdlog::level::info);
  EXPECT_EQ(std::count(infos.begin(), infos.end(),
                       "RequestCompanionUseSkill: no companion present — dropped"),
            1);
  EXPECT_FALSE(fixture.app().game.game_state.actions.pending_companion_skill.has_value());
}

// Runs the test body in a fresh working directory: the settings file lives
// there.
class InWorkingFolder {
 public:
  InWorkingFolder() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
  }
  ~InWorkingFolder() { std::filesystem::current_path(previous_); }
  InWorkingFolder(const InWorkingFolder&) = delete;
  InWorkingFolder& operator=(const InWorkingFolder&) = delete;
  [[nodiscard]] std::filesystem::path file() const { return dir_.path() / "companion_ai.json"; }

 private:
  test_support::TempDir dir_;
  std::filesystem::path previous_;
};

TEST(CompanionIntents, AiSettingsAreSavedReloadedAndReset) {
  InWorkingFolder folder;
  Fixture fixture;
  auto& settings = fixture.app().game.game_state.companions.ai_config;
  settings.homunculus.aggro_hp = 33;
  fixture.run_kind(GameEventKind::SaveCompanionAiConfig);
  ASSERT_TRUE(std::filesystem::exists(folder.file()));
  EXPECT_EQ(ai::CompanionAiConfig::load_or_default(folder.file()), settings);

  settings.homunculus.aggro_hp = 90;
  fixture.run_kind(GameEventKind::ReloadCompanionAiConfig);
  EXPECT_EQ(settings.homunculus.aggro_hp, 33);

  const auto written = std::filesystem::last_write_time(folder.file());
  fixture.run_kind(GameEventKind::ResetCompanionAiConfig);
  EXPECT_EQ(settings, ai::CompanionAiConfig::default_());
  EXPECT_EQ(ai::CompanionAiConfig::load_or_default(folder.file()).homunculus.aggro_hp, 33);
  EXPECT_EQ(std::filesystem::last_write_time(folder.file()), written);
  EXPECT_TRUE(fixture.sent().empty());
}

TEST(CompanionIntents, AiSettingsThatCannotBeWrittenAreKept) {
  InWorkingFolder folder;
  // A folder where the file should be: it cannot be replaced.
  std::filesystem::create_directory(folder.file());
  Fixture fixture;
  auto& settings = fixture.app().game.game_state.companions.ai_config;
  settings.homunculus.aggro_hp = 33;
  test_support::LogCapture capture;
  fixture.run_kind(GameEventKind::SaveCompanionAiConfig);
  const auto warnings = capture.texts(spdlog::level::warn);
  ASSERT_EQ(warnings.size(), 1U);
  EXPECT_EQ(warnings[0].rfind("failed to save companion AI config: ", 0), 0U) << warnings[0];
  EXPECT_EQ(settings.homunculus.aggro_hp, 33);
  EXPECT_TRUE(std::filesystem::is_directory(folder.file()));
}

TEST(CompanionIntents, QuestionsAskThenRunTheirRow) {
  const testing::QuestionCase cases[] = {
      {"named homunculus",
       [](App& app) { with_homunculus(app, "Vanil"); },
       intent_of_kind(GameEventKind::AskDeleteHomunculus),
       "Delete Vanil permanently?",
       true,
       {sender::build_homun_menu_packet(2)}},
      {"unnamed homunculus",
       [](App& app) { with_homunculus(app, ""); },
       intent_of_kind(GameEventKind::AskDeleteHomunculus),
       "Delete your homunculus permanently?",
       false,
       {}},
      {"feeding the pet",
       nullptr,
       intent_of_kind(GameEventKind::AskFeedPet),
       "Are you sure you want to feed your pet?",
       true,
       {sender::build_command_pet_packet(1)}},
      {"manner points from a unit in view",
       [](App& app) {
         auto unit = testing::standing_unit(2000002, game::EntityType::Player, 0, 1, 1);
         unit.name = "Bia";
         app.game.game_state.world.entities.insert(unit);
       },
       intent_of(ev::AskGiveMannerPoint{2000002, false}),
       "Take manner points from Bia? This cannot be undone.",
       true,
       {sender::build_give_manner_point_packet(2000002, 0, 60)}},
      {"manner points from a unit out of view, refused",
       nullptr,
       intent_of(ev::AskGiveMannerPoint{2000002, false}),
       "Take manner points from this player? This cannot be undone.",
       false,
       {}},
  };
  for (const auto& c : cases) testing::expect_question_case(c);
  // The yes to deleting the homunculus also forgets it.
  Fixture fixture;
  with_homunculus(fixture.app());
  fixture.run_kind(GameEventKind::AskDeleteHomunculus);
  fixture.answer(true);
  EXPECT_FALSE(fixture.app().game.game_state.companions.homunculus.has_value());
}

TEST(CompanionIntents, ASecondQuestionDropsTheFirst) {
  Fixture fixture;
  with_homunculus(fixture.app());
  fixture.run_kind(GameEventKind::AskFeedPet);
  fixture.run_kind(GameEventKind::AskDeleteHomunculus);
  EXPECT_EQ(fixture.question(), std::optional<std::string>{"Delete Vanil permanently?"});
  fixture.answer(true);
  EXPECT_EQ(fixture.sent(), std::vector<Bytes>{sender::build_homun_menu_packet(2)});
  // Nothing is left to answer.
  EXPECT_FALSE(fixture.app().game.game_state.confirms.dispatch(ConfirmResult::Ok).has_value());
}

}  // namespace
}  // namespace kelvanor::client_core::events_intents_companions_test
