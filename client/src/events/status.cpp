// The local player's status effects and their auras. Until they are built
// each call is recorded, so that the arms that ask for them can be
// followed.
#include <kelvanor/client_core/app.hpp>

namespace kelvanor::client_core {

void App::refresh_player_status_buffs() {
  event_handling.helper_calls.push_back({"refresh_player_status_buffs", 0, 0});
}

void App::track_player_status(std::uint16_t icon, std::uint8_t state) {
  event_handling.helper_calls.push_back({"track_player_status", icon, state});
}

}  // namespace kelvanor::client_core
