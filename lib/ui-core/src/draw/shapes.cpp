#include <kelvanor/ui_core/draw.hpp>

#include "draw/mesh.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace kelvanor::ui_core::draw {

namespace {

using detail::vertex;

constexpr float kHalfPi = 1.5707964F;
constexpr float kTwoPi = 6.2831855F;
// Points closer than this on both axes are one point.
constexpr float kMergeDistance = 0.0001F;
constexpr std::size_t kArcSegments = 3;
constexpr std::size_t kMaxOutline = 4 * (kArcSegments + 1);

bool same_point(const Vec2& a, const Vec2& b) {
  return !(std::fabs(a.x - b.x) > kMergeDistance) && !(std::fabs(a.y - b.y) > kMergeDistance);
}

// The unit arc points of the four corners (top-left, top-right,
// bottom-right, bottom-left), each from its start angle through a quarter
// turn: the same for every rectangle, so worked out once.
const std::array<Vec2, 4 * (kArcSegments + 1)>& corner_arcs() {
  static const auto arcs = [] {
    constexpr float kBases[4] = {3.1415927F, 4.712389F, 6.2831855F, 7.853982F};
    std::array<Vec2, 4 * (kArcSegments + 1)> out{};
    for (std::size_t i = 0; i < 4; ++i) {
      for (std::size_t k = 0; k <= kArcSegments; ++k) {
        const float a =
            (static_cast<float>(k) / static_cast<float>(kArcSegments)) * kHalfPi + kBases[i];
        out[i * (kArcSegments + 1) + k] = {std::cos(a), std::sin(a)};
      }
    }
    return out;
  }();
  return arcs;
}

Color lerp(const Color& a, const Color& b, float t) {
  Color out{};
  for (std::size_t i = 0; i < 4; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
  return out;
}

}  // namespace

UiDrawCall to_draw_call(Mesh&& mesh, UiTextureRef texture) {
  return UiDrawCall{std::move(mesh.vertices), std::move(mesh.indices), std::move(texture)};
}

Mesh rounded_rect_corners_vgrad(float x, float y, float width, float height,
                                const std::array<float, 4>& radii, const Color& top,
                                const Color& bottom) {
  const float max_r = 0.5F * std::fmin(width, height);
  std::array<float, 4> r{};
  for (std::size_t i = 0; i < 4; ++i) r[i] = std::fmin(std::fmax(radii[i], 0.0F), max_r);

  struct Corner {
    float cx, cy, r;
  };
  const Corner corners[4] = {
      {x + r[0], y + r[0], r[0]},
      {x + width - r[1], y + r[1], r[1]},
      {x + width - r[2], y + height - r[2], r[2]},
      {x + r[3], y + height - r[3], r[3]},
  };
  const auto& arcs = corner_arcs();
  std::array<Vec2, kMaxOutline> outline{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const Corner& c = corners[i];
    for (std::size_t k = 0; k <= kArcSegments; ++k) {
      const Vec2& unit = arcs[i * (kArcSegments + 1) + k];
      const Vec2 p{c.cx + c.r * unit.x, c.cy + c.r * unit.y};
      if (n == 0 || !same_point(p, outline[n - 1])) outline[n++] = p;
    }
  }
  if (n > 1 && same_point(outline[n - 1], outline[0])) --n;

  auto color_at = [&](float vy) {
    const float t = height > 0.0F ? std::clamp((vy - y) / height, 0.0F, 1.0F) : 0.0F;
    return lerp(top, bottom, t);
  };
  Mesh mesh;
  mesh.vertices.reserve(n + 1);
  mesh.indices.reserve(3 * n);
  const float mid_y = y + height * 0.5F;
  mesh.vertices.push_back(vertex(x + width * 0.5F, mid_y, 0.5F, 0.5F, color_at(mid_y)));
  for (std::size_t i = 0; i < n; ++i) {
    mesh.vertices.push_back(vertex(outline[i].x, outline[i].y, 0.0F, 0.0F, color_at(outline[i].y)));
  }
  for (std::uint32_t k = 1; k <= n; ++k) {
    const std::uint32_t next = k == n ? 1 : k + 1;
    mesh.indices.insert(mesh.indices.end(), {0, k, next});
  }
  return mesh;
}

Mesh rounded_rect(float x, float y, float width, float height, float radius, const Color& color) {
  return rounded_rect_corners_vgrad(x, y, width, height, {radius, radius, radius, radius}, color,
                                    color);
}

Mesh rounded_rect_vgrad(float x, float y, float width, float height, float radius, const Color& top,
                        const Color& bottom) {
  return rounded_rect_corners_vgrad(x, y, width, height, {radius, radius, radius, radius}, top,
                                    bottom);
}

Mesh square_wedge_vertices(float cx, float cy, float half, float start, float sweep,
                           const Color& color) {
  const float end = start + sweep;
  // Sorting NaN has no order to follow: such a wedge has no geometry.
  if (std::isnan(start) || std::isnan(end)) return {};
  constexpr float kCornerAngles[4] = {0.7853982F, 2.3561945F, 3.926991F, 5.497787F};
  std::array<float, 14> angles{};
  std::size_t n = 0;
  angles[n++] = start;
  angles[n++] = end;
  for (const float corner : kCornerAngles) {
    for (int k = -1; k <= 1; ++k) {
      const float a = static_cast<float>(k) * kTwoPi + corner;
      if (start < a && a < end) angles[n++] = a;
    }
  }
  std::stable_sort(angles.begin(), angles.begin() + static_cast<std::ptrdiff_t>(n));

  Mesh mesh;
  mesh.vertices.reserve(n + 1);
  mesh.indices.reserve(3 * (n - 1));
  mesh.vertices.push_back(vertex(cx, cy, 0.5F, 0.5F, color));
  for (std::size_t i = 0; i < n; ++i) {
    const float c = std::cos(angles[i]);
    const float s = std::sin(angles[i]);
    const float m = std::fmax(std::fmax(std::fabs(c), std::fabs(s)), 0.00000011920929F);
    mesh.vertices.push_back(vertex(cx + c * half / m, cy + s * half / m, 0.0F, 0.0F, color));
  }
  for (std::uint32_t i = 1; i < n; ++i) mesh.indices.insert(mesh.indices.end(), {0, i, i + 1});
  return mesh;
}

Mesh quad(float x, float y, float width, float height, const Color& color) {
  Mesh mesh;
  mesh.vertices.reserve(4);
  mesh.indices.reserve(6);
  detail::append_quad(mesh, x, y, x + width, y + height, 0.0F, 0.0F, 1.0F, 1.0F, color);
  return mesh;
}

void append_quad(Mesh& mesh, float x, float y, float width, float height, const Color& color) {
  detail::append_quad(mesh, x, y, x + width, y + height, 0.0F, 0.0F, 1.0F, 1.0F, color);
}

Mesh flat_quad(float x, float y, float width, float height, const Color& color) {
  if (!(width > 0.0F && height > 0.0F)) return {};
  return quad(x, y, width, height, color);
}

void push_flat_quad(std::vector<UiDrawCall>& calls, float x, float y, float width, float height,
                    const Color& color) {
  auto mesh = flat_quad(x, y, width, height, color);
  if (mesh.vertices.empty()) return;
  calls.push_back(to_draw_call(std::move(mesh), texture_ref::White{}));
}

void push_image_quad(std::vector<UiDrawCall>& calls, float x, float y, float width, float height,
                     std::string path, const Color& color) {
  calls.push_back(
      to_draw_call(quad(x, y, width, height, color), texture_ref::Path{std::move(path)}));
}

}  // namespace kelvanor::ui_core::draw
