#include <kelvanor/ui_core/draw.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace draw_shapes_test {
namespace {

namespace draw = kelvanor::ui_core::draw;
using kelvanor::ui_core::Color;
using kelvanor::ui_core::UiVertex;
using kelvanor::ui_core::Vec2;

const Color kTop = {1.0F, 0.0F, 0.0F, 1.0F};
const Color kBottom = {0.0F, 0.0F, 1.0F, 0.0F};

std::vector<Vec2> positions(const draw::Mesh& mesh) {
  std::vector<Vec2> out;
  for (const UiVertex& v : mesh.vertices) out.push_back({v.position[0], v.position[1]});
  return out;
}

Color color_of(const UiVertex& v) { return {v.color[0], v.color[1], v.color[2], v.color[3]}; }

// The fan indices (0, k, k + 1) closing back to 1.
std::vector<std::uint32_t> closed_fan(std::uint32_t n) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t k = 1; k <= n; ++k) out.insert(out.end(), {0, k, k == n ? 1 : k + 1});
  return out;
}

void expect_exact_capacity(const draw::Mesh& mesh) {
  EXPECT_EQ(mesh.vertices.capacity(), mesh.vertices.size());
  EXPECT_EQ(mesh.indices.capacity(), mesh.indices.size());
}

void expect_near(const Vec2& got, const Vec2& want) {
  EXPECT_NEAR(got.x, want.x, 1e-4) << "x";
  EXPECT_NEAR(got.y, want.y, 1e-4) << "y";
}

