#include <kelvanor/common/log.hpp>
#include <kelvanor/game/event.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/events/session.hpp>
#include <kelvanor/game/events/social.hpp>
#include <kelvanor/game/events/world.hpp>
#include <kelvanor/game/item_list_selection.hpp>
#include <kelvanor/game/screen.hpp>

#include "event_kind_table.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kelvanor::game::event::event_test {
namespace {

using models::enums::SkillEnum;
using ::testing::HasSubstr;

// Collects what the event module logs while it lives.
class LogLines {
 public:
  LogLines() {
    common::LogFilter filter;
    filter.default_level = spdlog::level::debug;
    (void)common::install_logging(filter, std::make_shared<spdlog::sinks::ostream_sink_mt>(out_));
  }
  ~LogLines() {
    (void)common::install_logging(common::LogFilter{},
                                  std::make_shared<spdlog::sinks::stdout_sink_mt>());
  }
  std::string text() const { return out_.str(); }

 private:
  std::ostringstream out_;
};

TEST(GameEventKind, NamesSitAtTheirIndices) {
  EXPECT_EQ(kGameEventKindCount, 451u);
  EXPECT_EQ(detail::kind_table().size(), kGameEventKindCount);
  const std::pair<unsigned, std::string_view> spots[] = {
      {0, "LoginAccepted"},       {27, "Spare27"},  {203, "Spare203"},
      {302, "GuildInfoReceived"}, {448, "Ignored"}, {449, "CharacterChoiceRefused"},
      {450, "ZoneEntryRefused"},
  };
  for (const auto& [index, name] : spots) {
    EXPECT_EQ(to_string(static_cast<GameEventKind>(index)), name) << index;
  }
  EXPECT_EQ(static_cast<unsigned>(GameEventKind::QuitAnswered), 37u);
  EXPECT_EQ(static_cast<unsigned>(GameEventKind::OpenChatMemberMenu), 133u);
  EXPECT_EQ(to_string(static_cast<GameEventKind>(451)), "Unknown");

  std::set<std::string_view> names;
  for (const auto& info : detail::kind_table()) names.insert(info.name);
  EXPECT_EQ(names.size(), kGameEventKindCount);
}

TEST(GameEventKind, OwnershipOfTextsListsAndRecordsMatchesTheUnionsList) {
  // The alternatives whose payload owns texts, lists or boxed records. 241
  // (the game master's status block) is left out: its record sits inside the
  // payload, which every event already holds in an allocation of its own.
  const std::set<unsigned> owning = {
      0,   3,   4,   5,   6,   8,   11,  12,  17,  18,  22,  45,  46,  47,  78,  81,  85,  86,
      87,  88,  89,  92,  94,  97,  105, 106, 108, 110, 111, 114, 115, 117, 119, 122, 123, 124,
      127, 128, 131, 132, 133, 134, 135, 146, 147, 152, 153, 161, 162, 177, 178, 183, 191, 192,
      208, 213, 219, 225, 230, 237, 240, 242, 245, 247, 254, 262, 264, 265, 266, 269, 270, 275,
      276, 277, 279, 284, 286, 287, 289, 291, 293, 295, 297, 300, 302, 303, 304, 305, 306, 309,
      310, 311, 312, 313, 314, 315, 317, 318, 321, 323, 329, 332, 333, 335, 337, 343, 344, 348,
      350, 351, 354, 356, 359, 363, 366, 369, 372, 373, 376, 377, 381, 384, 387, 389, 398, 411,
      414, 418, 423, 424, 425, 427, 433, 435, 439, 440, 441};
  const auto table = detail::kind_table();
  for (unsigned index = 0; index < table.size(); ++index) {
    EXPECT_EQ(table[index].owns_memory, owning.count(index) == 1) << table[index].name;
  }
}

TEST(GameEventKind, EveryAlternativeCarriesDataExceptTheDataLessOnes) {
  const std::set<unsigned> nothing = {
      20,  27,  29,  30,  31,  32,  33,  34,  35,  36,  116, 126, 129, 130, 151, 157, 167,
      169, 173, 174, 175, 185, 197, 202, 203, 205, 218, 229, 234, 248, 249, 250, 251, 252,
      253, 255, 256, 258, 259, 260, 280, 283, 296, 330, 334, 345, 347, 370, 371, 395, 396,
      399, 400, 401, 402, 405, 406, 407, 408, 409, 421, 422, 432, 436, 448};
  const auto table = detail::kind_table();
  for (unsigned index = 0; index < table.size(); ++index) {
    const auto expected =
        nothing.count(index) == 1 ? detail::PayloadShape::kNone : detail::PayloadShape::kData;
    EXPECT_EQ(table[index].payload, expected) << table[index].name;
  }
}

// A kind acts on the screens it declares, and nothing acts on a screen byte
// past the last screen, not even a kind declared for every screen.
TEST(GameEventKind, ActsOnlyOnItsScreensAndNeverPastTheLast) {
  for (std::uint8_t s = 0; s < screen::kCount; ++s) {
    SCOPED_TRACE(screen::name(s));
    EXPECT_TRUE(acts_on_screen(GameEventKind::Disconnected, s));
    EXPECT_EQ(acts_on_screen(GameEventKind::LoginAccepted, s), s == screen::kLogin);
    EXPECT_EQ(acts_on_screen(GameEventKind::MapChanged, s), s == screen::kInGame);
  }
  for (const unsigned past : {unsigned{screen::kCount}, 7U, 8U, 255U}) {
    EXPECT_FALSE(acts_on_screen(GameEventKind::Disconnected, static_cast<std::uint8_t>(past)))
        << past;
  }
  EXPECT_FALSE(acts_on_screen(static_cast<GameEventKind>(kGameEventKindCount), screen::kLogin));
}

TEST(GameEvent, CarriesItsPayloadAndChecksTheKindOnRead) {
  GameEvent event = GameEvent::make(
      ZoneServerAssigned{.map_name = "prontera", .gid = 150001, .ip = 0x0100007f, .port = 5121});
  EXPECT_EQ(event.kind(), GameEventKind::ZoneServerAssigned);
  ASSERT_TRUE(event.has_payload());
  ASSERT_NE(event.get<ZoneServerAssigned>(), nullptr);
  EXPECT_EQ(event.get<ZoneServerAssigned>()->map_name, "prontera");

  const GameEvent moved = std::move(event);
  EXPECT_EQ(moved.get_if<ZoneServerAssigned>()->port, 5121);

  LogLines log;
  EXPECT_EQ(moved.get_if<ZoneServerChanged>(), nullptr);
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(moved.get<ZoneServerChanged>(), nullptr);
  EXPECT_THAT(log.text(), HasSubstr("event ZoneServerAssigned read as ZoneServerChanged"));
  EXPECT_THAT(log.text(), HasSubstr("kelvanor_game::event"));
}

TEST(GameEvent, FromKindBuildsOnlyDataLessAlternatives) {
  const GameEvent cancel = GameEvent::from_kind(GameEventKind::CancelCharCreate);
  EXPECT_EQ(cancel.kind(), GameEventKind::CancelCharCreate);
  EXPECT_FALSE(cancel.has_payload());

  LogLines log;
  const GameEventKind refused[] = {GameEventKind::LoginAccepted, GameEventKind::GuildEmblemReceived,
                                   static_cast<GameEventKind>(1000)};
  for (const GameEventKind kind : refused) {
    const GameEvent event = GameEvent::from_kind(kind);
    EXPECT_EQ(event.kind(), GameEventKind::Ignored);
    EXPECT_FALSE(event.has_payload());
    EXPECT_EQ(event.get<LoginAccepted>(), nullptr);
  }
  const std::string text = log.text();
  EXPECT_THAT(text, HasSubstr("LoginAccepted (0) without data: it carries data"));
  EXPECT_THAT(text, HasSubstr("GuildEmblemReceived (314) without data: it carries data"));
  EXPECT_THAT(text, HasSubstr("Unknown (1000) without data: it is no event kind"));
}

TEST(GameEvent, PrintsTheKindNameOnlyNeverASecret) {
  const GameEvent login = GameEvent::make(SubmitLogin{.user_name = "maria", .password = "hunter2"});
  EXPECT_EQ(fmt::format("{}", login), "SubmitLogin");
  const GameEvent room = GameEvent::make(
      CreateChatRoom{.title = "sala", .password = "segredo", .limit = 20, .is_public = false});
  EXPECT_EQ(fmt::format("[{}]", room), "[CreateChatRoom]");
  EXPECT_EQ(fmt::format("{}", GameEventKind::Ignored), "Ignored");
}

// Events are built on the network thread and moved whole to the main thread:
// one payload of each family crosses a thread boundary and arrives intact.
TEST(GameEvent, PayloadsOfEachFamilyMoveBetweenThreads) {
  std::vector<GameEvent> received;
  std::mutex mutex;
  {
    std::jthread network([&] {
      std::vector<GameEvent> built;
      built.push_back(GameEvent::make(
          LoginAccepted{.servers = {ServerInfo{
                            .name = "Kelvanor", .ip = 0x0100007f, .port = 6121, .user_count = 42}},
                        .aid = 2000001,
                        .auth_code = -17,
                        .user_level = 0,
                        .sex = 1}));
      built.push_back(GameEvent::make(UnitAppeared{.appearance = {.gid = 150001,
                                                                  .aid = 2000001,
                                                                  .x = 100,
                                                                  .y = 98,
                                                                  .entry_kind = EntryKind::Moving,
                                                                  .dest_x = 105}}));
      built.push_back(GameEvent::make(SkillDelayStarted{.delay = 1500, .skill = std::nullopt}));
      built.push_back(GameEvent::make(ChatRoomEntered{
          .members = {{.name = "ana", .is_owner = true}, {.name = "bia", .is_owner = false}},
          .room_id = 7}));
      built.push_back(GameEvent::from_kind(GameEventKind::CloseNpcShop));
      built.push_back(GameEvent::make(
          MailOpened{.mail = {.mail_id = 9,
                              .title = "oi",
                              .sender = "ana",
                              .body = std::string("a\0b", 3),
                              .attached_item = MailItem{.amount = 3, .item_id = 501}}}));
      built.push_back(GameEvent::make(GuildEmblemReceived{
          .image = std::vector<std::uint8_t>(1782, 0x42), .gdid = 12, .emblem_version = -1}));
      built.push_back(GameEvent::make(
          QuestAdded{.mission = {.objectives = {{.name = "Poring", .mob_id = 1002, .count = 4}},
                                 .quest_id = 7,
                                 .end_time = 3600}}));
      std::lock_guard lock(mutex);
      for (auto& event : built) received.push_back(std::move(event));
    });
  }
  ASSERT_EQ(received.size(), 8u);
  const auto* login = received[0].get<LoginAccepted>();
  ASSERT_NE(login, nullptr);
  ASSERT_EQ(login->servers.size(), 1u);
  EXPECT_EQ(login->servers[0].name, "Kelvanor");
  EXPECT_EQ(login->auth_code, -17);
  const auto* unit = received[1].get<UnitAppeared>();
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->appearance.entry_kind, EntryKind::Moving);
  EXPECT_EQ(unit->appearance.dest_x, 105);
  EXPECT_FALSE(received[2].get<SkillDelayStarted>()->skill.has_value());
  const auto* room = received[3].get<ChatRoomEntered>();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->members[1].name, "bia");
  EXPECT_TRUE(room->members[0].is_owner);
  EXPECT_EQ(received[4].kind(), GameEventKind::CloseNpcShop);
  const auto* mail = received[5].get<MailOpened>();
  ASSERT_NE(mail, nullptr);
  EXPECT_EQ(mail->mail.body, std::string("a\0b", 3));
  ASSERT_TRUE(mail->mail.attached_item.has_value());
  EXPECT_EQ(mail->mail.attached_item->item_id, 501);
  const auto* emblem = received[6].get<GuildEmblemReceived>();
  ASSERT_NE(emblem, nullptr);
  EXPECT_EQ(emblem->image.size(), 1782u);
  EXPECT_EQ(emblem->emblem_version, -1);
  const auto* quest = received[7].get<QuestAdded>();
  ASSERT_NE(quest, nullptr);
  EXPECT_EQ(quest->mission.objectives.at(0).name, "Poring");
  EXPECT_EQ(quest->mission.end_time, 3600);
}

