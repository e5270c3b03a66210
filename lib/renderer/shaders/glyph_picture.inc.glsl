// The interface font's picture, one byte a texel: 0 between glyphs is
// transparent black; inside a glyph a texel is white, clear for the byte 2
// and with the byte as its alpha otherwise. `stored` is the byte as the
// texture returns it (byte / 255).
vec4 glyph_texel(float stored) {
  if (stored == 0.0) return vec4(0.0);
  if (abs(stored * 255.0 - 2.0) < 0.5) return vec4(1.0, 1.0, 1.0, 0.0);
  return vec4(1.0, 1.0, 1.0, stored);
}
