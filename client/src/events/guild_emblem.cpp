#include <kelvanor/client_core/app.hpp>

namespace kelvanor::client_core {

void App::apply_guild_emblem_to_model(std::uint32_t unit) {
  event_handling.emblem_model_units.push_back(unit);
}

}  // namespace kelvanor::client_core
