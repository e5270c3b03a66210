// The map's water: a flat sheet lifted and lowered by a sine wave along
// x + z, textured, tinted by the ambient light for lava, fogged and blended
// with the fixed opacity. A cell whose deepest corner lies at or above the
// wave surface at its centre is clipped away whole. Group 1 is the water
// texture, group 2 the wave uniforms (binding points 8 × group + binding).
#include "world_uniforms.inc.glsl"

layout(binding = 8) uniform sampler2D water_texture;

layout(std140, binding = 16) uniform WaterUniforms {
  float wave_height;
  float wave_pitch_per_unit;
  float wave_offset;
  float opacity;
  float ambient_tint;
  float pad0;
  float pad1;
  float pad2;
} water;

const float PI = 3.14159265;

#ifdef VERTEX_STAGE
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 tex_coord;
layout(location = 2) in float floor_y;
layout(location = 3) in float phase_pos;

layout(location = 0) out vec2 v_tex_coord;
layout(location = 1) out vec3 v_view_pos;

void vs_main() {
  v_tex_coord = tex_coord;
  float cell_phase = water.wave_offset + water.wave_pitch_per_unit * phase_pos;
  float cell_level = position.y + sin(PI / 180.0 * cell_phase) * water.wave_height;
  if (floor_y <= cell_level) {
    gl_Position = vec4(0.0, 0.0, -1.0, 1.0);
    v_view_pos = vec3(0.0);
    return;
  }
  vec3 p = position;
  float phase = water.wave_offset + water.wave_pitch_per_unit * (p.x + p.z);
  p.y += sin(PI / 180.0 * phase) * water.wave_height;
  gl_Position = camera.view_proj * vec4(p, 1.0);
  v_view_pos = (camera.view * vec4(p, 1.0)).xyz;
}
#endif

#ifdef FRAGMENT_STAGE
layout(location = 0) in vec2 v_tex_coord;
layout(location = 1) in vec3 v_view_pos;

layout(location = 0) out vec4 out_color;

void fs_main() {
  vec4 tex = texture(water_texture, v_tex_coord);
  vec3 g = linear_to_srgb(tex.rgb);
  vec3 tinted = mix(g, g * light.ambient_color.rgb, water.ambient_tint);
  vec3 rgb = apply_fog(clamp(tinted, 0.0, 1.0), v_view_pos);
  out_color = vec4(rgb, water.opacity);
}
#endif
