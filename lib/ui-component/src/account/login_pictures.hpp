// The pictures and colours the character screens share.
#pragma once

#include <kelvanor/ui_core/draw.hpp>

#include <string_view>

namespace kelvanor::ui_component::account {

inline constexpr ui_core::Color kBlack = {0.0F, 0.0F, 0.0F, 1.0F};

inline constexpr std::string_view kScrollLeft = "data/texture/유저인터페이스/scroll1left.bmp";
inline constexpr std::string_view kScrollRight = "data/texture/유저인터페이스/scroll1right.bmp";
inline constexpr std::string_view kMake = "data/texture/유저인터페이스/btn_make.bmp";
inline constexpr std::string_view kMakeHover = "data/texture/유저인터페이스/btn_make_a.bmp";
inline constexpr std::string_view kMakePressed = "data/texture/유저인터페이스/btn_make_b.bmp";
inline constexpr std::string_view kCancel = "data/texture/유저인터페이스/btn_cancel.bmp";
inline constexpr std::string_view kCancelHover = "data/texture/유저인터페이스/btn_cancel_a.bmp";
inline constexpr std::string_view kCancelPressed = "data/texture/유저인터페이스/btn_cancel_b.bmp";

}  // namespace kelvanor::ui_component::account