TEST(ItemListSelection, CancelValuesAreWhatTheServerReadsAsNoChoice) {
  EXPECT_EQ(kCancelMakeArrow.item_id, 0);
  EXPECT_EQ(kCancelRefineWeapon.inventory_index, 0);
  EXPECT_EQ(kCancelRepairItem.row.item_id, 0xFFFF);
  EXPECT_EQ(kCancelRepairItem.row.index, 0);
  EXPECT_EQ(kCancelRepairItem.row.refine, 0);
  EXPECT_EQ(kCancelRepairItem.row.cards, (std::array<std::uint16_t, 4>{}));
  EXPECT_EQ(kCancelIdentifyItem.inventory_index, 0xFFFF);
  EXPECT_EQ(kCancelSelectAutoSpell.skill_id, 0xFFFF);
  // The windows return them as ordinary intents.
  const GameEvent cancel = GameEvent::make(kCancelRepairItem);
  EXPECT_EQ(cancel.kind(), GameEventKind::RepairItem);
}

TEST(EventRecords, FameKindPointLine) {
  EXPECT_EQ(FameKind(FameKind::Alchemist).point_line(5, 100),
            "[Alchemist Point] You gained 5 point(s), for a total of 100.");
  EXPECT_EQ(FameKind(FameKind::TaeKwon).point_line(-1, -2147483647 - 1),
            "[TaeKwon Point] You gained -1 point(s), for a total of -2147483648.");
  EXPECT_EQ(FameKind(FameKind::Blacksmith).display_name(), "Blacksmith");
}

