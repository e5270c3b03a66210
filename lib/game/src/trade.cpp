#include <kelvanor/game/trade.hpp>

#include <algorithm>
#include <utility>

namespace kelvanor::game {

void TradeData::begin(std::string name, std::uint32_t id, std::uint16_t first_value,
                      std::uint16_t second_value) {
  reset();
  partner_name = std::move(name);
  partner_id = id;
  partner_values = {first_value, second_value};
  active = true;
}

void TradeData::reset() { *this = TradeData{}; }

void TradeData::add_my_item(Item item) {
  if (my_items.size() < kMaxItems) my_items.push_back(std::move(item));
}

void TradeData::add_other_item(Item item) {
  if (partner_items.size() < kMaxItems) partner_items.push_back(std::move(item));
}

bool TradeData::has_my_index(std::int16_t index) const {
  return std::any_of(my_items.begin(), my_items.end(),
                     [index](const Item& item) { return item.index == index; });
}

}  // namespace kelvanor::game
