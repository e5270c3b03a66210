// The interface pass: textured triangles in logical pixels (origin top left,
// y down) over the finished world, sampled with sharp gamma-space filtering.

#include "srgb.inc.glsl"
#ifdef ONE_CHANNEL_GLYPHS
#include "glyph_picture.inc.glsl"
#endif

layout(std140, binding = 0) uniform UiUniforms {
  vec2 screen_size;  // logical pixels
  vec2 _pad;
} ui;

layout(binding = 8) uniform sampler2D ui_texture;

#ifdef VERTEX_STAGE
layout(location = 0) in vec2 in_position;
layout(location = 1) in vec2 in_tex_coord;
layout(location = 2) in vec4 in_color;

out vec2 v_tex_coord;
out vec4 v_color;

void vs_main() {
  gl_Position = vec4(in_position.x / ui.screen_size.x * 2.0 - 1.0,
                     1.0 - in_position.y / ui.screen_size.y * 2.0, 0.0, 1.0);
  v_tex_coord = in_tex_coord;
  v_color = in_color;
}
#endif

#ifdef FRAGMENT_STAGE
in vec2 v_tex_coord;
in vec4 v_color;

layout(location = 0) out vec4 out_color;

// One texel, clamped to the texture, with its colour sRGB-encoded.
vec4 load_encoded(ivec2 p, ivec2 dims) {
  vec4 t = texelFetch(ui_texture, clamp(p, ivec2(0), dims - ivec2(1)), 0);
#ifdef ONE_CHANNEL_GLYPHS
  t = glyph_texel(t.r);
#endif
  return vec4(linear_to_srgb(t.rgb), t.a);
}

// Texel interiors keep one value when magnified, so a fractional interface
// scale keeps hard edges; the blend runs on encoded values so that a thin
// stroke half covering a pixel shows at half intensity on screen.
vec4 sample_sharp(vec2 uv) {
  ivec2 dims = textureSize(ui_texture, 0);
  vec2 px = uv * vec2(dims);
  vec2 scale = max(1.0 / max(vec2(length(dFdx(px)), length(dFdy(px))), vec2(0.0001)), vec2(1.0));
  vec2 offset = fract(px) - 0.5;
  vec2 flat_part = 0.5 - 0.5 / scale;
  vec2 snapped = (offset - clamp(offset, -flat_part, flat_part)) * scale + 0.5;
  vec2 t = floor(px) + snapped - 0.5;
  vec2 base = floor(t);
  vec2 w = t - base;
  ivec2 b = ivec2(base);
  vec4 t00 = load_encoded(b, dims);
  vec4 t10 = load_encoded(b + ivec2(1, 0), dims);
  vec4 t01 = load_encoded(b + ivec2(0, 1), dims);
  vec4 t11 = load_encoded(b + ivec2(1, 1), dims);
  return mix(mix(t00, t10, w.x), mix(t01, t11, w.x), w.y);
}

void fs_main() {
  vec4 texel = sample_sharp(v_tex_coord);
  out_color = vec4(texel.rgb * v_color.rgb, texel.a * v_color.a);
}
#endif
