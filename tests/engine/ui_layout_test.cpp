// Where things are: window pixels -> screen -> canvas through the letterbox,
// and rectangles from anchors, pivots and scale.
#include <gtest/gtest.h>

#include "engine/core/gameobject.h"
#include "engine/core/recttransform.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

using namespace eng;

namespace {
struct ScreenGuard {
  ~ScreenGuard() {
    Screen::SetSize(1920, 1080);
    Screen::SetWindowPointScale(1, 1);
  }
};
}  // namespace

TEST(UiLayout, WindowPointsMapToScreenAndCanvasThroughTheLetterbox) {
  struct Case {
    const char* name;
    int drawW, drawH;
    float pointScale;    // drawable pixels per window unit (HiDPI)
    Vector2 window;      // event point, window units, top-left origin
    Vector2 screen;      // expected, bottom-left origin
    Vector2 canvas;      // expected
    bool onCanvas;
  };
  const Case cases[] = {
      {"16:9 centre", 1280, 720, 1, {640, 360}, {640, 360}, {960, 540}, true},
      {"16:9 top-left corner", 1280, 720, 1, {0, 0}, {0, 720}, {0, 1080}, false},  // the far edge is outside
      {"16:9 near top-left", 1280, 720, 1, {1, 1}, {1, 719}, {1.5f, 1078.5f}, true},
      {"square window centre", 1000, 1000, 1, {500, 500}, {500, 500}, {960, 541}, true},
      {"square window, top bar", 1000, 1000, 1, {500, 100}, {500, 900}, {960, 1309}, false},
      {"ultrawide left edge of the view", 2560, 1080, 1, {320, 1079}, {320, 1}, {0, 1}, true},
      {"ultrawide, left bar", 2560, 1080, 1, {100, 500}, {100, 580}, {-220, 580}, false},
      {"HiDPI doubles window units", 2560, 1440, 2, {640, 360}, {1280, 720}, {960, 540}, true},
  };
  ScreenGuard guard;
  eng::testing::Harness h;
  auto* canvas = GameObject::CreateUI("Canvas")->AddComponent<Canvas>();
  for (const Case& c : cases) {
    Screen::SetSize(c.drawW, c.drawH);
    Screen::SetWindowPointScale(c.pointScale, c.pointScale);
    Vector2 s = Screen::FromWindowPoint(c.window.x, c.window.y);
    EXPECT_NEAR(s.x, c.screen.x, 0.01f) << c.name;
    EXPECT_NEAR(s.y, c.screen.y, 0.01f) << c.name;
    Vector2 cv = canvas->ScreenToCanvasPoint(s);
    EXPECT_NEAR(cv.x, c.canvas.x, 1.0f) << c.name;
    EXPECT_NEAR(cv.y, c.canvas.y, 1.0f) << c.name;
    EXPECT_EQ(canvas->rect().Contains(cv), c.onCanvas) << c.name;
    // And back again.
    Vector2 back = canvas->CanvasToScreenPoint(cv);
    EXPECT_NEAR(back.x, s.x, 0.01f) << c.name;
    EXPECT_NEAR(back.y, s.y, 0.01f) << c.name;
  }
}

TEST(UiLayout, ClickInAResizedWindowReachesTheButton) {
  ScreenGuard guard;
  eng::testing::Harness h;
  Screen::SetSize(1000, 1000);  // bars above and below
  auto* canvasGo = GameObject::CreateUI("Canvas");
  canvasGo->AddComponent<Canvas>();
  auto* go = GameObject::CreateUI("Button", canvasGo->transform());
  static_cast<RectTransform*>(go->transform())->Place({1, 0}, {300, 120}, {-20, 20});  // bottom-right corner
  go->AddComponent<Image>();
  int clicks = 0;
  go->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  h.Step();
  // The button's canvas box is x 1600..1900, y 20..140; the view is 1000x563
  // starting 218 pixels up, at 1000/1920 pixels per unit.
  Vector2 inside = Screen::FromWindowPoint(1750 * 1000.0f / 1920, 1000 - (218.25f + 80 * 1000.0f / 1920));
  h.Click(inside);
  EXPECT_EQ(clicks, 1);
  // A point in the bottom bar under the button is not on the canvas at all.
  h.Click(Screen::FromWindowPoint(1750 * 1000.0f / 1920, 990));
  EXPECT_EQ(clicks, 1);
}

TEST(UiLayout, RectanglesFromAnchorsPivotAndScale) {
  eng::testing::Harness h;
  auto* canvas = GameObject::CreateUI("Canvas");
  canvas->AddComponent<Canvas>();
  auto rt = [](GameObject* g) { return static_cast<RectTransform*>(g->transform()); };
  auto child = [&](Transform* parent) { return GameObject::CreateUI("R", parent); };

  GameObject* corner = child(canvas->transform());
  rt(corner)->anchorMin = rt(corner)->anchorMax = rt(corner)->pivot = {1, 1};
  rt(corner)->sizeDelta = {100, 50};
  rt(corner)->SetAnchoredPosition({-10, -10});
  EXPECT_EQ(Canvas::RectOf(rt(corner)), (Rect{1810, 1020, 100, 50}));

  GameObject* inset = child(canvas->transform());
  rt(inset)->Stretch(20);
  EXPECT_EQ(Canvas::RectOf(rt(inset)), (Rect{20, 20, 1880, 1040}));

  // A panel at half scale: it and everything in it shrink about its pivot.
  GameObject* panel = child(canvas->transform());
  rt(panel)->Stretch();
  rt(panel)->SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_EQ(Canvas::RectOf(rt(panel)), (Rect{480, 270, 960, 540}));
  GameObject* inPanel = child(panel->transform());
  rt(inPanel)->Place({0, 0}, {200, 100}, {100, 100});
  EXPECT_EQ(Canvas::RectOf(rt(inPanel)), (Rect{530, 320, 100, 50}));

  // Moving the local position moves the rectangle the same way as the anchored position.
  rt(corner)->SetLocalPosition({-60, -10, 0});
  EXPECT_EQ(rt(corner)->anchoredPosition(), (Vector2{-60, -10}));
  EXPECT_EQ(Canvas::RectOf(rt(corner)).x, 1760);
}
