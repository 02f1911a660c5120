#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/render/texture.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

// A 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr Affine2 Identity() { return {}; }
  static constexpr Affine2 Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static constexpr Affine2 Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  // Turns x toward y by `degrees` (counter-clockwise when y points up).
  static Affine2 Rotate(float degrees);
  // Scale, then rotate, then translate.
  static Affine2 TRS(Vector2 translation, float degrees, Vector2 scale);

  // (A * B) applies B first, then A.
  constexpr Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  constexpr float Determinant() const { return a * d - b * c; }
  Affine2 Inverse() const;
};

// How a shape is filled: one colour, or a two-colour gradient (linear between
// two points, or radial around a centre), given in the shape's own space.
struct Paint {
  enum class Kind : uint8_t { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  Color color = Color::white();   // the solid colour; the gradient's colour at `from`
  Color color2 = Color::white();  // the gradient's colour at `to` / at `radius` from `from`
  Vector2 from, to;
  float radius = 1;

  Paint() = default;
  Paint(Color c) : color(c), color2(c) {}  // NOLINT: a colour is a paint
  static Paint Linear(Vector2 from, Color a, Vector2 to, Color b);
  static Paint Radial(Vector2 centre, float radius, Color inner, Color outer);
  Color At(Vector2 p) const;
};

// A vertex of a prepared mesh. `pos` is in the mesh's own space (the painter's
// transform maps it to pixels). `fringe` is non-zero on the soft outer rim
// that smooths edges: its direction is a normal in mesh space and its length
// the distance in target pixels that the vertex is pushed along that normal
// once transformed, so edges stay one pixel soft at any zoom.
struct MeshVertex {
  Vector2 pos;
  Vector2 fringe;
  Vector2 uv;
  uint32_t color = 0xffffffff;  // ARGB
};

// Triangles ready to draw; build once, draw many times (sprites keep theirs).
struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<int> indices;
  Texture texture;  // empty: plain colours

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  bool empty() const { return indices.empty(); }
};

// Turns shapes into mesh triangles. Coordinates are in the mesh's own space;
// `pixelsPerUnit` is how many target pixels one unit will roughly cover (it
// picks the number of segments on curves).
class MeshBuilder {
 public:
  explicit MeshBuilder(Mesh& out, float pixelsPerUnit = 1, bool antiAlias = true)
      : mesh_(out), ppu_(pixelsPerUnit > 0 ? pixelsPerUnit : 1), aa_(antiAlias) {}

  // Any simple polygon (convex or not, either winding).
  void FillPolygon(std::span<const Vector2> contour, const Paint& paint);
  // A band of `width` just inside a closed contour (an outline that does not
  // grow the shape).
  void StrokeContour(std::span<const Vector2> contour, float width, Color color);
  // An open or closed line of varying width and colour, centred on the points.
  void StrokePolyline(std::span<const Vector2> points, bool closed, float startWidth, float endWidth,
                      Color startColor, Color endColor, bool roundCaps = false);
  // Ellipses get a centre vertex so radial gradients look round.
  void FillEllipse(Vector2 centre, Vector2 radii, const Paint& paint);
  // corners: the quad's corners matching uv's top-left, top-right,
  // bottom-right, bottom-left; needs mesh.texture set.
  void TexturedQuad(const Vector2 corners[4], Rect uv, Color tint);

  int CurveSegments(float radius, float arcDegrees = 360) const;
  std::vector<Vector2> RectContour(Rect r) const;
  std::vector<Vector2> RoundedRectContour(Rect r, float radius) const;
  std::vector<Vector2> EllipseContour(Vector2 centre, Vector2 radii) const;
  std::vector<Vector2> CapsuleContour(Vector2 a, Vector2 b, float radius) const;
  // Points along a circular arc, degrees counter-clockwise from +x.
  std::vector<Vector2> ArcPoints(Vector2 centre, float radius, float fromDegrees, float toDegrees) const;

 private:
  void FringeRing(std::span<const Vector2> ring, std::span<const Vector2> normals, std::span<const uint32_t> colors,
                  int firstVertex, bool closed);
  Mesh& mesh_;
  float ppu_;
  bool aa_;
};

