#pragma once
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace eng {

// Shows a Sprite at its object's transform, tinted by `color` (alpha fades it).
class SpriteRenderer : public Renderer {
  ENG_COMPONENT(SpriteRenderer)

 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(Sprite s) : sprite(std::move(s)) {}

  Sprite sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  // Drawn size in world units before the transform's scale; zero: the
  // sprite's own size. Procedural sprites are rebuilt for it (no stretching).
  Vector2 size;

  Vector2 drawSize() const;
  // The sprite's box in world space (axis-aligned around the turned box).
  Rect worldBounds() const;

  void Draw(Painter& p, const Camera& camera) override;
  bool WorldBounds(Rect& out) const override;
};

}  // namespace eng
