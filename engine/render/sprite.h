#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/render/painter.h"
#include "engine/render/texture.h"

namespace eng {

// One piece of a sprite's drawing, in the sprite's own units: (0, 0) is the
// bottom-left corner of the sprite's box, y up.
struct Shape {
  enum class Kind : uint8_t { Rect, RoundedRect, Ellipse, Capsule, Polygon, Line, Image };
  Kind kind = Kind::Rect;
  Rect rect;                    // Rect, RoundedRect, Ellipse (its bounds), Capsule (its bounds), Image
  float radius = 0;             // RoundedRect corner radius
  std::vector<Vector2> points;  // Polygon outline, Line points
  bool filled = true;
  Paint fill;
  Color outline = Color::clear();
  float outlineWidth = 0;       // drawn inside the outline of the shape
  float lineWidth = 0.05f;      // Line
  bool closed = false;          // Line: joins the last point to the first
  bool roundCaps = true;        // Line
  Texture texture;              // Image
  Rect uv{0, 0, 1, 1};          // Image

  static Shape Box(Rect r, Paint fill);
  static Shape RoundedBox(Rect r, float radius, Paint fill);
  static Shape Circle(Vector2 centre, float radius, Paint fill);
  static Shape Ellipse(Vector2 centre, Vector2 radii, Paint fill);
  // A stadium covering `r` (round ends on the longer axis).
  static Shape Capsule(Rect r, Paint fill);
  static Shape Polygon(std::vector<Vector2> points, Paint fill);
  static Shape Line(std::vector<Vector2> points, float width, Color color, bool closed = false);
  static Shape Image(Rect r, Texture t, Rect uv = {0, 0, 1, 1});

  // Chaining helpers: Shape::Circle(...).Outlined(black, 0.05f)
  Shape& Outlined(Color c, float width) {
    outline = c;
    outlineWidth = width;
    return *this;
  }
  Shape& Hollow() {
    filled = false;
    return *this;
  }
  // The same shape scaled by `scale` about (0, 0), then moved by `offset`:
  // geometry, widths and the paint's gradient all follow.
  Shape Placed(float scale, Vector2 offset) const;
};

// A picture to show with a SpriteRenderer or a UI image. A Sprite is a shared
// handle: copies show the same picture and compare equal; an empty Sprite
// shows nothing. Sprites are drawn from vector shapes (sharp at any zoom) and
// code-made textures; none comes from image files.
class Sprite {
 public:
  using ShapeBuilder = std::function<std::vector<Shape>(Vector2 size)>;

  Sprite() = default;
  // `size` is the picture's box in world units; `pivot` is the point of the
  // box (0..1 fractions) that sits on the object's position.
  static Sprite FromShapes(std::string name, Vector2 size, std::vector<Shape> shapes, Vector2 pivot = {0.5f, 0.5f});
  // Rebuilt for each size it is drawn at, so patterns (bricks, planks) keep
  // their proportions instead of stretching.
  static Sprite Procedural(std::string name, Vector2 defaultSize, ShapeBuilder builder, Vector2 pivot = {0.5f, 0.5f});
  static Sprite FromTexture(std::string name, Texture texture, float pixelsPerUnit = 100, Vector2 pivot = {0.5f, 0.5f});

  bool valid() const { return data_ != nullptr; }
  explicit operator bool() const { return valid(); }
  const std::string& name() const;
  Vector2 size() const;   // world units at scale 1
  Vector2 pivot() const;
  // The box in the object's local space: pivot at (0, 0).
  Rect bounds() const;
  // The first texture the sprite uses (Image shapes, FromTexture), or empty.
  Texture texture() const;
  // The shapes it is drawn from, at its own size (box from (0, 0) to size()).
  std::vector<Shape> Shapes() const;

  // Triangles for drawing at `size`, in local space with the pivot at (0, 0);
  // built on first use and kept.
  const std::vector<Mesh>& MeshesFor(Vector2 size) const;

  // The sprite drawn at `size` into a smoothed picture of about
  // `pixelsPerUnit` pixels per world unit, with `rect` the local area it
  // covers (pivot at (0, 0), a little larger than the box for the soft
  // edge). Made on first use and kept for a few sizes; renderers draw this
  // one textured quad instead of every shape.
  struct Baked {
    Texture texture;
    Rect rect;
  };
  const Baked& BakedFor(Vector2 size, float pixelsPerUnit) const;
  // The supersampling BakedFor would smooth that picture with (big pictures
  // get less); 0 when there is nothing to bake.
  int BakeSamples(Vector2 size, float pixelsPerUnit) const;
  // Every sprite's baked pictures are made again at their next use (after a
  // change to how pictures are drawn).
  static void ForgetBakedPictures();

  bool operator==(const Sprite& o) const { return data_ == o.data_; }

  struct Data;

 private:
  std::shared_ptr<Data> data_;
};

// The table of named sprites. The engine's own are plain shapes to tint
// ("white", "circle"); the game registers its pictures.
class Sprites {
 public:
  // The sprite of that name; unknown names log a warning once and give an
  // empty sprite.
  static Sprite Get(const std::string& name);
  static bool Has(const std::string& name);
  // Adds or replaces by the sprite's name.
  static void Register(const Sprite& sprite);
  static std::vector<std::string> Names();
};

}  // namespace eng
