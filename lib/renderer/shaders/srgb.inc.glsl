// The standard sRGB encoding of linear colour values, per channel. The
// surface is drawn through a plain view, so shaders that want encoded
// output apply it themselves.
vec3 linear_to_srgb(vec3 c) {
  vec3 low = c * 12.92;
  vec3 high = 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055;
  return mix(high, low, lessThanEqual(c, vec3(0.0031308)));
}
