/*
 * A 2D float vector passed by value, with its arithmetic, interpolation and angle helpers. Most of
 * it is constexpr; the functions that need a square root or trigonometry are not.
 */
#pragma once
#include <cmath>

namespace eng {

// Lengths at or below this count as "no direction": normalising gives zero.
inline constexpr float kNormalizeEpsilon = 1e-5f;

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 down() { return {0, -1}; }
  static constexpr Vector2 right() { return {1, 0}; }
  static constexpr Vector2 left() { return {-1, 0}; }

  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  // The length test avoids dividing by zero or by a length too small to give a reliable direction;
  // such vectors become (0, 0), so callers cannot assume a unit result.
  Vector2 normalized() const {
    float m = magnitude();
    return m > kNormalizeEpsilon ? Vector2{x / m, y / m} : Vector2{};
  }
  void Normalize() { *this = normalized(); }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.magnitude(); }
  // t is clamped to 0..1, so this does not extrapolate.
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  // The normal must have unit length, since d is not divided by its squared length. For dir (1,
  // -1) and normal (0, 1), d is -2 and the result is (1, 1).
  static constexpr Vector2 Reflect(Vector2 dir, Vector2 normal) {
    float d = 2 * Dot(dir, normal);
    return {dir.x - d * normal.x, dir.y - d * normal.y};
  }
  // Unsigned angle in degrees between two vectors.
  static float Angle(Vector2 from, Vector2 to);
  // Same size as Angle, positive when the turn from the first vector to the second is
  // counterclockwise with y up.
  static float SignedAngle(Vector2 from, Vector2 to);

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Exact comparison per component, with no tolerance for rounding.
  constexpr bool operator==(const Vector2&) const = default;
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

}  // namespace eng