// The one drawing interface of the engine: the world renderer and the UI both
// draw through it, into a window or into an offscreen picture.
//
// Coordinates: painter pixels of the target (origin top-left, y down) mapped
// through the current transform, so a caller can draw in its own space (the
// world renderer in world units, the UI in canvas units). Widths and radii are
// in that same space. Edges are smoothed by a one-pixel soft rim unless
// `antiAlias` is off. Draws are batched; the batch is sent when the texture or
// the clip changes, on Flush() and when the painter goes away.
//
// Textures are uploaded to the target's renderer on first use and kept there
// until the Texture's pixels are gone; call ForgetRenderer before destroying a
// renderer that a painter has drawn into.
class Painter {
 public:
  // `target`: the 32-bit ARGB picture a software renderer draws into, when
  // the caller made it; plain and gradient triangles are then written into
  // it directly, which is many times faster than SDL's triangle path.
  explicit Painter(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  int width() const;   // target size in painter pixels
  int height() const;
  // A target with `s` device pixels per painter pixel (supersampled
  // pictures); everything, clip rectangles included, is scaled by it.
  void SetPixelScale(float s);
  float pixelScale() const { return pixelScale_; }
  SDL_Renderer* renderer() const;
  // Whether plain and gradient triangles are written into the target by the
  // painter itself (cheap enough that big shapes need not be baked).
  bool fillsTrianglesItself() const;

  void SetTransform(const Affine2& t) { transform_ = t; }
  const Affine2& transform() const { return transform_; }
  // Saves the transform and then applies `t` inside it (current * t).
  void PushTransform(const Affine2& t);
  void PopTransform();

  // Clip rectangle in painter pixels (not transformed). Push intersects with
  // the current clip.
  void PushClip(Rect pixels);
  void PopClip();

  // Multiplies the alpha of everything drawn (group fades).
  void SetOpacity(float o) { opacity_ = o < 0 ? 0 : (o > 1 ? 1 : o); }
  float opacity() const { return opacity_; }

  bool antiAlias = true;
  // Whether painters made from now on write triangles into their target
  // themselves; off sends them through SDL (the reference the pictures are
  // compared with).
  static inline bool drawTrianglesDirectly = true;
  // Software targets only: whether turned pictures are sampled smoothly.
  bool smoothTurns = true;

  void Clear(Color c);  // the whole target, whatever the clip
  void FillRect(Rect r, const Paint& paint);
  void FillRoundedRect(Rect r, float radius, const Paint& paint);
  void FillCircle(Vector2 centre, float radius, const Paint& paint);
  void FillEllipse(Vector2 centre, Vector2 radii, const Paint& paint);
  void FillCapsule(Vector2 a, Vector2 b, float radius, const Paint& paint);
  void FillPolygon(std::span<const Vector2> points, const Paint& paint);
  void StrokeRect(Rect r, float width, Color c);
  void StrokeRoundedRect(Rect r, float radius, float width, Color c);
  void StrokeCircle(Vector2 centre, float radius, float width, Color c);
  void StrokePolygon(std::span<const Vector2> points, float width, Color c);
  void Line(Vector2 a, Vector2 b, float width, Color c);
  void Polyline(std::span<const Vector2> points, float startWidth, float endWidth, Color startColor, Color endColor,
                bool closed = false, bool roundCaps = false);
  // Texture row 0 goes to the edge of `dst` at dst.y. uv in 0..1, top-left origin.
  void DrawTexture(const Texture& t, Rect dst, Color tint = Color::white(), Rect uv = {0, 0, 1, 1});
  // corners: top-left, top-right, bottom-right, bottom-left of the picture.
  void DrawTextureQuad(const Texture& t, const Vector2 corners[4], Color tint = Color::white(), Rect uv = {0, 0, 1, 1});
  void DrawMesh(const Mesh& m, Color tint = Color::white());

  void Flush();

  struct Stats {
    int drawCalls = 0;  // every call into SDL that changes pixels, clears included
    int triangles = 0;
  };
  Stats stats() const;

  static void ForgetRenderer(SDL_Renderer* renderer);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Affine2 transform_;
  std::vector<Affine2> transformStack_;
  float opacity_ = 1;
  float pixelScale_ = 1;
  Mesh scratch_;
  float PixelsPerUnit() const;
  bool CopyRectangle(const Texture& t, const Vector2 corners[4], Color tint, Rect uv);
  bool FillRectFast(Rect r, const Paint& paint);
};

}  // namespace eng
