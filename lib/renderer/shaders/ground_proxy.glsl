// The stand-in ground: a checkerboard of 50-unit squares in two greys.
#include "world_uniforms.inc.glsl"

#ifdef VERTEX_STAGE
layout(location = 0) in vec3 position;

layout(location = 0) out vec2 v_world_xz;

void vs_main() {
  gl_Position = camera.view_proj * vec4(position, 1.0);
  v_world_xz = position.xz;
}
#endif

#ifdef FRAGMENT_STAGE
layout(location = 0) in vec2 v_world_xz;

layout(location = 0) out vec4 out_color;

void fs_main() {
  float ix = floor(v_world_xz.x / 50.0);
  float iz = floor(v_world_xz.y / 50.0);
  float checker = (ix + iz) - 2.0 * floor((ix + iz) * 0.5);
  vec3 color = mix(vec3(0.18, 0.18, 0.20), vec3(0.30, 0.30, 0.32), checker);
  out_color = vec4(linear_to_srgb(color), 1.0);
}
#endif
