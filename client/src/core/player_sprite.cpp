// The player's layered sprite. Until sprites are composed this records each
// request, so that what the screens ask for can be followed.
#include <kelvanor/client_core/app.hpp>

namespace kelvanor::client_core {

void App::load_player_sprite(std::uint32_t unit_id, const PlayerLook& look) {
  player_sprite_requests.emplace_back(unit_id, look);
}

}  // namespace kelvanor::client_core
