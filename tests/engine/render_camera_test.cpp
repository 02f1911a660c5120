/*
 * Checks how a camera maps between screen pixels, its viewport and the world when the game keeps a
 * 16:9 view inside a window of another shape. One table of window sizes drives most tests: each
 * size is set on the static Screen, and points are sent through the mappings and compared with
 * hand-worked or inverse results. The remaining tests cover which camera counts as the main one
 * and where a new camera is placed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"

namespace eng {
namespace {

constexpr float kEps = 1e-3f;

void ExpectNear(Vector3 a, Vector3 b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Screen is shared by all tests, so the destructor puts back 1920x1080 at 16:9 even when a test
// leaves early.
struct ScreenGuard {
  ScreenGuard() = default;
  ~ScreenGuard() {
    Screen::SetSize(1920, 1080);
    Screen::SetGameAspect(16.0f / 9.0f);
  }
};

// Orthographic size is half the visible height: size 8 shows 16 world units from bottom to top.
// The position is set last, so it overrides the one a new camera gives itself.
Camera* MakeCamera(Vector3 pos, float size) {
  GameObject* go = GameObject::Create("Main Camera");
  go->SetTag("MainCamera");
  auto* cam = go->AddComponent<Camera>();
  cam->orthographicSize = size;
  go->transform()->SetPosition(pos);
  return cam;
}

struct WindowCase {
  int w, h;
  Rect view;  // expected game view in screen coordinates
};

// Window sizes of every shape: exact 16:9, wider (bars left and right),
// taller (bars above and below), square, portrait, and a near-16:9 laptop.
const WindowCase kWindows[] = {
    {1920, 1080, {0, 0, 1920, 1080}},   {1280, 720, {0, 0, 1280, 720}},    {2560, 1080, {320, 0, 1920, 1080}},
    {1080, 1080, {0, 236, 1080, 608}},  {800, 1280, {0, 415, 800, 450}},   {1366, 768, {0, 0, 1366, 768}},
    {1024, 768, {0, 96, 1024, 576}},
};

TEST(RenderCamera, LetterboxedViewMapsCornersAndCentreAtEveryWindowSize) {
  testing::Harness h;
  ScreenGuard guard;
  Camera* cam = MakeCamera({3, -2, -10}, 8);
  for (const WindowCase& c : kWindows) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Screen::SetSize(c.w, c.h);
    Rect gv = Screen::gameViewRect();
    // One pixel of slack covers rounding: in a 1080x1080 window the exact view is 607.5 high with
    // bars of 236.25, while the table says 608 and 236.
    EXPECT_NEAR(gv.x, c.view.x, 1);
    EXPECT_NEAR(gv.y, c.view.y, 1);
    EXPECT_NEAR(gv.width, c.view.width, 1);
    EXPECT_NEAR(gv.height, c.view.height, 1);
    EXPECT_NEAR(cam->aspect(), 16.0f / 9.0f, 0.01f);
    EXPECT_EQ(cam->pixelWidth(), static_cast<int>(gv.width));
    EXPECT_EQ(cam->pixelHeight(), static_cast<int>(gv.height));

    // 8 * 16/9 is about 14.22, so with the camera at (3, -2) the view runs from about -11.22 to
    // 17.22 across and from -10 to 6 upwards. The z of a screen point is a distance from the
    // camera: 10 in front of z -10 gives 0.
    float halfW = 8 * cam->aspect();
    ExpectNear(cam->ScreenToWorldPoint({gv.x + gv.width / 2, gv.y + gv.height / 2, 0}), {3, -2, -10});
    ExpectNear(cam->ScreenToWorldPoint({gv.x, gv.y, 0}), {3 - halfW, -10, -10});
    ExpectNear(cam->ScreenToWorldPoint({gv.x + gv.width, gv.y + gv.height, 10}), {3 + halfW, 6, 0});
    ExpectNear(cam->WorldToScreenPoint({3 + halfW, 6, 0}), {gv.x + gv.width, gv.y + gv.height, 10}, 0.05f);
  }
}

TEST(RenderCamera, ScreenWorldScreenRoundTripsAndBarsLieOutsideTheViewport) {
  testing::Harness h;
  ScreenGuard guard;
  Camera* cam = MakeCamera({-1.5f, 4, -10}, 8);
  for (const WindowCase& c : kWindows) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Screen::SetSize(c.w, c.h);
    for (int i = 0; i <= 8; ++i) {
      // Walks from the top left corner (0, h) to the bottom right (w, 0) in nine points, so in
      // letterboxed windows it also crosses the bars, where the mapping must still be reversible.
      Vector3 s{static_cast<float>(c.w) * static_cast<float>(i) / 8.0f, static_cast<float>(c.h) * static_cast<float>(8 - i) / 8.0f, 0};
      Vector3 w = cam->ScreenToWorldPoint(s);
      EXPECT_FLOAT_EQ(w.z, -10);
      ExpectNear(cam->WorldToScreenPoint(w), s, 0.01f);
      Vector3 v = cam->WorldToViewportPoint(w);
      ExpectNear(cam->ViewportToWorldPoint(v), w);
    }
    Rect gv = Screen::gameViewRect();
    if (gv.y > 0) {
      // Halfway up the lower bar: in the 1080x1080 window that is y 118, and (118 - 236) / 608 is
      // about -0.19, below the viewport.
      EXPECT_LT(cam->ScreenToViewportPoint({gv.x + 1, gv.y / 2, 0}).y, 0);
    }
    if (gv.x > 0) {
      EXPECT_LT(cam->ScreenToViewportPoint({gv.x / 2, gv.y + 1, 0}).x, 0);
    }
  }
}

TEST(RenderCamera, DrawingAndPickingAgreeOnWhereAWorldPointIs) {
  // The painter's y runs down from the top; screen y runs up from the bottom.
  testing::Harness h;
  ScreenGuard guard;
  Camera* cam = MakeCamera({2, 1, -10}, 8);
  for (const WindowCase& c : kWindows) {
    Screen::SetSize(c.w, c.h);
    Affine2 toPainter = cam->WorldToPainter();
    // At 1920x1080 a unit is 67.5 pixels, so (10, -6) lies at x 1500 and screen y 67.5, which is
    // 1012.5 from the top for the painter. The last point falls just outside the left edge of the
    // view, where both mappings must still agree.
    for (Vector3 w : {Vector3{0, 0, 0}, Vector3{10, -6, 0}, Vector3{-12.5f, 7.5f, 0}}) {
      Vector2 p = toPainter.Apply({w.x, w.y});
      Vector3 s = cam->WorldToScreenPoint(w);
      EXPECT_NEAR(p.x, s.x, 0.01f);
      EXPECT_NEAR(p.y, static_cast<float>(c.h) - s.y, 0.01f);
    }
  }
}

TEST(RenderCamera, RaysViewportsAndSubRects) {
  testing::Harness h;
  ScreenGuard guard;
  Screen::SetSize(1920, 1080);
  Camera* cam = MakeCamera({0, 0, -10}, 8);
  // 1080 pixels for 16 units is 67.5 pixels a unit, so 135 right and 67.5 down from the centre is
  // the world offset (2, -1).
  Ray ray = cam->ScreenPointToRay({960 + 135, 540 - 67.5f, 0});
  ExpectNear(ray.origin, {2, -1, -10});
  ExpectNear(ray.direction, {0, 0, 1});
  ExpectNear(ray.GetPoint(10), {2, -1, 0});

  Rect world = cam->WorldRect();
  ExpectNear(cam->ViewportToWorldPoint({0, 0, 0}), {world.x, world.y, -10});
  ExpectNear(cam->ViewportToWorldPoint({1, 1, 0}), {world.x + world.width, world.y + world.height, -10});
  EXPECT_NEAR(world.width, 16 * 16.0f / 9.0f, kEps);

  // A camera on the right half of the game view sees a narrower world.
  cam->rect = {0.5f, 0, 0.5f, 1};
  EXPECT_EQ(cam->pixelWidth(), 960);
  EXPECT_NEAR(cam->pixelRect().x, 960, kEps);
  EXPECT_NEAR(cam->aspect(), 960.0f / 1080.0f, kEps);
  // The camera's own pixels start at 960 and are 960 wide, so their centre, 1440, maps to the
  // camera's position.
  ExpectNear(cam->ScreenToWorldPoint({960 + 480, 540, 0}), {0, 0, -10});
}

TEST(RenderCamera, MainCameraPrefersTheTaggedOneAndSkipsDisabledCameras) {
  testing::Harness h;
  EXPECT_EQ(Camera::main(), nullptr);
  auto* other = GameObject::Create("Side")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), other);  // untagged is the fallback
  Camera* tagged = MakeCamera({0, 0, -10}, 8);
  EXPECT_EQ(Camera::main(), tagged);
  // Disabling the component and deactivating its object are tried separately, as either one must
  // rule the camera out.
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), other);
  tagged->SetEnabled(true);
  tagged->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), other);
  DestroyImmediate(other->gameObject());
  // The tagged camera still exists here, but its object is inactive, so no camera is left to
  // choose.
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(RenderCamera, NewCamerasSitAtMinusTenUnlessPlacedElsewhere) {
  testing::Harness h;
  auto* a = GameObject::Create("A")->AddComponent<Camera>();
  EXPECT_FLOAT_EQ(a->transform()->position().z, -10);
  GameObject* go = GameObject::Create("B");
  // Placed before the camera is added, so the component finds the object moved and leaves its z at
  // -4.
  go->transform()->SetPosition({1, 2, -4});
  auto* b = go->AddComponent<Camera>();
  EXPECT_FLOAT_EQ(b->transform()->position().z, -4);
  // Depth of a screen point is measured from the camera's own plane.
  EXPECT_FLOAT_EQ(b->ScreenToWorldPoint({0, 0, 0}).z, -4);
  EXPECT_FLOAT_EQ(b->ScreenToWorldPoint({0, 0, 4}).z, 0);
}

}  // namespace
}  // namespace eng
