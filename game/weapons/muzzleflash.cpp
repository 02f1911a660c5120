/*
 * A shot calls Flash, which fills a countdown and places the picture; Update then runs it down,
 * and one fraction falling from 1 to 0 drives both the fade and the recoil. Awake has to find the
 * arm at rest, as each recoil is measured from the position it stores.
 */
#include "game/weapons/muzzleflash.h"

#include <algorithm>
#include <cmath>

#include "engine/reflection/typeregistry.h"
#include "engine/render/spriterenderer.h"
#include "engine/time/time.h"

void MuzzleFlash::Awake() {
  if (kicked) rest_ = kicked->localPosition();
  if (flash) flash->SetEnabled(false);
}

void MuzzleFlash::Flash() {
  left_ = duration;
  if (!flash) return;
  flash->SetEnabled(true);
  if (!kicked) return;
  flash->transform()->SetPosition(kicked->TransformPoint(flashOffset));
  // The picture points along its +X; the barrel along kickAxis.
  float turn = std::atan2(kickAxis.y, kickAxis.x) * 57.29578f;
  flash->transform()->SetRotation(kicked->rotation() * eng::Quaternion::Euler({0, 0, turn}));
}

void MuzzleFlash::Update() {
  if (left_ <= 0) return;
  left_ = std::max(0.0f, left_ - eng::Time::deltaTime);
  float t = duration > 0 ? left_ / duration : 0;
  if (flash) {
    flash->SetEnabled(t > 0);
    flash->color.a = t;
  }
  // Worked out from rest_ each time, so no error adds up: halfway through, the default kick of
  // 0.12 is 0.06.
  if (kicked) kicked->SetLocalPosition(rest_ - kicked->localRotation() * (kickAxis * (kick * t)));
}

ENG_REGISTER(Game, "", MuzzleFlash, eng::Behaviour) {
  t.Field("kick", &MuzzleFlash::kick).Field("duration", &MuzzleFlash::duration).Method("Flash", &MuzzleFlash::Flash);
}
