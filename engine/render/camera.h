#pragma once
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"
#include "engine/math/vector3.h"
#include "engine/render/painter.h"

namespace eng {

// An orthographic camera looking down +z. It shows `orthographicSize` world
// units above and below its position; the width follows the aspect of its
// pixel rectangle. Rotation of the camera's object is ignored (side-on 2D).
//
// Screen coordinates are target pixels from the bottom-left corner (see
// Screen); the camera's pixels are the letterboxed game view, narrowed by
// `rect`. Viewport coordinates run 0..1 across the camera's pixels.
class Camera : public Behaviour {
  ENG_COMPONENT(Camera)

 public:
  bool orthographic = true;  // the only projection drawn
  float orthographicSize = 5;
  Color backgroundColor = Color::Hex(0x314d79);
  // When set, the background is a vertical gradient from backgroundColor at
  // the bottom to this colour at the top.
  std::optional<Color> backgroundTopColor;
  bool clearBackground = true;
  Rect rect{0, 0, 1, 1};  // fraction of the game view
  float depth = 0;        // cameras draw from low depth to high
  int cullingMask = -1;   // bit per object layer
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;

  // The camera tagged "MainCamera" that is active and enabled; failing that,
  // the first active camera; else none.
  static Camera* main();
  // Active, enabled cameras by depth, then creation.
  static std::vector<Camera*> allCameras();

  Rect pixelRect() const;  // in screen coordinates
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // x, y from the screen; z = the camera's z plus p.z (depth along the view).
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // z = distance in front of the camera.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // Origin on the camera plane under the point, direction +z.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  // The visible world rectangle (x, y = bottom-left).
  Rect WorldRect() const;
  // World units to painter pixels (top-left origin) for drawing.
  Affine2 WorldToPainter() const;

  Camera() = default;
  Camera(const Camera& o);
  ~Camera() override;
  // A camera left at z = 0 moves to z = -10, where 2D scenes keep it.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool listed_ = false;
};

}  // namespace eng
