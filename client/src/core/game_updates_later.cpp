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
// The homunculus and mercenary AI (companion AI driving).
void App::drive_companion_ai(float /*dt*/) {}
// Dropped items fall to the ground (visual timers).
void App::update_floor_item_drops(float /*t*/) {}
// Arrows in flight age and land (visual timers).
void App::update_arrows(float /*dt*/) {}
// A walk toward an item to pick up ends in the pickup (left click actions).
void App::continue_pickup() {}
// Attack repeat timer, auto-attack and the progress bar (player action
// continuation).
void App::continue_attack(float /*dt*/) {}
// The marks under casting units turn and expire (visual timers).
void App::update_cast_marks(float /*dt*/) {}
// The pending unit, ground and trap skills (player action continuation).
void App::continue_pending_skills() {}
// Unit animation clocks and their action-frame sounds (unit animation).
void App::animate_units(float /*dt*/) {}
// Clip choice and pose of skinned unit models (unit animation).
void App::animate_gr2_instances(float /*dt*/, float /*t*/) {}
// Footprints behind walking units (visual timers).
void App::update_footprints(float /*dt*/) {}
// Floating units bob (visual timers).
void App::update_hover_bobbing(float /*dt*/) {}
// Pushcart and falcon clocks (cart and falcon visuals).
void App::animate_carts_and_falcons(float /*dt*/) {}
// The pet-capture roulette (visual timers).
void App::update_pet_roulette(float /*dt*/) {}
// Dead units fade out and go; new ones fade in (fades).
void App::update_fades(float /*dt*/) {}
// Talk-box bubbles age and the digit clock runs out (visual timers).
void App::update_bubbles_and_digit_clock(float /*dt*/) {}
// The map light moves toward its day or night levels (map light).
void App::update_map_light(float /*dt*/) {}

}  // namespace kelvanor::client_core
