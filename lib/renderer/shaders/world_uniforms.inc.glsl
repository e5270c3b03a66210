// Bind group 0 of every world pipeline, and what the world shaders do with
// it: point lights, the cell light, fog, and the sRGB curve. Binding points
// are 8 × group + binding; the cell-light sampler shares its texture's unit.

layout(std140, binding = 0) uniform CameraUniforms {
  mat4 view_proj;
  mat4 view;
  mat4 proj;
  vec4 eye_pos;
} camera;

layout(std140, binding = 1) uniform LightUniforms {
  vec4 light_dir;
  vec4 diffuse_color;
  vec4 ambient_color;
  float shadow_strength;
} light;

struct PointLight {
  vec4 position;
  vec4 color_range;
};

layout(std430, binding = 2) readonly buffer PointLights {
  PointLight point_lights[];
};

layout(std140, binding = 3) uniform FogUniforms {
  vec4 color;
  float near;
  float far;
  float enabled;
} fog;

layout(binding = 4) uniform sampler2D cell_light_texture;

layout(std140, binding = 6) uniform CellLightUniforms {
  vec2 uv_scale;
  vec2 uv_bias;
  float enabled;
} cell_light;

// The light every point light of the map adds at a lit point: a quadratic
// fall-off to zero at the light's range, facing the light.
vec3 point_light_color(vec3 world_position, vec3 normal) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < point_lights.length(); ++i) {
    float range = point_lights[i].color_range.w;
    if (range <= 0.0) continue;
    vec3 delta = world_position - point_lights[i].position.xyz;
    float d = length(delta);
    if (d >= range) continue;
    vec3 direction = delta / max(d, 0.0001);
    float n = min(d, range) / (range + 0.0001);
    float a = clamp(1.0 - n * n, 0.0, 1.0);
    sum += point_lights[i].color_range.rgb * max(-dot(direction, normal), 0.0) * a * a;
  }
  return sum;
}

// The ground's lightmap colour under a world position; none outside the map
// or without a picture.
vec3 cell_light_color(vec3 world_position) {
  if (cell_light.enabled <= 0.0) return vec3(0.0);
  vec2 uv = world_position.xz * cell_light.uv_scale + cell_light.uv_bias;
  if (any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0)))) return vec3(0.0);
  return texture(cell_light_texture, uv).rgb;
}

vec3 apply_fog(vec3 rgb, vec3 view_position) {
  if (fog.enabled <= 0.0) return rgb;
  float amount = clamp((length(view_position) - fog.near) / (fog.far - fog.near), 0.0, 1.0);
  return mix(rgb, fog.color.rgb, amount);
}

#include "srgb.inc.glsl"
