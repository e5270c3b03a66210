// The few vector and matrix operations the renderer needs: 3- and
// 4-component vectors and 4 × 4 single-precision matrices, column-major,
// applied to column vectors (a world transform is parent × child).
//
// Pure values: any thread. Nothing fails; a singular matrix inverts to
// non-finite values, as the arithmetic gives.
#pragma once

#include <array>
#include <cmath>

namespace kelvanor::renderer {

inline constexpr float kPi = 3.14159265358979323846F;
[[nodiscard]] constexpr float radians(float degrees) { return degrees * (kPi / 180.0F); }
[[nodiscard]] constexpr float degrees(float radians) { return radians * (180.0F / kPi); }

struct Vec3 {
  float x = 0.0F;
  float y = 0.0F;
  float z = 0.0F;

  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct Vec4 {
  float x = 0.0F;
  float y = 0.0F;
  float z = 0.0F;
  float w = 0.0F;

  friend bool operator==(const Vec4&, const Vec4&) = default;
};

[[nodiscard]] inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
[[nodiscard]] inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
[[nodiscard]] inline float length(Vec3 v) { return std::sqrt(dot(v, v)); }
// The unit vector, or (0, 0, 0) when the reciprocal of the length is not a
// positive finite normal number (zero, denormal or non-finite lengths).
[[nodiscard]] Vec3 normalize_or_zero(Vec3 v);
[[nodiscard]] inline Vec3 normalize(Vec3 v) { return v * (1.0F / length(v)); }

// Column-major: m[c * 4 + r] is row r of column c.
struct Mat4 {
  std::array<float, 16> m{};

  [[nodiscard]] static Mat4 identity();
  [[nodiscard]] static Mat4 from_columns(Vec4 c0, Vec4 c1, Vec4 c2, Vec4 c3);
  [[nodiscard]] float at(int row, int column) const { return m[column * 4 + row]; }
  [[nodiscard]] Vec4 column(int c) const {
    return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]};
  }
  [[nodiscard]] Vec4 row(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }

  friend bool operator==(const Mat4&, const Mat4&) = default;
};

[[nodiscard]] Mat4 operator*(const Mat4& a, const Mat4& b);
[[nodiscard]] Vec4 operator*(const Mat4& a, Vec4 v);
[[nodiscard]] Mat4 inverse(const Mat4& a);

// Right-handed look-at: the view looks along -z, `up` gives the screen's up.
[[nodiscard]] Mat4 look_at_rh(Vec3 eye, Vec3 center, Vec3 up);
// Right-handed perspective with depth 0 (near) to 1 (far); `fov_y` in
// radians.
[[nodiscard]] Mat4 perspective_rh(float fov_y, float aspect, float near, float far);

}  // namespace kelvanor::renderer
