/*
 * Draws the game's stock pictures as lists of vector shapes and registers them as named sprites.
 * Get runs the registration first, and only the first call does any work, so callers need no
 * setup. Figures, weapons and icons are built once at a fixed size, while boxes, walls, ground and
 * skies keep a builder that receives the size to draw. Coordinates run from the bottom left with y
 * up, and shapes go into a list from back to front, so reordering the pushes changes what covers
 * what. Patterns take their randomness from fixed seeds or from the size, which makes them
 * repeatable.
 */
#include "content/art/materials.h"
#include "content/art/stock.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/art/palette.h"
#include "content/art/arc.h"
#include "content/art/shading.h"
#include "engine/render/texture.h"

namespace art {

using namespace eng;

namespace {

constexpr float kPi = 3.14159265358979f;

// Stable pseudo-random numbers for patterns (the same picture every run).
struct Hash {
  // The state must not be zero, because the xor and shift steps would then return zero for good.
  // The constant added in the constructor keeps seed 0 away from that.
  uint32_t s;
  explicit Hash(uint32_t seed) : s(seed * 747796405u + 2891336453u) {}
  float Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // Only the top 24 bits are used. A float holds them exactly, so the result lies in 0..1 and
    // never rounds up to 1.
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  }
};

// ---- textures ------------------------------------------------------------------------

float ValueNoise(float x, float y, uint32_t seed) {
  // Gives each lattice corner a repeatable value in 0..1, both ends included. The coordinates are
  // cast to unsigned so that the multiplications wrap in a defined way, for negative cells too.
  auto h = [seed](int ix, int iy) {
    uint32_t v = static_cast<uint32_t>(ix) * 374761393u + static_cast<uint32_t>(iy) * 668265263u + seed * 2246822519u;
    v = (v ^ (v >> 13)) * 1274126177u;
    return static_cast<float>((v ^ (v >> 16)) & 0xffff) / 65535.0f;
  };
  // Uses floor, not a plain cast, because a cast rounds towards zero and would fold the cells on
  // both sides of 0 into one.
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
  // Eases the fraction so that the slope is zero at the cell borders, which hides the lattice. For
  // example 0.25 becomes 0.0625 * 2.5 = 0.156, while 0, 0.5 and 1 stay as they are.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = h(ix, iy), b = h(ix + 1, iy), c = h(ix, iy + 1), d = h(ix + 1, iy + 1);
  // Blends along x on the lower and the upper edge of the cell, then between those two results
  // along y. The result stays within the range of the four corners.
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Soft wood grain along x, light enough to be tinted.
Texture WoodGrain() {
  // The texture is generated on the first call and reused by later ones.
  static Texture t = [] {
    Texture g = Texture::Generate(128, 128, [](int x, int y) {
      float fx = static_cast<float>(x), fy = static_cast<float>(y);
      // Shifts the rows by 0 to 6 pixels. The noise is stretched more along x (40) than along y
      // (12), so the rings wander slowly and read as long fibres.
      float warp = ValueNoise(fx / 40.0f, fy / 12.0f, 7) * 6.0f;
      // A factor of 0.55 per pixel gives one ring about every 11 pixels of height. The second
      // noise adds up to 4 radians of phase so that the spacing looks uneven.
      float rings = std::sin((fy + warp) * 0.55f + ValueNoise(fx / 90.0f, fy / 30.0f, 3) * 4.0f);
      float fine = ValueNoise(fx / 3.0f, fy / 1.2f, 11);
      // The weights keep the brightness between 0.72 and 1.0. Raising one of them without lowering
      // the base would push the value past full white.
      float v = 0.82f + 0.1f * rings + 0.08f * fine;
      return Color{v, v * 0.97f, v * 0.93f, 1};
    });
    return g;
  }();
  return t;
}

// Grey speckle for concrete and stone.
Texture Speckle() {
  static Texture t = Texture::Generate(128, 128, [](int x, int y) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // Coarse and fine noise together give 0.86 to 1.0, so the speckle stays faint and does not go
    // above white.
    float v = 0.86f + 0.08f * ValueNoise(fx / 9.0f, fy / 9.0f, 5) + 0.06f * ValueNoise(fx / 2.0f, fy / 2.0f, 9);
    return Color{v, v, v, 1};
  });
  return t;
}

// ---- characters -----------------------------------------------------------------------

struct FaceStyle {
  Color skin = Color::Hex(0xf4c7a1);
  Color hair = Color::Hex(0x3b2a20);
  // Chooses the headwear and also which colour is read: Hair takes the hair colour, Beanie, Cap
  // and Helmet take topColor, and None takes neither.
  enum class Top { None, Beanie, Hair, Cap, Helmet } top = Top::None;
  Color topColor = Color::Hex(0x333333);
  enum class Mood { Angry, Scared, Happy } mood = Mood::Happy;
};

// Builds a head on a 0.6 by 0.6 canvas: skin, then headwear, then the features on top. A dead face
// ignores the mood but keeps skin and headwear, so both states of a character match.
std::vector<Shape> Face(const FaceStyle& st, bool dead) {
  const float s = 0.6f;
  Vector2 c{s / 2, s / 2};
  float r = 0.27f;
  std::vector<Shape> out;
  out.push_back(Shape::Circle(c, r, Paint::Radial({c.x - 0.08f, c.y + 0.1f}, 0.36f, Tint(st.skin, 0.25f), Shade(st.skin, 0.86f)))
                    .Outlined(kFigureInk, kOutline));
  // Ear on the back side for a bit of shape.
  switch (st.top) {
    // The polygon closes the arc with a straight edge. At 12 degrees that edge lies about 0.06
    // above the centre, and the band, spanning 0.03 to 0.10, is drawn afterwards to hide it.
    case FaceStyle::Top::Beanie: {
      auto cap = art::Arc(c, r + 0.012f, 12, 168);
      out.push_back(Shape::Polygon(cap, Vertical({0, c.y, s, r}, Shade(st.topColor, 0.8f), Tint(st.topColor, 0.15f))).Outlined(kFigureInk, kOutline));
      out.push_back(Shape::RoundedBox({c.x - r - 0.02f, c.y + 0.03f, 2 * r + 0.04f, 0.07f}, 0.03f, Shade(st.topColor, 0.7f)).Outlined(kFigureInk, 0.025f));
      break;
    }
    case FaceStyle::Top::Hair: {
      auto hair = art::Arc(c, r + 0.01f, 0, 180);
      // The arc runs from the right over the top to the left, so the fringe points have to be
      // added from left to right. Any other order would make the outline cross itself.
      std::vector<Vector2> pts(hair.begin(), hair.end());
      // a fringe with a couple of tufts
      pts.push_back({c.x - r + 0.02f, c.y + 0.06f});
      pts.push_back({c.x - 0.08f, c.y + 0.12f});
      pts.push_back({c.x - 0.02f, c.y + 0.08f});
      pts.push_back({c.x + 0.08f, c.y + 0.13f});
      pts.push_back({c.x + r - 0.02f, c.y + 0.05f});
      out.push_back(Shape::Polygon(pts, st.hair).Outlined(kFigureInk, 0.028f));
      break;
    }
    case FaceStyle::Top::Cap: {
      // The arc starts higher than the beanie's, leaving the lower edge about 0.09 above the
      // centre, where the brim covers it. The brim sticks out only to the right, the way the eyes
      // look.
      auto cap = art::Arc(c, r + 0.012f, 18, 162);
      out.push_back(Shape::Polygon(cap, Vertical({0, c.y, s, r}, Shade(st.topColor, 0.85f), Tint(st.topColor, 0.2f))).Outlined(kFigureInk, kOutline));
      out.push_back(Shape::RoundedBox({c.x - 0.02f, c.y + 0.07f, r + 0.1f, 0.05f}, 0.025f, Shade(st.topColor, 0.75f)).Outlined(kFigureInk, 0.025f));
      break;
    }
    case FaceStyle::Top::Helmet: {
      auto cap = art::Arc(c, r + 0.03f, 5, 175);
      out.push_back(Shape::Polygon(cap, Vertical({0, c.y, s, r}, Shade(st.topColor, 0.8f), Tint(st.topColor, 0.25f))).Outlined(kFigureInk, kOutline));
      out.push_back(Shape::Line({{c.x - 0.1f, c.y + 0.2f}, {c.x + 0.06f, c.y + 0.24f}}, 0.02f, Tint(st.topColor, 0.5f)));
      break;
    }
    case FaceStyle::Top::None:
      break;
  }
  float ey = c.y - 0.01f, ex = 0.095f;
  if (!dead) {
    for (float sx : {-1.0f, 1.0f}) {
      Vector2 e{c.x + sx * ex, ey};
      out.push_back(Shape::Ellipse(e, {0.055f, 0.065f}, Color::white()).Outlined(kFigureInk, 0.018f));
      // Pupil and glint are moved by the same amounts in both eyes, not mirrored, so the face
      // looks to the right instead of squinting.
      out.push_back(Shape::Circle({e.x + 0.015f, e.y - 0.008f}, 0.028f, kFigureInk));
      out.push_back(Shape::Circle({e.x + 0.025f, e.y + 0.004f}, 0.009f, Color::white()));
    }
    switch (st.mood) {
      case FaceStyle::Mood::Angry:
        // The brows drop towards the nose, from 0.1 at the outer ends to 0.065 at the inner ones,
        // which gives the frown. The scared face turns this slope round.
        out.push_back(Shape::Line({{c.x - 0.16f, ey + 0.1f}, {c.x - 0.05f, ey + 0.065f}}, 0.03f, kFigureInk));
        out.push_back(Shape::Line({{c.x + 0.05f, ey + 0.065f}, {c.x + 0.16f, ey + 0.1f}}, 0.03f, kFigureInk));
        out.push_back(Shape::Line({{c.x - 0.07f, c.y - 0.13f}, {c.x, c.y - 0.115f}, {c.x + 0.07f, c.y - 0.13f}}, 0.026f, kFigureInk));
        break;
      case FaceStyle::Mood::Scared:
        out.push_back(Shape::Line({{c.x - 0.15f, ey + 0.075f}, {c.x - 0.05f, ey + 0.1f}}, 0.024f, kFigureInk));
        out.push_back(Shape::Line({{c.x + 0.05f, ey + 0.1f}, {c.x + 0.15f, ey + 0.075f}}, 0.024f, kFigureInk));
        out.push_back(Shape::Ellipse({c.x, c.y - 0.13f}, {0.035f, 0.042f}, Shade(Color::Hex(0x7a2a2a), 1)).Outlined(kFigureInk, 0.018f));
        break;
      case FaceStyle::Mood::Happy: {
        // Angles 215 to 325 cover the lower part of the circle, so the line curves up at both
        // ends.
        auto smile = art::Arc({c.x, c.y - 0.06f}, 0.075f, 215, 325, 12);
        out.push_back(Shape::Line(smile, 0.026f, kFigureInk));
        out.push_back(Shape::Circle({c.x - 0.15f, c.y - 0.08f}, 0.028f, Color::Hex(0xff8a80, 0.45f)));
        out.push_back(Shape::Circle({c.x + 0.15f, c.y - 0.08f}, 0.028f, Color::Hex(0xff8a80, 0.45f)));
        break;
      }
    }
  } else {
    // Each eye becomes a cross of two strokes, centred where the living eye would be.
    for (float sx : {-1.0f, 1.0f}) {
      Vector2 e{c.x + sx * ex, ey};
      float k = 0.042f;
      out.push_back(Shape::Line({{e.x - k, e.y - k}, {e.x + k, e.y + k}}, 0.03f, kFigureInk));
      out.push_back(Shape::Line({{e.x - k, e.y + k}, {e.x + k, e.y - k}}, 0.03f, kFigureInk));
    }
    // Open mouth with the tongue out.
    out.push_back(Shape::Ellipse({c.x, c.y - 0.13f}, {0.06f, 0.03f}, Color::Hex(0x5a1e1e)).Outlined(kFigureInk, 0.018f));
    // Pushed after the mouth and set 0.025 lower, so the tongue lies over the lip and hangs out.
    out.push_back(Shape::Ellipse({c.x + 0.02f, c.y - 0.155f}, {0.025f, 0.03f}, Color::Hex(0xf06a7a)).Outlined(kFigureInk, 0.014f));
  }
  return out;
}

// Outfits are filled by position as {shirt, pants}, so these two fields must stay first and in
// this order. The fields after them keep their defaults unless set by name.
struct Outfit {
  Color shirt, pants, shoes = Color::Hex(0x2e2a28), skin = Color::Hex(0xf4c7a1);
  Color belt = Color::Hex(0x3a2f28);
  bool vest = false;
  Color vestColor = Color::Hex(0x39414a);
};

// Draws the torso in a 0.5 by 0.8 space. The size passed along with the sprite's name has to match
// these numbers, and the same holds for Arm and Leg.
std::vector<Shape> Body(const Outfit& o) {
  Rect r{0, 0, 0.5f, 0.8f};
  std::vector<Shape> out;
  out.push_back(Shape::RoundedBox({0.02f, 0.02f, 0.46f, 0.76f}, 0.13f, Vertical(r, Shade(o.shirt, 0.8f), Tint(o.shirt, 0.12f))).Outlined(kFigureInk, kOutline));
  // The vest replaces the collar and the front seam, which it would mostly cover.
  if (o.vest) {
    out.push_back(Shape::RoundedBox({0.07f, 0.16f, 0.36f, 0.5f}, 0.08f, Vertical(r, Shade(o.vestColor, 0.85f), Tint(o.vestColor, 0.1f))).Outlined(kFigureInk, 0.025f));
    for (float y : {0.3f, 0.44f}) out.push_back(Shape::Box({0.1f, y, 0.3f, 0.05f}, Shade(o.vestColor, 0.7f)));
  } else {
    // collar
    out.push_back(Shape::Polygon({{0.17f, 0.78f}, {0.25f, 0.66f}, {0.33f, 0.78f}}, Shade(o.shirt, 0.75f)));
    out.push_back(Shape::Line({{0.25f, 0.64f}, {0.25f, 0.2f}}, 0.015f, Shade(o.shirt, 0.7f)));
  }
  // The belt comes after the clothing so that it hides the lower edge of the vest: the belt spans
  // 0.10 to 0.17 and the vest starts at 0.16.
  out.push_back(Shape::Box({0.03f, 0.1f, 0.44f, 0.07f}, o.belt));
  out.push_back(Shape::RoundedBox({0.2f, 0.095f, 0.1f, 0.08f}, 0.015f, Color::Hex(0xd8b04a)).Outlined(kFigureInk, 0.012f));
  return out;
}

std::vector<Shape> Arm(const Outfit& o) {
  std::vector<Shape> out;
  out.push_back(Shape::Capsule({0.015f, 0.08f, 0.15f, 0.46f}, Vertical({0, 0, 0.18f, 0.55f}, Shade(o.shirt, 0.8f), Tint(o.shirt, 0.1f))).Outlined(kFigureInk, 0.03f));
  // The hand is drawn over the lower end of the sleeve in the outfit's skin colour, which the
  // caller sets to match the head.
  out.push_back(Shape::Circle({0.09f, 0.085f}, 0.07f, o.skin).Outlined(kFigureInk, 0.028f));
  return out;
}

std::vector<Shape> Leg(const Outfit& o) {
  std::vector<Shape> out;
  out.push_back(Shape::Capsule({0.02f, 0.06f, 0.16f, 0.54f}, Vertical({0, 0, 0.2f, 0.6f}, Shade(o.pants, 0.8f), Tint(o.pants, 0.08f))).Outlined(kFigureInk, 0.03f));
  out.push_back(Shape::RoundedBox({0.0f, 0.0f, 0.2f, 0.11f}, 0.05f, o.shoes).Outlined(kFigureInk, 0.025f));
  return out;
}

// ---- props ------------------------------------------------------------------------------

std::vector<Shape> WoodBox(Vector2 size, bool crate, const Materials& m) {
  // Detail is worked out from the requested size, so a larger box gets more planks instead of
  // stretched ones. The crate differs only by its two crossed braces.
  std::vector<Shape> out;
  Rect r{0, 0, size.x, size.y};
  Color wood = m.wood, dark = m.woodDark;
  out.push_back(Shape::RoundedBox(r, 0.04f, Shade(wood, 0.9f)));
  Shape grain = Shape::Image(r, WoodGrain());
  // The fill gives the pale grain its wood colour, so a single texture serves the wood of every
  // theme.
  grain.fill = wood;
  out.push_back(grain);
  // The frame is 14% of the shorter side, at most 0.12. A 1 by 1 box reaches the cap, while a box
  // 0.5 high gets 0.07.
  float frame = std::min(0.12f, std::min(size.x, size.y) * 0.14f);
  // planks
  int planks = std::max(2, static_cast<int>(std::round(size.y / 0.3f)));
  // Draws only the gaps between planks, hence the start at 1. A height of 1 rounds to 3 planks and
  // gives lines at 0.33 and 0.67; low boxes still get 2 planks and one line.
  for (int i = 1; i < planks; ++i) {
    float y = size.y * static_cast<float>(i) / static_cast<float>(planks);
    out.push_back(Shape::Line({{frame, y}, {size.x - frame, y}}, 0.02f, Shade(dark, 0.9f).WithAlpha(0.7f)));
  }
  // The braces run between opposite inner corners of the frame. The second one is drawn whole over
  // the first, so they look like two boards nailed across each other.
  if (crate) {
    float in = frame;
    out.push_back(Shape::Polygon({{in, in}, {in + frame * 1.2f, in}, {size.x - in, size.y - in}, {size.x - in - frame * 1.2f, size.y - in}},
                                 Tint(wood, 0.08f)).Outlined(Shade(dark, 0.9f), 0.018f));
    out.push_back(Shape::Polygon({{size.x - in, in}, {size.x - in, in + frame * 1.2f}, {in, size.y - in}, {in, size.y - in - frame * 1.2f}},
                                 Tint(wood, 0.08f)).Outlined(Shade(dark, 0.9f), 0.018f));
  }
  // frame boards
  Color fr = Tint(wood, 0.12f);
  out.push_back(Shape::Box({0, 0, size.x, frame}, fr));
  out.push_back(Shape::Box({0, size.y - frame, size.x, frame}, fr));
  // The side boards go over the ends of the top and bottom boards and are slightly darker, which
  // makes the corner joints visible.
  out.push_back(Shape::Box({0, 0, frame, size.y}, Shade(fr, 0.95f)));
  out.push_back(Shape::Box({size.x - frame, 0, frame, size.y}, Shade(fr, 0.95f)));
  for (Vector2 p : {Vector2{frame / 2, frame / 2}, Vector2{size.x - frame / 2, frame / 2}, Vector2{frame / 2, size.y - frame / 2},
                    Vector2{size.x - frame / 2, size.y - frame / 2}})
    out.push_back(Shape::Circle(p, frame * 0.22f, Color::Hex(0x5b4636)));
  // The outline is a separate hollow shape pushed last. Outlining the base plate instead would let
  // the frame boards paint over it.
  out.push_back(Shape::RoundedBox(r, 0.04f, Color::clear()).Outlined(kFigureInk, kOutline).Hollow());
  return out;
}

std::vector<Shape> MetalBox(Vector2 size) {
  std::vector<Shape> out;
  Rect r{0, 0, size.x, size.y};
  Color steel = Color::Hex(0x9aa7b4);
  out.push_back(Shape::RoundedBox(r, 0.05f, Paint::Linear({0, size.y}, Tint(steel, 0.35f), {size.x, 0}, Shade(steel, 0.7f))));
  float in = std::min(0.1f, std::min(size.x, size.y) * 0.13f);
  // The light runs against that of the outer plate, dark at the top left and bright at the bottom
  // right, so the panel looks sunken.
  out.push_back(Shape::RoundedBox({in, in, size.x - 2 * in, size.y - 2 * in}, 0.03f,
                                  Paint::Linear({0, size.y}, Shade(steel, 0.85f), {size.x, 0}, Tint(steel, 0.2f)))
                    .Outlined(Shade(steel, 0.55f), 0.018f));
  // diagonal shine
  out.push_back(Shape::Polygon({{in * 1.5f, size.y - in * 1.5f}, {in * 1.5f + size.x * 0.18f, size.y - in * 1.5f},
                                {in * 1.5f, size.y - in * 1.5f - size.y * 0.18f}},
                               Color::white().WithAlpha(0.35f)));
  for (Vector2 p : {Vector2{in / 2, in / 2}, Vector2{size.x - in / 2, in / 2}, Vector2{in / 2, size.y - in / 2},
                    Vector2{size.x - in / 2, size.y - in / 2}})
    out.push_back(Shape::Circle(p, in * 0.25f, Paint::Radial({p.x - 0.005f, p.y + 0.005f}, in * 0.3f, Color::Hex(0xe8eef4), Color::Hex(0x5d6873))));
  out.push_back(Shape::RoundedBox(r, 0.05f, Color::clear()).Outlined(kFigureInk, kOutline).Hollow());
  return out;
}

std::vector<Shape> BrickWall(Vector2 size, const Materials& m) {
  std::vector<Shape> out;
  Color mortar = m.mortar;
  out.push_back(Shape::Box({0, 0, size.x, size.y}, mortar));
  // A wall lower than one brick gets a single row of its own height. The height must be above
  // zero, since it then becomes the divisor for the row count.
  float bh = std::min(0.25f, size.y), bw = 0.5f, gap = 0.035f;
  int rows = std::max(1, static_cast<int>(std::ceil(size.y / bh - 0.01f)));
  // Seeding from the size gives walls of equal size the same brick shades, and a redraw at the
  // same size does not flicker.
  Hash h(static_cast<uint32_t>(size.x * 97 + size.y * 13));
  for (int row = 0; row < rows; ++row) {
    float y0 = static_cast<float>(row) * bh;
    float y1 = std::min(size.y, y0 + bh);
    // Odd rows start half a brick to the left, at -0.25, so the vertical joints do not line up.
    // The part left of the wall is cut off below.
    float offset = (row % 2) ? -bw / 2 : 0;
    for (float x = offset; x < size.x; x += bw) {
      float x0 = std::max(0.0f, x + gap / 2), x1 = std::min(size.x, x + bw - gap / 2);
      float by0 = y0 + gap / 2, by1 = y1 - gap / 2;
      // Skips slivers left over by the clipping. In a wall 0.3 high the second row is 0.05 high,
      // or 0.015 after the joints, so only mortar shows there. Skipped bricks draw no random
      // number.
      if (x1 - x0 < 0.02f || by1 - by0 < 0.02f) continue;
      // Brightness varies from 0.88 to 1.08, so some bricks come out a little lighter than the
      // material's colour.
      float v = 0.88f + 0.2f * h.Next();
      Color base = Shade(m.brick, v);
      Rect b{x0, by0, x1 - x0, by1 - by0};
      out.push_back(Shape::RoundedBox(b, 0.02f, Vertical(b, Shade(base, 0.85f), Tint(base, 0.08f))));
      // The highlight is inset by 0.02 on both sides. A brick may be just 0.02 wide, so the width
      // is held at zero or more.
      out.push_back(Shape::Box({x0 + 0.02f, by1 - 0.03f, std::max(0.0f, x1 - x0 - 0.04f), 0.012f}, Color::white().WithAlpha(0.16f)));
    }
  }
  // The outline is limited to 12% of the height so that it does not swallow thin walls: at 0.3
  // high it is at most 0.036.
  out.push_back(Shape::Box({0, 0, size.x, size.y}, Color::clear()).Outlined(kFigureInk, std::min(kOutline, size.y * 0.12f)).Hollow());
  return out;
}

std::vector<Shape> ConcreteWall(Vector2 size, const Materials& m) {
  std::vector<Shape> out;
  Rect r{0, 0, size.x, size.y};
  Color c = m.concrete;
  out.push_back(Shape::Box(r, Vertical(r, Shade(c, 0.9f), Tint(c, 0.1f))));
  // The texture area grows with the wall, 2 by 0.15 for a wall of 4 by 0.3, so the speckle keeps
  // its scale on long walls. The lower limit of 0.05 keeps the area from shrinking to nothing.
  Shape sp = Shape::Image(r, Speckle(), {0, 0, std::max(0.05f, size.x / 2), std::max(0.05f, size.y / 2)});
  // Partly transparent, so the gradient underneath still shows through the speckle.
  sp.fill = Color::white().WithAlpha(0.55f);
  out.push_back(sp);
  out.push_back(Shape::Box({0, size.y - std::min(0.05f, size.y * 0.2f), size.x, std::min(0.05f, size.y * 0.2f)}, Color::white().WithAlpha(0.25f)));
  out.push_back(Shape::Box(r, Color::clear()).Outlined(kFigureInk, std::min(kOutline, size.y * 0.12f)).Hollow());
  return out;
}

std::vector<Shape> MetalWall(Vector2 size) {
  std::vector<Shape> out;
  Rect r{0, 0, size.x, size.y};
  Color c = Color::Hex(0x7d8894);
  out.push_back(Shape::Box(r, Vertical(r, Shade(c, 0.8f), Tint(c, 0.25f))));
  float plate = 1.0f;
  // Seams stop short of the right end so that none merges with the outline. A wall of length 4
  // gets them at 1, 2 and 3.
  for (float x = plate; x < size.x - 0.05f; x += plate) out.push_back(Shape::Line({{x, 0}, {x, size.y}}, 0.02f, Shade(c, 0.55f)));
  float rv = std::min(0.035f, size.y * 0.15f);
  // Rivets sit every half unit, in the middle of each plate and on the seams. They are pushed
  // after the seams so that the lines do not cut through them.
  for (float x = plate / 2; x < size.x; x += plate / 2) {
    out.push_back(Shape::Circle({x, size.y * 0.5f}, rv, Paint::Radial({x, size.y * 0.5f + rv * 0.3f}, rv * 1.2f, Color::Hex(0xe2e8ee), Color::Hex(0x56606a))));
  }
  out.push_back(Shape::Box(r, Color::clear()).Outlined(kFigureInk, std::min(kOutline, size.y * 0.12f)).Hollow());
  return out;
}

std::vector<Shape> Ground(Vector2 size, const Materials& m) {
  std::vector<Shape> out;
  Rect r{0, 0, size.x, size.y};
  out.push_back(Shape::Box(r, Vertical(r, m.soil, m.soilTop)));
  // The seed is fixed, so the sequence of clods does not depend on the size; their positions are
  // scaled to it.
  Hash h(17);
  // Three clods per square unit, which makes 126 for the standard 28 by 1.5 ground.
  for (int i = 0; i < static_cast<int>(size.x * size.y * 3); ++i) {
    // The top 0.3 is left out because the grass, at most 0.28 deep, covers it. The ground is
    // therefore expected to be higher than 0.3.
    float x = h.Next() * size.x, y = h.Next() * (size.y - 0.3f);
    out.push_back(Shape::Ellipse({x, y}, {0.06f + 0.05f * h.Next(), 0.04f}, m.clod.WithAlpha(0.7f)));
  }
  float g = std::min(0.28f, size.y * 0.4f);
  std::vector<Vector2> grass{{0, size.y - g}, {size.x, size.y - g}};
  // Continues the outline from the bottom right corner back to the left, alternating a tip at full
  // height with a notch 0.05 lower. The small tolerance lets a tip land on x = 0 despite rounding,
  // and the last notch is clamped to the left edge.
  for (float x = size.x; x >= -0.001f; x -= 0.12f) {
    grass.push_back({x, size.y});
    grass.push_back({std::max(0.0f, x - 0.06f), size.y - 0.05f});
  }
  out.push_back(Shape::Polygon(grass, Vertical({0, size.y - g, size.x, g}, m.grassLow, m.grassHigh)));
  out.push_back(Shape::Box(r, Color::clear()).Outlined(kFigureInk, kOutline).Hollow());
  return out;
}

std::vector<Shape> Bomb() {
  std::vector<Shape> out;
  // The centre of the ball is also the sprite's pivot, so moving it means changing the pivot where
  // the bomb is registered.
  Vector2 c{0.35f, 0.33f};
  float r = 0.28f;
  out.push_back(Shape::Circle(c, r, Paint::Radial({c.x - 0.1f, c.y + 0.1f}, 0.4f, Color::Hex(0x5b5f6b), Color::Hex(0x17181c))).Outlined(kFigureInk, kOutline));
  out.push_back(Shape::Ellipse({c.x - 0.1f, c.y + 0.11f}, {0.07f, 0.045f}, Color::white().WithAlpha(0.45f)));
  out.push_back(Shape::RoundedBox({c.x - 0.08f, c.y + r - 0.04f, 0.16f, 0.1f}, 0.02f, Vertical({0, 0.55f, 1, 0.1f}, Color::Hex(0x4a4d55), Color::Hex(0x7d818c))).Outlined(kFigureInk, 0.025f));
  out.push_back(Shape::Line({{c.x, c.y + r + 0.06f}, {c.x + 0.04f, c.y + r + 0.13f}, {c.x + 0.11f, c.y + r + 0.16f}, {c.x + 0.17f, c.y + r + 0.14f}}, 0.03f, Color::Hex(0xb8935a)));
  Vector2 s{c.x + 0.19f, c.y + r + 0.14f};
  std::vector<Vector2> star;
  // Sixteen points at steps of 22.5 degrees, alternating between a long and a short radius, give a
  // spark with eight spikes at the end of the fuse.
  for (int i = 0; i < 16; ++i) {
    float a = static_cast<float>(i) * kPi / 8;
    float rr = (i % 2) ? 0.03f : 0.075f;
    star.push_back({s.x + rr * std::cos(a), s.y + rr * std::sin(a)});
  }
  out.push_back(Shape::Polygon(star, Paint::Radial(s, 0.075f, Color::Hex(0xfff7b0), Color::Hex(0xff8a1a))));
  return out;
}

// The barrel points to the right, as do the rocket's nose and the eyes of the figures.
std::vector<Shape> Gun() {
  std::vector<Shape> out;
  Color metal = Color::Hex(0x3b3f47);
  out.push_back(Shape::RoundedBox({0.05f, 0.2f, 0.55f, 0.11f}, 0.02f, Vertical({0, 0.2f, 1, 0.11f}, Shade(metal, 0.8f), Tint(metal, 0.3f))).Outlined(kFigureInk, 0.025f));
  out.push_back(Shape::Polygon({{0.07f, 0.22f}, {0.22f, 0.22f}, {0.18f, 0.0f}, {0.04f, 0.0f}}, Color::Hex(0x5a3b26)).Outlined(kFigureInk, 0.025f));
  out.push_back(Shape::Line({{0.22f, 0.2f}, {0.24f, 0.1f}, {0.3f, 0.1f}, {0.31f, 0.2f}}, 0.02f, kFigureInk));
  out.push_back(Shape::Box({0.12f, 0.255f, 0.42f, 0.02f}, Color::white().WithAlpha(0.18f)));
  return out;
}

std::vector<Shape> Bazooka() {
  std::vector<Shape> out;
  Color olive = Color::Hex(0x5e6b3a);
  // The tube spans the full 1.2 width, and the flared end is drawn over its right side.
  out.push_back(Shape::RoundedBox({0.0f, 0.09f, 1.2f, 0.16f}, 0.03f, Vertical({0, 0.09f, 1, 0.16f}, Shade(olive, 0.75f), Tint(olive, 0.25f))).Outlined(kFigureInk, 0.03f));
  out.push_back(Shape::Polygon({{1.08f, 0.06f}, {1.2f, 0.03f}, {1.2f, 0.31f}, {1.08f, 0.28f}}, Shade(olive, 0.6f)).Outlined(kFigureInk, 0.025f));
  for (float x : {0.2f, 0.75f}) out.push_back(Shape::Box({x, 0.09f, 0.05f, 0.16f}, Shade(olive, 0.55f)));
  out.push_back(Shape::Polygon({{0.42f, 0.09f}, {0.54f, 0.09f}, {0.5f, -0.0f}, {0.4f, 0.0f}}, Color::Hex(0x3a2d22)).Outlined(kFigureInk, 0.02f));
  out.push_back(Shape::RoundedBox({0.55f, 0.25f, 0.16f, 0.06f}, 0.02f, Color::Hex(0x2f3238)).Outlined(kFigureInk, 0.018f));
  return out;
}

std::vector<Shape> Grenade() {
  std::vector<Shape> out;
  Vector2 c{0.15f, 0.16f};
  Color g = Color::Hex(0x55743a);
  out.push_back(Shape::Ellipse(c, {0.12f, 0.14f}, Paint::Radial({c.x - 0.04f, c.y + 0.05f}, 0.18f, Tint(g, 0.3f), Shade(g, 0.7f))).Outlined(kFigureInk, 0.025f));
  for (float y : {-0.05f, 0.04f}) out.push_back(Shape::Line({{c.x - 0.11f, c.y + y}, {c.x + 0.11f, c.y + y}}, 0.012f, Shade(g, 0.55f)));
  out.push_back(Shape::Line({{c.x, c.y - 0.13f}, {c.x, c.y + 0.13f}}, 0.012f, Shade(g, 0.55f)));
  out.push_back(Shape::RoundedBox({c.x - 0.05f, c.y + 0.12f, 0.1f, 0.06f}, 0.015f, Color::Hex(0x8a8f96)).Outlined(kFigureInk, 0.018f));
  out.push_back(Shape::Line({{c.x + 0.04f, c.y + 0.17f}, {c.x + 0.13f, c.y + 0.1f}}, 0.025f, Color::Hex(0x8a8f96)));
  auto ring = art::Arc({c.x - 0.08f, c.y + 0.18f}, 0.035f, 0, 360, 16);
  out.push_back(Shape::Line(ring, 0.012f, Color::Hex(0xc9ced4), true));
  return out;
}

std::vector<Shape> Rocket() {
  std::vector<Shape> out;
  out.push_back(Shape::Polygon({{0.05f, 0.02f}, {0.16f, 0.06f}, {0.16f, 0.14f}, {0.05f, 0.18f}}, Color::Hex(0x3a3f47)).Outlined(kFigureInk, 0.018f));
  out.push_back(Shape::RoundedBox({0.1f, 0.055f, 0.36f, 0.09f}, 0.02f, Vertical({0, 0.055f, 1, 0.09f}, Color::Hex(0xb9c0c8), Color::Hex(0xf2f4f6))).Outlined(kFigureInk, 0.02f));
  // The nose cone starts where the body ends, at x = 0.46, and its tip reaches the full sprite
  // width of 0.6.
  out.push_back(Shape::Polygon({{0.46f, 0.05f}, {0.6f, 0.1f}, {0.46f, 0.15f}}, Color::Hex(0xd9412b)).Outlined(kFigureInk, 0.02f));
  out.push_back(Shape::Box({0.3f, 0.055f, 0.04f, 0.09f}, Color::Hex(0xd9412b)));
  return out;
}

std::vector<Shape> Bullet() {
  std::vector<Shape> out;
  out.push_back(Shape::Capsule({0.0f, 0.0f, 0.22f, 0.1f}, Vertical({0, 0, 1, 0.1f}, Color::Hex(0xc7902e), Color::Hex(0xffe08a))).Outlined(Color::Hex(0x6b4a14), 0.015f));
  out.push_back(Shape::Box({0.03f, 0.062f, 0.12f, 0.014f}, Color::white().WithAlpha(0.5f)));
  return out;
}

std::vector<Shape> Sky(Vector2 size, Color top, Color bottom, bool clouds, bool stars) {
  std::vector<Shape> out;
  Rect r{0, 0, size.x, size.y};
  out.push_back(Shape::Box(r, Vertical(r, bottom, top)));
  // The seed comes from the size alone, so skies of the same size share one layout and differ only
  // in colours and in what is switched on.
  Hash h(static_cast<uint32_t>(size.x * 10 + size.y));
  if (stars) {
    for (int i = 0; i < static_cast<int>(size.x * size.y * 0.4f); ++i) {
      // Stars keep to the upper 70% of the sky, away from the horizon. The full view of 28.5 by 16
      // gets 182 of them.
      float x = h.Next() * size.x, y = (0.3f + 0.7f * h.Next()) * size.y;
      out.push_back(Shape::Circle({x, y}, 0.02f + 0.03f * h.Next(), Color::white().WithAlpha(0.5f + 0.5f * h.Next())));
    }
  }
  if (clouds) {
    // One cloud per 6 units of width and at least two; 28.5 gives 4.
    int n = std::max(2, static_cast<int>(size.x / 6));
    for (int i = 0; i < n; ++i) {
      // Each cloud has its own slot and lands between 20% and 80% of it, so they spread over the
      // width instead of bunching up.
      float cx = (static_cast<float>(i) + 0.2f + 0.6f * h.Next()) * size.x / static_cast<float>(n);
      float cy = size.y * (0.62f + 0.28f * h.Next());
      // Skies lower than 16 shrink their clouds in proportion; taller ones do not enlarge them.
      float s = (0.6f + 0.6f * h.Next()) * std::min(1.0f, size.y / 16.0f);
      Color cc = Color::white().WithAlpha(0.85f);
      out.push_back(Shape::Ellipse({cx, cy}, {1.3f * s, 0.45f * s}, cc));
      out.push_back(Shape::Circle({cx - 0.5f * s, cy + 0.25f * s}, 0.5f * s, cc));
      out.push_back(Shape::Circle({cx + 0.35f * s, cy + 0.35f * s}, 0.65f * s, cc));
    }
  }
  return out;
}

std::vector<Shape> Star(bool filled) {
  std::vector<Vector2> pts;
  Vector2 c{0.5f, 0.5f};
  for (int i = 0; i < 10; ++i) {
    // Starts at 90 degrees so that a tip points straight up, then moves in steps of 36 degrees
    // between the outer and the inner radius.
    float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
    float rr = (i % 2) ? 0.2f : 0.46f;
    pts.push_back({c.x + rr * std::cos(a), c.y + rr * std::sin(a)});
  }
  if (filled)
    return {Shape::Polygon(pts, Paint::Linear({0, 1}, Color::Hex(0xffe45c), {0, 0}, Color::Hex(0xf5a623))).Outlined(kFigureInk, 0.04f)};
  return {Shape::Polygon(pts, Color::Hex(0x6b6f7a, 0.6f)).Outlined(Color::Hex(0x3a3d45), 0.04f)};
}


std::vector<Sprite> MakeStockSprites() {
  std::vector<Sprite> out;
  // For pictures whose shapes are made right here at one size. The pivot is a fraction of that
  // size and defaults to the middle.
  auto shapes = [&](const std::string& name, Vector2 size, std::vector<Shape> s, Vector2 pivot = {0.5f, 0.5f}) {
    out.push_back(Sprite::FromShapes(name, size, std::move(s), pivot));
  };
  // For pictures that have to fit many sizes. The size given here goes along with the builder,
  // which takes the size to draw as its argument.
  auto proc = [&](const std::string& name, Vector2 size, Sprite::ShapeBuilder b) {
    out.push_back(Sprite::Procedural(name, size, std::move(b)));
  };

  // Enemies: angry, in a dark beanie; hostages: scared, with hair.
  FaceStyle enemy;
  enemy.mood = FaceStyle::Mood::Angry;
  enemy.top = FaceStyle::Top::Beanie;
  enemy.topColor = Color::Hex(0x2f3540);
  enemy.skin = Color::Hex(0x9fd37a);
  FaceStyle hostage;
  hostage.mood = FaceStyle::Mood::Scared;
  hostage.top = FaceStyle::Top::Hair;
  hostage.hair = Color::Hex(0xe0a63a);
  const Vector2 head{0.6f, 0.6f};
  // The enemy's head is registered under two pairs of names with identical shapes, so a change to
  // the enemy style reaches both.
  shapes("face_alive", head, Face(enemy, false));
  shapes("face_dead", head, Face(enemy, true));
  shapes("enemy_head", head, Face(enemy, false));
  shapes("enemy_head_dead", head, Face(enemy, true));
  shapes("hostage_head", head, Face(hostage, false));
  shapes("hostage_head_dead", head, Face(hostage, true));

  Outfit enemyOutfit{kEnemyOutfit.shirt, kEnemyOutfit.pants};
  // Copies the head's skin so that the hands have the same colour.
  enemyOutfit.skin = enemy.skin;
  enemyOutfit.vest = true;
  enemyOutfit.vestColor = Color::Hex(0x8a3b33);
  Outfit hostageOutfit{kHostageOutfit.shirt, kHostageOutfit.pants};
  shapes("enemy_body", {0.5f, 0.8f}, Body(enemyOutfit));
  shapes("enemy_arm", {0.18f, 0.55f}, Arm(enemyOutfit));
  shapes("enemy_leg", {0.2f, 0.6f}, Leg(enemyOutfit));
  shapes("hostage_body", {0.5f, 0.8f}, Body(hostageOutfit));
  shapes("hostage_arm", {0.18f, 0.55f}, Arm(hostageOutfit));
  shapes("hostage_leg", {0.2f, 0.6f}, Leg(hostageOutfit));

  // Player skins: the palette's colours, and headwear per skin.
  const FaceStyle::Top tops[kSkinCount] = {FaceStyle::Top::Hair, FaceStyle::Top::Cap,    FaceStyle::Top::Helmet,
                                           FaceStyle::Top::Hair, FaceStyle::Top::Beanie, FaceStyle::Top::Helmet};
  // The headwear table runs parallel to kSkins. A skin added without an entry there would be zero
  // filled and come out bareheaded.
  for (int i = 0; i < kSkinCount; ++i) {
    const SkinColours& s = kSkins[i];
    FaceStyle f;
    f.skin = s.skin;
    f.top = tops[i];
    // One palette colour goes to both headwear and hair, since the kind of top decides which of
    // the two is read.
    f.topColor = s.top;
    f.hair = s.top;
    f.mood = FaceStyle::Mood::Happy;
    Outfit o{s.shirt, s.pants};
    o.skin = s.skin;
    // The names are built from the index, such as skin0_head, so reordering kSkins changes which
    // look a name stands for.
    std::string p = "skin" + std::to_string(i) + "_";
    shapes(p + "head", head, Face(f, false));
    shapes(p + "body", {0.5f, 0.8f}, Body(o));
    shapes(p + "arm", {0.18f, 0.55f}, Arm(o));
    shapes(p + "leg", {0.2f, 0.6f}, Leg(o));
  }

  // Wood, bricks, concrete and earth in every theme's materials.
  std::vector<std::string> themes = ThemesWithMaterials();
  // The city theme is put in front by hand so that it gets the same five sprites as the listed
  // themes.
  themes.insert(themes.begin(), "city");
  for (const std::string& t : themes) {
    // The builders below keep a reference to these materials and outlive the loop. MaterialsOf
    // therefore has to return an object that lives as long as the sprites; a local copy here would
    // leave them dangling.
    const Materials& m = MaterialsOf(t);
    proc(ThemedName("box_wood", t), {1, 1}, [&m](Vector2 s) { return WoodBox(s, false, m); });
    proc(ThemedName("crate", t), {1, 1}, [&m](Vector2 s) { return WoodBox(s, true, m); });
    proc(ThemedName("wall_brick", t), {4, 0.3f}, [&m](Vector2 s) { return BrickWall(s, m); });
    proc(ThemedName("wall_concrete", t), {4, 0.3f}, [&m](Vector2 s) { return ConcreteWall(s, m); });
    proc(ThemedName("ground", t), {28, 1.5f}, [&m](Vector2 s) { return Ground(s, m); });
  }
  // Metal takes no materials and is the same in every theme, so it is registered once under a
  // plain name.
  proc("box_metal", {1, 1}, [](Vector2 s) { return MetalBox(s); });
  proc("wall_metal", {4, 0.3f}, [](Vector2 s) { return MetalWall(s); });
  proc("sky", {28.5f, 16}, [](Vector2 s) { return Sky(s, Color::Hex(0x5aa9e6), Color::Hex(0xd8f0ff), true, false); });
  proc("sky_sunset", {28.5f, 16}, [](Vector2 s) { return Sky(s, Color::Hex(0x6a4c93), Color::Hex(0xffb56b), true, false); });
  // The night sky has stars and no clouds, the other two the reverse. The colours are passed top
  // first, then bottom.
  proc("sky_night", {28.5f, 16}, [](Vector2 s) { return Sky(s, Color::Hex(0x0f1a3a), Color::Hex(0x3a4f7a), false, true); });

  // The pivot is on the ball, not in the middle of the picture: 0.35 / 0.7 = 0.5 and 0.33 / 0.85 =
  // 0.39. The bomb thus turns about its round body, with the fuse swinging round it.
  shapes("bomb", {0.7f, 0.85f}, Bomb(), {0.5f, 0.39f});
  shapes("gun", {0.6f, 0.32f}, Gun());
  shapes("bazooka", {1.2f, 0.32f}, Bazooka());
  shapes("grenade", {0.3f, 0.38f}, Grenade());
  shapes("rocket", {0.6f, 0.2f}, Rocket());
  shapes("bullet", {0.22f, 0.1f}, Bullet());
  shapes("star", {1, 1}, Star(true));
  shapes("star_empty", {1, 1}, Star(false));
  shapes("coin", {1, 1},
         {Shape::Circle({0.5f, 0.5f}, 0.45f, Paint::Radial({0.4f, 0.6f}, 0.6f, Color::Hex(0xffe98a), Color::Hex(0xe0a21a))).Outlined(kFigureInk, 0.05f),
          Shape::Circle({0.5f, 0.5f}, 0.3f, Color::clear()).Outlined(Color::Hex(0xb07a10), 0.04f).Hollow()});
  // The shackle comes first because its feet end at 0.55, exactly the top edge of the body, whose
  // outline then covers the joint.
  shapes("lock", {0.8f, 1},
         {Shape::Line(art::Arc({0.4f, 0.55f}, 0.22f, 0, 180, 16), 0.09f, Color::Hex(0x9aa3ad)),
          Shape::RoundedBox({0.08f, 0.05f, 0.64f, 0.5f}, 0.08f, Vertical({0, 0, 1, 0.55f}, Color::Hex(0xd99a1e), Color::Hex(0xffd45c))).Outlined(kFigureInk, 0.05f),
          Shape::Circle({0.4f, 0.32f}, 0.07f, kFigureInk)});
  out.push_back(Sprite::FromTexture("wood_grain", WoodGrain(), 128));
  return out;
}

}  // namespace

void RegisterStockSprites() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a nested call returns at once. It is a plain flag without a
  // lock, so the first call should finish before other threads ask for sprites.
  done = true;
  for (const Sprite& s : MakeStockSprites()) Sprites::Register(s);
}

Sprite Get(const std::string& name) {
  // Has to come before the lookup, since the stock names do not exist until they are registered.
  // After the first time it costs only a check of the flag.
  RegisterStockSprites();
  return Sprites::Get(name);
}

}  // namespace art
