// Static models, baked in world space; the fragment stage is shared with
// the animated models. Group 1 is the model texture (binding point 8).
#include "world_uniforms.inc.glsl"

layout(binding = 8) uniform sampler2D model_texture;

#ifdef VERTEX_STAGE
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 tex_coord;
layout(location = 3) in float alpha;
layout(location = 4) in float lit_scale;
layout(location = 5) in float unlit;

layout(location = 0) out vec2 v_tex_coord;
layout(location = 1) out vec3 v_normal;
layout(location = 2) out float v_alpha;
layout(location = 3) out float v_lit_scale;
layout(location = 4) out float v_unlit;
layout(location = 5) out vec3 v_world_position;
layout(location = 6) out vec3 v_view_pos;

void vs_main() {
  gl_Position = camera.view_proj * vec4(position, 1.0);
  v_tex_coord = tex_coord;
  v_normal = normal;
  v_alpha = alpha;
  v_lit_scale = lit_scale;
  v_unlit = unlit;
  v_world_position = position;
  v_view_pos = (camera.view * vec4(position, 1.0)).xyz;
}
#endif

#include "model_fragment.inc.glsl"
