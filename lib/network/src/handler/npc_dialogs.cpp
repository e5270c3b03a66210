// Talking to NPCs, NPC shops, the warp-destination list and chat rooms.
#include <kelvanor/game/events/chat.hpp>
#include <kelvanor/packets/messages/chat.hpp>
#include <kelvanor/packets/messages/npc_dialog.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {
namespace {

namespace ev = game::event;
namespace pk = packets;
using pk::PacketVer;

constexpr std::size_t kWarpSlotLen = 16;
constexpr std::size_t kWarpSlots[] = {4, 20, 36, 52};

void say(const pk::PacketZcSayDialog& m, PacketVer, Events& out) {
  push(out, ev::NpcTextReceived{before_nul(m.msg), m.naid});
}

void wait(const pk::PacketZcWaitDialog& m, PacketVer, Events& out) {
  push(out, ev::NpcNextShown{m.naid});
}

void close(const pk::PacketZcCloseDialog& m, PacketVer, Events& out) {
  push(out, ev::NpcCloseShown{m.naid});
}

// Entries are separated by colons; empty pieces are no entries.
void menu(const pk::PacketZcMenuList& m, PacketVer, Events& out) {
  ev::NpcMenuReceived event;
  event.npc_id = m.naid;
  const std::string text = before_nul(m.msg);
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t colon = std::min(text.find(':', start), text.size());
    if (colon > start) event.menu_entries.push_back(text.substr(start, colon - start));
    start = colon + 1;
  }
  push(out, std::move(event));
}

void number_input(const pk::PacketZcOpenEditdlg& m, PacketVer, Events& out) {
  push(out, ev::NpcNumberRequested{m.naid});
}

void text_input(const pk::PacketZcOpenEditdlgstr& m, PacketVer, Events& out) {
  push(out, ev::NpcTextRequested{m.naid});
}

void deal_choice(const pk::PacketZcSelectDealtype& m, PacketVer, Events& out) {
  push(out, ev::NpcDealTypeRequested{m.naid});
}

// The shop messages name no NPC: the client knows which one it talks to.
void buy_list(const pk::PacketZcPcPurchaseItemlist& m, PacketVer, Events& out) {
  ev::NpcBuyListReceived event;
  event.buy_rows.reserve(m.item_list.size());
  for (const auto& r : m.item_list)
    event.buy_rows.push_back({r.itid, r.price, r.discountprice, r.atype});
  push(out, std::move(event));
}

void sell_list(const pk::PacketZcPcSellItemlist& m, PacketVer, Events& out) {
  ev::NpcSellListReceived event;
  event.sell_rows.reserve(m.item_list.size());
  for (const auto& r : m.item_list)
    event.sell_rows.push_back({r.index, r.price, r.overchargeprice});
  push(out, std::move(event));
}

void buy_result(const pk::PacketZcPcPurchaseResult& m, PacketVer, Events& out) {
  push(out, ev::NpcBuyResult{m.result});
}

void sell_result(const pk::PacketZcPcSellResult& m, PacketVer, Events& out) {
  push(out, ev::NpcSellResult{m.result});
}

// The names are read from the bytes so that they go back to the server
// unchanged when the player picks one.
void warp_list(const pk::PacketZcWarplist& m, PacketVer, Events& out) {
  std::vector<std::string> names = warp_destinations(m.raw());
  if (names.empty()) return;
  push(out, ev::WarpListReceived{std::move(names),
                                 skill_of(pk::PacketZcWarplist::type_desc().name, m.skid)});
}

// A room coming into view and a room whose settings change look the same.
template <class M>
void room_info(const M& m, PacketVer, Events& out) {
  push(out,
       ev::ChatRoomShown{before_nul(m.title), m.aid, m.room_id, m.maxcount, m.curcount, m.atype});
}

void room_destroyed(const pk::PacketZcDestroyRoom& m, PacketVer, Events& out) {
  push(out, ev::ChatRoomRemoved{m.room_id});
}

void room_entered(const pk::PacketZcEnterRoom& m, PacketVer, Events& out) {
  ev::ChatRoomEntered event;
  event.room_id = m.room_id;
  event.members.reserve(m.member_list.size());
  for (const auto& r : m.member_list)
    event.members.push_back(game::ChatRoomMember{cstr(r.name), r.role == 0});
  push(out, std::move(event));
}

void enter_refused(const pk::PacketZcRefuseEnterRoom& m, PacketVer, Events& out) {
  push(out, ev::ChatRoomEnterRefused{m.result});
}

void room_created(const pk::PacketZcAckCreateChatroom& m, PacketVer, Events& out) {
  push(out, ev::ChatRoomCreateResult{m.result});
}

void member_joined(const pk::PacketZcMemberNewentry& m, PacketVer, Events& out) {
  push(out, ev::ChatRoomMemberJoined{cstr(m.name_), m.curcount});
}

void member_left(const pk::PacketZcMemberExit& m, PacketVer, Events& out) {
  push(out, ev::ChatRoomMemberLeft{cstr(m.name_), m.curcount, m.atype == 1});
}

void role_changed(const pk::PacketZcRoleChange& m, PacketVer, Events& out) {
  push(out, ev::ChatRoomRoleChanged{cstr(m.name_)});
}

}  // namespace

std::vector<std::string> warp_destinations(std::span<const std::uint8_t> message) {
  std::vector<std::string> names;
  for (const std::size_t slot : kWarpSlots) {
    if (message.size() < slot + kWarpSlotLen) break;
    std::string name;
    for (const std::uint8_t byte : message.subspan(slot, kWarpSlotLen)) {
      if (byte == 0) break;
      // The character whose code is the byte, in UTF-8.
      if (byte < 0x80) {
        name.push_back(static_cast<char>(byte));
      } else {
        name.push_back(static_cast<char>(0xC0 | byte >> 6));
        name.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
      }
    }
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names;
}

void register_npc_dialog_translations(TranslationTable& table) {
  table.on<pk::PacketZcSayDialog, say>();
  table.on<pk::PacketZcWaitDialog, wait>();
  table.on<pk::PacketZcCloseDialog, close>();
  table.on<pk::PacketZcMenuList, menu>();
  table.on<pk::PacketZcOpenEditdlg, number_input>();
  table.on<pk::PacketZcOpenEditdlgstr, text_input>();
  table.on<pk::PacketZcSelectDealtype, deal_choice>();
  table.on<pk::PacketZcPcPurchaseItemlist, buy_list>();
  table.on<pk::PacketZcPcSellItemlist, sell_list>();
  table.on<pk::PacketZcPcPurchaseResult, buy_result>();
  table.on<pk::PacketZcPcSellResult, sell_result>();
  table.on<pk::PacketZcWarplist, warp_list>();
  table.on<pk::PacketZcRoomNewentry, room_info<pk::PacketZcRoomNewentry>>();
  table.on<pk::PacketZcChangeChatroom, room_info<pk::PacketZcChangeChatroom>>();
  table.on<pk::PacketZcDestroyRoom, room_destroyed>();
  table.on<pk::PacketZcEnterRoom, room_entered>();
  table.on<pk::PacketZcRefuseEnterRoom, enter_refused>();
  table.on<pk::PacketZcAckCreateChatroom, room_created>();
  table.on<pk::PacketZcMemberNewentry, member_joined>();
  table.on<pk::PacketZcMemberExit, member_left>();
  table.on<pk::PacketZcRoleChange, role_changed>();
}

}  // namespace kelvanor::network::handler
