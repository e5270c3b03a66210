// Screen-space sprites over the font's one-channel picture: the same
// drawing, each texel read as the white or transparent black texel it
// stands for and filtered linearly here.
#define ONE_CHANNEL_GLYPHS
#include "sprite.glsl"
