/*
 * Implements the vector and quaternion functions that need trigonometry or are too long for the
 * headers. Public angles are in degrees and are converted to radians, halved for quaternions,
 * before use. Euler and eulerAngles are a pair and must keep the same axis order, or a rotation
 * would not survive the round trip.
 */
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace eng {

float Vector2::Angle(Vector2 from, Vector2 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0;
  // Rounding can push the cosine of parallel vectors slightly past 1, where acos returns NaN.
  float d = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(d) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  // A positive cross product means counterclockwise with y up: (1, 0) to (0, 1) gives +90. Exactly
  // opposite vectors have a cross product of zero and give +180.
  float sign = (from.x * to.y - from.y * to.x) >= 0 ? 1.0f : -1.0f;
  return Angle(from, to) * sign;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float m = d.magnitude();
  // Returning the target itself makes the last step land exactly, so steps of 3 towards 10 go 3,
  // 6, 9, 10. The zero test also protects the division below.
  if (m <= maxDelta || m == 0) return target;
  return current + d / m * maxDelta;
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  float cx = std::cos(xDeg * Mathf::Deg2Rad / 2), sx = std::sin(xDeg * Mathf::Deg2Rad / 2);
  float cy = std::cos(yDeg * Mathf::Deg2Rad / 2), sy = std::sin(yDeg * Mathf::Deg2Rad / 2);
  float cz = std::cos(zDeg * Mathf::Deg2Rad / 2), sz = std::sin(zDeg * Mathf::Deg2Rad / 2);
  Quaternion qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  Vector3 n = axis.normalized();
  float h = deg * Mathf::Deg2Rad / 2;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation, so flipping b selects the shorter arc.
  if (dot < 0) { b = {-b.x, -b.y, -b.z, -b.w}; dot = -dot; }
  float wa, wb;
  // For nearly equal rotations sin(th) approaches zero, so linear weights replace the division;
  // the result is renormalised below.
  if (dot > 0.9995f) {
    wa = 1 - t; wb = t;
  } else {
    float th = std::acos(dot), s = std::sin(th);
    wa = std::sin((1 - t) * th) / s; wb = std::sin(t * th) / s;
  }
  Quaternion r{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  return {r.x / n, r.y / n, r.z / n, r.w / n};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
          w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands q * v * q^-1 into two cross products, which holds only for a unit quaternion.
Vector3 Quaternion::operator*(Vector3 v) const {
  Vector3 u{x, y, z};
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

static float NormalizeDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // Adding 360 to a tiny negative float can round to exactly 360, which must become 0 to stay in
  // range.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler() above (y * x * z order).
  float sinx = 2 * (w * x - y * z);
  // Rounding can take sinx past 1, where asin gives NaN, so the pitch is pinned to 90 degrees with
  // the matching sign.
  float ex = std::fabs(sinx) >= 1 ? std::copysign(Mathf::PI / 2, sinx) : std::asin(sinx);
  float ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
  float ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
  return {NormalizeDegrees(ex * Mathf::Rad2Deg), NormalizeDegrees(ey * Mathf::Rad2Deg),
          NormalizeDegrees(ez * Mathf::Rad2Deg)};
}

}  // namespace eng
