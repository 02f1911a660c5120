/*
 * Describes sprites as lists of shapes, turns them into triangle meshes, and bakes those meshes
 * into pictures. A Sprite is a handle on shared Data, so its copies share shapes and caches.
 * MeshesFor builds the meshes for a size, either from stored shapes stretched to it or from a
 * builder called with it. BakedFor plans a picture for a size and resolution, draws those meshes
 * into a scratch surface and keeps the straight-alpha texture. The Sprites registry finds sprites
 * by name and starts with two plain ones.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <map>
#include <set>

#include <SDL.h>

#include <list>

#include "engine/core/debug.h"
#include "engine/render/premultiplied.h"
#include "engine/render/zeroedsurface.h"

namespace eng {

// ---- Shape ---------------------------------------------------------------------

Shape Shape::Box(Rect r, Paint fill) {
  Shape s;
  s.kind = Kind::Rect;
  s.rect = r;
  s.fill = fill;
  return s;
}

Shape Shape::RoundedBox(Rect r, float radius, Paint fill) {
  Shape s = Box(r, fill);
  s.kind = Kind::RoundedRect;
  s.radius = radius;
  return s;
}

Shape Shape::Circle(Vector2 c, float radius, Paint fill) { return Ellipse(c, {radius, radius}, fill); }

Shape Shape::Ellipse(Vector2 c, Vector2 radii, Paint fill) {
  // The box is built around the centre: centre (0.5, 0.5) with radii 0.5 gives {0, 0, 1, 1}.
  Shape s = Box({c.x - radii.x, c.y - radii.y, 2 * radii.x, 2 * radii.y}, fill);
  s.kind = Kind::Ellipse;
  return s;
}

Shape Shape::Capsule(Rect r, Paint fill) {
  Shape s = Box(r, fill);
  s.kind = Kind::Capsule;
  return s;
}

Shape Shape::Polygon(std::vector<Vector2> points, Paint fill) {
  Shape s;
  s.kind = Kind::Polygon;
  s.points = std::move(points);
  s.fill = fill;
  return s;
}

Shape Shape::Line(std::vector<Vector2> points, float width, Color color, bool closed) {
  Shape s;
  s.kind = Kind::Line;
  s.points = std::move(points);
  s.lineWidth = width;
  s.fill = color;
  s.closed = closed;
  return s;
}

Shape Shape::Image(Rect r, Texture t, Rect uv) {
  Shape s;
  s.kind = Kind::Image;
  s.rect = r;
  s.texture = std::move(t);
  s.uv = uv;
  return s;
}

Shape Shape::Placed(float scale, Vector2 offset) const {
  Shape s = *this;
  // Positions are scaled and moved, lengths only scaled: with scale 3 and offset (10, 0), point
  // (2, 1) goes to (16, 3) and a radius of 2 becomes 6. The gradient's points move too, or the
  // colours would slide across the shape.
  auto place = [&](Vector2 p) { return Vector2{p.x * scale + offset.x, p.y * scale + offset.y}; };
  s.rect = {rect.x * scale + offset.x, rect.y * scale + offset.y, rect.width * scale, rect.height * scale};
  s.radius *= scale;
  for (Vector2& p : s.points) p = place(p);
  s.outlineWidth *= scale;
  s.lineWidth *= scale;
  s.fill.from = place(fill.from);
  s.fill.to = place(fill.to);
  s.fill.radius *= scale;
  return s;
}

// ---- Sprite --------------------------------------------------------------------

struct Sprite::Data {
  std::string name;
  Vector2 size{1, 1};
  Vector2 pivot{0.5f, 0.5f};
  std::vector<Shape> shapes;
  ShapeBuilder builder;
  // Keyed by size in thousandths of a unit; mutable because the const MeshesFor fills it.
  mutable std::map<std::pair<int64_t, int64_t>, std::vector<Mesh>> cache;
  // `ppu` holds the plan's step, not the pixels per unit themselves. `generation` keeps pictures
  // baked before ForgetBakedPictures from matching.
  struct BakeKey {
    int64_t w, h;
    int ppu;
    uint64_t generation;
    bool operator==(const BakeKey&) const = default;
  };
  mutable std::list<std::pair<BakeKey, Baked>> baked;  // most recent first
};

namespace {

// Bumped to retire every baked picture at once.
uint64_t bakeGeneration = 0;

// Pixels per world unit that curves are tessellated for (a little above what
// a 1080-pixel-high view at orthographic size 8 shows).
constexpr float kMeshPixelsPerUnit = 100;

std::vector<Mesh> BuildMeshes(const std::vector<Shape>& shapes, Vector2 scale, Vector2 offset) {
  std::vector<Mesh> out;
  // Only neighbouring shapes with the same texture share a mesh, which keeps the drawing order:
  // box, image, box makes three meshes.
  auto current = [&](const Texture& tex) -> Mesh& {
    if (out.empty() || !(out.back().texture == tex)) {
      out.emplace_back();
      out.back().texture = tex;
    }
    return out.back();
  };
  // Curves are cut up before the stretch below, so the larger scale raises the density: a scale of
  // 2 by 1 gives 200.
  float ppu = kMeshPixelsPerUnit * std::max(std::fabs(scale.x), std::fabs(scale.y));
  for (const Shape& s : shapes) {
    // Fetched anew for each shape, because adding a mesh may move the vector's contents.
    Mesh& m = current(s.kind == Shape::Kind::Image ? s.texture : Texture());
    MeshBuilder b(m, ppu, true);
    Rect r = s.rect;
    std::vector<Vector2> contour;
    switch (s.kind) {
      case Shape::Kind::Rect:
        contour = b.RectContour(r);
        break;
      case Shape::Kind::RoundedRect:
        contour = b.RoundedRectContour(r, s.radius);
        break;
      case Shape::Kind::Ellipse:
        contour = b.EllipseContour(r.center(), {r.width / 2, r.height / 2});
        break;
      case Shape::Kind::Capsule: {
        Vector2 c = r.center();
        // The longer side is the axis, its ends set in by the radius: a 4 by 2 box gives radius 1
        // and an axis from x + 1 to x + 3.
        if (std::fabs(r.width) >= std::fabs(r.height)) {
          float rad = std::fabs(r.height) / 2;
          contour = b.CapsuleContour({r.x + rad, c.y}, {r.x + r.width - rad, c.y}, rad);
        } else {
          float rad = std::fabs(r.width) / 2;
          contour = b.CapsuleContour({c.x, r.y + rad}, {c.x, r.y + r.height - rad}, rad);
        }
        break;
      }
      case Shape::Kind::Polygon:
        contour = s.points;
        break;
      case Shape::Kind::Line:
        b.StrokePolyline(s.points, s.closed, s.lineWidth, s.lineWidth, s.fill.color, s.fill.color, s.roundCaps);
        break;
      case Shape::Kind::Image: {
        // Nothing is added for an invalid texture; a mesh left empty by this is erased at the end.
        if (!s.texture.valid()) break;
        // Clockwise from the top left, with y up.
        Vector2 corners[4] = {{r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}, {r.x, r.y}};
        b.TexturedQuad(corners, s.uv, s.fill.color);
        break;
      }
    }
    // Still empty for lines and images, which have added their triangles already and take no fill
    // or outline here.
    if (!contour.empty()) {
      if (s.filled) b.FillPolygon(contour, s.fill);
      if (s.outlineWidth > 0 && s.outline.a > 0) b.StrokeContour(contour, s.outlineWidth, s.outline);
    }
  }
  // Moving finished vertices stretches outlines and round corners along with the shape. Sprites
  // with a builder come with scale 1, since the builder was already given the size.
  for (Mesh& m : out)
    for (MeshVertex& v : m.vertices) v.pos = {v.pos.x * scale.x + offset.x, v.pos.y * scale.y + offset.y};
  std::erase_if(out, [](const Mesh& m) { return m.empty(); });
  return out;
}

}  // namespace

Sprite Sprite::FromShapes(std::string name, Vector2 size, std::vector<Shape> shapes, Vector2 pivot) {
  Sprite s;
  s.data_ = std::make_shared<Data>();
  s.data_->name = std::move(name);
  s.data_->size = size;
  s.data_->pivot = pivot;
  s.data_->shapes = std::move(shapes);
  return s;
}

Sprite Sprite::Procedural(std::string name, Vector2 defaultSize, ShapeBuilder builder, Vector2 pivot) {
  Sprite s = FromShapes(std::move(name), defaultSize, {}, pivot);
  s.data_->builder = std::move(builder);
  return s;
}

Sprite Sprite::FromTexture(std::string name, Texture texture, float pixelsPerUnit, Vector2 pivot) {
  float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  // Read before the texture is moved away below. A 200x100 picture at 100 pixels per unit is 2 by
  // 1 units.
  Vector2 size{static_cast<float>(texture.width()) / ppu, static_cast<float>(texture.height()) / ppu};
  return FromShapes(std::move(name), size, {Shape::Image({0, 0, size.x, size.y}, std::move(texture))}, pivot);
}

const std::string& Sprite::name() const {
  static const std::string none;
  return data_ ? data_->name : none;
}
Vector2 Sprite::size() const { return data_ ? data_->size : Vector2{}; }
Vector2 Sprite::pivot() const { return data_ ? data_->pivot : Vector2{0.5f, 0.5f}; }

Rect Sprite::bounds() const {
  // Puts the pivot at the origin: size 2 by 3 with pivot (0.5, 0) gives {-1, 0, 2, 3}.
  Vector2 s = size(), p = pivot();
  return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

Texture Sprite::texture() const {
  if (!data_) return {};
  // Looks at stored shapes only, so a sprite made with Procedural gives an empty texture even if
  // its builder makes images.
  for (const Shape& s : data_->shapes)
    if (s.kind == Shape::Kind::Image && s.texture.valid()) return s.texture;
  return {};
}

std::vector<Shape> Sprite::Shapes() const {
  if (!data_) return {};
  return data_->builder ? data_->builder(data_->size) : data_->shapes;
}

const std::vector<Mesh>& Sprite::MeshesFor(Vector2 size) const {
  static const std::vector<Mesh> none;
  if (!data_) return none;
  // Rounding lets sizes that differ by noise share an entry: 1.0004 and 1 both become 1000.
  auto q = [](float v) { return static_cast<int64_t>(std::llround(static_cast<double>(v) * 1000.0)); };
  auto key = std::make_pair(q(size.x), q(size.y));
  auto it = data_->cache.find(key);
  if (it != data_->cache.end()) return it->second;
  // This ends the life of references returned earlier, so a caller must not hold one across a call
  // for another size.
  if (data_->cache.size() > 64) data_->cache.clear();  // sizes that keep changing: don't hoard
  Vector2 offset{-data_->pivot.x * size.x, -data_->pivot.y * size.y};
  std::vector<Mesh> meshes;
  if (data_->builder) {
    meshes = BuildMeshes(data_->builder(size), {1, 1}, offset);
  } else {
    Vector2 native = data_->size;
    // A stored side of 0 cannot be divided by and keeps scale 1.
    Vector2 scale{native.x != 0 ? size.x / native.x : 1, native.y != 0 ? size.y / native.y : 1};
    meshes = BuildMeshes(data_->shapes, scale, offset);
  }
  return data_->cache.emplace(key, std::move(meshes)).first->second;
}

namespace {

// Draws meshes into a transparent software surface `ss` times larger than
// the picture, then averages down and turns the premultiplied result into a
// straight-alpha texture.
Texture Rasterise(const std::vector<Mesh>& meshes, Rect local, float ppu, int w, int h, int ss) {
  render_detail::ZeroedSurface memory;
  SDL_Surface* surf = memory.Make(w * ss, h * ss);
  if (!surf) return {};
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
  if (!r) {
    SDL_FreeSurface(surf);
    return {};
  }
  {
    // The painter's scope ends before the pixels are read and the renderer is destroyed.
    Painter p(r, surf);
    p.Clear(Color::clear());
    // local (y up) -> picture pixels (y down)
    float k = ppu * static_cast<float>(ss);
    // Sends the top left of `local` to pixel (0, 0): with local {-0.5, -0.5, 1, 1} and k 100,
    // (-0.5, 0.5) lands on (0, 0) and (0.5, -0.5) on (100, 100).
    p.SetTransform({k, 0, 0, -k, -local.x * k, (local.y + local.height) * k});
    for (const Mesh& m : meshes) p.DrawMesh(m);
    p.Flush();
  }
  // SDL may still hold queued commands; the surface is complete only after this.
  SDL_RenderFlush(r);
  Texture t = Texture::Create(w, h);
  const auto* src = static_cast<const uint8_t*>(surf->pixels);
  auto* out = reinterpret_cast<uint8_t*>(t.pixels());
  switch (ss) {
    case 1: std::memcpy(out, src, static_cast<size_t>(w) * static_cast<size_t>(h) * 4); break;
    case 2: render_detail::AverageBlocks<2>(src, surf->pitch, out, w * 4, w, h); break;
    default: render_detail::AverageBlocks<3>(src, surf->pitch, out, w * 4, w, h); break;
  }
  // Comes after the averaging: premultiplied colours average correctly, while straight ones would
  // let clear pixels tint the edges.
  for (uint32_t& p : std::span(t.pixels(), static_cast<size_t>(w) * static_cast<size_t>(h))) p = render_detail::Straight(p);
  t.MarkChanged();
  Painter::ForgetRenderer(r);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surf);
  return t;
}

}  // namespace

namespace {

// How a sprite is baked at a size: its picture's pixels per unit (in
// quarter-octave steps, so a scale animation re-draws the picture only when
// it crosses a step; never smaller than needed), size and local area, and
// the supersampling that smooths it.
struct BakePlan {
  int step = 0;
  float ppu = 1;
  int w = 0, h = 0;
  Rect local;
  int samples = 1;
};

BakePlan PlanBake(Vector2 size, Vector2 pivot, float pixelsPerUnit) {
  BakePlan b;
  // For 100 pixels per unit, log2 times 4 is 26.58, so step 27 and about 107.6 pixels per unit.
  // The small subtraction keeps an exact step, such as 24 for 64, from being pushed up by rounding
  // error.
  b.step = static_cast<int>(std::ceil(std::log2(pixelsPerUnit) * 4 - 1e-4));
  b.ppu = std::exp2(static_cast<float>(b.step) / 4.0f);
  Vector2 sz{std::fabs(size.x), std::fabs(size.y)};
  // Keep pictures within what any renderer takes.
  float longest = std::max(sz.x, sz.y) * b.ppu;
  // The step stays as it was; the cache key holds the size as well, so it still names one picture.
  // 50 units at 107.6 would be 5382 pixels, so ppu drops to 80.
  if (longest > 4000) b.ppu *= 4000 / longest;
  const float pad = 2;  // pixels of soft edge room on each side
  // Rounded up so nothing is cut off: 1 unit at 107.6 plus 4 pixels of padding makes 112.
  b.w = static_cast<int>(std::ceil(sz.x * b.ppu + 2 * pad));
  b.h = static_cast<int>(std::ceil(sz.y * b.ppu + 2 * pad));
  // The extent comes from the whole pixel counts, not from the size, so picture and area agree
  // exactly at this ppu.
  b.local = {-pivot.x * sz.x - pad / b.ppu, -pivot.y * sz.y - pad / b.ppu, static_cast<float>(b.w) / b.ppu,
             static_cast<float>(b.h) / b.ppu};
  // Smoothing by drawing larger and averaging down; big backdrops get less
  // of it to bound the scratch memory.
  int64_t px = static_cast<int64_t>(b.w) * b.h;
  // The limits are inclusive: 1024x1024 still gets 3 and 2048x2048 gets 2; anything with more
  // pixels is drawn at its own size.
  b.samples = px > (4 << 20) ? 1 : (px > (1 << 20) ? 2 : 3);
  return b;
}

int64_t Thousandths(float v) { return static_cast<int64_t>(std::llround(static_cast<double>(v) * 1000.0)); }

}  // namespace

int Sprite::BakeSamples(Vector2 size, float pixelsPerUnit) const {
  // Written as !(x > 0) so that NaN is turned away along with zero and negatives, before PlanBake
  // takes a logarithm.
  if (!data_ || size.x == 0 || size.y == 0 || !(pixelsPerUnit > 0)) return 0;
  return PlanBake(size, data_->pivot, pixelsPerUnit).samples;
}

const Sprite::Baked& Sprite::BakedFor(Vector2 size, float pixelsPerUnit) const {
  static const Baked none;
  if (!data_ || size.x == 0 || size.y == 0 || !(pixelsPerUnit > 0)) return none;
  BakePlan plan = PlanBake(size, data_->pivot, pixelsPerUnit);
  Data::BakeKey key{Thousandths(size.x), Thousandths(size.y), plan.step, bakeGeneration};
  auto& list = data_->baked;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->first == key) {
      // Relinks the entry to the front without copying the texture, and references to it stay
      // good.
      if (it != list.begin()) list.splice(list.begin(), list, it);
      return list.front().second;
    }
  // A negative size is drawn from its absolute value, so the picture itself is not mirrored.
  Vector2 sz{std::fabs(size.x), std::fabs(size.y)};
  // An empty texture from a failed Rasterise is stored like any other, so the attempt is not
  // repeated while the entry lasts.
  Baked b{Rasterise(MeshesFor(sz), plan.local, plan.ppu, plan.w, plan.h, plan.samples), plan.local};
  list.emplace_front(key, std::move(b));
  // At most six are kept and the least recently used goes. A returned reference is good until its
  // entry is dropped here.
  if (list.size() > 6) list.pop_back();
  return list.front().second;
}

// Frees nothing at once: older entries stop matching and fall off the end of each sprite's list as
// new ones are baked.
void Sprite::ForgetBakedPictures() { ++bakeGeneration; }

// ---- Sprites -------------------------------------------------------------------

namespace {
struct Registry {
  std::map<std::string, Sprite> sprites;
  // Names already reported missing, so a sprite asked for every frame is logged once.
  std::set<std::string> warned;
  bool builtinsMade = false;
};
// The engine's own stock: plain shapes to tint (the game adds its pictures).
Registry& Reg() {
  static Registry r;
  if (!r.builtinsMade) {
    r.builtinsMade = true;
    for (Sprite s : {Sprite::FromShapes("white", {1, 1}, {Shape::Box({0, 0, 1, 1}, Color::white())}),
                     Sprite::FromShapes("circle", {1, 1}, {Shape::Circle({0.5f, 0.5f}, 0.5f, Color::white())})})
      r.sprites[s.name()] = s;
  }
  return r;
}
}  // namespace

Sprite Sprites::Get(const std::string& name) {
  Registry& r = Reg();
  auto it = r.sprites.find(name);
  if (it != r.sprites.end()) return it->second;
  if (r.warned.insert(name).second) Debug::LogWarning("Sprite not found: " + name);
  return {};
}

bool Sprites::Has(const std::string& name) { return Reg().sprites.count(name) > 0; }

void Sprites::Register(const Sprite& sprite) {
  if (!sprite.valid()) return;
  // Replaces a sprite of the same name, stock ones included: Reg() has made those already, so they
  // cannot overwrite this one later. Copies handed out earlier keep the old data.
  Reg().sprites[sprite.name()] = sprite;
}

std::vector<std::string> Sprites::Names() {
  std::vector<std::string> out;
  // The map is ordered, so the names come out sorted.
  for (auto& [n, s] : Reg().sprites) out.push_back(n);
  return out;
}

}  // namespace eng
