// The item services: identification, card insertion, arrow and item making,
// refining and repairing, each a list of what can be served and a result.
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/packets/messages/floor_item.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/messages/skill_info.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {
namespace {

namespace ev = game::event;
namespace pk = packets;
using pk::PacketVer;

void identify_list(const pk::PacketZcItemidentifyList& m, PacketVer, Events& out) {
  push(out, ev::IdentifyListReceived{m.itidlist});
}

void identified(const pk::PacketZcAckItemidentify& m, PacketVer, Events& out) {
  push(out, ev::ItemIdentified{m.index, m.result == 0});
}

// The list names the equipment only: the card is the one the player chose.
void card_targets(const pk::PacketZcItemcompositionList& m, PacketVer, Events& out) {
  push(out, ev::CardInsertListReceived{m.itidlist, 0});
}

void card_inserted(const pk::PacketZcAckItemcomposition& m, PacketVer, Events& out) {
  push(out, ev::CardInserted{m.equip_index, m.card_index, m.result});
}

void arrow_list(const pk::PacketZcMakingarrowList& m, PacketVer, Events& out) {
  ev::ArrowListReceived event;
  event.item_ids.reserve(m.arrow_list.size());
  for (const auto& r : m.arrow_list) event.item_ids.push_back(bits16(r.index));
  push(out, std::move(event));
}

void makable(const pk::PacketZcMakableitemlist& m, PacketVer, Events& out) {
  ev::MakableItemsReceived event;
  event.item_ids.reserve(m.info.size());
  for (const auto& r : m.info) event.item_ids.push_back(r.itid);
  push(out, std::move(event));
}

void made(const pk::PacketZcAckReqmakingitem& m, PacketVer, Events& out) {
  push(out, ev::ItemMadeResult{m.result});
}

std::vector<ev::RefineItemRow> rows_of(const std::vector<pk::RepairitemInfo>& records) {
  std::vector<ev::RefineItemRow> rows;
  rows.reserve(records.size());
  for (const auto& r : records) rows.push_back(refine_row_from(r));
  return rows;
}

void refine_targets(const pk::PacketZcNotifyWeaponitemlist& m, PacketVer, Events& out) {
  push(out, ev::RefinableItemsReceived{rows_of(m.item_list)});
}

void weapon_refined(const pk::PacketZcAckWeaponrefine& m, PacketVer, Events& out) {
  push(out, ev::WeaponRefineResult{m.msg, m.itid});
}

void refined(const pk::PacketZcAckItemrefining& m, PacketVer, Events& out) {
  push(out, ev::ItemRefineResult{m.item_index, m.result,
                                 static_cast<std::uint8_t>(m.refining_level & 0xFF)});
}

void repair_targets(const pk::PacketZcRepairitemlist& m, PacketVer, Events& out) {
  push(out, ev::RepairableItemsReceived{rows_of(m.item_list)});
}

void repaired(const pk::PacketZcAckItemrepair& m, PacketVer, Events& out) {
  push(out, ev::ItemRepairResult{m.index, m.result == 0});
}

}  // namespace

game::event::RefineItemRow refine_row_from(const packets::RepairitemInfo& record) {
  return {bits16(record.index), record.itid, cards_of(record.slot), record.refining_level};
}

void register_item_service_translations(TranslationTable& table) {
  table.on<pk::PacketZcItemidentifyList, identify_list>();
  table.on<pk::PacketZcAckItemidentify, identified>();
  table.on<pk::PacketZcItemcompositionList, card_targets>();
  table.on<pk::PacketZcAckItemcomposition, card_inserted>();
  table.on<pk::PacketZcMakingarrowList, arrow_list>();
  table.on<pk::PacketZcMakableitemlist, makable>();
  table.on<pk::PacketZcAckReqmakingitem, made>();
  table.on<pk::PacketZcNotifyWeaponitemlist, refine_targets>();
  table.on<pk::PacketZcAckWeaponrefine, weapon_refined>();
  table.on<pk::PacketZcAckItemrefining, refined>();
  table.on<pk::PacketZcRepairitemlist, repair_targets>();
  table.on<pk::PacketZcAckItemrepair, repaired>();
}

}  // namespace kelvanor::network::handler