TEST(EventRecords, SkillListLeavesOutUnknownSkills) {
  // Id 2 is SM_SWORD, 28 AL_HEAL; 0 and 9999 are no skill. Target codes 0
  // (passive) and 16 (friend) are known, 3 is not.
  const SkillRow unknown[] = {{.skill_id = 0}, {.skill_id = 9999, .level = 3}};
  EXPECT_TRUE(skill_list_from_rows(unknown).empty());
  EXPECT_TRUE(skill_list_from_rows({}).empty());

  LogLines log;
  const SkillRow rows[] = {
      {.skill_id = 28, .level = 10, .sp = 40, .range = 9, .upgradable = 2, .target_code = 16},
      {.skill_id = 9999, .level = 1},
      {.skill_id = 2, .level = 3, .upgradable = 0, .target_code = 0},
      {.skill_id = 5, .level = 1, .target_code = 3},
  };
  const std::vector<SkillInfo> skills = skill_list_from_rows(rows);
  ASSERT_EQ(skills.size(), 2u);
  EXPECT_EQ(skills[0].skill, SkillEnum::AlHeal);
  EXPECT_EQ(skills[0].level, 10);
  EXPECT_EQ(skills[0].sp, 40);
  EXPECT_EQ(skills[0].range, 9);
  EXPECT_TRUE(skills[0].upgradable);
  EXPECT_EQ(skills[0].target_type, models::enums::SkillTargetType::Friend);
  EXPECT_EQ(skills[1].skill, SkillEnum::SmSword);
  EXPECT_FALSE(skills[1].upgradable);
  EXPECT_EQ(skills[1].target_type, models::enums::SkillTargetType::Passive);
  EXPECT_THAT(log.text(), HasSubstr("unknown target type 3; left out"));
}

TEST(EventRecords, SkillIconPathIsTheLowerCaseConstantName) {
  EXPECT_EQ(SkillInfo{.skill = SkillEnum::AlHeal}.icon_path(),
            "data/texture/유저인터페이스/item/al_heal.bmp");
  EXPECT_EQ(SkillInfo{.skill = SkillEnum::NvBasic}.icon_path(),
            "data/texture/유저인터페이스/item/nv_basic.bmp");
}

}  // namespace
}  // namespace kelvanor::game::event::event_test
