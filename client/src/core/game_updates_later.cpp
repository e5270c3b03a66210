// Steps of the per-frame updates that other parts of the client fill in.
// Each does nothing until then; whoever fills one moves it out of this file
// into its own.
#include <kelvanor/client_core/app.hpp>

namespace kelvanor::client_core {

// The held left button repeats its click (player action continuation).
void App::repeat_held_click(float /*dt*/) {}
// A queued move goes out once the player's state allows (player action
// continuation).
void App::update_queued_move() {}
// A walk toward an item to pick up ends in the pickup (left click actions).
void App::continue_pickup() {}
// Attack repeat timer, auto-attack and the progress bar (player action
// continuation).
void App::continue_attack(float /*dt*/) {}
// The pending unit, ground and trap skills (player action continuation).
void App::continue_pending_skills() {}
// Skinned models the loader thread finished (model arrivals).
void App::take_model_arrivals() {}
// Units still without a sprite get one more try (sprite retries).
void App::retry_missing_sprites() {}
// The renderer's models of traps in sight (trap models).
void App::update_trap_models() {}

}  // namespace kelvanor::client_core
