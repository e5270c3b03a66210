// World-space effect meshes whose texture alpha is shaped by a power of
// 2.2: the faint tails of feathered textures stretched over large shapes
// fade out while the visible mid-range survives, with no hard cut-off tied
// to the effect's brightness.

#define ALPHA_CUTOFF 0.002

#include "effect_common.inc.glsl"

#ifdef VERTEX_STAGE
vec4 effect_clip_position(vec3 position) { return camera.view_proj * vec4(position, 1.0); }
#endif

#ifdef FRAGMENT_STAGE
float effect_alpha(float texture_alpha, float vertex_alpha) {
  return pow(texture_alpha, 2.2) * vertex_alpha;
}
#endif
