#include <kelvanor/client_core/app.hpp>

namespace kelvanor::client_core {

void App::queue_hit_sound(std::uint32_t target, std::uint32_t attacker, bool skill_hit) {
  event_handling.hit_sound_calls.push_back({target, attacker, skill_hit});
}

}  // namespace kelvanor::client_core
