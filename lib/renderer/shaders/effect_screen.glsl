// Effect overlays given straight in clip coordinates (x and y; z is 0).
// The camera block is bound like the other effect shaders' but not read.

#define ALPHA_CUTOFF 0.01

#include "effect_common.inc.glsl"

#ifdef VERTEX_STAGE
vec4 effect_clip_position(vec3 position) { return vec4(position.xy, 0.0, 1.0); }
#endif

#ifdef FRAGMENT_STAGE
float effect_alpha(float texture_alpha, float vertex_alpha) { return texture_alpha * vertex_alpha; }
#endif
