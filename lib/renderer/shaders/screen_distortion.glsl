// The full-screen ripple: one triangle covering the window, sampling the
// offscreen scene with each row shifted sideways by a sine of its height.
// uv runs top-down as on the screen; the scene texture has GL's bottom-left
// origin, so only the lookup flips v. The scene's texture is binding point
// 0 (its sampler shares the unit), the ripple block binding point 2.

layout(binding = 0) uniform sampler2D scene;

layout(std140, binding = 2) uniform Ripple {
  float base_phase;
  float span_phase;
  float amplitude;
  float pad;
} ripple;

#ifdef VERTEX_STAGE
layout(location = 0) out vec2 v_uv;

void vs_main() {
  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(corner, 0.0, 1.0);
  v_uv = vec2((corner.x + 1.0) * 0.5, (1.0 - corner.y) * 0.5);
}
#endif

#ifdef FRAGMENT_STAGE
layout(location = 0) in vec2 v_uv;
layout(location = 0) out vec4 out_color;

void fs_main() {
  float phase = ripple.base_phase + ripple.span_phase * (1.0 - v_uv.y);
  float shift = sin(phase) * ripple.amplitude;
  out_color = texture(scene, vec2(clamp(v_uv.x - shift, 0.0, 1.0), 1.0 - v_uv.y));
}
#endif
