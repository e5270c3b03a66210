// Steps of the per-frame updates that other parts of the client fill in.
// Each does nothing until then; whoever fills one moves it out of this file
// into its own.
#include <kelvanor/client_core/app.hpp>

namespace kelvanor::client_core {

// Skinned models the loader thread finished (model arrivals).
void App::take_model_arrivals() {}
// Units still without a sprite get one more try (sprite retries).
void App::retry_missing_sprites() {}
// The renderer's models of traps in sight (trap models).
void App::update_trap_models() {}

}  // namespace kelvanor::client_core
