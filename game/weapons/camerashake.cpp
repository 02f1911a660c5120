/*
 * Explosions add to `trauma`, and LateUpdate turns it into a camera offset that fades out. The
 * offset is applied late in the frame and removed by PutBack at its end, so offsets do not pile
 * up.
 */
#include "game/weapons/camerashake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/prefs/settings.h"
#include "engine/reflection/typeregistry.h"
#include "engine/time/time.h"

void CameraShake::Awake() {
  if (!Instance) Instance = this;
  on = eng::Settings::GetBool("camera.shake", true);
}

void CameraShake::Shake(float radius) {
  CameraShake* s = Instance.get();
  if (!s || !s->on) return;
  // A radius of 5 adds 0.625; 8 or more gives full strength at once.
  s->trauma = std::min(1.0f, s->trauma + radius / 8);
}

void CameraShake::LateUpdate() {
  if (trauma <= 0) return;
  // A smooth wobble from the clock, so runs stay exactly repeatable.
  float t = static_cast<float>(eng::Time::frameCount);
  // Squaring makes weak shakes much gentler: trauma 0.625 gives about 0.14 units, against 0.35 at
  // full strength.
  float strength = kMaxOffset * trauma * trauma;
  // Read before the offset is added, so PutBack gets the true place.
  eng::Vector3 rest = transform()->position();
  transform()->SetPosition(rest + eng::Vector3{strength * std::sin(t * 2.1f), strength * std::cos(t * 2.9f), 0});
  StartCoroutine(PutBack(rest));
  trauma = std::max(0.0f, trauma - kDecay * eng::Time::deltaTime);
}

eng::Routine CameraShake::PutBack(eng::Vector3 rest) {
  co_await eng::EndOfFrame{};
  transform()->SetPosition(rest);
}

ENG_REGISTER(Game, "", CameraShake, eng::Behaviour) {
  t.Field("on", &CameraShake::on).Field("trauma", &CameraShake::trauma);
}
