#include <kelvanor/ui_component/helper/colors.hpp>

#include <array>

namespace kelvanor::ui_component::helper::colors {

namespace {

using ui_core::Color;

constexpr Color kBlack = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr Color kBlue = {0.0F, 0.0F, 1.0F, 1.0F};
constexpr Color kRed = {1.0F, 0.0F, 0.0F, 1.0F};
constexpr Color kCyan = {0.0F, 1.0F, 1.0F, 1.0F};
constexpr Color kYellow = {1.0F, 1.0F, 0.0F, 1.0F};
constexpr Color kGreen = {0.0F, 1.0F, 0.0F, 1.0F};
constexpr Color kPurple = {206.0F / 255.0F, 0.0F, 206.0F / 255.0F, 1.0F};
constexpr Color kPink = {1.0F, 0.0F, 123.0F / 255.0F, 1.0F};

struct Band {
  Color colour;
  std::optional<Color> shadow;
};
// By the number of digits, 1 to 10 (10 also for more).
const std::array<Band, 10> kBands = {{
    {kBlack, kCyan},
    {kBlue, kPurple},
    {kBlue, kCyan},
    {kRed, kYellow},
    {kPurple, std::nullopt},
    {kBlue, std::nullopt},
    {kBlack, kGreen},
    {kRed, std::nullopt},
    {kBlack, kPink},
    {kRed, kPink},
}};

std::size_t digit_count(std::int64_t price) {
  std::size_t digits = 1;
  for (std::int64_t rest = price; rest >= 10; rest /= 10) ++digits;
  return digits;
}

}  // namespace

PriceStyle price_style(std::int64_t price) {
  const std::size_t digits = digit_count(price);
  const Band& band = kBands[(digits < kBands.size() ? digits : kBands.size()) - 1];
  return {band.colour, band.shadow};
}

void draw_price_right(ui_core::UiFrame& frame, float right, float y, std::string_view text,
                      std::int64_t price) {
  const PriceStyle style = price_style(price);
  const float x = right - frame.font.measure_text(text);
  if (style.shadow) frame.text(x + 1, y, text, *style.shadow);
  frame.text(x, y, text, style.colour);
}

}  // namespace kelvanor::ui_component::helper::colors
