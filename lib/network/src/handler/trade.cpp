// The messages of a trade between two players: the request and its answer
// (in both versions), the items the partner adds, the result of adding one,
// the lock, the cancellation, the completion and the undo.
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/packets/messages/trade_vending.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {
namespace {

namespace ev = game::event;
namespace pk = packets;
using pk::PacketVer;

// The older request names the partner only.
void trade_requested(const pk::PacketZcReqExchangeItem& m, PacketVer, Events& out) {
  push(out, ev::TradeRequested{cstr(m.name_), 0, 0});
}

void trade_requested2(const pk::PacketZcReqExchangeItem2& m, PacketVer, Events& out) {
  push(out, ev::TradeRequested{cstr(m.name_), m.gid, m.level});
}

void trade_answered(const pk::PacketZcAckExchangeItem& m, PacketVer, Events& out) {
  push(out, ev::TradeRequestAnswered{m.result, 0, 0});
}

void trade_answered2(const pk::PacketZcAckExchangeItem2& m, PacketVer, Events& out) {
  push(out, ev::TradeRequestAnswered{m.result, m.gid, m.level});
}

template <class M>
std::array<std::uint16_t, 4> cards(const M& m) {
  return {m.slot.card1, m.slot.card2, m.slot.card3, m.slot.card4};
}

// The older form carries no item type.
void item_added(const pk::PacketZcAddExchangeItem& m, PacketVer, Events& out) {
  push(out, ev::TradeItemAdded{m.itid, m.count, 0, m.refining_level, m.is_identified, m.is_damaged,
                               cards(m)});
}

void item_added2(const pk::PacketZcAddExchangeItem2& m, PacketVer, Events& out) {
  push(out, ev::TradeItemAdded{m.itid, m.count, m.atype, m.refining_level, m.is_identified,
                               m.is_damaged, cards(m)});
}

void add_result(const pk::PacketZcAckAddExchangeItem& m, PacketVer, Events& out) {
  push(out, ev::TradeItemAddResult{m.index, 0, m.result});
}

void concluded(const pk::PacketZcConcludeExchangeItem& m, PacketVer, Events& out) {
  push(out, ev::TradeConcluded{m.who});
}

void cancelled(const pk::PacketZcCancelExchangeItem&, PacketVer, Events& out) {
  push_kind(out, ev::GameEventKind::TradeCanceled);
}

void executed(const pk::PacketZcExecExchangeItem& m, PacketVer, Events& out) {
  push(out, ev::TradeExecuted{m.result});
}

void undone(const pk::PacketZcExchangeitemUndo&, PacketVer, Events& out) {
  push_kind(out, ev::GameEventKind::TradeUndone);
}

}  // namespace

void register_trade_translations(TranslationTable& table) {
  table.on<pk::PacketZcReqExchangeItem, trade_requested>();
  table.on<pk::PacketZcReqExchangeItem2, trade_requested2>();
  table.on<pk::PacketZcAckExchangeItem, trade_answered>();
  table.on<pk::PacketZcAckExchangeItem2, trade_answered2>();
  table.on<pk::PacketZcAddExchangeItem, item_added>();
  table.on<pk::PacketZcAddExchangeItem2, item_added2>();
  table.on<pk::PacketZcAckAddExchangeItem, add_result>();
  table.on<pk::PacketZcConcludeExchangeItem, concluded>();
  table.on<pk::PacketZcCancelExchangeItem, cancelled>();
  table.on<pk::PacketZcExecExchangeItem, executed>();
  table.on<pk::PacketZcExchangeitemUndo, undone>();
}

}  // namespace kelvanor::network::handler
