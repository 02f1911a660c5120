// Draws the game's icon from its own sprites: PNG pictures for the icon
// theme's fixed sizes through the painter, and the same shapes as SVG for
// the scalable one. The build runs it, so no drawn-by-hand picture is kept.
//
//   ricochet_icons OUTDIR NAME   writes OUTDIR/<n>x<n>/apps/NAME.png and
//                                OUTDIR/scalable/apps/NAME.svg
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/art/palette.h"
#include "content/art/stock.h"
#include "engine/render/rendersystem.h"
#include "engine/render/sprite.h"
#include "engine/render/svg.h"

namespace {

using eng::Color;
using eng::Paint;
using eng::Shape;
using eng::Vector2;

// `name` at `scale` times its own size, its box's bottom-left corner at `at`.
// A sprite that is gone is an error: the build must not ship half an icon.
bool Put(std::vector<Shape>& out, const std::string& name, float scale, Vector2 at) {
  if (!eng::Sprites::Has(name)) {
    std::fprintf(stderr, "ricochet_icons: the game has no sprite %s\n", name.c_str());
    return false;
  }
  for (const Shape& s : eng::Sprites::Get(name).Shapes()) out.push_back(s.Placed(scale, at));
  return true;
}

// The icon in a box of 1 x 1, y up: the menu's blue tile, a gun, the path of
// a shot that bounces off a metal wall and the enemy it hits. Empty when a
// sprite is missing.
std::vector<Shape> IconShapes() {
  art::RegisterStockSprites();
  std::vector<Shape> out;
  out.push_back(Shape::RoundedBox({0.03f, 0.03f, 0.94f, 0.94f}, 0.2f,
                                  Paint::Linear({0, 0}, Color::Hex(0x2f6fc0), {0, 1}, Color::Hex(0x1b2f5a)))
                    .Outlined(art::kFigureInk, 0.03f));
  bool found = Put(out, "wall_metal", 0.17f, {0.16f, 0.77f});
  std::vector<Vector2> path = {{0.45f, 0.31f}, {0.56f, 0.77f}, {0.64f, 0.48f}};
  out.push_back(Shape::Line(path, 0.035f, Color::white().WithAlpha(0.85f)));
  found = Put(out, "gun", 0.6f, {0.08f, 0.16f}) && found;
  found = Put(out, "enemy_head", 0.62f, {0.48f, 0.14f}) && found;
  if (!found) out.clear();
  return out;
}

bool WritePng(const std::vector<Shape>& shapes, int pixels, const std::string& path) {
  constexpr int kSamples = 4;
  eng::OffscreenTarget target(pixels, pixels, kSamples);
  if (!target.valid()) return false;
  eng::Painter& p = target.painter();
  p.Clear(Color::clear());
  // Meshes are made for about 100 pixels per unit of their size: ask for the
  // icon at its size in hundreds of pixels, then draw it 100 pixels a unit.
  float units = static_cast<float>(pixels) / 100.0f;
  eng::Sprite icon = eng::Sprite::FromShapes("icon", {1, 1}, shapes, {0, 0});
  p.SetTransform({100, 0, 0, -100, 0, static_cast<float>(pixels)});
  for (const eng::Mesh& m : icon.MeshesFor({units, units})) p.DrawMesh(m);
  return target.SavePng(path, eng::OffscreenTarget::Alpha::Keep);
}

bool WriteText(const std::string& text, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUTDIR NAME\n", argc > 0 ? argv[0] : "ricochet_icons");
    return 64;
  }
  const std::string dir = argv[1], name = argv[2];
  std::vector<Shape> shapes = IconShapes();
  if (shapes.empty()) return 1;
  for (int n : {48, 128, 256}) {
    std::string size = std::to_string(n) + "x" + std::to_string(n);
    if (!WritePng(shapes, n, dir + "/" + size + "/apps/" + name + ".png")) return 1;
  }
  std::string svgDir = dir + "/scalable/apps";
  std::error_code ec;
  std::filesystem::create_directories(svgDir, ec);
  if (!WriteText(eng::ShapesToSvg(shapes, {1, 1}), svgDir + "/" + name + ".svg")) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], (svgDir + "/" + name + ".svg").c_str());
    return 1;
  }
  return 0;
}
