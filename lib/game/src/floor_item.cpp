#include <kelvanor/common/numeric.hpp>
#include <kelvanor/game/data_table/message_tables.hpp>
#include <kelvanor/game/floor_item.hpp>

#include <cmath>
#include <vector>

namespace kelvanor::game {
namespace {

constexpr std::uint16_t kLabelMessage = 183;
constexpr std::int64_t kBlinkCycle = 92;

}  // namespace

std::optional<std::string> FloorItem::label(const data_table::MsgStringTable* messages) const {
  if (!messages) return std::nullopt;
  const std::vector<std::string> arguments = {name, std::to_string(amount)};
  return messages->format(kLabelMessage, arguments);
}

bool FloorItem::blink_active(float now) const {
  const double elapsed_ms = (static_cast<double>(now) - static_cast<double>(drop_time)) * 1000.0;
  const auto step = common::saturating_cast<std::int64_t>(std::floor(elapsed_ms / 24.0));
  const auto phase = ((step % kBlinkCycle) + kBlinkCycle) % kBlinkCycle;
  return phase >= 90;
}

}  // namespace kelvanor::game
