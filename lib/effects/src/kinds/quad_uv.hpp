// The corner texture coordinates a kind gives a camera-facing quad when it
// names none: the whole texture, top-left, top-right, bottom-left,
// bottom-right.
#pragma once

#include <kelvanor/effects/draw.hpp>

namespace kelvanor::effects {

inline constexpr CornerUvs kWholeTextureUvs{Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F},
                                            Float2{0.0F, 1.0F}, Float2{1.0F, 1.0F}};

}  // namespace kelvanor::effects
