#pragma once
// Everything game code needs for 2D physics; no Box2D type leaks out of it.
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/hingejoint2d.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physicsmaterial2d.h"
#include "engine/physics/rigidbody2d.h"
