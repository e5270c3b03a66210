#include <kelvanor/ui_component/helper/head_board.hpp>
#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/utf8.hpp>

namespace kelvanor::ui_component::helper::head_board {

namespace {

constexpr float kIconSide = 24.0F;
constexpr float kTitleInset = 32.0F;
constexpr float kGap = 5.0F;  // between the board and the point it floats over
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

}  // namespace

void draw_board(std::vector<ui_core::UiDrawCall>& list, const DialogContainer& container,
                const ui_core::FontAtlas& font, float x, float y, float lift, std::string_view icon,
                std::string_view title) {
  const float left = x - kWidth * 0.5F;
  const float top = y - lift - kGap - kHeight;
  container.draw(list, left, top, kWidth, kHeight, {1.0F, 1.0F, 1.0F, 1.0F});
  ui_core::Color color = {1.0F, 1.0F, 1.0F, 1.0F};
  if (container.skinned) {
    const float inset = (kHeight - kIconSide) * 0.5F;
    ui_core::draw::push_image_quad(list, left + inset, top + inset, kIconSide, kIconSide,
                                   std::string(icon));
    color = {0.0F, 0.0F, 0.0F, 1.0F};
  }
  ui_core::draw::push_glyphs(
      list, ui_core::draw::text_vertices(title, left + kTitleInset,
                                         top + (kHeight + font.line_height()) * 0.5F, color, font));
}

std::vector<std::string> grf_texture_paths(std::span<const std::string_view> extra) {
  std::vector<std::string> paths;
  const auto pieces = DialogContainer::grf_texture_paths();
  paths.reserve(pieces.size() + extra.size());
  for (const auto path : pieces) paths.emplace_back(path);
  for (const auto path : extra) paths.emplace_back(path);
  return paths;
}

std::string truncate_to_width(std::string_view text, float max_width,
                              const ui_core::FontAtlas& font) {
  if (font.measure_text(text) <= max_width) return std::string(text);
  const float ellipsis = font.measure_text(kEllipsis);
  std::string result;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    (void)ui_core::utf8::next_char(text, pos);
    std::string longer = result;
    longer.append(text.substr(start, pos - start));
    if (font.measure_text(longer) + ellipsis > max_width) break;
    result = std::move(longer);
  }
  result.append(kEllipsis);
  return result;
}

}  // namespace kelvanor::ui_component::helper::head_board
