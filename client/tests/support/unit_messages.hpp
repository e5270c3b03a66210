// Other units for the tests that run the real program: the archive files
// that give a class its look (one solid picture, so that the unit is found
// on screen by its colour), and the zone's messages about units in view
// (one standing there, walking, struck, named, leaving), and the boards it
// raises over one (a shop's sign, a chat room). Each message function
// returns the bytes the zone writes; push them with `SessionServer::push`,
// or return them from an answer (`SessionServers::answer_zone`). Test-only.
#pragma once

#include <kelvanor/game/data_table/message_tables.hpp>
#include <kelvanor/game/sprite_path.hpp>
#include <kelvanor/packets/cell.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/guild_info.hpp>
#include <kelvanor/packets/messages/movement.hpp>
#include <kelvanor/packets/messages/name.hpp>
#include <kelvanor/packets/messages/standing_unit.hpp>
#include <kelvanor/packets/messages/trade_vending.hpp>
#include <kelvanor/packets/messages/unit_spawn.hpp>
#include <kelvanor/test_support/message_wire.hpp>
#include <kelvanor/test_support/sprite_writers.hpp>

#include "support/map_archive.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::client_core::testing {

using MessageBytes = std::vector<std::uint8_t>;

// The pictures of a unit's look: one solid `width` × `height` picture of
// `colour`, centred on the unit's foot point, in every action and
// direction.
inline void add_look_files(ArchiveFiles& files, const std::string& base,
                           std::array<std::uint8_t, 3> colour, std::uint16_t width,
                           std::uint16_t height) {
  files[base + ".spr"] = test_support::spr_file(colour[0], colour[1], colour[2], width, height);
  files[base + ".act"] = test_support::one_layer_act_file();
}

// The look of an NPC, monster or homunculus class, at the path its class
// name gives.
inline void add_class_look(ArchiveFiles& files, std::uint16_t class_id,
                           std::array<std::uint8_t, 3> colour, std::uint16_t width,
                           std::uint16_t height) {
  const auto names = game::data_table::NameTable::load();
  const auto base = game::sprite_path::entity_sprite_base_path(names, class_id);
  ASSERT_TRUE(base.has_value()) << "class " << class_id << " has no look of its own";
  add_look_files(files, *base, colour, width, height);
}

// The body of a player's job (every player of the job and sex wears it;
// the head is not needed).
inline void add_player_look(ArchiveFiles& files, std::uint16_t job, bool male,
                            std::array<std::uint8_t, 3> colour, std::uint16_t width,
                            std::uint16_t height) {
  add_look_files(files, game::sprite_path::body_sprite_path(job, male), colour, width, height);
}

// A unit as the zone shows it.
struct ShownUnit {
  std::uint32_t id = 0;       // its unit id: a player's character id
  std::uint32_t account = 0;  // a player's account id; the unit id when 0
  // Its class: a player's job (below 45, or 4001 and up), an NPC (45 to
  // 999) or a monster (1001 and up).
  std::uint16_t job = 0;
  packets::Cell at{};
  std::uint8_t direction = 0;
  std::uint8_t sex = 1;
  std::uint16_t hair = 1;
  std::uint16_t speed = 150;  // milliseconds a cell
  std::int32_t option = 0;    // the shown effect state (0x2 hiding, ...)
  std::uint32_t hp = 0;
  std::uint32_t max_hp = 0;
  std::int16_t level = 1;
};

// The zone's word that the unit stands in view.
inline MessageBytes unit_standing(const ShownUnit& unit, packets::PacketVer ver) {
  packets::PacketZcNotifyStandentry7 m;
  m.aid = unit.account != 0 ? unit.account : unit.id;
  m.gid = unit.id;
  m.speed = static_cast<std::int16_t>(unit.speed);
  m.effect_state = unit.option;
  m.job = static_cast<std::int16_t>(unit.job);
  m.head = static_cast<std::int16_t>(unit.hair);
  m.sex = unit.sex;
  m.pos_dir = test_support::pos_dir(unit.at.x, unit.at.y, unit.direction);
  m.clevel = unit.level;
  m.hp = unit.hp;
  m.max_hp = unit.max_hp;
  return test_support::wire(m, ver);
}

