#include "engine/render/spriterenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"

namespace eng {

namespace {
// The object's 2D placement as an affine map (exact for any parent chain
// without skew).
Affine2 ObjectAffine(const Transform* t) {
  Vector3 o = t->TransformPoint({0, 0, 0});
  Vector3 ex = t->TransformPoint({1, 0, 0}) - o;
  Vector3 ey = t->TransformPoint({0, 1, 0}) - o;
  return {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
}
}  // namespace

Vector2 SpriteRenderer::drawSize() const {
  if (size.x != 0 || size.y != 0) return size;
  return sprite.size();
}

Rect SpriteRenderer::worldBounds() const {
  Vector2 s = drawSize(), pv = sprite.pivot();
  Rect local{-pv.x * s.x, -pv.y * s.y, s.x, s.y};
  if (!transform()) return local;
  Affine2 a = ObjectAffine(transform());
  Vector2 c[4] = {a.Apply({local.x, local.y}), a.Apply({local.x + local.width, local.y}),
                  a.Apply({local.x, local.y + local.height}), a.Apply({local.x + local.width, local.y + local.height})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (Vector2 p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool SpriteRenderer::WorldBounds(Rect& out) const {
  if (!sprite) return false;
  out = worldBounds();
  return true;
}

void SpriteRenderer::Draw(Painter& p, const Camera&) {
  if (!sprite || color.a <= 0 || !transform()) return;
  Vector2 s = drawSize();
  if (s.x == 0 || s.y == 0) return;
  Affine2 a = ObjectAffine(transform()) * Affine2::Scale({flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f});
  p.PushTransform(a);
  // One smoothed picture per sprite and size: far cheaper to draw than its
  // shapes, and its edges are soft on every renderer.
  float ppu = std::sqrt(std::fabs(p.transform().Determinant())) * p.pixelScale();
  // Where the painter fills shapes itself and the target is supersampled at
  // least as finely as the bake would be (big backdrops), the shapes drawn
  // straight in look the same and spare baking, averaging and a scaled copy.
  bool direct = p.fillsTrianglesItself() && !sprite.texture().valid() &&
                static_cast<float>(sprite.BakeSamples(s, ppu)) <= p.pixelScale();
  const Sprite::Baked* b = direct ? nullptr : &sprite.BakedFor(s, ppu);
  if (b && b->texture.valid()) {
    Rect r = b->rect;
    Vector2 corners[4] = {{r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}, {r.x, r.y}};
    p.DrawTextureQuad(b->texture, corners, color);
  } else {
    // The shapes as the bake would have drawn them (a negative size is not a mirror there either).
    for (const Mesh& m : sprite.MeshesFor(direct ? Vector2{std::fabs(s.x), std::fabs(s.y)} : s)) p.DrawMesh(m, color);
  }
  p.PopTransform();
}

ENG_REGISTER(Engine, "eng", SpriteRenderer, eng::Behaviour) {
  t.Field("sortingOrder", &SpriteRenderer::sortingOrder)
      .Field("sortingLayerID", &SpriteRenderer::sortingLayerID)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("size", &SpriteRenderer::size)
      .Property("sprite", [](const SpriteRenderer& r) { return r.sprite.name(); });
}

}  // namespace eng
