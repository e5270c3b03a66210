// The colour by which a zeny price is told at a glance: one colour and an
// optional shadow per number of decimal digits.
//
// Threads: main thread only (`draw_price_right`); `price_style` is pure.
// Failure: nothing fails; a price below 1 counts as one digit.
#pragma once

#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvanor::ui_component::helper::colors {

struct PriceStyle {
  ui_core::Color colour;
  std::optional<ui_core::Color> shadow;
};

[[nodiscard]] PriceStyle price_style(std::int64_t price);

// The text ending at `right`, in the price's colour over its shadow one
// pixel to the right.
void draw_price_right(ui_core::UiFrame& frame, float right, float y, std::string_view text,
                      std::int64_t price);

}  // namespace kelvanor::ui_component::helper::colors
