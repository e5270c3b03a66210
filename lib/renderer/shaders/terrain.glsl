// The map's ground: textured, lit by the sun and the ambient light, shaded
// and tinted by the bound lightmap picture, fogged. Group 1 is the ground
// texture, group 2 the lightmap (binding points 8 × group + binding).
#include "world_uniforms.inc.glsl"

layout(binding = 8) uniform sampler2D ground_texture;
layout(binding = 16) uniform sampler2D lightmap_texture;

#ifdef VERTEX_STAGE
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 tex_coord;
layout(location = 3) in vec2 lightmap_coord;
layout(location = 4) in vec4 color;

layout(location = 0) out vec2 v_tex_coord;
layout(location = 1) out vec2 v_lightmap_coord;
layout(location = 2) out vec3 v_normal;
layout(location = 3) out vec4 v_color;
layout(location = 4) out vec3 v_world_position;
layout(location = 5) out vec3 v_view_pos;

void vs_main() {
  gl_Position = camera.view_proj * vec4(position, 1.0);
  v_tex_coord = tex_coord;
  v_lightmap_coord = lightmap_coord;
  v_normal = normal;
  v_color = color;
  v_world_position = position;
  v_view_pos = (camera.view * vec4(position, 1.0)).xyz;
}
#endif

#ifdef FRAGMENT_STAGE
layout(location = 0) in vec2 v_tex_coord;
layout(location = 1) in vec2 v_lightmap_coord;
layout(location = 2) in vec3 v_normal;
layout(location = 3) in vec4 v_color;
layout(location = 4) in vec3 v_world_position;
layout(location = 5) in vec3 v_view_pos;

layout(location = 0) out vec4 out_color;

void fs_main() {
  vec4 tex = texture(ground_texture, v_tex_coord);
  // Void cells point at colour-keyed texels and must leave the background
  // visible.
  if (tex.a < 0.81) discard;
  vec4 lm = texture(lightmap_texture, v_lightmap_coord);
  float n_dot_l = max(dot(normalize(v_normal), normalize(light.light_dir.xyz)), 0.0);
  vec3 combined =
      clamp(light.diffuse_color.rgb * n_dot_l + light.ambient_color.rgb, 0.0, 1.0) * lm.a;
  vec3 rgb = clamp(v_color.rgb * combined * linear_to_srgb(tex.rgb) + lm.rgb, 0.0, 1.0);
  rgb = apply_fog(rgb, v_view_pos);
  out_color = vec4(rgb, tex.a * v_color.a);
}
#endif
