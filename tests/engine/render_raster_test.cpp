#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/painter.h"
#include "engine/render/rendersystem.h"
#include "engine/testing/harness.h"
#include "tests/support/picture_compare.h"

namespace eng {
namespace {

// Everything the triangle filler meets in the game's pictures: plain and
// gradient fills, see-through shapes over each other (where a pixel drawn
// twice on a shared edge would show as a darker seam), turned shapes, thin
// slivers, strokes, clipping, and corners off the picture.
void Fixture(Painter& p) {
  p.Clear(Color{0.1f, 0.12f, 0.2f, 1});
  Vector2 tri[3] = {{6.3f, 4.8f}, {70.7f, 12.2f}, {22.5f, 61.9f}};
  p.FillPolygon(tri, Color{0.9f, 0.2f, 0.1f, 1});
  p.FillCircle({100, 40}, 27.3f, Paint::Radial({96, 34}, 30, Color{1, 0.95f, 0.6f, 1}, Color{0.2f, 0.5f, 0.9f, 1}));
  p.FillRoundedRect({12.5f, 70.25f, 80, 40}, 9, Paint::Linear({12, 70}, Color::white(), {92, 110}, Color{0.1f, 0.6f, 0.2f, 1}));
  p.FillEllipse({60, 60}, {45, 18.5f}, Color{0.2f, 0.9f, 1, 0.45f});
  std::vector<Vector2> star;
  for (int i = 0; i < 10; ++i) {
    float r = i % 2 ? 9.0f : 22.0f, a = static_cast<float>(i) * 0.6283185f;
    star.push_back({130 + r * std::cos(a), 95 + r * std::sin(a)});
  }
  p.FillPolygon(star, Color{1, 1, 0.2f, 0.6f});
  p.PushTransform(Affine2::TRS({40, 95}, 23, {1, 1}));
  p.FillRect({-18, -6, 36, 12}, Paint::Linear({0, -6}, Color{0.8f, 0.3f, 0.9f, 0.8f}, {0, 6}, Color{0.2f, 0.1f, 0.4f, 1}));
  p.PopTransform();
  Vector2 sliver[3] = {{2, 116}, {158, 117.4f}, {3, 118.1f}};
  p.FillPolygon(sliver, Color{1, 0.5f, 0, 0.7f});
  Vector2 line[4] = {{8, 20}, {60, 34}, {110, 8}, {150, 30}};
  p.Polyline(line, 3.5f, 1, Color{1, 1, 1, 0.9f}, Color{0.1f, 1, 0.3f, 0.5f}, false, true);
  p.StrokeCircle({100, 40}, 27.3f, 2.2f, Color{0.05f, 0.05f, 0.1f, 1});
  p.PushClip({105.5f, 60.5f, 40, 30});
  Vector2 big[3] = {{-300, -200}, {500, 90}, {90, 400}};
  p.FillPolygon(big, Paint::Linear({100, 60}, Color{0, 0, 0, 0.5f}, {150, 90}, Color{1, 0, 0.5f, 0.25f}));
  p.PopClip();
}

struct Case {
  const char* name;
  int supersample;
};

class RenderRaster : public ::testing::TestWithParam<Case> {};

// The engine's own filler gives SDL's picture: same pixels covered, same
// colours within rounding, at one sample (where an edge one pixel off shows
// in full) and supersampled as screenshots are.
TEST_P(RenderRaster, FillsTrianglesAsSdlDoes) {
  testing::Harness h;
  auto draw = [](OffscreenTarget& t) {
    Fixture(t.painter());
    t.painter().Flush();
  };
  int ss = GetParam().supersample;
  Texture own = picture::Render(160, 120, ss, true, draw);
  Texture sdl = picture::Render(160, 120, ss, false, draw);
  EXPECT_TRUE(picture::Alike(own, sdl, 2));
}

INSTANTIATE_TEST_SUITE_P(Samples, RenderRaster, ::testing::Values(Case{"Single", 1}, Case{"Double", 2}, Case{"Triple", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng
