/*
 * Turns the object about z by speed times frame time, so the rate does not depend on the frame
 * rate.
 */
#include "game/props/rotateobject.h"

#include "engine/core/transform.h"
#include "engine/reflection/typeregistry.h"
#include "engine/time/time.h"

void RotateObject::Update() { transform()->Rotate({0, 0, -rotationSpeed * eng::Time::deltaTime}); }

ENG_REGISTER(Game, "", RotateObject, eng::Behaviour) { t.Field("rotationSpeed", &RotateObject::rotationSpeed); }
