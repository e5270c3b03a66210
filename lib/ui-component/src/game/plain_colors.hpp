// The plain colours several windows draw text, outlines and panels in.
#pragma once

#include <kelvanor/ui_core/draw.hpp>

namespace kelvanor::ui_component::game {

inline constexpr ui_core::Color kBlack = {0.0F, 0.0F, 0.0F, 1.0F};
inline constexpr ui_core::Color kWhite = {1.0F, 1.0F, 1.0F, 1.0F};

}  // namespace kelvanor::ui_component::game
