#pragma once
#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace eng {

// The pixels of the current render target: the window's drawable area, or the
// picture being rendered offscreen. Headless runs without a picture use
// 1920x1080 so pointer positions and camera conversions stay meaningful.
//
// Two pixel conventions are used in the engine:
//  - screen coordinates (what "MousePosition" reports, what Camera converts):
//    origin at the bottom-left corner of the target, y up;
//  - painter coordinates (what Painter draws in): origin at the top-left
//    corner, y down, as SDL has it.
// Both count whole-target pixels (drawable pixels on HiDPI displays).
class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  // Set by the render system each frame from the target; tests and the
  // headless runner may set it directly.
  static void SetSize(int w, int h);

  // The game view keeps this aspect inside the target (bars above and below
  // or left and right); 0 uses the whole target. Default 16:9.
  static float gameAspect() { return gameAspect_; }
  static void SetGameAspect(float aspect);

  // The game view in screen coordinates (bottom-left origin), whole pixels.
  static Rect gameViewRect();
  // The same rectangle in painter coordinates (top-left origin).
  static Rect gameViewRectTopDown();

  // SDL window events report points with a top-left origin, in window units
  // that may differ from drawable pixels on HiDPI displays. The app tells us
  // the drawable/window ratio; this turns an event point into screen coordinates.
  static void SetWindowPointScale(float sx, float sy) {
    pointScaleX_ = sx > 0 ? sx : 1;
    pointScaleY_ = sy > 0 ? sy : 1;
  }
  static Vector2 FromWindowPoint(float x, float y);
  // Painter coordinates <-> screen coordinates (flip of y).
  static Vector2 TopDownToScreen(Vector2 p) { return {p.x, static_cast<float>(height_) - p.y}; }
  static Vector2 ScreenToTopDown(Vector2 p) { return {p.x, static_cast<float>(height_) - p.y}; }

 private:
  static inline int width_ = 1920;
  static inline int height_ = 1080;
  static inline float gameAspect_ = 16.0f / 9.0f;
  static inline float pointScaleX_ = 1;
  static inline float pointScaleY_ = 1;
};

}  // namespace eng
