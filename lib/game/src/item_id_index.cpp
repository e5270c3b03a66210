#include <kelvanor/game/item_id_index.hpp>

namespace kelvanor::game {
namespace {

using keyed_list_detail::code_of;

}  // namespace

std::int16_t ItemIdIndex::first_with_landed(std::uint16_t item_id, const Head& head) const {
  std::pair<std::uint64_t, std::int16_t> first = *landed_.find(item_id)->second.begin();
  if (head.first != kNone) {
    const std::uint64_t chained = placed_.find(head.first)->order;
    if (chained < first.first) first = {chained, static_cast<std::int16_t>(head.first)};
  }
  return first.second;
}

void ItemIdIndex::added(std::int16_t index, std::uint16_t item_id) {
  const auto code = static_cast<std::uint32_t>(code_of(index));
  Placed& placed = placed_.at(code);
  if (placed.held) return;
  Head& head = heads_.at(item_id);
  placed = Placed{next_order_++, head.last, kNone, item_id, true, false};
  if (head.last != kNone) {
    placed_.find(head.last)->after = code;
  } else {
    head.first = code;
  }
  head.last = code;
}

void ItemIdIndex::removed(std::int16_t index) {
  Placed* placed = placed_.find(code_of(index));
  if (placed == nullptr || !placed->held) return;
  Head& head = *heads_.find(placed->item_id);
  if (placed->landed) {
    const auto same = landed_.find(placed->item_id);
    same->second.erase({placed->order, index});
    if (same->second.empty()) landed_.erase(same);
    --head.landed;
  } else {
    if (placed->before != kNone) {
      placed_.find(placed->before)->after = placed->after;
    } else {
      head.first = placed->after;
    }
    if (placed->after != kNone) {
      placed_.find(placed->after)->before = placed->before;
    } else {
      head.last = placed->before;
    }
  }
  *placed = Placed{};
}

void ItemIdIndex::changed(std::int16_t index, std::uint16_t item_id) {
  Placed* placed = placed_.find(code_of(index));
  if (placed == nullptr || !placed->held || placed->item_id == item_id) return;
  const std::uint64_t order = placed->order;
  removed(index);
  *placed = Placed{order, kNone, kNone, item_id, true, true};
  ++heads_.at(item_id).landed;
  landed_[item_id].emplace(order, index);
}

void ItemIdIndex::clear() {
  placed_.clear();
  heads_.clear();
  landed_.clear();
  next_order_ = 0;
}

}  // namespace kelvanor::game
