/*
 * Draws the pictures of the game's themes from plain shapes: a wide backdrop, a framed landscape
 * and a round emblem for each. A theme's name picks five colours and a set of silhouettes, which
 * small helpers append to a shared list; later shapes cover earlier ones, so the order of the
 * calls is the depth of the picture. The public functions pass their drawing to Make, which runs
 * it once and registers the sprite by name. An unknown theme gets the city's colours and no
 * silhouettes.
 */
#include "content/art/scenery.h"
#include "content/art/palette.h"
#include "content/art/stock.h"

#include <algorithm>
#include <cmath>
#include <functional>

using eng::Color;
using eng::Paint;
using eng::Rect;
using eng::Shape;
using eng::Sprite;
using eng::Sprites;
using eng::Vector2;

namespace art {

namespace {

// skyLow and skyHigh are the ends of the sky's gradient. The far colour is meant for silhouettes
// at the back and near for those in front; accent serves lit windows, suns, roofs and the like.
struct Palette {
  Color skyLow, skyHigh, far, near, accent;
};

Palette PaletteOf(const std::string& t) {
  if (t == "shogun") return {Color::Hex(0xffd3a8), Color::Hex(0xf08a6c), Color::Hex(0xc4646a), Color::Hex(0x5b2f3d), Color::Hex(0xffe6a0)};
  if (t == "graveyard") return {Color::Hex(0x4b5d7a), Color::Hex(0x1c2440), Color::Hex(0x3a4560), Color::Hex(0x1f2536), Color::Hex(0xf4f1c9)};
  if (t == "desert") return {Color::Hex(0xffe2a8), Color::Hex(0xf5a15a), Color::Hex(0xd98c55), Color::Hex(0x9c5a33), Color::Hex(0xfff1b0)};
  if (t == "forest") return {Color::Hex(0xcdeccd), Color::Hex(0x7fc4a4), Color::Hex(0x5f9e6e), Color::Hex(0x2f5e3c), Color::Hex(0xfff3c4)};
  if (t == "fortress") return {Color::Hex(0xd7dde3), Color::Hex(0x8fa3b8), Color::Hex(0x8a8f98), Color::Hex(0x4f545c), Color::Hex(0xc0392b)};
  if (t == "cave") return {Color::Hex(0xf0a35e), Color::Hex(0x7d3c2a), Color::Hex(0x6b4a3a), Color::Hex(0x3b2a22), Color::Hex(0xff6b2a)};
  if (t == "alien") return {Color::Hex(0x7b4fa8), Color::Hex(0x1b1040), Color::Hex(0x5a3f8a), Color::Hex(0x2a1e4f), Color::Hex(0x7cf5c6)};
  if (t == "ship") return {Color::Hex(0xbfe6ff), Color::Hex(0x5aa9e6), Color::Hex(0x3f7fb5), Color::Hex(0x1f4e79), Color::Hex(0xffffff)};
  if (t == "castle") return {Color::Hex(0xdfe8f5), Color::Hex(0x8fa8d6), Color::Hex(0x8c93a8), Color::Hex(0x4d546b), Color::Hex(0xd94a3d)};
  if (t == "colosseum") return {Color::Hex(0xfbe7c6), Color::Hex(0xe9b872), Color::Hex(0xd9a066), Color::Hex(0xa86b3c), Color::Hex(0xfff1d0)};
  if (t == "snow") return {Color::Hex(0xf4f8ff), Color::Hex(0xb9cbe6), Color::Hex(0xa9bdd6), Color::Hex(0x5f7894), Color::Hex(0xffffff)};
  if (t == "circus") return {Color::Hex(0xffd6e0), Color::Hex(0x9b6bd1), Color::Hex(0xd95a7a), Color::Hex(0x4a2f6b), Color::Hex(0xffe14a)};
  if (t == "prison") return {Color::Hex(0xb8c0c8), Color::Hex(0x5d6873), Color::Hex(0x6e7780), Color::Hex(0x30363d), Color::Hex(0xf2c14e)};
  return {Color::Hex(0xd8f0ff), Color::Hex(0x5aa9e6), Color::Hex(0x7f97b2), Color::Hex(0x3d4f66), Color::Hex(0xffe08a)};  // city
}

// A small repeatable pseudo-random sequence so every picture is the same
// on every run.
struct Dice {
  // The whole state of the sequence. Helpers take the Dice by reference and go on from where the
  // last one stopped, so an added or removed draw changes what comes after it.
  uint32_t s;
  float Next() {
    s = s * 1664525u + 1013904223u;
    // Takes bits 8 to 23, because the lowest bits of such a generator repeat after a short cycle.
    // The result runs from 0 to 1, both included.
    return ((s >> 8) & 0xffff) / 65535.0f;
  }
};

Shape Poly(std::vector<Vector2> pts, Color c) { return Shape::Polygon(std::move(pts), c); }

// The upper half of an ellipse standing on `centre`: a mound whose lower
// half would only run under the ground or past a picture's frame.
Shape Mound(Vector2 centre, Vector2 radii, Color c) {
  std::vector<Vector2> pts;
  const int steps = 24;
  for (int i = 0; i <= steps; ++i) {
    // The angle goes from 0 to 180 degrees, so the points run from the right end over the top to
    // the left end, and closing the polygon draws the flat base.
    float a = 3.14159265f * i / steps;
    pts.push_back({centre.x + radii.x * std::cos(a), centre.y + radii.y * std::sin(a)});
  }
  return Poly(std::move(pts), c);
}

// The part of a convex outline inside `box` (one pass per edge of the box).
std::vector<Vector2> ClipPolygon(std::vector<Vector2> pts, Rect box) {
  // Walks the outline edge by edge: a corner inside is kept, and an edge with its ends on
  // different sides adds the point where it crosses. Each pass works on what the last one left. An
  // empty outline skips the loop, so the remainder by its size is not taken with zero.
  auto pass = [&](auto inside, auto cross) {
    std::vector<Vector2> kept;
    for (size_t i = 0; i < pts.size(); ++i) {
      Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
      if (inside(a)) kept.push_back(a);
      if (inside(a) != inside(b)) kept.push_back(cross(a, b));
    }
    pts = std::move(kept);
  };
  // The crossing is asked for just when a and b lie on different sides of the line, so they differ
  // in that coordinate and the division is not by zero.
  auto atX = [](float x) { return [x](Vector2 a, Vector2 b) { return Vector2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; }; };
  auto atY = [](float y) { return [y](Vector2 a, Vector2 b) { return Vector2{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; }; };
  const float x0 = box.x, x1 = box.x + box.width, y0 = box.y, y1 = box.y + box.height;
  // The alien mound in a landscape 16 wide spans -1.6 to 17.6; the first two passes cut it to 0 to
  // 16.
  pass([&](Vector2 v) { return v.x >= x0; }, atX(x0));
  pass([&](Vector2 v) { return v.x <= x1; }, atX(x1));
  pass([&](Vector2 v) { return v.y >= y0; }, atY(y0));
  pass([&](Vector2 v) { return v.y <= y1; }, atY(y1));
  return pts;
}

// Cuts plain boxes and outlines to `box`, as a picture frame crops a view;
// what lies wholly outside goes.
void CropTo(std::vector<Shape>& shapes, Rect box) {
  std::vector<Shape> kept;
  for (Shape& s : shapes) {
    // Kinds other than Rect and Polygon go through uncut, so such shapes have to be placed inside
    // the frame by whoever draws them. The shapes that stay keep their order, and so their depth.
    if (s.kind == Shape::Kind::Rect) {
      float x0 = std::max(s.rect.x, box.x), y0 = std::max(s.rect.y, box.y);
      float x1 = std::min(s.rect.x + s.rect.width, box.x + box.width), y1 = std::min(s.rect.y + s.rect.height, box.y + box.height);
      // A box that merely touches the edge has no area left and goes too.
      if (x1 <= x0 || y1 <= y0) continue;
      s.rect = {x0, y0, x1 - x0, y1 - y0};
    } else if (s.kind == Shape::Kind::Polygon) {
      s.points = ClipPolygon(std::move(s.points), box);
      // Fewer than three points enclose nothing.
      if (s.points.size() < 3) continue;
    }
    kept.push_back(std::move(s));
  }
  shapes = std::move(kept);
}

// Fills box with houses from left to right, each 5 to 10 % of its width wide and 35 to 95 % of its
// height high, with gaps of 1 %. In a box 16 wide a house is 0.8 to 1.6 wide, and the row ends
// once less than 0.48 is left.
void Buildings(std::vector<Shape>& out, Rect box, Color body, Color windows, Dice& d, bool lit) {
  float x = box.x;
  while (x < box.x + box.width) {
    // The last building is cut to the box (or left out when only a sliver
    // would fit), so skylines never spill past a picture's frame.
    float room = box.x + box.width - x;
    if (room < box.width * 0.03f) break;
    float w = std::min(room, box.width * (0.05f + 0.05f * d.Next()));
    float h = box.height * (0.35f + 0.6f * d.Next());
    out.push_back(Shape::Box({x, box.y, w, h}, body));
    // Three columns of windows start at 0.15, 0.45 and 0.75 of the width, and about two in three
    // are lit. A number is drawn for dark windows as well; an unlit row draws none.
    if (lit)
      for (float wy = box.y + h * 0.15f; wy < box.y + h - w * 0.25f; wy += w * 0.3f)
        for (float wx = x + w * 0.15f; wx < x + w - w * 0.2f; wx += w * 0.3f)
          if (d.Next() > 0.35f) out.push_back(Shape::Box({wx, wy, w * 0.14f, w * 0.16f}, windows));
    x += w + box.width * 0.01f;
  }
}

// Three storeys, 1, 0.78 and 0.56 times as wide, each 0.42 s above the last. A roof reaches from
// 0.28 to 0.44 s within its storey, so it overlaps both its own wall and the foot of the next.
// With the spire the whole is 1.55 s high.
void Pagoda(std::vector<Shape>& out, Vector2 base, float s, Color body, Color roof) {
  for (int i = 0; i < 3; ++i) {
    float w = s * (1.0f - 0.22f * i), y = base.y + s * 0.42f * i;
    out.push_back(Shape::Box({base.x - w * 0.35f, y, w * 0.7f, s * 0.3f}, body));
    out.push_back(Poly({{base.x - w * 0.6f, y + s * 0.28f}, {base.x + w * 0.6f, y + s * 0.28f}, {base.x + w * 0.3f, y + s * 0.44f},
                        {base.x - w * 0.3f, y + s * 0.44f}},
                       roof));
  }
  out.push_back(Shape::Box({base.x - s * 0.03f, base.y + s * 1.3f, s * 0.06f, s * 0.25f}, roof));
}

// The height h is that of the wall alone; the roof adds 1.2 w. A tower with w 1.4 and h 2.4 is
// therefore 4.08 high.
void Tower(std::vector<Shape>& out, Vector2 base, float w, float h, Color body, Color roof) {
  out.push_back(Shape::Box({base.x - w / 2, base.y, w, h}, body));
  out.push_back(Poly({{base.x - w * 0.65f, base.y + h}, {base.x + w * 0.65f, base.y + h}, {base.x, base.y + h + w * 1.2f}}, roof));
  out.push_back(Shape::Box({base.x - w * 0.12f, base.y + h * 0.55f, w * 0.24f, h * 0.2f}, kInk));
}

// The teeth stand on top of r and add 35 % to its height, so a wall of 0.3 H reaches about 0.4 H.
// The last tooth can stick out past the right end by up to half its width.
void Battlements(std::vector<Shape>& out, Rect r, Color c) {
  out.push_back(Shape::Box(r, c));
  float step = r.height * 0.5f;
  for (float x = r.x; x < r.x + r.width - step * 0.5f; x += step * 2)
    out.push_back(Shape::Box({x, r.y + r.height, step, step * 0.7f}, c));
}

// Three tiers start at 0.15, 0.4 and 0.65 h and are each 0.4 h high, so they overlap and the tip
// ends at 1.05 h, a little above the height asked for.
void Pine(std::vector<Shape>& out, Vector2 base, float h, Color c, bool snow) {
  out.push_back(Shape::Box({base.x - h * 0.04f, base.y, h * 0.08f, h * 0.2f}, Color::Hex(0x5a3d2b)));
  for (int i = 0; i < 3; ++i) {
    float y = base.y + h * (0.15f + 0.25f * i), w = h * (0.5f - 0.12f * i);
    out.push_back(Poly({{base.x - w / 2, y}, {base.x + w / 2, y}, {base.x, y + h * 0.4f}}, c));
    // The cap begins at 0.28 of a tier's 0.4 h, where the tier has narrowed to 30 % of its width.
    // That is the cap's own 0.3 w, so its sides follow the tier's edges; change one of these
    // numbers and the others must follow.
    if (snow) out.push_back(Poly({{base.x - w * 0.15f, y + h * 0.28f}, {base.x + w * 0.15f, y + h * 0.28f}, {base.x, y + h * 0.4f}}, Color::white()));
  }
}

// A cross is s high, a headstone 0.8 s. Base is the middle of the foot in both cases.
void Tomb(std::vector<Shape>& out, Vector2 base, float s, Color c, bool cross) {
  if (cross) {
    out.push_back(Shape::Box({base.x - s * 0.07f, base.y, s * 0.14f, s}, c));
    out.push_back(Shape::Box({base.x - s * 0.3f, base.y + s * 0.6f, s * 0.6f, s * 0.14f}, c));
  } else {
    out.push_back(Shape::RoundedBox({base.x - s * 0.3f, base.y, s * 0.6f, s * 0.8f}, s * 0.28f, c).Outlined(kInk, s * 0.04f));
  }
}

// Each arm is a rounded upright joined to the trunk by a flat bar that reaches into it, so no gap
// shows. The arms sit at different heights.
void Cactus(std::vector<Shape>& out, Vector2 base, float h, Color c) {
  out.push_back(Shape::RoundedBox({base.x - h * 0.08f, base.y, h * 0.16f, h}, h * 0.08f, c));
  out.push_back(Shape::RoundedBox({base.x - h * 0.32f, base.y + h * 0.35f, h * 0.12f, h * 0.35f}, h * 0.06f, c));
  out.push_back(Shape::Box({base.x - h * 0.32f, base.y + h * 0.35f, h * 0.3f, h * 0.1f}, c));
  out.push_back(Shape::RoundedBox({base.x + h * 0.2f, base.y + h * 0.5f, h * 0.12f, h * 0.3f}, h * 0.06f, c));
  out.push_back(Shape::Box({base.x, base.y + h * 0.5f, h * 0.3f, h * 0.1f}, c));
}

void Arches(std::vector<Shape>& out, Rect r, Color wall, Color hole, int count) {
  out.push_back(Shape::Box(r, wall));
  float w = r.width / count;
  for (int i = 0; i < count; ++i) {
    float x = r.x + w * i + w * 0.2f;
    out.push_back(Shape::Box({x, r.y + r.height * 0.1f, w * 0.6f, r.height * 0.5f}, hole));
    // The circle is centred on the opening's top edge with half the opening's width as its radius,
    // which makes a round arch. The radius follows the width and not the height: in the
    // landscape's lower row w is 1.6 and r.height 1.5, so the crown is at 0.9 + 0.48 = 1.38, just
    // under the wall's top.
    out.push_back(Shape::Circle({x + w * 0.3f, r.y + r.height * 0.6f}, w * 0.3f, hole));
  }
}

// Here base is the line of the eaves and not the ground: the walls hang 0.35 s below it and the
// roof rises 0.9 s above it. Six stripes run to one peak, and each has the other colour on the
// wall beneath.
void Tent(std::vector<Shape>& out, Vector2 base, float s, Color a, Color b) {
  for (int i = 0; i < 6; ++i) {
    float x0 = base.x - s / 2 + s * i / 6, x1 = x0 + s / 6;
    out.push_back(Poly({{x0, base.y}, {x1, base.y}, {base.x, base.y + s * 0.9f}}, i % 2 ? a : b));
    out.push_back(Shape::Box({x0, base.y - s * 0.35f, s / 6, s * 0.35f}, i % 2 ? b : a));
  }
  out.push_back(Poly({{base.x, base.y + s * 0.9f}, {base.x + s * 0.18f, base.y + s * 0.98f}, {base.x, base.y + s * 1.06f}}, Color::Hex(0xffe14a)));
}

// Seven uprights between two rails. The first and last are centred on the sides of r, so they
// stand out by 1.5 % of its width.
void Bars(std::vector<Shape>& out, Rect r, Color c) {
  out.push_back(Shape::Box({r.x, r.y + r.height - r.height * 0.06f, r.width, r.height * 0.06f}, c));
  out.push_back(Shape::Box({r.x, r.y, r.width, r.height * 0.06f}, c));
  for (int i = 0; i <= 6; ++i) out.push_back(Shape::Box({r.x + r.width * i / 6.0f - r.width * 0.015f, r.y, r.width * 0.03f, r.height}, c));
}

void Ship(std::vector<Shape>& out, Vector2 base, float s, Color hull, Color sail) {
  out.push_back(Poly({{base.x - s * 0.6f, base.y + s * 0.25f}, {base.x + s * 0.6f, base.y + s * 0.25f}, {base.x + s * 0.45f, base.y},
                      {base.x - s * 0.45f, base.y}},
                     hull));
  out.push_back(Shape::Box({base.x - s * 0.02f, base.y + s * 0.25f, s * 0.04f, s * 0.8f}, kInk));
  out.push_back(Poly({{base.x + s * 0.04f, base.y + s * 0.35f}, {base.x + s * 0.5f, base.y + s * 0.35f}, {base.x + s * 0.04f, base.y + s}}, sail));
  out.push_back(Poly({{base.x - s * 0.04f, base.y + s * 0.4f}, {base.x - s * 0.4f, base.y + s * 0.4f}, {base.x - s * 0.04f, base.y + s * 0.9f}}, sail));
}

void Crystal(std::vector<Shape>& out, Vector2 base, float h, Color c) {
  out.push_back(Poly({{base.x - h * 0.15f, base.y}, {base.x + h * 0.15f, base.y}, {base.x + h * 0.1f, base.y + h * 0.8f}, {base.x, base.y + h},
                      {base.x - h * 0.1f, base.y + h * 0.8f}},
                     c));
}

// The silhouettes of a theme across `box`, far ones first.
void Scenery(std::vector<Shape>& out, const std::string& t, Rect box, const Palette& p) {
  // Seeded from the theme's name, so forest and snow, which share a branch, do not share a seed.
  Dice d{static_cast<uint32_t>(std::hash<std::string>{}(t))};
  float W = box.width, H = box.height, x0 = box.x, y0 = box.y;
  // Splits the width into n equal slots and calls fn with a place between 30 and 70 % of each, so
  // the row looks loose while neighbours stay at least 0.6 of a slot apart. With n = 5 and W = 16
  // the first lands between 0.96 and 2.24. The place is drawn before fn draws its own numbers.
  auto along = [&](int n, auto fn) {
    for (int i = 0; i < n; ++i) fn(x0 + W * (i + 0.3f + 0.4f * d.Next()) / n);
  };
  if (t == "city") {
    // The back row can reach 0.52 H and the front row 0.36 H, so the back one shows above it. It
    // is unlit, so its window colour goes unused.
    Buildings(out, {x0, y0, W, H * 0.55f}, p.far, Color::Hex(0xb9d3ea), d, false);
    Buildings(out, {x0, y0, W, H * 0.38f}, p.near, p.accent, d, true);
  } else if (t == "shogun") {
    out.push_back(Shape::Circle({x0 + W * 0.75f, y0 + H * 0.7f}, H * 0.12f, Color::Hex(0xff7b5a)));
    out.push_back(Poly({{x0, y0}, {x0 + W * 0.35f, y0 + H * 0.45f}, {x0 + W * 0.7f, y0}}, p.far));
    Pagoda(out, {x0 + W * 0.25f, y0}, H * 0.35f, p.near, kInk);
    Pagoda(out, {x0 + W * 0.7f, y0}, H * 0.25f, p.near, kInk);
  } else if (t == "graveyard") {
    out.push_back(Shape::Circle({x0 + W * 0.8f, y0 + H * 0.75f}, H * 0.1f, p.accent));
    out.push_back(Shape::Box({x0, y0, W, H * 0.12f}, p.far));
    along(9, [&](float x) { Tomb(out, {x, y0 + H * 0.08f}, H * (0.12f + 0.08f * d.Next()), p.near, d.Next() > 0.6f); });
    // The post starts one line width up, so its round end stays inside a frame.
    out.push_back(Shape::Line({{x0 + W * 0.12f, y0 + H * 0.02f}, {x0 + W * 0.13f, y0 + H * 0.45f}, {x0 + W * 0.2f, y0 + H * 0.55f}},
                              H * 0.02f, p.near));
  } else if (t == "desert") {
    out.push_back(Shape::Circle({x0 + W * 0.7f, y0 + H * 0.72f}, H * 0.12f, p.accent));
    out.push_back(Poly({{x0 + W * 0.05f, y0}, {x0 + W * 0.12f, y0 + H * 0.35f}, {x0 + W * 0.35f, y0 + H * 0.35f}, {x0 + W * 0.42f, y0}}, p.far));
    out.push_back(Poly({{x0 + W * 0.55f, y0}, {x0 + W * 0.6f, y0 + H * 0.25f}, {x0 + W * 0.78f, y0 + H * 0.25f}, {x0 + W * 0.85f, y0}}, p.far));
    along(5, [&](float x) { Cactus(out, {x, y0}, H * (0.18f + 0.1f * d.Next()), Color::Hex(0x3f7d3a)); });
  } else if (t == "forest" || t == "snow") {
    // The back row is taller, 0.4 to 0.6 H against 0.3 to 0.5 H, so its tips show over the front
    // row.
    along(14, [&](float x) { Pine(out, {x, y0}, H * (0.4f + 0.2f * d.Next()), p.far, t == "snow"); });
    along(9, [&](float x) { Pine(out, {x, y0}, H * (0.3f + 0.2f * d.Next()), p.near, t == "snow"); });
  } else if (t == "fortress") {
    Battlements(out, {x0, y0, W, H * 0.3f}, p.far);
    Tower(out, {x0 + W * 0.2f, y0}, W * 0.08f, H * 0.45f, p.near, p.accent);
    Tower(out, {x0 + W * 0.8f, y0}, W * 0.08f, H * 0.4f, p.near, p.accent);
  } else if (t == "cave") {
    out.push_back(Poly({{x0 + W * 0.4f, y0}, {x0 + W * 0.55f, y0 + H * 0.45f}, {x0 + W * 0.6f, y0 + H * 0.45f}, {x0 + W * 0.75f, y0}}, p.far));
    out.push_back(Shape::Circle({x0 + W * 0.575f, y0 + H * 0.5f}, H * 0.05f, p.accent));
    along(8, [&](float x) {
      float w = W * 0.05f;
      // Hangs from the top edge of the box, with the tip at 0.75 to 0.85 H.
      out.push_back(Poly({{x - w, y0 + H}, {x + w, y0 + H}, {x, y0 + H * (0.75f + 0.1f * d.Next())}}, p.near));
    });
    out.push_back(Mound({x0 + W * 0.2f, y0}, {W * 0.15f, H * 0.12f}, p.near));
  } else if (t == "alien") {
    out.push_back(Shape::Circle({x0 + W * 0.25f, y0 + H * 0.72f}, H * 0.12f, Color::Hex(0xe07bd8)));
    // A planet's ring: the fill is clear and hollow, so the planet drawn before it still shows
    // inside.
    out.push_back(Shape::Ellipse({x0 + W * 0.25f, y0 + H * 0.72f}, {H * 0.22f, H * 0.04f}, Color::clear()).Outlined(p.accent, H * 0.015f).Hollow());
    out.push_back(Shape::Circle({x0 + W * 0.8f, y0 + H * 0.8f}, H * 0.05f, p.accent));
    out.push_back(Mound({x0 + W * 0.5f, y0}, {W * 0.6f, H * 0.12f}, p.far));
    along(7, [&](float x) { Crystal(out, {x, y0}, H * (0.15f + 0.15f * d.Next()), p.accent); });
  } else if (t == "ship") {
    // The ship comes before the water on purpose. The highest band ends at 0.13 H and the keel is
    // at 0.12 H, so the water covers the keel and the ship seems to float.
    Ship(out, {x0 + W * 0.3f, y0 + H * 0.12f}, H * 0.5f, Color::Hex(0x7a4f2a), Color::white());
    // Bands 0.05 H high every 0.04 H overlap, so no sky shows between them; they go from the far
    // colour at the bottom to the near one at the top.
    for (int i = 0; i < 3; ++i)
      out.push_back(Shape::Box({x0, y0 + H * 0.04f * i, W, H * 0.05f}, Color::Lerp(p.far, p.near, i / 2.0f)));
  } else if (t == "castle") {
    Battlements(out, {x0 + W * 0.15f, y0, W * 0.7f, H * 0.3f}, p.far);
    // The outer towers are centred on the ends of the wall and hide them.
    Tower(out, {x0 + W * 0.15f, y0}, W * 0.1f, H * 0.5f, p.near, p.accent);
    Tower(out, {x0 + W * 0.5f, y0}, W * 0.12f, H * 0.6f, p.near, p.accent);
    Tower(out, {x0 + W * 0.85f, y0}, W * 0.1f, H * 0.5f, p.near, p.accent);
  } else if (t == "colosseum") {
    Arches(out, {x0 + W * 0.1f, y0, W * 0.8f, H * 0.25f}, p.near, p.skyHigh, 8);
    // The upper storey starts at 0.25 H, exactly where the lower one ends. The openings are
    // painted in the sky's upper colour, not cut out.
    Arches(out, {x0 + W * 0.15f, y0 + H * 0.25f, W * 0.7f, H * 0.2f}, p.far, p.skyHigh, 7);
  } else if (t == "circus") {
    Tent(out, {x0 + W * 0.3f, y0 + H * 0.15f}, H * 0.5f, Color::Hex(0xd94a3d), Color::white());
    Tent(out, {x0 + W * 0.75f, y0 + H * 0.1f}, H * 0.35f, p.accent, p.far);
  } else if (t == "prison") {
    Battlements(out, {x0, y0, W, H * 0.28f}, p.far);
    Tower(out, {x0 + W * 0.75f, y0}, W * 0.07f, H * 0.55f, p.near, p.near);
    out.push_back(Shape::Circle({x0 + W * 0.75f, y0 + H * 0.5f}, H * 0.03f, p.accent));
    Bars(out, {x0 + W * 0.15f, y0 + H * 0.08f, W * 0.25f, H * 0.15f}, kInk);
  }
}

// Drawn the first time only: every level start asks again for its backdrop
// and its chapter's pictures, and their shapes are many.
Sprite Make(const std::string& name, Vector2 size, const std::function<std::vector<Shape>()>& draw) {
  // The name alone decides: if it is registered, size and draw are ignored. Each kind of picture
  // therefore needs a prefix of its own. The callers' lambdas capture by reference, which holds
  // because draw runs before Make returns.
  if (Sprites::Has(name)) return art::Get(name);
  Sprite s = Sprite::FromShapes(name, size, draw());
  Sprites::Register(s);
  return s;
}

std::vector<Shape> Sky(const Palette& p, Vector2 size) {
  // This box has to stay first in the list, as whatever is added later is drawn over it.
  return {Shape::Box({0, 0, size.x, size.y}, Paint::Linear({0, 0}, p.skyLow, {0, size.y}, p.skyHigh))};
}

}  // namespace

// A new theme needs more than its name here: its colours in PaletteOf and a branch in both Scenery
// and Emblem, or it shows the city's colours with nothing in front.
const std::vector<std::string>& ThemeNames() {
  static const std::vector<std::string> t = {"city",   "shogun", "graveyard", "desert",    "forest", "fortress", "cave",
                                             "alien",  "ship",   "castle",    "colosseum", "snow",   "circus",   "prison"};
  return t;
}

std::string ThemeOfRow(int row) {
  static const char* rows[17] = {"city",      "shogun", "graveyard", "desert", "forest", "fortress", "cave",  "alien", "ship",
                                 "castle",    "colosseum", "snow",   "city",   "circus", "prison",   "city",  "shogun"};
  // Seventeen rows share fourteen themes: rows 12 and 15 are the city again and row 16 the shogun.
  // A row outside 0 to 16 gives the city.
  return row >= 0 && row < 17 ? rows[row] : "city";
}

Sprite Backdrop(const std::string& theme) {
  const Vector2 size{28.5f, 16};
  return Make("backdrop_" + theme, size, [&] {
    Palette p = PaletteOf(theme);
    auto shapes = Sky(p, size);
    // The silhouettes sit low and faint behind the play, so they never read
    // as things to bounce off.
    std::vector<Shape> far;
    // The silhouettes get the lower 60 %, 9.6 of the 16 units.
    Scenery(far, theme, {0, 0, size.x, size.y * 0.6f}, p);
    for (auto& s : far) {
      // Moves each fill 45 % of the way to the sky's lower colour. The city's far colour has red
      // 127 and its sky 216, which gives 127 + 0.45 * 89, about 167. Outlines keep their colour.
      s.fill.color = Color::Lerp(s.fill.color, p.skyLow, 0.45f);
      s.fill.color2 = Color::Lerp(s.fill.color2, p.skyLow, 0.45f);
      if (s.kind == Shape::Kind::Line) s.fill = s.fill.color;
      shapes.push_back(s);
    }
    return shapes;
  });
}

Sprite Landscape(const std::string& theme) {
  const Vector2 size{16, 6};
  return Make("landscape_" + theme, size, [&] {
    Palette p = PaletteOf(theme);
    auto shapes = Sky(p, size);
    Scenery(shapes, theme, {0, 0, size.x, size.y}, p);
    // Cropped before the frame is added, so the frame is drawn last, over the cut edges, and is
    // not itself cut.
    CropTo(shapes, {0, 0, size.x, size.y});
    shapes.push_back(Shape::Box({0, 0, size.x, size.y}, Color::clear()).Outlined(kInk, 0.12f).Hollow());
    return shapes;
  });
}

Sprite Emblem(const std::string& t) {
  return Make("emblem_" + t, {6, 6}, [&] {
    Palette p = PaletteOf(t);
    std::vector<Shape> s;
    s.push_back(Shape::Circle({3, 3}, 2.9f, Paint::Radial({3, 3.6f}, 3, p.skyLow, p.skyHigh)).Outlined(kInk, 0.12f));
    // A fixed seed, used by the city's houses alone. Nothing crops an emblem to its disc, so the
    // sizes below are chosen to fit: the houses' lower corner at (1.2, 1) is 2.69 from the centre,
    // within the radius of 2.9.
    Dice d{7};
    if (t == "city") Buildings(s, {1.2f, 1.0f, 3.6f, 3.6f}, p.near, p.accent, d, true);
    else if (t == "shogun") Pagoda(s, {3, 1.0f}, 2.6f, p.near, kInk);
    else if (t == "graveyard") Tomb(s, {3, 1.0f}, 3.2f, Color::Hex(0x9aa3ad), false);
    else if (t == "desert") Cactus(s, {3, 0.9f}, 3.6f, Color::Hex(0x3f7d3a));
    else if (t == "forest" || t == "snow") Pine(s, {3, 0.6f}, 4.6f, p.near, t == "snow");
    else if (t == "fortress") Tower(s, {3, 0.8f}, 1.4f, 2.4f, p.near, p.accent);
    else if (t == "cave") {
      s.push_back(Poly({{1.2f, 1.2f}, {2.6f, 4.2f}, {3.4f, 4.2f}, {4.8f, 1.2f}}, p.near));
      s.push_back(Shape::Circle({3, 4.4f}, 0.5f, p.accent));
    } else if (t == "alien") {
      s.push_back(Shape::Circle({3, 3}, 1.3f, Color::Hex(0xe07bd8)));
      s.push_back(Shape::Ellipse({3, 3}, {2.3f, 0.45f}, Color::clear()).Outlined(p.accent, 0.15f).Hollow());
    } else if (t == "ship") Ship(s, {3, 1.3f}, 3.4f, Color::Hex(0x7a4f2a), Color::white());
    else if (t == "castle") Tower(s, {3, 0.8f}, 1.5f, 2.6f, p.near, p.accent);
    else if (t == "colosseum") Arches(s, {1.0f, 1.2f, 4, 2.4f}, p.near, p.skyLow, 4);
    else if (t == "circus") Tent(s, {3, 1.8f}, 3.2f, Color::Hex(0xd94a3d), Color::white());
    else if (t == "prison") Bars(s, {1.4f, 1.2f, 3.2f, 3.6f}, kInk);
    return s;
  });
}

}  // namespace art
