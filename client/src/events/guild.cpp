// The guild requests. Until they are built each call is recorded, so that
// the arms that ask for them can be followed.
#include <kelvanor/client_core/app.hpp>

namespace kelvanor::client_core {

void App::request_guild_data() {
  event_handling.helper_calls.push_back({"request_guild_data", 0, 0});
}

void App::request_entity_guild_emblem(std::uint32_t guild_id, std::uint32_t emblem_version) {
  event_handling.helper_calls.push_back({"request_entity_guild_emblem", guild_id, emblem_version});
}

}  // namespace kelvanor::client_core
