// Images on an offscreen picture: fill amounts for bars, and group alpha.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/core/recttransform.h"
#include "engine/render/rendersystem.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvasgroup.h"
#include "engine/ui/image.h"

using namespace eng;

namespace {
// Draws a canvas into a 192x108 offscreen target and reads single pixels back, so the tests judge
// the picture and not the settings. Picture sets up the canvas, and FullImage() adds an image that
// fills its parent, which makes fractions of the picture also fractions of the bar. A test sets
// fill or alpha, calls RenderFrame() and only then samples.
struct Picture {
  eng::testing::Harness h;
  GameObject* canvas;
  Picture() {
    canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
  }
  ~Picture() { Screen::SetSize(1920, 1080); }
  Image* FullImage(Transform* parent, Color c) {
    auto* go = GameObject::CreateUI("Image", parent ? parent : canvas->transform());
    static_cast<RectTransform*>(go->transform())->Stretch();
    auto* img = go->AddComponent<Image>();
    img->color = c;
    return img;
  }
};

// Fraction of the red channel at a point of a 192x108 picture of the canvas.
float RedAt(OffscreenTarget& t, float fx, float fy) {
  // Rows count from the top while fy counts upwards, hence 1 - fy: 0.8 gives row 21. fy has to
  // stay above 0, as 0 would give row 108, one past the last.
  return t.GetPixel(static_cast<int>(fx * 192), static_cast<int>((1 - fy) * 108)).r;
}
}  // namespace

TEST(UiImage, FillAmountShowsPartOfTheBar) {
  struct Case {
    const char* name;
    Image::FillMethod method;
    int origin;
    float amount;
    float insideX, insideY;  // a point that must be filled (canvas fractions, y up)
    float outsideX, outsideY;
  };
  // The origin picks the side the fill grows from. A quarter from the right covers x 0.75 to 1, so
  // 0.9 is red and 0.6 is not; the radial quarter covers the upper right.
  const Case cases[] = {
      {"horizontal from the left", Image::FillMethod::Horizontal, 0, 0.25f, 0.1f, 0.5f, 0.4f, 0.5f},
      {"horizontal from the right", Image::FillMethod::Horizontal, 1, 0.25f, 0.9f, 0.5f, 0.6f, 0.5f},
      {"vertical from the bottom", Image::FillMethod::Vertical, 0, 0.5f, 0.5f, 0.2f, 0.5f, 0.8f},
      {"vertical from the top", Image::FillMethod::Vertical, 1, 0.5f, 0.5f, 0.8f, 0.5f, 0.2f},
      {"radial, a quarter clockwise from the top", Image::FillMethod::Radial360, 0, 0.25f, 0.6f, 0.7f, 0.4f, 0.7f},
  };
  for (const Case& c : cases) {
    Picture pic;
    Image* img = pic.FullImage(nullptr, Color::red());
    img->type = Image::Type::Filled;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.amount;
    OffscreenTarget t(192, 108);
    t.RenderFrame();
    EXPECT_GT(RedAt(t, c.insideX, c.insideY), 0.9f) << c.name;
    EXPECT_LT(RedAt(t, c.outsideX, c.outsideY), 0.1f) << c.name;
  }
  // Empty and out-of-range amounts.
  Picture pic;
  Image* img = pic.FullImage(nullptr, Color::red());
  img->type = Image::Type::Filled;
  // Behaves like 0: even column 1, next to the left edge, stays unfilled.
  img->fillAmount = -1;
  OffscreenTarget t(192, 108);
  t.RenderFrame();
  EXPECT_LT(RedAt(t, 0.01f, 0.5f), 0.1f);
  // Behaves like 1: column 190 of 192 is filled. The same target is simply rendered again.
  img->fillAmount = 7;
  t.RenderFrame();
  EXPECT_GT(RedAt(t, 0.99f, 0.5f), 0.9f);
}

TEST(UiImage, NestedGroupAlphasMultiply) {
  Picture pic;
  auto* outer = GameObject::CreateUI("Outer", pic.canvas->transform());
  static_cast<RectTransform*>(outer->transform())->Stretch();
  auto* og = outer->AddComponent<CanvasGroup>();
  auto* inner = GameObject::CreateUI("Inner", outer->transform());
  static_cast<RectTransform*>(inner->transform())->Stretch();
  auto* ig = inner->AddComponent<CanvasGroup>();
  pic.FullImage(inner->transform(), Color::white());
  OffscreenTarget t(192, 108);
  struct Case {
    float outer, inner, expected;
  };
  // The objects are shared by all rows and only the two alphas change. 0.5 times 0.5 has to give
  // 0.25, and an outer 0 hides the image whatever the inner value is.
  for (Case c : {Case{1, 1, 1}, Case{0.5f, 1, 0.5f}, Case{0.5f, 0.5f, 0.25f}, Case{0, 1, 0}}) {
    og->alpha = c.outer;
    ig->alpha = c.inner;
    t.RenderFrame();
    // White over the black letterbox clear: brightness is the alpha.
    EXPECT_NEAR(t.GetPixel(96, 54).g, c.expected, 0.02f) << c.outer << " x " << c.inner;
  }
}
