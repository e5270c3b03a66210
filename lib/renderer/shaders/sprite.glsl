// Screen-space sprites: positions in logical pixels (origin top left, y
// down) with their own depth, the texture times the vertex colour.
#include "srgb.inc.glsl"

layout(std140, binding = 0) uniform SpriteUniforms {
  vec2 screen_size;
  float zoom;
  float _pad;
  vec2 pan;
  vec2 _pad2;
  vec4 world_light;
  vec4 fog_color;
  float fog_near;
  float fog_far;
  float fog_enabled;
  float sharpen;
  float clip_near;
  float clip_far;
  vec2 _pad4;
} sprite;

layout(binding = 8) uniform sampler2D sprite_texture;

#ifdef VERTEX_STAGE
layout(location = 0) in vec3 in_position;
layout(location = 1) in vec2 in_tex_coord;
layout(location = 2) in vec4 in_color;

out vec2 v_tex_coord;
out vec4 v_color;

void vs_main() {
  gl_Position = vec4(in_position.x / sprite.screen_size.x * 2.0 - 1.0,
                     1.0 - in_position.y / sprite.screen_size.y * 2.0,
                     clamp(in_position.z, 0.0, 1.0), 1.0);
  v_tex_coord = in_tex_coord;
  v_color = in_color;
}
#endif

#ifdef FRAGMENT_STAGE
in vec2 v_tex_coord;
in vec4 v_color;

layout(location = 0) out vec4 out_color;

void fs_main() {
  vec4 texel = texture(sprite_texture, v_tex_coord);
  if (texel.a < 0.01 || v_color.a <= 0.0) discard;
  out_color = vec4(linear_to_srgb(texel.rgb) * v_color.rgb, texel.a * v_color.a);
}
#endif