TEST(RoundedRect, OutlineByRadii) {
  struct Case {
    const char* name;
    float x, y, w, h;
    std::array<float, 4> radii;
    std::size_t outline_points;
  };
  const Case cases[] = {
      {"square corners", 10, 20, 30, 40, {0, 0, 0, 0}, 4},
      {"negative radius is square", 10, 20, 30, 40, {-3, -3, -3, -3}, 4},
      {"all rounded", 0, 0, 40, 40, {5, 5, 5, 5}, 16},
      // Clamped to 5: the left and right edges vanish, the arcs meeting there
      // share a point and the outline's closing point is dropped.
      {"radius over half the short side", 0, 0, 20, 10, {8, 8, 8, 8}, 14},
      {"top corners only", 0, 0, 20, 10, {2, 2, 0, 0}, 10},
      {"zero size collapses to one point", 3, 4, 0, 0, {0, 0, 0, 0}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto mesh = draw::rounded_rect_corners_vgrad(c.x, c.y, c.w, c.h, c.radii, kTop, kTop);
    ASSERT_EQ(mesh.vertices.size(), c.outline_points + 1);
    EXPECT_EQ(mesh.indices, closed_fan(static_cast<std::uint32_t>(c.outline_points)));
    expect_exact_capacity(mesh);
    const auto& centre = mesh.vertices[0];
    EXPECT_EQ(centre.position[0], c.x + c.w * 0.5F);
    EXPECT_EQ(centre.position[1], c.y + c.h * 0.5F);
    EXPECT_EQ(centre.tex_coord[0], 0.5F);
    for (std::size_t i = 1; i < mesh.vertices.size(); ++i) {
      EXPECT_EQ(mesh.vertices[i].tex_coord[0], 0.0F);
      EXPECT_EQ(mesh.vertices[i].tex_coord[1], 0.0F);
    }
  }
}

TEST(RoundedRect, SquareCornersAreTheRectangleClockwise) {
  const auto mesh = draw::rounded_rect(10, 20, 30, 40, 0, kTop);
  const std::vector<Vec2> want = {{25, 40}, {10, 20}, {40, 20}, {40, 60}, {10, 60}};
  EXPECT_EQ(positions(mesh), want);
  EXPECT_EQ(positions(draw::rounded_rect(10, 20, 30, 40, -3, kTop)), want);
}

TEST(RoundedRect, ArcsFollowClampedRadiusFromTopLeft) {
  // 20 x 10 with radius 8: every corner gets radius 5, centres (5, 5) and (15, 5).
  const auto points = positions(draw::rounded_rect(0, 0, 20, 10, 8, kTop));
  expect_near(points[1], {0, 5});  // the left end of the top-left arc
  expect_near(points[2], {5 - 5 * std::cos(0.5235988F), 5 - 5 * std::sin(0.5235988F)});
  expect_near(points[4], {5, 0});
  expect_near(points[5], {15, 0});
  expect_near(points[8], {20, 5});  // shared by the right arcs
  expect_near(points[12], {5, 10});
  expect_near(points[14], {5 - 5 * std::sin(1.0471976F), 5 + 5 * std::cos(1.0471976F)});
  for (std::size_t i = 1; i < points.size(); ++i) {
    const float dl = std::hypot(points[i].x - 5, points[i].y - 5);
    const float dr = std::hypot(points[i].x - 15, points[i].y - 5);
    EXPECT_NEAR(std::fmin(dl, dr), 5.0F, 1e-4) << i;
  }
}

TEST(RoundedRect, TopRoundedCornersAndSquareBottom) {
  const auto points =
      positions(draw::rounded_rect_corners_vgrad(0, 0, 20, 10, {2, 2, 0, 0}, kTop, kTop));
  expect_near(points[1], {0, 2});
  expect_near(points[4], {2, 0});
  expect_near(points[5], {18, 0});
  expect_near(points[8], {20, 2});
  EXPECT_EQ(points[9], (Vec2{20, 10}));
  EXPECT_EQ(points[10], (Vec2{0, 10}));
}

TEST(RoundedRect, VerticalGradientByVertexHeight) {
  const auto mesh = draw::rounded_rect_vgrad(0, 10, 20, 10, 0, kTop, kBottom);
  EXPECT_EQ(color_of(mesh.vertices[0]), (Color{0.5F, 0.0F, 0.5F, 0.5F}));  // centre: mid colour
  EXPECT_EQ(color_of(mesh.vertices[1]), kTop);
  EXPECT_EQ(color_of(mesh.vertices[3]), kBottom);
  for (const float h : {0.0F, -5.0F}) {
    const auto flat = draw::rounded_rect_vgrad(0, 10, 20, h, 0, kTop, kBottom);
    for (const auto& v : flat.vertices) EXPECT_EQ(color_of(v), kTop) << h;
  }
}

TEST(SquareWedge, AnglesBySweep) {
  constexpr float kStart = -1.5707964F;
  struct Case {
    const char* name;
    float start, sweep;
    std::vector<Vec2> border;  // after the centre, in fan order
  };
  const Case cases[] = {
      {"full turn from twelve o'clock",
       kStart,
       6.2831855F,
       {{0, -10}, {10, -10}, {10, 10}, {-10, 10}, {-10, -10}, {0, -10}}},
      {"quarter", kStart, 1.5707964F, {{0, -10}, {10, -10}, {10, 0}}},
      {"zero sweep", kStart, 0.0F, {{0, -10}, {0, -10}}},
      // A negative sweep sorts its two ends: no corner lies between them.
      {"negative sweep", 0.0F, -0.7853982F, {{10, -10}, {10, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto mesh = draw::square_wedge_vertices(0, 0, 10, c.start, c.sweep, kTop);
    const auto points = positions(mesh);
    ASSERT_EQ(points.size(), c.border.size() + 1);
    EXPECT_EQ(points[0], (Vec2{0, 0}));
    for (std::size_t i = 0; i < c.border.size(); ++i) expect_near(points[i + 1], c.border[i]);
    std::vector<std::uint32_t> fan;
    for (std::uint32_t i = 1; i < c.border.size(); ++i) fan.insert(fan.end(), {0, i, i + 1});
    EXPECT_EQ(mesh.indices, fan);
    expect_exact_capacity(mesh);
    for (const auto& v : mesh.vertices) EXPECT_EQ(color_of(v), kTop);
  }
}

TEST(SquareWedge, NanAngleHasNoGeometry) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(draw::square_wedge_vertices(0, 0, 10, nan, 1.0F, kTop).vertices.empty());
  EXPECT_TRUE(draw::square_wedge_vertices(0, 0, 10, 0.0F, nan, kTop).vertices.empty());
}

TEST(FlatQuad, CornersInQuadOrderOrNothing) {
  const auto mesh = draw::flat_quad(1, 2, 3, 4, kBottom);
  EXPECT_EQ(positions(mesh), (std::vector<Vec2>{{1, 2}, {4, 2}, {1, 6}, {4, 6}}));
  EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3}));
  EXPECT_EQ(mesh.vertices[3].tex_coord[0], 1.0F);
  EXPECT_EQ(mesh.vertices[3].tex_coord[1], 1.0F);
  EXPECT_EQ(mesh.vertices[1].tex_coord[0], 1.0F);
  EXPECT_EQ(mesh.vertices[1].tex_coord[1], 0.0F);
  EXPECT_EQ(color_of(mesh.vertices[2]), kBottom);
  EXPECT_TRUE(draw::flat_quad(1, 2, 0, 4, kTop).vertices.empty());
  EXPECT_TRUE(draw::flat_quad(1, 2, 3, -1, kTop).indices.empty());
}

TEST(Quad, PushedAsCallsOfTheirOwn) {
  EXPECT_EQ(positions(draw::quad(1, 2, 0, 0, kTop)).size(), 4U);  // degenerate, not skipped
  std::vector<kelvanor::ui_core::UiDrawCall> calls;
  draw::push_flat_quad(calls, 1, 2, 0, 4, kTop);
  EXPECT_TRUE(calls.empty());
  draw::push_flat_quad(calls, 1, 2, 3, 4, kTop);
  draw::push_image_quad(calls, 1, 2, 0, 4, "a.bmp");
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_TRUE(std::holds_alternative<kelvanor::ui_core::texture_ref::White>(calls[0].texture));
  EXPECT_EQ(calls[1].texture,
            kelvanor::ui_core::UiTextureRef(kelvanor::ui_core::texture_ref::Path{"a.bmp"}));
  EXPECT_EQ(color_of(calls[1].vertices[0]), (Color{1, 1, 1, 1}));
  EXPECT_EQ(calls[1].vertices[3].tex_coord[0], 1.0F);
}

}  // namespace
}  // namespace draw_shapes_test
