// What the effect primitive shaders share: group 0 of the world (the
// camera block at binding 0), the texture of group 1, the vertex stage that
// passes uv and colour through, and the fragment stage that encodes the
// sampled colour, tints it by the vertex colour and drops fragments fainter
// than ALPHA_CUTOFF.
// Each shader defines `effect_clip_position` and `effect_alpha`.

#include "world_uniforms.inc.glsl"
#include "srgb.inc.glsl"

layout(binding = 8) uniform sampler2D effect_texture;

#ifdef VERTEX_STAGE
layout(location = 0) in vec3 in_position;
layout(location = 1) in vec2 in_tex_coord;
layout(location = 2) in vec4 in_color;

out vec2 v_tex_coord;
out vec4 v_color;

vec4 effect_clip_position(vec3 position);

void vs_main() {
  gl_Position = effect_clip_position(in_position);
  v_tex_coord = in_tex_coord;
  v_color = in_color;
}
#endif

#ifdef FRAGMENT_STAGE
in vec2 v_tex_coord;
in vec4 v_color;

layout(location = 0) out vec4 out_color;

float effect_alpha(float texture_alpha, float vertex_alpha);

void fs_main() {
  vec4 texel = texture(effect_texture, v_tex_coord);
  float alpha = effect_alpha(texel.a, v_color.a);
  if (alpha < ALPHA_CUTOFF) discard;
  out_color = vec4(linear_to_srgb(texel.rgb) * v_color.rgb, alpha);
}
#endif
