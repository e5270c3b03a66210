// The pet's performances.
#include <kelvanor/client_core/app.hpp>

namespace kelvanor::client_core {

// The act follows from the pet's hunger and intimacy, which the pet's event
// handling keeps; until that lands no act is chosen and nothing is sent.
void App::emit_pet_act(std::int32_t /*act*/) {}

}  // namespace kelvanor::client_core
