// The unit auras: level, boss, detection and PK-rank. Until they are built
// each call is recorded, so that the arms that ask for them can be
// followed.
#include <kelvanor/client_core/app.hpp>

namespace kelvanor::client_core {

void App::refresh_level_aura(std::uint32_t id) {
  event_handling.helper_calls.push_back({"refresh_level_aura", id, 0});
}

void App::refresh_boss_aura(std::uint32_t id) {
  event_handling.helper_calls.push_back({"refresh_boss_aura", id, 0});
}

void App::refresh_detect_aura(std::uint32_t id) {
  event_handling.helper_calls.push_back({"refresh_detect_aura", id, 0});
}

void App::refresh_pk_rank_aura(std::uint32_t id) {
  event_handling.helper_calls.push_back({"refresh_pk_rank_aura", id, 0});
}

}  // namespace kelvanor::client_core
