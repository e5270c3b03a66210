// World-space effect meshes that take the texture's alpha as it is. The
// cut-off is 0.06 unless the text is compiled after its own
// `#define ALPHA_CUTOFF`.

#ifndef ALPHA_CUTOFF
#define ALPHA_CUTOFF 0.06
#endif

#include "effect_common.inc.glsl"

#ifdef VERTEX_STAGE
vec4 effect_clip_position(vec3 position) { return camera.view_proj * vec4(position, 1.0); }
#endif

#ifdef FRAGMENT_STAGE
float effect_alpha(float texture_alpha, float vertex_alpha) { return texture_alpha * vertex_alpha; }
#endif
