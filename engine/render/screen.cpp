/*
 * Keeps the target's size and aspect, bumps the tree version when either really changes, and works
 * out the centred game view from them.
 */
#include "engine/render/screen.h"

#include <cmath>

#include "engine/core/treeversion.h"

namespace eng {

void Screen::SetSize(int w, int h) {
  w = w > 0 ? w : 1;
  h = h > 0 ? h : 1;
  // DrawFrame calls this every frame, so an unchanged size must not bump the version.
  if (w == width_ && h == height_) return;
  width_ = w;
  height_ = h;
  TreeVersion::Bump();  // canvases scale to the screen
}

void Screen::SetGameAspect(float aspect) {
  aspect = aspect < 0 ? 0 : aspect;
  if (aspect == gameAspect_) return;
  gameAspect_ = aspect;
  TreeVersion::Bump();
}

Rect Screen::gameViewRect() {
  float W = static_cast<float>(width_), H = static_cast<float>(height_);
  if (gameAspect_ <= 0) return {0, 0, W, H};
  // At 16:9 a 2560x1080 target gets w 1920 and x 320; below, 1920x1200 gets h 1080 and y 60.
  if (W / H > gameAspect_) {
    float w = std::round(H * gameAspect_);
    float x = std::floor((W - w) / 2);
    return {x, 0, w, H};
  }
  float h = std::round(W / gameAspect_);
  float y = std::floor((H - h) / 2);
  return {0, y, W, h};
}

Rect Screen::gameViewRectTopDown() {
  Rect r = gameViewRect();
  return {r.x, static_cast<float>(height_) - (r.y + r.height), r.width, r.height};
}

Vector2 Screen::FromWindowPoint(float x, float y) {
  return {x * pointScaleX_, static_cast<float>(height_) - y * pointScaleY_};
}

}  // namespace eng
