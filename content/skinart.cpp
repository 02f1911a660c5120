/*
 * Draws the shop's skins from vector shapes and hands them out as one shared catalogue. A row of
 * kLooks gives a skin's name, cost, colours, hat and face; Head, Body and Arm turn the row into
 * lists of shapes, painted in list order, and Make registers each list as a named sprite.
 * SkinCatalogue does this on its first call and returns the same SkinManager from then on. A row's
 * position in kLooks is the skin's index, in the sprite names as well as in the saved state.
 */
#include "content/skinart.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/art/palette.h"
#include "content/art/arc.h"
#include "content/art/shading.h"
#include "content/art/stock.h"
#include "engine/render/sprite.h"
#include "game/economy/skinmanager.h"

using namespace eng;

namespace content {

namespace {

using art::kFigureInk;
// Width of the main ink outline, in the units of the shapes. At the shop preview's 280 canvas
// units per world unit it comes to about 9.
constexpr float kLine = 0.032f;
constexpr float kPi = 3.14159265f;

using art::Shade;
using art::Tint;
// A vertical gradient, darker at y0 and lighter at y1. Callers pass heights in the coordinates of
// the piece, usually near the bottom and top of the shape, so that the shading spans it.
Paint Upward(float y0, float y1, Color c) { return Paint::Linear({0, y0}, Shade(c, 0.8f), {0, y1}, Tint(c, 0.15f)); }

enum class Hat { Hair, Bandana, Cap, Helmet, Beret, Crown, Headset, Mohawk, Hood, Cowboy, Ninja, Halo };
// Features() decides by this whether eyes and a mouth are drawn: Shades and Visor replace the
// eyes, Patch keeps one, and Mask leaves out the mouth.
enum class Face { Plain, Shades, Beard, Visor, Patch, Mask };

// One skin's recipe. `hat` also colours the mask and, darkened, the beard, so changing it can
// alter the face too; `trim` is used on the body, the arm and some of the hats.
struct Look {
  const char* name;  // text key
  int cost;
  Color shirt, skin, hat, trim;
  Hat top;
  Face face;
};

// Index = identity in the saved state; never reorder.
const Look kLooks[] = {
    {"Rookie", 0, Color::Hex(0x3d7bd9), Color::Hex(0xf4c7a1), Color::Hex(0x3b2a20), Color::Hex(0x2c3e66), Hat::Hair, Face::Plain},
    {"Street", 30, Color::Hex(0xd94a3d), Color::Hex(0xe8b48a), Color::Hex(0x222831), Color::Hex(0xf2f2f2), Hat::Bandana, Face::Plain},
    {"Ranger", 100, Color::Hex(0x5d7a3a), Color::Hex(0xc68a5e), Color::Hex(0x4d5a2e), Color::Hex(0x3a4423), Hat::Helmet, Face::Plain},
    {"Agent", 200, Color::Hex(0x2b2d33), Color::Hex(0xf4c7a1), Color::Hex(0x1a1a1a), Color::Hex(0xe6e6e6), Hat::Hair, Face::Shades},
    {"Trucker", 300, Color::Hex(0xf2a93b), Color::Hex(0x8d5b3e), Color::Hex(0x2e7d32), Color::Hex(0xfbe9c8), Hat::Cap, Face::Beard},
    {"Pilot", 400, Color::Hex(0x8a6a4a), Color::Hex(0xf7d6bd), Color::Hex(0x6b4a2e), Color::Hex(0xd9c9a8), Hat::Headset, Face::Visor},
    {"Artist", 500, Color::Hex(0x8e5cd9), Color::Hex(0xf7d6bd), Color::Hex(0xd93d6a), Color::Hex(0xf2d16b), Hat::Beret, Face::Plain},
    {"Punk", 600, Color::Hex(0x37474f), Color::Hex(0xf4c7a1), Color::Hex(0x39d98a), Color::Hex(0xb0bec5), Hat::Mohawk, Face::Patch},
    {"Cowboy", 800, Color::Hex(0xb5553c), Color::Hex(0xd9a27a), Color::Hex(0x8a5a2b), Color::Hex(0xf2e6c8), Hat::Cowboy, Face::Beard},
    {"Gift", 2000, Color::Hex(0xe0483a), Color::Hex(0xf4c7a1), Color::Hex(0xffd45c), Color::Hex(0x49b85a), Hat::Crown, Face::Plain},
    {"Ninja", 1000, Color::Hex(0x1d1f24), Color::Hex(0xe8b48a), Color::Hex(0x1d1f24), Color::Hex(0xd9503d), Hat::Ninja, Face::Mask},
    {"Hoodie", 1200, Color::Hex(0x3d9bd9), Color::Hex(0xc68a5e), Color::Hex(0x2f78b0), Color::Hex(0xfdf6e3), Hat::Hood, Face::Plain},
    {"Angel", 2500, Color::Hex(0xf5f5f0), Color::Hex(0xf7d6bd), Color::Hex(0xffe14a), Color::Hex(0x8ec9ff), Hat::Halo, Face::Plain},
    {"Commander", 1500, Color::Hex(0x4a5a6a), Color::Hex(0xf4c7a1), Color::Hex(0x2f3a45), Color::Hex(0xd8b04a), Hat::Beret, Face::Shades},
};

// ---- head, 0.6 x 0.6, face looking right ----

void Top(std::vector<Shape>& out, const Look& l, Vector2 c, float r) {
  // `c` is the centre of the head and `r` its radius, and the offsets are taken from them. Arc
  // angles are in degrees, with 0 at the right, where the face looks, and 90 at the top, so low x
  // is the back of the head.
  Color h = l.hat;
  switch (l.top) {
    case Hat::Hair:
      out.push_back(Shape::Polygon(
                        [&] {
                          // The arc runs over the head from right to left, and the four points
                          // after it lead back from left to right as the fringe. In another order
                          // the outline would cross itself.
                          auto p = art::Arc(c, r + 0.01f, 0, 180, 20);
                          p.push_back({c.x - r + 0.03f, c.y + 0.05f});
                          p.push_back({c.x - 0.05f, c.y + 0.12f});
                          p.push_back({c.x + 0.06f, c.y + 0.09f});
                          p.push_back({c.x + r - 0.01f, c.y + 0.06f});
                          return p;
                        }(),
                        h)
                        .Outlined(kFigureInk, 0.026f));
      break;
    case Hat::Bandana:
      // The arc stops short of the sides, and the polygon closes with a straight edge between its
      // ends. That edge lies 0.262 * sin 15 = 0.068 above the centre, just over the eyes, whose
      // tops are at 0.01 + 0.055 = 0.065.
      out.push_back(Shape::Polygon(art::Arc(c, r + 0.012f, 15, 165, 20), Upward(c.y, c.y + r, h)).Outlined(kFigureInk, kLine));
      // The loose end of the knot, at the back of the head.
      out.push_back(Shape::Polygon({{c.x - r + 0.02f, c.y + 0.1f}, {c.x - r - 0.1f, c.y + 0.02f}, {c.x - r - 0.06f, c.y + 0.14f}}, h)
                        .Outlined(kFigureInk, 0.022f));
      for (float x : {-0.1f, 0.0f, 0.1f}) out.push_back(Shape::Circle({c.x + x, c.y + r * 0.72f}, 0.018f, l.trim));
      break;
    case Hat::Cap:
      out.push_back(Shape::Polygon(art::Arc(c, r + 0.012f, 10, 170, 20), Upward(c.y, c.y + r, h)).Outlined(kFigureInk, kLine));
      out.push_back(Shape::RoundedBox({c.x, c.y + 0.06f, r + 0.12f, 0.055f}, 0.025f, Shade(h, 0.75f)).Outlined(kFigureInk, 0.022f));
      out.push_back(Shape::RoundedBox({c.x - 0.07f, c.y + 0.13f, 0.14f, 0.08f}, 0.02f, l.trim));
      break;
    case Hat::Helmet:
      out.push_back(Shape::Polygon(art::Arc(c, r + 0.035f, 0, 180, 20), Upward(c.y, c.y + r, h)).Outlined(kFigureInk, kLine));
      out.push_back(Shape::Box({c.x - r - 0.035f, c.y - 0.01f, 2 * r + 0.07f, 0.04f}, Shade(h, 0.7f)));
      break;
    case Hat::Beret:
      out.push_back(Shape::Ellipse({c.x - 0.03f, c.y + r - 0.02f}, {r + 0.03f, 0.09f}, Upward(c.y + r - 0.1f, c.y + r + 0.1f, h))
                        .Outlined(kFigureInk, kLine));
      out.push_back(Shape::Circle({c.x + 0.14f, c.y + r * 0.6f}, 0.035f, l.trim).Outlined(kFigureInk, 0.02f));
      break;
    case Hat::Crown: {
      float y0 = c.y + r - 0.05f;
      out.push_back(Shape::Polygon({{c.x - 0.18f, y0}, {c.x + 0.18f, y0}, {c.x + 0.2f, y0 + 0.16f}, {c.x + 0.1f, y0 + 0.08f},
                                    {c.x, y0 + 0.19f}, {c.x - 0.1f, y0 + 0.08f}, {c.x - 0.2f, y0 + 0.16f}},
                                   Upward(y0, y0 + 0.19f, h))
                        .Outlined(kFigureInk, 0.026f));
      out.push_back(Shape::Circle({c.x, y0 + 0.05f}, 0.025f, l.trim));
      break;
    }
    case Hat::Headset:
      out.push_back(Shape::Polygon(art::Arc(c, r + 0.015f, 20, 160, 20), h).Outlined(kFigureInk, 0.026f));
      out.push_back(Shape::Line(art::Arc(c, r + 0.04f, 10, 170, 20), 0.035f, kFigureInk));
      out.push_back(Shape::RoundedBox({c.x - 0.07f, c.y - 0.06f, 0.1f, 0.14f}, 0.03f, Shade(l.trim, 0.6f)).Outlined(kFigureInk, 0.02f));
      break;
    case Hat::Mohawk:
      for (int i = 0; i < 5; ++i) {
        // Five spikes at 60, 75, 90, 105 and 120 degrees round the head, each moved 0.1 towards
        // the back. The first has x = c.x + 0.125 - 0.1, the last c.x - 0.225.
        float a = (60 + i * 15.0f) * kPi / 180, x = c.x + r * std::cos(a) - 0.1f, y = c.y + r * std::sin(a);
        out.push_back(Shape::Polygon({{x - 0.04f, y - 0.02f}, {x + 0.04f, y - 0.02f}, {x - 0.02f, y + 0.13f}}, h).Outlined(kFigureInk, 0.018f));
      }
      break;
    case Hat::Hood:
      out.push_back(Shape::Polygon(art::Arc(c, r + 0.05f, -60, 200, 28), Upward(c.y - r, c.y + r, h)).Outlined(kFigureInk, kLine));
      break;
    case Hat::Cowboy:
      // Brim, crown, band: each is painted over the one before, so the crown hides the middle of
      // the brim and the band stays visible.
      out.push_back(Shape::Ellipse({c.x, c.y + r * 0.55f}, {r + 0.13f, 0.05f}, Shade(h, 0.8f)).Outlined(kFigureInk, 0.024f));
      out.push_back(Shape::RoundedBox({c.x - 0.16f, c.y + r * 0.55f, 0.32f, 0.17f}, 0.06f, Upward(c.y, c.y + r + 0.1f, h)).Outlined(kFigureInk, 0.026f));
      out.push_back(Shape::Box({c.x - 0.16f, c.y + r * 0.55f + 0.03f, 0.32f, 0.035f}, l.trim));
      break;
    case Hat::Ninja:
      out.push_back(Shape::Polygon(art::Arc(c, r + 0.015f, -8, 188, 24), Upward(c.y, c.y + r, h)).Outlined(kFigureInk, kLine));
      out.push_back(Shape::Box({c.x - r - 0.01f, c.y + 0.07f, 2 * r + 0.02f, 0.045f}, l.trim));
      out.push_back(Shape::Polygon({{c.x - r, c.y + 0.09f}, {c.x - r - 0.12f, c.y + 0.02f}, {c.x - r - 0.1f, c.y + 0.13f}}, l.trim));
      break;
    case Hat::Halo:
      out.push_back(Shape::Polygon(art::Arc(c, r + 0.01f, 0, 180, 20), Color::Hex(0xf2d16b)).Outlined(kFigureInk, 0.024f));
      // The ring takes the hat colour as its outline, since its fill is clear; the hair under it
      // has a fixed colour instead.
      out.push_back(Shape::Ellipse({c.x, c.y + r + 0.01f}, {0.16f, 0.035f}, Color::clear()).Outlined(h, 0.03f).Hollow());
      break;
  }
}

void Features(std::vector<Shape>& out, const Look& l, Vector2 c) {
  float ey = c.y + 0.01f;
  auto eye = [&](float x) {
    out.push_back(Shape::Ellipse({x, ey}, {0.045f, 0.055f}, Color::white()).Outlined(kFigureInk, 0.016f));
    // The pupil sits 0.014 right of the middle of the eye, which turns the gaze the way the head
    // faces.
    out.push_back(Shape::Circle({x + 0.014f, ey - 0.006f}, 0.023f, kFigureInk));
  };
  switch (l.face) {
    case Face::Shades:
      out.push_back(Shape::RoundedBox({c.x - 0.16f, ey - 0.04f, 0.32f, 0.085f}, 0.03f, Color::Hex(0x111318)).Outlined(kFigureInk, 0.014f));
      out.push_back(Shape::Line({{c.x - 0.12f, ey + 0.02f}, {c.x - 0.06f, ey + 0.02f}}, 0.012f, Color::white().WithAlpha(0.6f)));
      break;
    case Face::Visor:
      out.push_back(Shape::RoundedBox({c.x - 0.18f, ey - 0.05f, 0.36f, 0.11f}, 0.05f, Paint::Linear({0, ey - 0.05f}, Color::Hex(0x3a7bd5), {0, ey + 0.06f}, Color::Hex(0x9fd8ff)))
                        .Outlined(kFigureInk, 0.02f));
      break;
    case Face::Patch:
      eye(c.x + 0.09f);
      // Covers the place of the left eye, which is not drawn for this face; the line after it is
      // the strap.
      out.push_back(Shape::Ellipse({c.x - 0.09f, ey}, {0.05f, 0.055f}, kFigureInk));
      out.push_back(Shape::Line({{c.x - 0.2f, ey + 0.09f}, {c.x + 0.04f, ey + 0.02f}}, 0.014f, kFigureInk));
      break;
    case Face::Mask:
      eye(c.x - 0.08f), eye(c.x + 0.08f);
      out.push_back(Shape::RoundedBox({c.x - 0.26f, c.y - 0.24f, 0.52f, 0.2f}, 0.08f, l.hat).Outlined(kFigureInk, 0.02f));
      // Leaves before the mouth below, which would otherwise be painted on top of the mask.
      return;
    case Face::Plain:
    case Face::Beard:
      eye(c.x - 0.08f), eye(c.x + 0.08f);
      break;
  }
  // The lower part of a circle, from 215 to 325 degrees, so the mouth curves up at both ends as a
  // smile.
  out.push_back(Shape::Line(art::Arc({c.x, c.y - 0.05f}, 0.07f, 215, 325, 10), 0.024f, kFigureInk));
  if (l.face == Face::Beard)
    out.push_back(Shape::Polygon(art::Arc({c.x, c.y - 0.04f}, 0.2f, 190, 350, 16), Shade(l.hat, 0.9f)).Outlined(kFigureInk, 0.02f));
}

std::vector<Shape> Head(const Look& l) {
  // The circle spans 0.05 to 0.55 across the 0.6 wide piece and 0.04 to 0.54 up it.
  Vector2 c{0.3f, 0.29f};
  float r = 0.25f;
  std::vector<Shape> out;
  out.push_back(Shape::Circle(c, r, Paint::Radial({c.x - 0.07f, c.y + 0.09f}, 0.34f, Tint(l.skin, 0.25f), Shade(l.skin, 0.86f)))
                    .Outlined(kFigureInk, kLine));
  Features(out, l, c);
  // Comes after Features() so that the hat lies over the face; the other way round, eyes and
  // straps would be painted on the hat.
  Top(out, l, c, r);
  return out;
}

// ---- body, 0.5 x 0.8 ----

std::vector<Shape> Body(const Look& l) {
  std::vector<Shape> out;
  // The box keeps 0.02 clear of each edge of the 0.5 x 0.8 piece, leaving some room for the ink
  // outside it.
  out.push_back(Shape::RoundedBox({0.02f, 0.02f, 0.46f, 0.76f}, 0.13f, Upward(0, 0.8f, l.shirt)).Outlined(kFigureInk, kLine));
  // A stripe of the trim colour down the front, and a belt.
  out.push_back(Shape::Polygon({{0.17f, 0.78f}, {0.25f, 0.64f}, {0.33f, 0.78f}}, l.trim));
  // This strip is a darker shade of the shirt and runs from just above the belt, at 0.18, to the
  // tip of the collar at 0.64.
  out.push_back(Shape::Box({0.23f, 0.18f, 0.04f, 0.46f}, Shade(l.shirt, 0.72f)));
  out.push_back(Shape::Box({0.03f, 0.1f, 0.44f, 0.07f}, Shade(l.trim, 0.5f)));
  // The buckle, centred at 0.2 + 0.05 = 0.25, half the body's width. Its colour is the same for
  // every skin.
  out.push_back(Shape::RoundedBox({0.2f, 0.095f, 0.1f, 0.08f}, 0.015f, Color::Hex(0xd8b04a)).Outlined(kFigureInk, 0.012f));
  return out;
}

// ---- arm, 0.2 x 0.62, the shoulder at the top (the pivot), the hand below ----

std::vector<Shape> Arm(const Look& l) {
  // The hand comes last and so covers the lower end of the sleeve, both being centred on x = 0.1.
  return {Shape::Capsule({0.02f, 0.1f, 0.16f, 0.5f}, Upward(0.1f, 0.6f, l.shirt)).Outlined(kFigureInk, 0.03f),
          Shape::Box({0.03f, 0.16f, 0.14f, 0.04f}, l.trim),
          Shape::Circle({0.1f, 0.1f}, 0.08f, l.skin).Outlined(kFigureInk, 0.028f)};
}

// The name is the key: if a sprite is already registered under it, that one is returned and
// `shapes` is dropped. Two different drawings therefore need different names. `pivot` is a
// fraction of `size`.
Sprite Make(const std::string& name, Vector2 size, std::vector<Shape> shapes, Vector2 pivot = {0.5f, 0.5f}) {
  if (Sprites::Has(name)) return art::Get(name);
  Sprite s = Sprite::FromShapes(name, size, std::move(shapes), pivot);
  Sprites::Register(s);
  return s;
}

}  // namespace

int SkinCount() { return static_cast<int>(std::size(kLooks)); }

std::shared_ptr<SkinManager> SkinCatalogue() {
  // Kept for the life of the program, so every caller shares one manager and the drawing below is
  // done once.
  static std::shared_ptr<SkinManager> asset;
  // The asset owns skin 0 in the saved state when it loads; a store opened
  // afresh (a test, a new data folder) gets that from the next call too.
  if (asset) {
    if (!asset->IsUnlocked(0)) asset->Unlock(0);
    return asset;
  }
  std::vector<Skin> skins;
  for (int i = 0; i < SkinCount(); ++i) {
    const Look& l = kLooks[i];
    // Skin 3 gets "shop_skin3_body", "shop_skin3_head" and "shop_skin3_arm".
    std::string p = "shop_skin" + std::to_string(i) + "_";
    // The sizes have to match the coordinates that Body, Head and Arm draw in. The arm's pivot
    // lies 0.92 * 0.62 = 0.57 up, just below the sleeve's top at 0.6, so it turns about the
    // shoulder.
    skins.push_back({l.cost, Make(p + "body", {0.5f, 0.8f}, Body(l)), Make(p + "head", {0.6f, 0.6f}, Head(l)),
                     Make(p + "arm", {0.2f, 0.62f}, Arm(l), {0.5f, 0.92f}), std::string("Skin ") + l.name});
  }
  asset = SkinManager::Load(std::move(skins));
  return asset;
}

}  // namespace content
