#include <kelvanor/renderer/math.hpp>

#include <cmath>

namespace kelvanor::renderer {

Vec3 normalize_or_zero(Vec3 v) {
  const float reciprocal = 1.0F / length(v);
  if (std::isnormal(reciprocal) && reciprocal > 0.0F) {
    return v * reciprocal;
  }
  return {};
}

Mat4 Mat4::identity() {
  Mat4 r;
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0F;
  return r;
}

Mat4 Mat4::from_columns(Vec4 c0, Vec4 c1, Vec4 c2, Vec4 c3) {
  return Mat4{{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y,
               c3.z, c3.w}};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0F;
      for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[c * 4 + k];
      r.m[c * 4 + row] = sum;
    }
  }
  return r;
}

Vec4 operator*(const Mat4& a, Vec4 v) {
  const auto& m = a.m;
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
          m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
          m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Mat4 inverse(const Mat4& a) {
  // Cofactor expansion by 2 × 2 sub-determinants.
  const auto& m = a.m;
  const float s0 = m[0] * m[5] - m[4] * m[1];
  const float s1 = m[0] * m[9] - m[8] * m[1];
  const float s2 = m[0] * m[13] - m[12] * m[1];
  const float s3 = m[4] * m[9] - m[8] * m[5];
  const float s4 = m[4] * m[13] - m[12] * m[5];
  const float s5 = m[8] * m[13] - m[12] * m[9];
  const float c5 = m[10] * m[15] - m[14] * m[11];
  const float c4 = m[6] * m[15] - m[14] * m[7];
  const float c3 = m[6] * m[11] - m[10] * m[7];
  const float c2 = m[2] * m[15] - m[14] * m[3];
  const float c1 = m[2] * m[11] - m[10] * m[3];
  const float c0 = m[2] * m[7] - m[6] * m[3];
  const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  const float inv = 1.0F / det;
  Mat4 r;
  r.m[0] = (m[5] * c5 - m[9] * c4 + m[13] * c3) * inv;
  r.m[4] = (-m[4] * c5 + m[8] * c4 - m[12] * c3) * inv;
  r.m[8] = (m[7] * s5 - m[11] * s4 + m[15] * s3) * inv;
  r.m[12] = (-m[6] * s5 + m[10] * s4 - m[14] * s3) * inv;
  r.m[1] = (-m[1] * c5 + m[9] * c2 - m[13] * c1) * inv;
  r.m[5] = (m[0] * c5 - m[8] * c2 + m[12] * c1) * inv;
  r.m[9] = (-m[3] * s5 + m[11] * s2 - m[15] * s1) * inv;
  r.m[13] = (m[2] * s5 - m[10] * s2 + m[14] * s1) * inv;
  r.m[2] = (m[1] * c4 - m[5] * c2 + m[13] * c0) * inv;
  r.m[6] = (-m[0] * c4 + m[4] * c2 - m[12] * c0) * inv;
  r.m[10] = (m[3] * s4 - m[7] * s2 + m[15] * s0) * inv;
  r.m[14] = (-m[2] * s4 + m[6] * s2 - m[14] * s0) * inv;
  r.m[3] = (-m[1] * c3 + m[5] * c1 - m[9] * c0) * inv;
  r.m[7] = (m[0] * c3 - m[4] * c1 + m[8] * c0) * inv;
  r.m[11] = (-m[3] * s3 + m[7] * s1 - m[11] * s0) * inv;
  r.m[15] = (m[2] * s3 - m[6] * s1 + m[10] * s0) * inv;
  return r;
}

Mat4 look_at_rh(Vec3 eye, Vec3 center, Vec3 up) {
  const Vec3 f = normalize(center - eye);
  const Vec3 s = normalize(cross(f, up));
  const Vec3 u = cross(s, f);
  return Mat4::from_columns({s.x, u.x, -f.x, 0.0F}, {s.y, u.y, -f.y, 0.0F}, {s.z, u.z, -f.z, 0.0F},
                            {-dot(eye, s), -dot(eye, u), dot(eye, f), 1.0F});
}

Mat4 perspective_rh(float fov_y, float aspect, float near, float far) {
  const float f = 1.0F / std::tan(0.5F * fov_y);
  const float r = far / (near - far);
  return Mat4::from_columns({f / aspect, 0, 0, 0}, {0, f, 0, 0}, {0, 0, r, -1.0F},
                            {0, 0, r * near, 0});
}

}  // namespace kelvanor::renderer
