// Screen-space sprites: textured triangles in logical pixels (origin top
// left, y down) with a per-vertex depth, lit by the world light, optionally
// fogged by eye distance and sharpened when magnified.

#include "srgb.inc.glsl"
#ifdef ONE_CHANNEL_GLYPHS
#include "glyph_picture.inc.glsl"
#endif

layout(std140, binding = 0) uniform SpriteUniforms {
  vec2 screen_size;  // logical pixels
  float zoom;
  float _pad;
  vec2 pan;
  vec2 _pad2;
  vec4 world_light;
  vec4 fog_color;
  float fog_near;
  float fog_far;
  float fog_enabled;  // on when > 0
  float sharpen;      // on when > 0
  float clip_near;
  float clip_far;
  vec2 _pad4;
} u;

layout(binding = 8) uniform sampler2D sprite_texture;

#ifdef VERTEX_STAGE
layout(location = 0) in vec3 in_position;
layout(location = 1) in vec2 in_tex_coord;
layout(location = 2) in vec4 in_color;

out vec2 v_tex_coord;
out vec4 v_color;
out float v_depth;

void vs_main() {
  vec2 p = (in_position.xy + u.pan) * u.zoom;
  // Clip depth runs 0..1 (the device sets GL's zero-to-one clip control).
  gl_Position = vec4(p.x / u.screen_size.x * 2.0 - 1.0, 1.0 - p.y / u.screen_size.y * 2.0,
                     in_position.z, 1.0);
  v_tex_coord = in_tex_coord;
  v_color = in_color;
  v_depth = in_position.z;
}
#endif

#ifdef FRAGMENT_STAGE
in vec2 v_tex_coord;
in vec4 v_color;
in float v_depth;

layout(location = 0) out vec4 out_color;

// Magnified texels keep a flat interior with a one-pixel blend at their
// edges; unmagnified sampling is plain linear sampling.
vec2 sharpened_uv(vec2 uv) {
  vec2 size = vec2(textureSize(sprite_texture, 0));
  vec2 q = uv * size;
  vec2 m = max(1.0 / max(vec2(length(vec2(dFdx(q.x), dFdy(q.x))),
                              length(vec2(dFdx(q.y), dFdy(q.y)))),
                         vec2(1e-4)),
               vec2(1.0));
  vec2 d = fract(q) - 0.5;
  vec2 flat_part = 0.5 - 0.5 / m;
  return (floor(q) + (d - clamp(d, -flat_part, flat_part)) * m + 0.5) / size;
}

#ifdef ONE_CHANNEL_GLYPHS
vec4 glyph_at(ivec2 p, ivec2 dims) {
  return glyph_texel(texelFetch(sprite_texture, clamp(p, ivec2(0), dims - ivec2(1)), 0).r);
}

// Linear filtering of the texels the bytes stand for, clamped at the
// edges, as the sampler filters a picture of them.
vec4 sample_texture(vec2 uv) {
  ivec2 dims = textureSize(sprite_texture, 0);
  vec2 t = uv * vec2(dims) - 0.5;
  vec2 base = floor(t);
  vec2 w = t - base;
  ivec2 b = ivec2(base);
  vec4 top = mix(glyph_at(b, dims), glyph_at(b + ivec2(1, 0), dims), w.x);
  vec4 bottom = mix(glyph_at(b + ivec2(0, 1), dims), glyph_at(b + ivec2(1, 1), dims), w.x);
  return mix(top, bottom, w.y);
}
#else
vec4 sample_texture(vec2 uv) { return texture(sprite_texture, uv); }
#endif

void fs_main() {
  vec2 uv = u.sharpen > 0.0 ? sharpened_uv(v_tex_coord) : v_tex_coord;
  vec4 texel = sample_texture(uv);
  if (texel.a < 0.01 || v_color.a <= 0.0) discard;
  vec3 color = clamp(linear_to_srgb(texel.rgb) * v_color.rgb * u.world_light.rgb, 0.0, 1.0);
  if (u.fog_enabled > 0.0) {
    float distance = u.clip_far * u.clip_near /
                     max(u.clip_far - v_depth * (u.clip_far - u.clip_near), 1e-4);
    float amount = clamp((distance - u.fog_near) / (u.fog_far - u.fog_near), 0.0, 1.0);
    color = mix(color, u.fog_color.rgb, amount);
  }
  out_color = vec4(color, texel.a * v_color.a);
}
#endif