// The zone's word that the unit walks from one cell to another, starting
// at the zone's tick `start` (`SessionServers::zone_tick`).
inline MessageBytes unit_walking(std::uint32_t id, packets::Cell from, packets::Cell to,
                                 std::uint32_t start, packets::PacketVer ver) {
  packets::PacketZcNotifyMove m;
  m.gid = id;
  m.move_data = test_support::move_data(from.x, from.y, to.x, to.y);
  m.move_start_time = start;
  return test_support::wire(m, ver);
}

// How a unit leaves the view.
enum class Leaving : std::uint8_t { OutOfSight = 0, Died = 1, LoggedOut = 2, Teleported = 3 };

inline MessageBytes unit_leaving(std::uint32_t id, Leaving how, packets::PacketVer ver) {
  packets::PacketZcNotifyVanish m;
  m.gid = id;
  m.atype = static_cast<std::uint8_t>(how);
  return test_support::wire(m, ver);
}

// The zone's answer to a name request.
inline MessageBytes unit_name(std::uint32_t id, std::u32string_view name, packets::PacketVer ver) {
  packets::PacketZcAckReqname m;
  m.aid = id;
  m.cname = test_support::chars<24>(name);
  return test_support::wire(m, ver);
}

// One blow of `attacker` on `target` for `damage`, struck at the zone's
// tick `start`.
inline MessageBytes unit_struck(std::uint32_t attacker, std::uint32_t target, std::int32_t damage,
                                std::uint32_t start, packets::PacketVer ver) {
  packets::PacketZcNotifyAct3 m;
  m.gid = attacker;
  m.target_gid = target;
  m.start_time = start;
  m.attack_mt = 288;
  m.attacked_mt = 288;
  m.damage = damage;
  m.count = 1;
  m.action = 0;  // one plain blow
  return test_support::wire(m, ver);
}

// The player's guild as the zone names it: "Lobos", led by "Aldo", one
// member of 16.
inline MessageBytes players_guild(packets::PacketVer ver) {
  packets::PacketZcGuildInfo2 m;
  m.gdid = 7;
  m.level = 3;
  m.user_num = 1;
  m.max_user_num = 16;
  std::copy_n(U"Lobos", 5, m.guildname.begin());
  std::copy_n(U"Aldo", 4, m.master_name.begin());
  return test_support::wire(m, ver);
}

// A shop's sign over its owner (a player's account id).
inline MessageBytes shop_sign(std::uint32_t owner_account, std::u32string_view title,
                              packets::PacketVer ver) {
  packets::PacketZcStoreEntry m;
  m.maker_aid = owner_account;
  m.store_name = test_support::chars<80>(title);
  return test_support::wire(m, ver);
}

// A player's shop list, as the zone answers a buyer: one knife at 500
// zeny, the seller named by account.
inline MessageBytes vendor_shop_items(std::uint32_t owner_account, std::uint32_t shop_id,
                                      packets::PacketVer ver) {
  packets::PacketZcPcPurchaseItemlistFrommc2 m;
  m.aid = owner_account;
  m.unique_id = shop_id;
  packets::PurchaseItemFrommc piece;
  piece.price = 500;
  piece.count = 1;
  piece.index = 4;
  piece.itid = 1201;
  piece.is_identified = 1;
  m.item_list.push_back(piece);
  return test_support::wire(m, ver);
}

// A chat room over its owner (an account id), of the type byte given (1 a
// public room).
inline MessageBytes chat_room_sign(std::uint32_t owner_account, std::uint32_t room_id,
                                   std::string title, packets::PacketVer ver,
                                   std::uint8_t type = 1) {
  packets::PacketZcRoomNewentry m;
  m.aid = owner_account;
  m.room_id = room_id;
  m.maxcount = 20;
  m.curcount = 1;
  m.atype = type;
  m.title = std::move(title);
  return test_support::wire(m, ver);
}

}  // namespace kelvanor::client_core::testing
