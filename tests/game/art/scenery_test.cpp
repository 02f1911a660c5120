#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "content/art/scenery.h"
#include "engine/render/sprite.h"

namespace {

// What a picture paints outside its own box, in pixels more than half
// visible; the baked picture keeps a margin around the box for soft edges,
// so a shape that pokes out shows there, past the picture's frame.
int PaintedOutsideTheBox(const eng::Sprite& s, float pixelsPerUnit) {
  const eng::Sprite::Baked& b = s.BakedFor(s.size(), pixelsPerUnit);
  eng::Rect box = s.bounds();
  const float px = 1 / pixelsPerUnit;
  int outside = 0;
  for (int y = 0; y < b.texture.height(); ++y)
    for (int x = 0; x < b.texture.width(); ++x) {
      float lx = b.rect.x + (x + 0.5f) * b.rect.width / b.texture.width();
      float ly = b.rect.y + b.rect.height - (y + 0.5f) * b.rect.height / b.texture.height();
      bool in = lx > box.x - px && lx < box.x + box.width + px && ly > box.y - px && ly < box.y + box.height + px;
      if (!in && b.texture.GetPixel(x, y).a > 0.5f) ++outside;
    }
  return outside;
}

// The chapter intro shows a theme's landscape and emblem in a drawn frame:
// nothing of the scenery may run past it.
TEST(SceneryArt, EveryThemesFramedPicturesStayInsideTheirFrame) {
  std::ostringstream out;
  for (const std::string& theme : art::ThemeNames())
    for (auto [kind, sprite] : {std::pair{"landscape", art::Landscape(theme)}, {"emblem", art::Emblem(theme)}})
      if (int n = PaintedOutsideTheBox(sprite, 60)) out << " " << theme << " " << kind << ": " << n << " px;";
  EXPECT_EQ(out.str(), "");
}

}  // namespace
