/*
 * Works once, at start: the object moves to the camera's x and y at z 0, then takes its scale from
 * the view's corners in world units. A later camera move or zoom is not followed.
 */
#include "game/props/fitworkgroundtocamera.h"

#include "engine/core/transform.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/camera.h"

void FitWorkgroundToCamera::Start() {
  mainCamera = eng::Camera::main();
  if (!mainCamera) return;
  eng::Vector3 c = mainCamera->transform()->position();
  transform()->SetPosition({c.x, c.y, 0});
  eng::Vector3 bl = mainCamera->ViewportToWorldPoint({0, 0, 0});
  eng::Vector3 tr = mainCamera->ViewportToWorldPoint({mainCamera->rect.width, mainCamera->rect.height, 0});
  // At a hundredth of a unit per scale step, a view 16 units wide needs scale 1600.
  float w = tr.x * 100 - bl.x * 100;
  float h = tr.y * 100 - bl.y * 100;
  eng::Vector3 s = transform()->localScale();
  if (s.y == 0 || h == 0) return;
  // For a 1600 by 1000 view and a square backdrop, 1.6 > 1, so height is the limit and the scale
  // becomes 1000 by 1000.
  float a = s.x / s.y;
  transform()->SetLocalScale(w / h > a ? eng::Vector3{h * a, h, 0} : eng::Vector3{w, w / a, 0});
}

ENG_REGISTER(Game, "", FitWorkgroundToCamera, eng::Behaviour) {}
