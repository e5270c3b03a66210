// Marked map cells: the grid picture tinted by each quad's colour, blended
// over the ground. Group 1 is the grid picture.
#include "world_uniforms.inc.glsl"

layout(binding = 8) uniform sampler2D grid_texture;

#ifdef VERTEX_STAGE
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 tex_coord;
layout(location = 2) in vec4 color;

layout(location = 0) out vec2 v_tex_coord;
layout(location = 1) out vec4 v_color;

void vs_main() {
  gl_Position = camera.view_proj * vec4(position, 1.0);
  v_tex_coord = tex_coord;
  v_color = color;
}
#endif

#ifdef FRAGMENT_STAGE
layout(location = 0) in vec2 v_tex_coord;
layout(location = 1) in vec4 v_color;

layout(location = 0) out vec4 out_color;

void fs_main() {
  vec4 tex = texture(grid_texture, v_tex_coord);
  float a = tex.a * v_color.a;
  if (a < 0.01) discard;
  out_color = vec4(linear_to_srgb(tex.rgb) * v_color.rgb, a);
}
#endif
