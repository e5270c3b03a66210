// The interface pass over the font's one-channel picture: the same
// drawing, each texel read as the white or transparent black texel it
// stands for.
#define ONE_CHANNEL_GLYPHS
#include "ui-core.glsl"
