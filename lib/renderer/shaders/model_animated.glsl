// Animated map models: each vertex is stored in its node's own coordinates
// and placed by its node slot's matrix from group 2 (binding point 16),
// which the CPU rewrites every frame. Group 1 is the model texture (binding
// point 8); the fragment stage is the static models'.
#include "world_uniforms.inc.glsl"

layout(binding = 8) uniform sampler2D model_texture;

layout(std430, binding = 16) readonly buffer NodeMatrices {
  mat4 node_matrices[];
};

#ifdef VERTEX_STAGE
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 tex_coord;
layout(location = 3) in float alpha;
layout(location = 4) in uint node_slot;
layout(location = 5) in float lit_scale;
layout(location = 6) in float unlit;

layout(location = 0) out vec2 v_tex_coord;
layout(location = 1) out vec3 v_normal;
layout(location = 2) out float v_alpha;
layout(location = 3) out float v_lit_scale;
layout(location = 4) out float v_unlit;
layout(location = 5) out vec3 v_world_position;
layout(location = 6) out vec3 v_view_pos;

void vs_main() {
  mat4 node = node_matrices[node_slot];
  vec4 world = node * vec4(position, 1.0);
  gl_Position = camera.view_proj * world;
  // Normalised per fragment.
  v_normal = mat3(node) * normal;
  v_tex_coord = tex_coord;
  v_alpha = alpha;
  v_lit_scale = lit_scale;
  v_unlit = unlit;
  v_world_position = world.xyz;
  v_view_pos = (camera.view * world).xyz;
}
#endif

#include "model_fragment.inc.glsl"
