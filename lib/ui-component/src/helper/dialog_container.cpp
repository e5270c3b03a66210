#include <kelvanor/ui_component/helper/dialog_container.hpp>

#include <array>
#include <cmath>

namespace kelvanor::ui_component::helper {

namespace {

namespace draw = ui_core::draw;

#define KELVANOR_SYSBOX(piece) "data/texture/유저인터페이스/sysbox_" piece ".bmp"
constexpr std::array<std::string_view, 9> kPieces = {
    KELVANOR_SYSBOX("lu"), KELVANOR_SYSBOX("mu"), KELVANOR_SYSBOX("ru"),
    KELVANOR_SYSBOX("lm"), KELVANOR_SYSBOX("bg"), KELVANOR_SYSBOX("rm"),
    KELVANOR_SYSBOX("ld"), KELVANOR_SYSBOX("md"), KELVANOR_SYSBOX("rd"),
};
#undef KELVANOR_SYSBOX
enum Piece : std::size_t { kLu, kMu, kRu, kLm, kBg, kRm, kLd, kMd, kRd };

constexpr ui_core::Color kDarkBody = {0.15F, 0.15F, 0.22F, 0.95F};
constexpr ui_core::Color kDarkEdge = {0.5F, 0.5F, 0.6F, 1.0F};

void flat(std::vector<ui_core::UiDrawCall>& list, float x, float y, float w, float h,
          const ui_core::Color& color) {
  draw::push_flat_quad(list, x, y, w, h, color);
}

}  // namespace

std::span<const std::string_view> DialogContainer::grf_texture_paths() { return kPieces; }

void DialogContainer::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  has_textures = false;
  const auto lu = lookup(std::string(kPieces[kLu]));
  if (!lu) return;
  const auto ru = lookup(std::string(kPieces[kRu]));
  if (!ru) return;
  const auto ld = lookup(std::string(kPieces[kLd]));
  if (!ld) return;
  left = static_cast<float>(lu->width);
  right = static_cast<float>(ru->width);
  top = static_cast<float>(lu->height);
  bottom = static_cast<float>(ld->height);
  has_textures = true;
}

void DialogContainer::draw(std::vector<ui_core::UiDrawCall>& list, float x, float y, float w,
                           float h, const ui_core::Color& tint) const {
  if (!skinned || !has_textures) {
    flat(list, x, y, w, h, kDarkBody);
    flat(list, x, y, w, 1, kDarkEdge);
    flat(list, x, y + h - 1, w, 1, kDarkEdge);
    flat(list, x, y, 1, h, kDarkEdge);
    flat(list, x + w - 1, y, 1, h, kDarkEdge);
    return;
  }
  const float bx = std::floor(x);
  const float by = std::floor(y);
  const float x1 = bx + std::floor(left);
  const float xr = bx + std::floor(w);
  const float x2 = xr - std::floor(right);
  const float y1 = by + std::floor(top);
  const float yb = by + std::floor(h);
  const float y2 = yb - std::floor(bottom);
  auto piece = [&](Piece p, float l, float t, float r, float b) {
    dialog_container::push_bounds(list, std::string(kPieces[p]), l, t, r, b, tint);
  };
  piece(kLu, bx, by, x1, y1);
  if (x1 < x2) piece(kMu, x1, by, x2, y1);
  piece(kRu, x2, by, xr, y1);
  if (y1 < y2) {
    piece(kLm, bx, y1, x1, y2);
    if (x1 < x2) piece(kBg, x1, y1, x2, y2);
    piece(kRm, x2, y1, xr, y2);
  }
  piece(kLd, bx, y2, x1, yb);
  if (x1 < x2) piece(kMd, x1, y2, x2, yb);
  piece(kRd, x2, y2, xr, yb);
}

namespace dialog_container {

void push_bounds(std::vector<ui_core::UiDrawCall>& list, std::string path, float left, float top,
                 float right, float bottom, const ui_core::Color& tint) {
  draw::push_image_quad(list, left, top, right - left, bottom - top, std::move(path), tint);
}

}  // namespace dialog_container

}  // namespace kelvanor::ui_component::helper
