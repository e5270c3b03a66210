#include <kelvanor/ui_core/state.hpp>

#include <kelvanor/common/log.hpp>

namespace kelvanor::ui_core {

WindowPositions StateCache::extract_window_positions() const {
  WindowPositions positions;
  const std::type_index window_state(typeid(WindowState));
  for (const auto& [key, record] : records_) {
    if (key.type != window_state) continue;
    if (const auto* holder = dynamic_cast<const Holder<WindowState>*>(record.get())) {
      positions[key.id] = Vec2{holder->value.x, holder->value.y};
    }
  }
  return positions;
}

void StateCache::log_type_mismatch() {
  common::logger("kelvanor_ui_core::state")->error("type mismatch in StateCache");
}

}  // namespace kelvanor::ui_core
