// Stereo position of a sound heard in the world. Pure; any thread.
#pragma once

namespace kelvanor::audio::panning {

// The cosine of the angle between (ax, ay) and (bx, by), clamped to [-1, 1];
// 0 when either vector is no longer than the f32 machine epsilon. With a the
// listener-to-source offset on the ground and b the listener's right-hand
// direction, +1 is heard only on the right and 0 straight ahead or behind.
float pan(float ax, float ay, float bx, float by);

}  // namespace kelvanor::audio::panning
