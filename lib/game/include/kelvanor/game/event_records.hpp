// The records that exist to travel inside game events, and their few
// operations: the character servers and characters offered at login, the
// maps a character may enter, skills of a skill list, fame kinds, player-shop
// articles, friends, party members, items offered for refining, and the small
// sum types of broadcast banners, MVP rewards and unit entries.
//
// Plain values: built on any thread (mostly the network thread), moved with
// their event. Nothing here fails: unknown skill ids are left out of a skill
// list, as every skill list in the game is built.
#pragma once

#include <kelvanor/models/enums/skill.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvanor::game::event {

// One character server offered after login.
struct ServerInfo {
  std::string name;
  // IPv4 address as the message carries it (octets in wire order).
  std::uint32_t ip = 0;
  std::uint16_t port = 0;
  std::uint16_t user_count = 0;
};

// One character of the account, as the character server describes it.
struct CharacterInfo {
  std::string name;
  std::string last_map;  // empty when the server's version does not send it
  std::uint32_t gid = 0;
  std::uint32_t exp = 0;
  std::uint32_t joblevel = 0;
  std::uint32_t hp = 0;
  std::uint32_t maxhp = 0;
  std::uint32_t effectstate = 0;
  std::uint32_t money = 0;
  std::uint16_t class_ = 0;
  std::uint16_t level = 0;
  std::uint16_t head = 0;
  std::uint16_t hair_color = 0;
  std::uint16_t weapon = 0;
  std::uint16_t head_top = 0;
  std::uint16_t head_mid = 0;
  std::uint16_t head_bottom = 0;
  std::uint16_t shield = 0;
  std::uint16_t sp = 0;
  std::uint16_t maxsp = 0;
  std::uint8_t char_num = 0;
  std::uint8_t sex = 0;
  std::uint8_t str = 0;
  std::uint8_t agi = 0;
  std::uint8_t vit = 0;
  std::uint8_t int_ = 0;
  std::uint8_t dex = 0;
  std::uint8_t luk = 0;
};

// One map of the list a character may enter.
struct AccessibleMap {
  std::string map_name;
  std::int32_t status = 0;
};

// One skill of a skill list (the player's, the homunculus' or the mercenary's).
struct SkillInfo {
  models::enums::SkillEnum skill{models::enums::SkillEnum::NvBasic};
  std::uint16_t level = 0;
  std::uint16_t sp = 0;     // spell point cost
  std::uint16_t range = 0;  // in cells
  bool upgradable = false;
  models::enums::SkillTargetType target_type{models::enums::SkillTargetType::Passive};

  // The archive path of the skill's icon: the item icon named by the skill's
  // constant name in lower case ("nv_basic").
  [[nodiscard]] std::string icon_path() const;
};

// One skill record as a message lists it, before its id is checked.
struct SkillRow {
  std::uint16_t skill_id = 0;
  std::uint16_t level = 0;
  std::uint16_t sp = 0;
  std::uint16_t range = 0;
  std::uint8_t upgradable = 0;  // any non-zero byte: true
  std::uint32_t target_code = 0;
};

// The skill list of the rows, in their order. A row whose skill id is no
// known skill is left out silently (the list is then shorter); a row whose
// target code is none of the target types is left out with a warning.
[[nodiscard]] std::vector<SkillInfo> skill_list_from_rows(std::span<const SkillRow> rows);

// The fame ranking a points message refers to.
class FameKind {
 public:
  enum Member : std::uint8_t { Blacksmith, Alchemist, TaeKwon };

  constexpr FameKind(Member member) noexcept : member_(member) {}
  constexpr operator Member() const noexcept { return member_; }

  // "Blacksmith", "Alchemist" or "TaeKwon".
  [[nodiscard]] std::string_view display_name() const noexcept;
  // "[<name> Point] You gained <gained> point(s), for a total of <total>."
  [[nodiscard]] std::string point_line(std::int32_t gained, std::int32_t total) const;

 private:
  Member member_;
};

// One article of a player shop (own or visited).
struct VendorItem {
  std::uint32_t price = 0;  // per piece, in zeny
  std::uint16_t count = 0;
  std::uint16_t index = 0;
  std::uint16_t item_id = 0;
  std::uint8_t item_type = 0;
  std::uint8_t refine = 0;
  bool identified = false;
  bool damaged = false;
};

// One friend of the friend list.
struct FriendData {
  std::string name;
  std::uint32_t account_id = 0;
  std::uint32_t char_id = 0;
  bool online = false;  // always false when the list arrives
};

// One member of a party list.
struct PartyMemberData {
  std::string name;
  std::string map_name;
  std::uint32_t account_id = 0;
  bool is_leader = false;  // the member's role value is 0
  bool online = false;     // the member's state value is 0
};

// One inventory item offered for refining or repair.
struct RefineItemRow {
  std::uint16_t index = 0;
  std::uint16_t item_id = 0;
  std::array<std::uint16_t, 4> cards{};
  std::uint8_t refine = 0;
};

// How a broadcast is shown: a plain line, a banner shown once, or a banner
// repeated a number of times.
struct BannerPlain {};
struct BannerOnce {};
struct BannerRepeated {
  std::uint16_t count = 0;
};
using BannerKind = std::variant<BannerPlain, BannerOnce, BannerRepeated>;

// What an MVP received: an item, an amount of experience, or the notice that
// the item was thrown to the ground.
struct MvpRewardItem {
  std::uint16_t item_id = 0;
};
struct MvpRewardExp {
  std::uint32_t amount = 0;
};
struct MvpRewardItemThrown {};
using MvpReward = std::variant<MvpRewardItem, MvpRewardExp, MvpRewardItemThrown>;

// How a unit came into view: it appeared, it was standing there, or it walked in.
enum class EntryKind : std::uint8_t { New, Standing, Moving };

}  // namespace kelvanor::game::event
