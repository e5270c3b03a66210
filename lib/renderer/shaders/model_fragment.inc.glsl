// The fragment stage of the map models, static and animated: textured, lit
// by the sun and the ambient light scaled by each corner's light factor (or
// unlit), plus the ground's cell light and the map's point lights, fogged
// and alpha-blended; texels below alpha 0.81 are cut.
#ifdef FRAGMENT_STAGE
layout(location = 0) in vec2 v_tex_coord;
layout(location = 1) in vec3 v_normal;
layout(location = 2) in float v_alpha;
layout(location = 3) in float v_lit_scale;
layout(location = 4) in float v_unlit;
layout(location = 5) in vec3 v_world_position;
layout(location = 6) in vec3 v_view_pos;

layout(location = 0) out vec4 out_color;

void fs_main() {
  vec4 tex = texture(model_texture, v_tex_coord);
  if (tex.a < 0.81) discard;
  vec3 n = normalize(v_normal);
  float n_dot_l = max(dot(n, normalize(light.light_dir.xyz)), 0.0);
  vec3 shaded =
      clamp(light.diffuse_color.rgb * n_dot_l + light.ambient_color.rgb, 0.0, 1.0) * v_lit_scale;
  vec3 lighting = mix(shaded, vec3(1.0), v_unlit);
  vec3 g = linear_to_srgb(tex.rgb);
  vec3 rgb = g * (lighting + cell_light_color(v_world_position)) +
             g * point_light_color(v_world_position, n);
  rgb = apply_fog(clamp(rgb, 0.0, 1.0), v_view_pos);
  out_color = vec4(rgb, tex.a * v_alpha);
}
#endif
