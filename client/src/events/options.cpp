// Unit option changes. Until they are built each call is recorded, so that
// the arms that ask for them can be followed.
#include <kelvanor/client_core/app.hpp>

namespace kelvanor::client_core {

void App::handle_entity_option_changed(std::uint32_t id, std::uint16_t body_state,
                                       std::uint16_t health_state, std::uint32_t option) {
  event_handling.helper_calls.push_back({"handle_entity_option_changed", id, option});
  (void)body_state;
  (void)health_state;
}

}  // namespace kelvanor::client_core
