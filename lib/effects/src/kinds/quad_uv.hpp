// The corner texture coordinates a kind gives a camera-facing quad when it
// names none: the whole texture, top-left, top-right, bottom-left,
// bottom-right; and the whole texture for quads whose corners go round the
// edge, from the top-left or from the bottom-left.
#pragma once

#include <kelvanor/effects/draw.hpp>

#include <string_view>

namespace kelvanor::effects {

inline constexpr CornerUvs kWholeTextureUvs{Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F},
                                            Float2{0.0F, 1.0F}, Float2{1.0F, 1.0F}};

// A square camera-facing quad (`Billboard` or `BillboardOnTop`) of the whole
// texture, not turned.
template <class Quad>
[[nodiscard]] Quad whole_texture_square(std::string_view texture, const Float3& position,
                                        float size, const Float4& color, DrawBlend blend) {
  Quad q;
  q.uv = kWholeTextureUvs;
  q.color = color;
  q.texture = texture;
  q.width = size;
  q.height = size;
  q.position = position;
  q.blend = blend;
  return q;
}

inline constexpr CornerUvs kRoundQuadUvs{Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F},
                                         Float2{0.0F, 1.0F}};

inline constexpr CornerUvs kRoundQuadUvsFromBottom{Float2{0.0F, 1.0F}, Float2{1.0F, 1.0F},
                                                   Float2{1.0F, 0.0F}, Float2{0.0F, 0.0F}};

}  // namespace kelvanor::effects
