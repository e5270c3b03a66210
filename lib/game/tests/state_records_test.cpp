// Where two descriptions of a record disagree on a field's name or width, the
// record keeps the state's name and type; the fields only the network names
// are added. This table pins the chosen names and types at compile time.
#include <kelvanor/game/event_records.hpp>
#include <kelvanor/game/guild.hpp>
#include <kelvanor/game/inventory.hpp>
#include <kelvanor/game/mail.hpp>
#include <kelvanor/game/quest.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace kelvanor::game::state_records_test {
namespace {

template <class Field, class Expected>
constexpr bool kIs = std::is_same_v<Field, Expected>;

using event::AccessibleMap;
using event::CharacterInfo;
using event::PartyMemberData;
using event::RefineItemRow;
using event::SkillInfo;
using event::VendorItem;
using models::enums::SkillTargetType;

static_assert(kIs<decltype(NormalItemData::amount), std::int16_t>);
static_assert(kIs<decltype(NormalItemData::location), std::uint16_t>);

static_assert(kIs<decltype(QuestObjective::name), std::string>);
static_assert(kIs<decltype(QuestObjective::mob_id), std::uint32_t>);
static_assert(kIs<decltype(QuestObjective::count), std::uint32_t>);
static_assert(kIs<decltype(QuestObjective::goal), std::int16_t>);
static_assert(kIs<decltype(QuestMissionData::start_time), std::uint32_t>);
static_assert(kIs<decltype(QuestMissionData::end_time), std::optional<std::int32_t>>);
static_assert(kIs<decltype(QuestHuntEntry::monster_id), std::uint32_t>);
static_assert(kIs<decltype(QuestHuntEntry::count), std::int16_t>);

static_assert(kIs<decltype(GuildMember::account_id), std::uint32_t>);
static_assert(kIs<decltype(GuildMember::char_id), std::uint32_t>);
static_assert(kIs<decltype(GuildMember::class_), std::uint16_t>);
static_assert(kIs<decltype(GuildMember::position_name), std::string>);
static_assert(kIs<decltype(GuildMember::memo), std::string>);
static_assert(kIs<decltype(GuildMember::exp), std::int32_t>);
static_assert(kIs<decltype(GuildMember::head_palette), std::uint16_t>);
static_assert(kIs<decltype(GuildMember::sex), std::uint16_t>);
static_assert(kIs<decltype(GuildMember::has_position), bool>);
static_assert(kIs<decltype(GuildPosition::rights), std::uint32_t>);
static_assert(kIs<decltype(GuildPosition::ranking), std::uint32_t>);
static_assert(kIs<decltype(GuildPosition::pay_rate), std::int32_t>);

static_assert(kIs<decltype(MailItem::amount), std::int32_t>);
static_assert(kIs<decltype(MailItem::item_type), std::uint16_t>);
static_assert(kIs<decltype(OpenedMail::mail_id), std::int32_t>);
static_assert(kIs<decltype(OpenedMail::body), std::string>);
static_assert(kIs<decltype(OpenedMail::attached_item), std::optional<MailItem>>);
static_assert(kIs<decltype(OpenedMail::delete_time), std::int32_t>);

static_assert(kIs<decltype(SkillInfo::sp), std::uint16_t>);
static_assert(kIs<decltype(SkillInfo::level), std::uint16_t>);
static_assert(kIs<decltype(SkillInfo::range), std::uint16_t>);
static_assert(kIs<decltype(SkillInfo::target_type), SkillTargetType>);
static_assert(kIs<decltype(CharacterInfo::effectstate), std::uint32_t>);
static_assert(kIs<decltype(CharacterInfo::class_), std::uint16_t>);
static_assert(kIs<decltype(CharacterInfo::int_), std::uint8_t>);
static_assert(kIs<decltype(AccessibleMap::status), std::int32_t>);
static_assert(kIs<decltype(VendorItem::price), std::uint32_t>);
static_assert(kIs<decltype(VendorItem::count), std::uint16_t>);
static_assert(kIs<decltype(VendorItem::index), std::uint16_t>);
static_assert(kIs<decltype(PartyMemberData::account_id), std::uint32_t>);
static_assert(kIs<decltype(PartyMemberData::is_leader), bool>);
static_assert(kIs<decltype(RefineItemRow::index), std::uint16_t>);

}  // namespace
}  // namespace kelvanor::game::state_records_test
