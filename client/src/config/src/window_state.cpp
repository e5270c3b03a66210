#include <kelvanor/client/config/window_state.hpp>

namespace kelvanor::client::config::window_events {

void merge_window_state(WindowState& state, const WindowPositions& positions,
                        const WindowFlags& flags) {
  for (const auto& [id, position] : positions) {
    const auto found = flags.find(id);
    const auto [open, collapsed] = found == flags.end() ? std::pair{false, false} : found->second;
    state.insert_or_assign(id, WindowStateEntry{position, open, collapsed});
  }
}

}  // namespace kelvanor::client::config::window_events
