// Skinned models: each vertex blended from up to four bones of the draw's
// palette and placed by the draw's instance matrix; lit by the sun, the
// ambient light and the map's point lights, fogged, alpha-blended. Soft
// texture edges are blended rather than cut (alpha cut 0.01). Group 1 is
// the model texture (binding point 8), group 2 the instance matrix and the
// bone palette (binding points 16 and 17).
#include "world_uniforms.inc.glsl"

layout(binding = 8) uniform sampler2D model_texture;

layout(std140, binding = 16) uniform InstanceUniforms {
  mat4 instance_matrix;
};

layout(std430, binding = 17) readonly buffer Bones {
  mat4 bones[];
};

#ifdef VERTEX_STAGE
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 tex_coord;
layout(location = 3) in uvec4 bone_indices;
layout(location = 4) in vec4 bone_weights;

layout(location = 0) out vec2 v_tex_coord;
layout(location = 1) out vec3 v_normal;
layout(location = 2) out vec3 v_world_position;
layout(location = 3) out vec3 v_view_pos;

void vs_main() {
  mat4 skin = bones[bone_indices.x] * bone_weights.x + bones[bone_indices.y] * bone_weights.y +
              bones[bone_indices.z] * bone_weights.z + bones[bone_indices.w] * bone_weights.w;
  vec4 world = instance_matrix * skin * vec4(position, 1.0);
  v_normal = (instance_matrix * skin * vec4(normal, 0.0)).xyz;
  gl_Position = camera.view_proj * world;
  v_world_position = world.xyz;
  v_view_pos = (camera.view * world).xyz;
  v_tex_coord = tex_coord;
}
#endif

#ifdef FRAGMENT_STAGE
layout(location = 0) in vec2 v_tex_coord;
layout(location = 1) in vec3 v_normal;
layout(location = 2) in vec3 v_world_position;
layout(location = 3) in vec3 v_view_pos;

layout(location = 0) out vec4 out_color;

void fs_main() {
  vec4 tex = texture(model_texture, v_tex_coord);
  if (tex.a < 0.01) discard;
  vec3 n = normalize(v_normal);
  float n_dot_l = max(dot(n, normalize(light.light_dir.xyz)), 0.0);
  vec3 lighting = clamp(light.diffuse_color.rgb * n_dot_l + light.ambient_color.rgb, 0.0, 1.0);
  vec3 g = linear_to_srgb(tex.rgb);
  vec3 rgb = g * lighting + g * point_light_color(v_world_position, n);
  out_color = vec4(apply_fog(clamp(rgb, 0.0, 1.0), v_view_pos), tex.a);
}
#endif
