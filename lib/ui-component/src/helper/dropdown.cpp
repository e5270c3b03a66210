#include <kelvanor/ui_component/helper/dropdown.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvanor::ui_component::helper {

namespace {

using window_chrome::push_quad;

#define KELVANOR_ARROW(name) "data/texture/유저인터페이스/basic_interface/" name ".bmp"
constexpr std::array<std::string_view, 3> kArrow = {
    KELVANOR_ARROW("txtbox_btn_a"), KELVANOR_ARROW("txtbox_btn_b"), KELVANOR_ARROW("txtbox_btn_c")};
#undef KELVANOR_ARROW

constexpr ui_core::Color kWhite = {1.0F, 1.0F, 1.0F, 1.0F};
constexpr ui_core::Color kBlack = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr ui_core::Color kEdge = ui_core::rgb_bytes(194, 194, 194);
constexpr ui_core::Color kHoveredRow = ui_core::rgb_bytes(115, 158, 239);
constexpr float kRowHeight = 16.0F;

// A white box with grey one-pixel edges: top, bottom, left, right.
void white_box(ui_core::UiFrame& frame, const ui_core::Rect& r) {
  push_quad(frame, r.x, r.y, r.width, r.height, kWhite);
  push_quad(frame, r.x, r.y, r.width, 1, kEdge);
  push_quad(frame, r.x, r.y + r.height - 1, r.width, 1, kEdge);
  push_quad(frame, r.x, r.y, 1, r.height, kEdge);
  push_quad(frame, r.x + r.width - 1, r.y, 1, r.height, kEdge);
}

}  // namespace

DropdownResponse Dropdown::show(ui_core::UiFrame& frame, std::uint32_t id, const ui_core::Rect& box,
                                std::string_view label, std::size_t count,
                                const ui_core::Rect& bounds, bool disabled) {
  const auto r = frame.interact(id, box);
  if (r.hovered) frame.pointer_on_control = true;
  white_box(frame, box);
  frame.text(box.x + 3, box.y + 12, label, kBlack);

  const float side = box.height;
  const float ax = box.x + box.width - side;
  if (frame.textures_loaded) {
    const bool pressed = r.hovered && (frame.ctx.left_pressed || frame.ctx.left_down);
    window_chrome::draw_textured_quad(frame, ax, box.y, side, side,
                                      pressed     ? kArrow[2]
                                      : r.hovered ? kArrow[1]
                                                  : kArrow[0]);
  } else {
    // A small triangle pointing down.
    const float cx = ax + side * 0.5F;
    const float t = box.y + 6;
    push_quad(frame, cx - 3.5F, t, 7, 1, kBlack);
    push_quad(frame, cx - 2.5F, t + 1, 5, 1, kBlack);
    push_quad(frame, cx - 1.5F, t + 2, 3, 1, kBlack);
    push_quad(frame, cx - 0.5F, t + 3, 1, 1, kBlack);
  }

  DropdownResponse out;
  out.clicked = r.clicked && !disabled;
  if (out.clicked) {
    open = !open;
    if (open) just_opened = true;
  }
  if (open) {
    const float height = kRowHeight * static_cast<float>(count);
    float top = box.y + box.height;
    if (bounds.y + bounds.height < box.y + box.height + height) {
      top = std::fmax(box.y - height, bounds.y);
    }
    out.list = ui_core::Rect{box.x, top, box.width, height};
  }
  return out;
}

std::optional<std::size_t> Dropdown::show_overlay(ui_core::UiFrame& frame,
                                                  const ui_core::Rect& list, std::uint32_t first_id,
                                                  std::span<const std::string> options) {
  frame.begin_popup_layer(list);
  white_box(frame, list);
  std::optional<std::size_t> chosen;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const ui_core::Rect row{list.x, list.y + kRowHeight * static_cast<float>(i), list.width,
                            kRowHeight};
    const auto r = frame.interact(first_id + static_cast<std::uint32_t>(i), row);
    if (r.hovered) {
      frame.pointer_on_control = true;
      push_quad(frame, row.x, row.y, row.width, row.height, kHoveredRow);
    }
    frame.text(row.x + 4, row.y + 12, options[i], kBlack);
    if (!just_opened && r.clicked && !chosen) {
      open = false;
      chosen = i;
    }
  }
  frame.popup_layer = false;
  return chosen;
}

}  // namespace kelvanor::ui_component::helper
